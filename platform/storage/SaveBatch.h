// SaveBatch: the changes of one player action (preference values and whole files of the data
// folder), saved all or nothing whatever instant the process dies.
// Commit, in this order: (1) write each file's new text to a flushed temporary copy beside it,
// so an unwritable folder, a full disk or a folder where the file belongs is found before
// anything changes; (2) in one SQLite transaction, store the values and a row per file with its
// whole new text; (3) rename the copies over the files; (4) drop the rows. A process killed
// after (2) has its files written when the preference store next opens (PreferenceStore::Open),
// so the saved state is always the one before the action or the one after it. The files stay
// the plain files they always were, byte for byte.
//   SaveBatch batch;
//   batch.SetInt("COINS", coins - price);
//   batch.WriteText("UnlockedHairMaterials.json", json);
//   if (!batch.Commit(SaveBatch::OnFailure::Refuse)) { /* nothing changed: refuse the purchase */ }
// Main thread only. Depends on: storage/PreferenceStore, storage/DataDirectory, storage/AtomicFile.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tt {

class SaveBatch {
public:
    // What a commit that cannot be saved does.
    enum class OnFailure {
        Refuse,        // nothing changes, not even in memory (a purchase that cannot be saved is refused)
        KeepInMemory,  // the changes hold for this run only (what the player earned stays theirs until exit)
    };

    void SetInt(std::string_view key, int32_t value);
    // The value this batch sets for `key`, else the store's.
    int32_t GetInt(std::string_view key, int32_t defaultValue) const;
    // `name` is a file of the data folder, as DataDirectory names it.
    void WriteText(std::string_view name, std::string text);
    // The text this batch writes to `name`, if it writes it.
    std::optional<std::string> PendingText(std::string_view name) const;
    bool empty() const { return ints_.empty() && files_.empty(); }

    // Saves everything or nothing; true when saved. A batch is committed once.
    bool Commit(OnFailure onFailure);

private:
    std::vector<std::pair<std::string, int32_t>> ints_;       // in the order set, one per key
    std::vector<std::pair<std::string, std::string>> files_;  // canonical names and their new text, one per file
};

}  // namespace tt
