// CharacterManager: the catalogue of the mermaid's looks (tail patterns, hair colours, skins and
// the further authored pieces) and the player's current selection of each, kept in the
// preference store as indices into the arrays and read on every call. A stored index outside its
// array falls back to row 0; an empty array gives nothing (null or an empty reference). Setters
// only store: callers dress the model with CharacterModel afterwards.
//   const Pattern* p = CharacterManager::Instance->GetCurrentTailPattern();
//   CharacterManager::Instance->SetCurrentTailPattern(4);  // "CURRENT_TAIL_MATERIAL" and "CURRENT_FIN_MATERIAL"
// IDs read from the unlock files go through CatalogueEntries, which drops the entries whose ID is
// no row of the catalogue (with a log line), so no reader indexes past its end.
// The authored catalogue is assets/catalogues/CharacterManager.json, an object template each
// scene that shows the mermaid includes. Depends on: content, storage (PreferenceStore),
// Pattern, HairMaterial, Character, progress/UnlockRecords.
#pragma once
#include <optional>
#include <vector>

#include "customisation/Character.h"
#include "customisation/HairMaterial.h"
#include "customisation/Pattern.h"
#include "platform/content/Template.h"
#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "progress/UnlockRecords.h"

namespace tt {

class CharacterManager : public Component {
public:
    static inline Handle<CharacterManager> Instance;  // the manager created last

    static constexpr const char* PPK_Character_ID = "CHARACTER_ID";
    static constexpr const char* PPK_SKIN_ID = "SKIN_ID";
    static constexpr const char* PPK_CURRENT_HAIR = "CURRENT_HAIR";
    static constexpr const char* PPK_CURRENT_BODY = "CURRENT_BODY";
    static constexpr const char* PPK_CURRENT_TAIL = "CURRENT_TAIL";
    static constexpr const char* PPK_CURRENT_FIN = "CURRENT_FIN";
    static constexpr const char* PPK_CURRENT_HAIR_MATERIAL = "CURRENT_HAIR_MATERIAL";
    static constexpr const char* PPK_CURRENT_BODY_MATERIAL = "CURRENT_BODY_MATERIAL";
    static constexpr const char* PPK_CURRENT_TAIL_MATERIAL = "CURRENT_TAIL_MATERIAL";
    static constexpr const char* PPK_CURRENT_FIN_MATERIAL = "CURRENT_FIN_MATERIAL";

    std::vector<Character> characters;                // the character list; drives nothing
    std::vector<AssetRef<Template>> hairs;            // hair pieces; only indexed
    std::vector<AssetRef<Template>> bodies;           // body pieces; only indexed
    std::vector<AssetRef<Template>> tails;            // tail pieces; only indexed
    std::vector<AssetRef<Template>> fins;             // fin pieces; only indexed
    std::vector<AssetRef<Material>> skinsMaterials;   // skins, for CharacterModel::Body
    std::vector<HairMaterial> hairsMaterial;          // the hair colour catalogue; row 0 every player owns
    std::vector<AssetRef<Material>> bodiesMaterials;  // body materials; only indexed
    std::vector<Pattern> tailPatterns;                // the tail pattern catalogue; row 0 every player owns, rows 1-10 are prizes
    std::vector<AssetRef<Material>> finsMaterials;    // fin materials; only indexed

    // The row at the stored "CHARACTER_ID", without fallback: null when it is outside the list.
    const Character* GetCurrentCharacter() const;
    AssetRef<Material> GetCurrentSkin() const;
    void SetCurrentSkin(int id);
    AssetRef<Template> GetCurrentHair() const;
    AssetRef<Template> GetCurrentBody() const;
    AssetRef<Template> GetCurrentTail() const;
    AssetRef<Template> GetCurrentFin() const;
    const HairMaterial* GetCurrentHairMaterial() const;
    void SetCurrentHairMaterial(int id);
    AssetRef<Material> GetCurrentBodyMaterial() const;
    // tailPatterns[id], row 0 when `id` is outside the catalogue; null only when it is empty.
    const Pattern* GetTailPattern(int id) const;
    const Pattern* GetCurrentTailPattern() const;
    // Stores the pattern and, under the same index, the fin material.
    void SetCurrentTailPattern(int id);
    void SetCurrentFinMaterial(int id);
    AssetRef<Material> GetCurrentFinMaterial() const;
    // Dresses the model in the selected pattern.
    void LoadCharacter();

    // The entries of an unlock file whose ID is a row of the catalogue, in file order; each entry
    // outside it is skipped with a log line.
    std::vector<UnlockEntry> CatalogueEntries(const UnlockedPatterns& file) const;
    std::vector<UnlockEntry> CatalogueEntries(const UnlockedHairMaterials& file) const;
    // The owned tail patterns of the pattern file that the catalogue has, read once for this
    // scene (one level): the tail pickups of a bonus level draw from them. Empty without a file.
    const std::vector<UnlockEntry>& OwnedTailPatterns();

    void Awake() override;
    static void Reflect(Fields<CharacterManager>& f);

private:
    std::optional<std::vector<UnlockEntry>> ownedTailPatterns_;  // read on the first ask
};

}  // namespace tt
