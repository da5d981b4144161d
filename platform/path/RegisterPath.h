// RegisterPath: makes the path component kinds known to content by name
// ("PathSpline", "PathFollower", "PathPlacer"). The app calls it once at start-up.
// Depends on: content (ComponentTypes).
#pragma once

namespace tt {

void RegisterPathTypes();

}  // namespace tt
