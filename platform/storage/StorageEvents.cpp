#include "platform/storage/StorageEvents.h"

namespace tt::StorageEvents {
namespace {
Listener g_listener = nullptr;  // the web main's flush request, or none
}  // namespace

void SetCommitListener(Listener listener) { g_listener = listener; }

void Committed() {
    if (g_listener) g_listener();
}

}  // namespace tt::StorageEvents
