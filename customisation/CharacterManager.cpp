/*
 * Turns the indices in the preference store into rows of the authored arrays, and filters unlock
 * files against those arrays. The getters read their key afresh through Stored and look the row
 * up, so a setter's new index shows in the next call without any refresh. Unlock entries take
 * another path: InCatalogue drops the ones that match no row or repeat an earlier one. The owned
 * tail patterns are the one result kept here, filled on first use.
 */
#include "customisation/CharacterManager.h"

#include <string>

#include "customisation/CharacterModel.h"
#include "platform/core/Log.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SaveBatch.h"
#include "progress/SaveData.h"

namespace tt {
namespace {

// A key that was never written reads as 0, so a new player gets row 0, the same row the fallback
// gives.
int Stored(const char* key) { return PreferenceStore::GetInt(key, 0); }

// The sign is tested before the cast, so a negative index never turns into a huge unsigned one.
// With size 3, indices 0 to 2 pass while -1 and 3 fail.
bool Inside(int index, size_t size) { return index >= 0 && static_cast<size_t>(index) < size; }

// list[index], or list[0] when the index is outside it; null for an empty list.
template <class T> const T* WithFallback(const std::vector<T>& list, int index) {
    // Must come first, as the fallback below needs a row 0 to point at.
    if (list.empty()) return nullptr;
    // The pointer leads into the list itself, so it holds only until that list is changed. With
    // three rows, index 2 gives the last row and index 7 gives row 0.
    return &list[Inside(index, list.size()) ? static_cast<size_t>(index) : 0];
}

// Hands back a copy of the row, or a default T for an empty list, so callers have no pointer to
// check.
template <class T> T ValueWithFallback(const std::vector<T>& list, int index) {
    const T* row = WithFallback(list, index);
    return row ? *row : T{};
}

// The entries that name a catalogue row, one per row (the first), in file order: whatever a file
// holds, no more than the catalogue's rows come back. The first few skipped entries are logged
// one by one, the rest in one line.
template <class Entry> std::vector<Entry> InCatalogue(const std::vector<Entry>& entries, size_t rows, const char* what) {
    constexpr size_t kLoggedOneByOne = 5;
    std::vector<Entry> kept;
    // One flag per catalogue row finds repeats without searching the kept entries.
    std::vector<bool> taken(rows, false);
    size_t skipped = 0;
    for (const Entry& e : entries) {
        const bool inside = Inside(e.ID, rows);
        // The range test guards the flag lookup, so the order of the two conditions matters.
        if (inside && !taken[static_cast<size_t>(e.ID)]) {
            taken[static_cast<size_t>(e.ID)] = true;
            kept.push_back(e);
            continue;
        }
        // Counts before comparing: with 8 skipped entries, the first five get their own line and
        // the summary after the loop reports 3 more.
        if (++skipped > kLoggedOneByOne) continue;
        Log::Warning(std::string("skipping owned ") + what + " " + std::to_string(e.ID) +
                     (inside ? std::string(": listed before") : ": the catalogue has " + std::to_string(rows) + " rows"));
    }
    if (skipped > kLoggedOneByOne)
        Log::Warning("skipping " + std::to_string(skipped - kLoggedOneByOne) + " more " + what + " entries");
    return kept;
}

}  // namespace

void CharacterManager::Awake() { RegisterLatest(Instance, this); }

void CharacterManager::Reflect(Fields<CharacterManager>& f) {
    f.Field("characters", &CharacterManager::characters)
        .Field("hairs", &CharacterManager::hairs)
        .Field("bodies", &CharacterManager::bodies)
        .Field("tails", &CharacterManager::tails)
        .Field("fins", &CharacterManager::fins)
        .Field("skinsMaterials", &CharacterManager::skinsMaterials)
        .Field("hairsMaterial", &CharacterManager::hairsMaterial)
        .Field("bodiesMaterials", &CharacterManager::bodiesMaterials)
        .Field("tailPatterns", &CharacterManager::tailPatterns)
        .Field("finsMaterials", &CharacterManager::finsMaterials);
}

// Unlike the other getters this one has no row 0 fallback, so callers must expect null even when
// the list has rows.
const Character* CharacterManager::GetCurrentCharacter() const {
    const int i = Stored(PPK_Character_ID);
    return Inside(i, characters.size()) ? &characters[static_cast<size_t>(i)] : nullptr;
}

AssetRef<Material> CharacterManager::GetCurrentSkin() const { return ValueWithFallback(skinsMaterials, Stored(PPK_SKIN_ID)); }
void CharacterManager::SetCurrentSkin(int id) { PreferenceStore::SetInt(PPK_SKIN_ID, id); }

AssetRef<Template> CharacterManager::GetCurrentHair() const { return ValueWithFallback(hairs, Stored(PPK_CURRENT_HAIR)); }
AssetRef<Template> CharacterManager::GetCurrentBody() const { return ValueWithFallback(bodies, Stored(PPK_CURRENT_BODY)); }
AssetRef<Template> CharacterManager::GetCurrentTail() const { return ValueWithFallback(tails, Stored(PPK_CURRENT_TAIL)); }
AssetRef<Template> CharacterManager::GetCurrentFin() const { return ValueWithFallback(fins, Stored(PPK_CURRENT_FIN)); }

const HairMaterial* CharacterManager::GetCurrentHairMaterial() const {
    return WithFallback(hairsMaterial, Stored(PPK_CURRENT_HAIR_MATERIAL));
}
void CharacterManager::SetCurrentHairMaterial(int id) { PreferenceStore::SetInt(PPK_CURRENT_HAIR_MATERIAL, id); }

AssetRef<Material> CharacterManager::GetCurrentBodyMaterial() const {
    return ValueWithFallback(bodiesMaterials, Stored(PPK_CURRENT_BODY_MATERIAL));
}

const Pattern* CharacterManager::GetTailPattern(int id) const { return WithFallback(tailPatterns, id); }
const Pattern* CharacterManager::GetCurrentTailPattern() const { return GetTailPattern(Stored(PPK_CURRENT_TAIL_MATERIAL)); }

void CharacterManager::SetCurrentTailPattern(int id) {
    // The pattern and the fins that match it are one saved change (a prize taken, a shop click).
    SaveBatch batch;
    // Pattern 4 stores 4 under both keys, so row k of finsMaterials has to suit row k of
    // tailPatterns.
    batch.SetInt(PPK_CURRENT_TAIL_MATERIAL, id);
    batch.SetInt(PPK_CURRENT_FIN_MATERIAL, id);
    batch.Commit(SaveBatch::OnFailure::KeepInMemory);
}

// Replaces the fin index that SetCurrentTailPattern also writes, so a separate fin choice must be
// stored after the pattern.
void CharacterManager::SetCurrentFinMaterial(int id) { PreferenceStore::SetInt(PPK_CURRENT_FIN_MATERIAL, id); }
AssetRef<Material> CharacterManager::GetCurrentFinMaterial() const {
    return ValueWithFallback(finsMaterials, Stored(PPK_CURRENT_FIN_MATERIAL));
}

void CharacterManager::LoadCharacter() {
    // Null makes the model ask CharacterManager::Instance for the stored pattern. Without a model
    // nothing happens.
    if (CharacterModel* model = CharacterModel::Instance.Get()) model->LoadTailPattern(nullptr);
}

std::vector<UnlockEntry> CharacterManager::CatalogueEntries(const UnlockedPatterns& file) const {
    return InCatalogue(file.patterns, tailPatterns.size(), "tail pattern");
}

const std::vector<UnlockEntry>& CharacterManager::OwnedTailPatterns() {
    // An absent file is stored as an empty list, which still counts as read, so the file is not
    // tried again. Patterns added to the file later do not show up in this manager.
    if (!ownedTailPatterns_) {
        std::optional<UnlockedPatterns> file = SaveData::ReadUnlockedPatternsFromJson();
        ownedTailPatterns_ = file ? CatalogueEntries(*file) : std::vector<UnlockEntry>{};
    }
    return *ownedTailPatterns_;
}

std::vector<UnlockEntry> CharacterManager::CatalogueEntries(const UnlockedHairMaterials& file) const {
    return InCatalogue(file.patterns, hairsMaterial.size(), "hair colour");
}

}  // namespace tt
