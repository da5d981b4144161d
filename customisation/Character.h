// Character and CharacterGender: one row of the authored character list. The game reads none
// of its fields; CharacterManager::GetCurrentCharacter returns a row.
// Depends on: content (Reflect, Assets, Template), render/Material.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/content/Assets.h"
#include "platform/content/Template.h"
#include "platform/render/Material.h"

namespace tt {

enum class CharacterGender : int32_t { Female = 0, Male = 1 };

template <> struct EnumNames<CharacterGender> {
    static constexpr std::array names{"Female", "Male"};
};

struct Character {
    int ID = 0;                                         // its number in the list
    std::string name;                                   // shown name
    int minLevel = 0;                                   // running level from which it is offered
    CharacterGender gender = CharacterGender::Female;   // which body it uses
    AssetRef<Template> characterPrefab;                 // the whole character
    AssetRef<Template> Hair;                            // its hair piece
    AssetRef<Template> Body;                            // its body piece
    AssetRef<Template> Tail;                            // its tail piece
    AssetRef<Template> Fin;                             // its fin piece
    AssetRef<Material> HairMaterial;                    // the hair piece's material
    AssetRef<Material> BodyMaterial;                    // the body piece's material
    AssetRef<Material> TailMaterial;                    // the tail piece's material
    AssetRef<Material> FinMaterial;                     // the fin piece's material

    static void Reflect(Fields<Character>& f) {
        f.Field("ID", &Character::ID)
            .Field("name", &Character::name)
            .Field("minLevel", &Character::minLevel)
            .Field("gender", &Character::gender)
            .Field("characterPrefab", &Character::characterPrefab)
            .Field("Hair", &Character::Hair)
            .Field("Body", &Character::Body)
            .Field("Tail", &Character::Tail)
            .Field("Fin", &Character::Fin)
            .Field("HairMaterial", &Character::HairMaterial)
            .Field("BodyMaterial", &Character::BodyMaterial)
            .Field("TailMaterial", &Character::TailMaterial)
            .Field("FinMaterial", &Character::FinMaterial);
    }
};

}  // namespace tt
