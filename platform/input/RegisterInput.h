// RegisterInput: makes the input layer's component kinds known to content.
// Depends on: ComponentTypes.
#pragma once

namespace tt {

// Registers "TouchInputRig".
void RegisterInputTypes();

}  // namespace tt
