// StorageEvents: tells whoever listens that something was committed to the data directory (a
// preference written, a file replaced or deleted). A browser keeps the data directory in memory
// and copies it to IndexedDB; its main listens here to copy soon after each change rather than on
// a timer. Natively nobody listens and a commit costs one empty check.
// Depends on: nothing.
#pragma once

namespace tt::StorageEvents {

using Listener = void (*)();

// The one listener (nullptr for none); it runs on the main thread right after each commit.
void SetCommitListener(Listener listener);
// Called by the storage layer after each change it has committed.
void Committed();

}  // namespace tt::StorageEvents
