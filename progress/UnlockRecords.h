// UnlockRecords: the records of the two unlock files and their one entry type, the tail patterns and hair colours the
// player owns. Each file holds one Unlocked* record; an entry names a catalogue row by its ID and
// carries two flags (the paid flag keeps its stored key "payed"). The fields are declared in
// file order, so the serializer writes them as
//   {"tail_id":0,"patterns":[{"ID":0,"payed":true,"watchVideo":false}]}
// Depends on: content/Reflect.
#pragma once
#include <vector>

#include "platform/content/Reflect.h"

namespace tt {

// One owned item of either file: a tail pattern or a hair colour, by its catalogue row.
struct UnlockEntry {
    int ID = 0;               // row of the catalogue (CharacterManager::tailPatterns or hairsMaterial)
    bool paid = false;        // the entry is paid for; the shop sells an entry that is not
    bool watchVideo = false;  // stored and carried along; nothing reads it

    static void Reflect(Fields<UnlockEntry>& f) {
        f.Field("ID", &UnlockEntry::ID).Field("payed", &UnlockEntry::paid).Field("watchVideo", &UnlockEntry::watchVideo);
    }
};

// The pattern file's record.
struct UnlockedPatterns {
    int tail_id = 0;                    // written to the file; nothing sets or reads it
    std::vector<UnlockEntry> patterns;  // owned patterns, in the order they were added

    static void Reflect(Fields<UnlockedPatterns>& f) {
        f.Field("tail_id", &UnlockedPatterns::tail_id).Field("patterns", &UnlockedPatterns::patterns);
    }
};

// The hair file's record; its list is also named "patterns" in the file.
struct UnlockedHairMaterials {
    int hair_id = 0;                    // written to the file; nothing sets or reads it
    std::vector<UnlockEntry> patterns;  // owned hair colours, in the order they were added

    static void Reflect(Fields<UnlockedHairMaterials>& f) {
        f.Field("hair_id", &UnlockedHairMaterials::hair_id).Field("patterns", &UnlockedHairMaterials::patterns);
    }
};

}  // namespace tt
