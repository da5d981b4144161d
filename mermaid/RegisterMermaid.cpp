/*
 * Ties two component names that content uses to their C++ classes, in a single call.
 */
#include "mermaid/RegisterMermaid.h"

#include "mermaid/MermaidController.h"
#include "mermaid/TailPickup.h"
#include "platform/content/ComponentTypes.h"

namespace tt {

void RegisterMermaidTypes() {
    ComponentTypes::Register<MermaidController>("MermaidController");
    ComponentTypes::Register<TailPickup>("TailPickup");
}

}  // namespace tt
