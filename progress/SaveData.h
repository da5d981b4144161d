// SaveData: the unlock files, the lists of tail patterns and hair colours the player owns, kept
// as compact JSON in the data directory ("/UnlockedPatterns.json", "/UnlockedHairMaterials.json";
// records in UnlockRecords.h). Every operation reads or rewrites a whole file at the moment it is
// called; nothing is cached. Writes are atomic, so a failed write leaves the previous file whole.
// A file that exists but cannot be read or parsed is never replaced by a fresh list: it is moved
// aside ("<name>.damaged-<n>"), the entries that can still be read from it are written back as
// the new file, and both steps are logged; that recovery is one linear pass with no recursion.
// An ID listed more than once reads as one entry (at its first place), paid if any of its entries
// is, so the next write keeps one entry per ID. A file whose new text a committed action has not
// yet put in place (PreferenceStore::HeldFile) reads as that text. Entries keep their IDs as
// stored; callers that index a catalogue with them bound-check (CharacterManager::CatalogueEntries).
//   SaveData::AddAvailablePattern(3, true);                     // owned and paid
//   if (auto owned = SaveData::ReadUnlockedPatternsFromJson())  // nothing when the file is absent
//       n = owned->patterns.size();
// Main thread only. Depends on: storage (DataDirectory, JsonSerializer, PreferenceStore, SaveBatch), core/Log.
#pragma once
#include <optional>
#include <string>

#include "progress/UnlockRecords.h"

namespace tt {

class SaveBatch;

namespace SaveData {
// Names in the data directory; DataDirectory reads the leading '/' as its root, so the names
// stay right whenever the data directory is set.
inline const std::string UnlockedPatternsFilePath = "/UnlockedPatterns.json";
inline const std::string UnlockedHairMaterialsFilePath = "/UnlockedHairMaterials.json";

// Writes the record over the pattern file (atomically; a failure is logged).
void SaveUnlockedPatternsToJson(const UnlockedPatterns& _unlockedPatterns);
// Nothing when the pattern file is absent (or was damaged beyond any readable entry).
std::optional<UnlockedPatterns> ReadUnlockedPatternsFromJson();
// Updates the entry with this ID in place (flags replaced, not combined) or appends one.
void AddAvailablePattern(int _id, bool paid = false, bool _watchVideo = false);
// The same as part of a player action's commit: the new file text goes into `batch`.
void AddAvailablePattern(int _id, bool paid, bool _watchVideo, SaveBatch& batch);

void SaveUnlockedHairMaterialsToJson(const UnlockedHairMaterials& _unlockedHairs);
std::optional<UnlockedHairMaterials> ReadUnlockedHairMaterialsFromJson();
void AddAvailableHairMaterial(int _id, bool paid = false, bool _watchVideo = false);
void AddAvailableHairMaterial(int _id, bool paid, bool _watchVideo, SaveBatch& batch);

// Names both files to the data directory, so the state dump lists them even while absent.
void RegisterFiles();

}  // namespace SaveData

}  // namespace tt
