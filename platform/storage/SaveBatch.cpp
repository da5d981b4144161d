/*
 * Collects the preference values and file texts of one action in two vectors, then writes them out
 * together in Commit. Setting a key or file again replaces its entry, and the getters read these
 * vectors, so a later step of the action sees what an earlier one set. Commit empties both vectors
 * on success and on failure alike.
 */
#include "platform/storage/SaveBatch.h"

#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/PreferenceStore.h"

namespace tt {

void SaveBatch::SetInt(std::string_view key, int32_t value) {
    for (auto& [k, v] : ints_)
        if (k == key) {
            v = value;
            return;
        }
    ints_.emplace_back(std::string(key), value);
}

int32_t SaveBatch::GetInt(std::string_view key, int32_t defaultValue) const {
    for (const auto& [k, v] : ints_)
        if (k == key) return v;
    return PreferenceStore::GetInt(key, defaultValue);
}

void SaveBatch::WriteText(std::string_view name, std::string text) {
    // Entries are stored and compared under the normalised name, so spellings that normalise alike
    // share one entry.
    const std::string canonical = DataDirectory::NormalName(name);
    DataDirectory::RegisterKnownFile(canonical);
    for (auto& [n, t] : files_)
        if (n == canonical) {
            t = std::move(text);
            return;
        }
    files_.emplace_back(canonical, std::move(text));
}

std::optional<std::string> SaveBatch::PendingText(std::string_view name) const {
    const std::string canonical = DataDirectory::NormalName(name);
    for (const auto& [n, t] : files_)
        if (n == canonical) return t;
    return std::nullopt;
}

bool SaveBatch::Commit(OnFailure onFailure) {
    if (empty()) return true;
    std::vector<AtomicFile::Prepared> prepared;
    bool saved = PreferenceStore::IsPersistent();
    if (!saved) Log::Error("save: the preference store is not on disk this run; the change cannot be saved");
    // Stops at the first failed copy. When all succeed, prepared[i] belongs to files_[i], which
    // the install loop below relies on.
    for (size_t i = 0; saved && i < files_.size(); ++i) {
        std::optional<AtomicFile::Prepared> copy = AtomicFile::Prepare(DataDirectory::PathOf(files_[i].first), files_[i].second);
        if (copy) prepared.push_back(*copy);
        else saved = false;  // Prepare logged why
    }
    if (saved) saved = PreferenceStore::CommitTogether(ints_, files_);
    if (!saved) {
        // With three files and a failure on the second, only the first has a copy to discard.
        for (const AtomicFile::Prepared& copy : prepared) AtomicFile::Discard(copy);
        if (onFailure == OnFailure::KeepInMemory) {
            for (const auto& [key, value] : ints_) PreferenceStore::SetInMemory(key, value);
            for (auto& [name, text] : files_) PreferenceStore::HoldFile(name, text);
            Log::Error("save: the change is kept in memory for this run only");
        }
        ints_.clear();
        files_.clear();
        return false;
    }
    // Committed: from here on the action counts. A file that cannot be put in place now keeps its
    // row, so its text is read this run and written at the next start.
    std::vector<std::string> inPlace;
    // Write runs only when Install fails, as a second try at the same target; a name enters
    // inPlace only if one of them succeeded.
    for (size_t i = 0; i < prepared.size(); ++i)
        if (AtomicFile::Install(prepared[i]) || AtomicFile::Write(prepared[i].target, files_[i].second))
            inPlace.push_back(files_[i].first);
    PreferenceStore::FilesInPlace(inPlace);
    ints_.clear();
    files_.clear();
    return true;
}

}  // namespace tt
