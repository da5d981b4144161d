#include "progress/SaveData.h"

#include <filesystem>
#include <regex>
#include <set>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/JsonSerializer.h"

namespace tt {
namespace {

template <class Record> using EntryOf = typename decltype(Record::patterns)::value_type;

template <class Record> void WriteRecord(const std::string& file, const Record& record) {
    // WriteText logs the reason; the previous file stays whole.
    if (!DataDirectory::WriteText(file, ToJson(record))) Log::Error("unlock file " + file + " not saved");
}

// The entries that can still be read from a damaged file: every innermost {...} that parses as an
// object with an integer "ID", in file order, the first of each ID only. Flags that cannot be
// read count as false.
template <class Record> Record RecoverEntries(const std::string& text) {
    Record record;
    std::set<int> seen;
    static const std::regex innermostObject(R"(\{[^{}]*\})");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), innermostObject); it != std::sregex_iterator(); ++it) {
        Json j = Json::parse(it->str(), nullptr, /*allow_exceptions=*/false);
        if (!j.is_object() || !j.contains("ID") || !j["ID"].is_number_integer()) continue;
        const int id = j["ID"].get<int>();
        if (!seen.insert(id).second) continue;
        auto flag = [&](const char* name) { return j.contains(name) && j[name].is_boolean() && j[name].get<bool>(); };
        record.patterns.push_back({id, flag("payed"), flag("watchVideo")});
    }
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

template <class Record> std::optional<Record> ReadRecord(const std::string& file) {
    if (!DataDirectory::Exists(file)) return std::nullopt;
    std::optional<std::string> text = DataDirectory::ReadText(file);
    if (!text) return Repair<Record>(file, "", "cannot be read");
    Record record;
    std::string error;
    if (!FromJson(*text, record, error)) return Repair<Record>(file, *text, error);
    return record;
}

template <class Record> void AddEntry(const std::string& file, int id, bool payed, bool watchVideo) {
    Record record = ReadRecord<Record>(file).value_or(Record{});
    bool found = false;
    for (auto& entry : record.patterns) {
        if (entry.ID != id) continue;
        entry.payed = payed;
        entry.watchVideo = watchVideo;
        found = true;
        break;
    }
    if (!found) record.patterns.push_back(EntryOf<Record>{id, payed, watchVideo});
    WriteRecord(file, record);
}

}  // namespace

void SaveData::SaveUnlockedPatternsToJson(const UnlockedPatterns& _unlockedPatterns) {
    WriteRecord(UnlockedPatternsFilePath, _unlockedPatterns);
}

std::optional<UnlockedPatterns> SaveData::ReadUnlockedPatternsFromJson() {
    return ReadRecord<UnlockedPatterns>(UnlockedPatternsFilePath);
}

void SaveData::AddAvailablePattern(int _id, bool _payed, bool _watchVideo) {
    AddEntry<UnlockedPatterns>(UnlockedPatternsFilePath, _id, _payed, _watchVideo);
}

void SaveData::SaveUnlockedHairMaterialsToJson(const UnlockedHairMaterials& _unlockedHairs) {
    WriteRecord(UnlockedHairMaterialsFilePath, _unlockedHairs);
}

std::optional<UnlockedHairMaterials> SaveData::ReadUnlockedHairMaterialsFromJson() {
    return ReadRecord<UnlockedHairMaterials>(UnlockedHairMaterialsFilePath);
}

void SaveData::AddAvailableHairMaterial(int _id, bool _payed, bool _watchVideo) {
    AddEntry<UnlockedHairMaterials>(UnlockedHairMaterialsFilePath, _id, _payed, _watchVideo);
}

void SaveData::ClearUnlockedPatterns() { DataDirectory::Delete(UnlockedPatternsFilePath); }

void SaveData::RegisterFiles() {
    // Relative names: registering needs no data directory yet.
    DataDirectory::RegisterKnownFile(UnlockedPatternsFilePath.substr(1));
    DataDirectory::RegisterKnownFile(UnlockedHairMaterialsFilePath.substr(1));
}

}  // namespace tt
