/*
 * Binds the type name used in content to the component class behind it.
 */
#include "platform/input/RegisterInput.h"

#include "platform/content/ComponentTypes.h"
#include "platform/input/TouchInputRig.h"

namespace tt {

void RegisterInputTypes() { ComponentTypes::Register<TouchInputRig>("TouchInputRig"); }

}  // namespace tt
