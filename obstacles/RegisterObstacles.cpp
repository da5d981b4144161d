/*
 * Gives content the names by which it creates the two obstacle components and calls EnableCloth,
 * the latter bound directly to the member function.
 */
#include "obstacles/RegisterObstacles.h"

#include "obstacles/ObstacleController.h"
#include "obstacles/ObstacleWithHealth.h"
#include "platform/content/ComponentTypes.h"
#include "platform/content/Operations.h"

namespace tt {

void RegisterObstaclesTypes() {
    ComponentTypes::Register<ObstacleController>("ObstacleController");
    ComponentTypes::Register<ObstacleWithHealth>("ObstacleWithHealth");
    Operations::Bind<ObstacleWithHealth>("ObstacleWithHealth.EnableCloth", &ObstacleWithHealth::EnableCloth);
}

}  // namespace tt
