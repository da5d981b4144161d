/*
 * Ties each path component class to the string it is registered under; the strings must match the
 * names content uses.
 */
#include "platform/path/RegisterPath.h"

#include "platform/content/ComponentTypes.h"
#include "platform/path/PathFollower.h"
#include "platform/path/PathPlacer.h"
#include "platform/path/PathSpline.h"

namespace tt {

void RegisterPathTypes() {
    ComponentTypes::Register<PathSpline>("PathSpline");
    ComponentTypes::Register<PathFollower>("PathFollower");
    ComponentTypes::Register<PathPlacer>("PathPlacer");
}

}  // namespace tt
