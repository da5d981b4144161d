// RegisterObstacles: makes the obstacles' component kinds and operations known to content.
// Depends on: ComponentTypes, Operations.
#pragma once

namespace tt {

// Registers "ObstacleController" and "ObstacleWithHealth", and the operation
// "ObstacleWithHealth.EnableCloth" for events authored in level templates.
void RegisterObstaclesTypes();

}  // namespace tt
