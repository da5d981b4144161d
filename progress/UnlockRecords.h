// UnlockRecords: the four records of the unlock files, the tail patterns and hair colours the
// player owns. Each file holds one Unlocked* record; an entry names a catalogue row by its ID and
// carries two flags. The fields are declared in file order, so the serializer writes them as
//   {"tail_id":0,"patterns":[{"ID":0,"payed":true,"watchVideo":false}]}
// Depends on: content/Reflect.
#pragma once
#include <vector>

#include "platform/content/Reflect.h"

namespace tt {

// One owned tail pattern.
struct TailPatternShopData {
    int ID = 0;               // row of CharacterManager::tailPatterns
    bool payed = false;       // the entry is paid for
    bool watchVideo = false;  // stored and carried along; nothing reads it

    static void Reflect(Fields<TailPatternShopData>& f) {
        f.Field("ID", &TailPatternShopData::ID)
            .Field("payed", &TailPatternShopData::payed)
            .Field("watchVideo", &TailPatternShopData::watchVideo);
    }
};

// The pattern file's record.
struct UnlockedPatterns {
    int tail_id = 0;                            // written to the file; nothing sets or reads it
    std::vector<TailPatternShopData> patterns;  // owned patterns, in the order they were added

    static void Reflect(Fields<UnlockedPatterns>& f) {
        f.Field("tail_id", &UnlockedPatterns::tail_id).Field("patterns", &UnlockedPatterns::patterns);
    }
};

// One owned hair colour; the shop sells an entry whose `payed` is false.
struct HairMaterialShopData {
    int ID = 0;               // row of CharacterManager::hairsMaterial
    bool payed = false;       // the entry is paid for
    bool watchVideo = false;  // stored and carried along; nothing reads it

    static void Reflect(Fields<HairMaterialShopData>& f) {
        f.Field("ID", &HairMaterialShopData::ID)
            .Field("payed", &HairMaterialShopData::payed)
            .Field("watchVideo", &HairMaterialShopData::watchVideo);
    }
};

// The hair file's record; its list is also named "patterns" in the file.
struct UnlockedHairMaterials {
    int hair_id = 0;                             // written to the file; nothing sets or reads it
    std::vector<HairMaterialShopData> patterns;  // owned hair colours, in the order they were added

    static void Reflect(Fields<UnlockedHairMaterials>& f) {
        f.Field("hair_id", &UnlockedHairMaterials::hair_id).Field("patterns", &UnlockedHairMaterials::patterns);
    }
};

}  // namespace tt
