// RegisterMermaid: makes the mermaid's component kinds known to content.
// Depends on: ComponentTypes.
#pragma once

namespace tt {

// Registers "MermaidController" and "TailPickup".
void RegisterMermaidTypes();

}  // namespace tt
