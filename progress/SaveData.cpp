#include "progress/SaveData.h"

#include <string_view>
#include <system_error>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/JsonSerializer.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SaveBatch.h"

namespace tt {
namespace {


template <class Record> void WriteRecord(const std::string& file, const Record& record) {
    // WriteText logs the reason; the previous file stays whole.
    if (DataDirectory::WriteText(file, ToJson(record))) PreferenceStore::FilesInPlace({DataDirectory::NormalName(file)});
    else Log::Error("unlock file " + file + " not saved");
}

// One entry per ID, at the place of its first entry; an ID listed more than once is paid (and
// watched) if any of its entries is. Returns how many entries were folded away.
template <class Record> size_t MergeRepeatedIds(Record& record) {
    std::unordered_map<int, size_t> first;  // ID -> its place in the merged list
    std::vector<UnlockEntry> merged;
    merged.reserve(record.patterns.size());
    for (const auto& entry : record.patterns) {
        auto [it, added] = first.emplace(entry.ID, merged.size());
        if (added) {
            merged.push_back(entry);
        } else {
            merged[it->second].paid = merged[it->second].paid || entry.paid;
            merged[it->second].watchVideo = merged[it->second].watchVideo || entry.watchVideo;
        }
    }
    const size_t folded = record.patterns.size() - merged.size();
    record.patterns = std::move(merged);
    return folded;
}

// The entries that can still be read from a damaged file: every innermost {...} (an object with
// no object or list inside) that parses with an integer "ID", in file order. Flags that cannot be
// read count as false. One pass over the text, no recursion, so a file of any length or shape
// (a cut followed by zero bytes, a million brackets) costs time in proportion to its size.
template <class Record> Record RecoverEntries(std::string_view text) {
    Record record;
    size_t open = std::string_view::npos;  // the '{' of the object being scanned, if any
    bool flat = true;                      // that object holds no list
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '{') {
            open = i;
            flat = true;
        } else if (c == '[' || c == ']') {
            flat = false;
        } else if (c == '}' && open != std::string_view::npos) {
            const std::string_view candidate = text.substr(open, i - open + 1);
            open = std::string_view::npos;
            if (!flat) continue;
            Json j = Json::parse(candidate.begin(), candidate.end(), nullptr, /*allow_exceptions=*/false);
            if (!j.is_object() || !j.contains("ID") || !j["ID"].is_number_integer()) continue;
            const Json& id = j["ID"];
            if (id.is_number_unsigned() ? id.get<unsigned long long>() > INT32_MAX
                                        : (id.get<long long>() < INT32_MIN || id.get<long long>() > INT32_MAX))
                continue;
            auto flag = [&](const char* name) { return j.contains(name) && j[name].is_boolean() && j[name].get<bool>(); };
            record.patterns.push_back({id.get<int>(), flag("payed"), flag("watchVideo")});
        }
    }
    MergeRepeatedIds(record);
    return record;
}

// A file that exists but cannot be read or parsed: set it aside, write back what can be read.
// A file that cannot be moved aside cannot be replaced either (both are a rename in its folder),
// so it stays as it is.
template <class Record> std::optional<Record> Repair(const std::string& file, const std::string& text,
                                                     const std::string& reason) {
    Record recovered = RecoverEntries<Record>(text);
    std::optional<std::string> aside = DataDirectory::MoveAside(file);
    std::string report = "unlock file " + file + " is damaged (" + reason + "); " +
                         std::to_string(recovered.patterns.size()) + " entries recovered";
    if (!aside) {
        Log::Error(report + "; it could not be moved aside and is left as it is");
        return recovered.patterns.empty() ? std::nullopt : std::optional<Record>(recovered);
    }
    report += "; the damaged file is kept as " + *aside;
    if (recovered.patterns.empty()) {
        Log::Warning(report + "; the list starts afresh");
        return std::nullopt;
    }
    if (!DataDirectory::WriteText(file, ToJson(recovered))) {
        // Put the damaged file back rather than leave no file at all.
        std::error_code ec;
        std::filesystem::rename(DataDirectory::PathOf(*aside), DataDirectory::PathOf(file), ec);
        Log::Error(report + "; writing them back failed" +
                   (ec ? ", and the damaged file could not be put back: " + ec.message() : ", the damaged file is back"));
        return recovered;
    }
    Log::Warning(report + " and written back");
    return recovered;
}

// The record of a whole, well-formed text; nothing (with `error`) otherwise.
template <class Record> std::optional<Record> Parse(const std::string& file, const std::string& text, std::string& error) {
    Record record;
    if (!FromJson(text, record, error)) return std::nullopt;
    if (size_t folded = MergeRepeatedIds(record); folded > 0)
        Log::Warning("unlock file " + file + " lists " + std::to_string(folded) +
                     " entries of an ID already listed; each ID counts once, paid if any of its entries is");
    return record;
}

// The record as it stands: the text of a save still to be put in place (this batch's, or the
// store's), else the file.
template <class Record> std::optional<Record> ReadRecord(const std::string& file, const SaveBatch* batch = nullptr) {
    std::optional<std::string> pending = batch ? batch->PendingText(file) : std::nullopt;
    if (!pending) pending = PreferenceStore::HeldFile(DataDirectory::NormalName(file));
    std::string error;
    if (pending) {
        if (std::optional<Record> record = Parse<Record>(file, *pending, error)) return record;
        return RecoverEntries<Record>(*pending);
    }
    if (!DataDirectory::Exists(file)) return std::nullopt;
    std::optional<std::string> text = DataDirectory::ReadText(file);
    if (!text) return Repair<Record>(file, "", "cannot be read");
    if (std::optional<Record> record = Parse<Record>(file, *text, error)) return record;
    return Repair<Record>(file, *text, error);
}

template <class Record> Record WithEntry(Record record, int id, bool paid, bool watchVideo) {
    for (auto& entry : record.patterns) {
        if (entry.ID != id) continue;
        entry.paid = paid;
        entry.watchVideo = watchVideo;
        return record;
    }
    record.patterns.push_back(UnlockEntry{id, paid, watchVideo});
    return record;
}

template <class Record> void AddEntry(const std::string& file, int id, bool paid, bool watchVideo) {
    WriteRecord(file, WithEntry(ReadRecord<Record>(file).value_or(Record{}), id, paid, watchVideo));
}

template <class Record> void AddEntry(const std::string& file, int id, bool paid, bool watchVideo, SaveBatch& batch) {
    batch.WriteText(file, ToJson(WithEntry(ReadRecord<Record>(file, &batch).value_or(Record{}), id, paid, watchVideo)));
}

}  // namespace

void SaveData::SaveUnlockedPatternsToJson(const UnlockedPatterns& _unlockedPatterns) {
    WriteRecord(UnlockedPatternsFilePath, _unlockedPatterns);
}

std::optional<UnlockedPatterns> SaveData::ReadUnlockedPatternsFromJson() {
    return ReadRecord<UnlockedPatterns>(UnlockedPatternsFilePath);
}

void SaveData::AddAvailablePattern(int _id, bool paid, bool _watchVideo) {
    AddEntry<UnlockedPatterns>(UnlockedPatternsFilePath, _id, paid, _watchVideo);
}

void SaveData::AddAvailablePattern(int _id, bool paid, bool _watchVideo, SaveBatch& batch) {
    AddEntry<UnlockedPatterns>(UnlockedPatternsFilePath, _id, paid, _watchVideo, batch);
}

void SaveData::SaveUnlockedHairMaterialsToJson(const UnlockedHairMaterials& _unlockedHairs) {
    WriteRecord(UnlockedHairMaterialsFilePath, _unlockedHairs);
}

std::optional<UnlockedHairMaterials> SaveData::ReadUnlockedHairMaterialsFromJson() {
    return ReadRecord<UnlockedHairMaterials>(UnlockedHairMaterialsFilePath);
}

void SaveData::AddAvailableHairMaterial(int _id, bool paid, bool _watchVideo) {
    AddEntry<UnlockedHairMaterials>(UnlockedHairMaterialsFilePath, _id, paid, _watchVideo);
}

void SaveData::AddAvailableHairMaterial(int _id, bool paid, bool _watchVideo, SaveBatch& batch) {
    AddEntry<UnlockedHairMaterials>(UnlockedHairMaterialsFilePath, _id, paid, _watchVideo, batch);
}


void SaveData::RegisterFiles() {
    // Relative names: registering needs no data directory yet.
    DataDirectory::RegisterKnownFile(UnlockedPatternsFilePath.substr(1));
    DataDirectory::RegisterKnownFile(UnlockedHairMaterialsFilePath.substr(1));
}

}  // namespace tt
