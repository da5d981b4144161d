/*
 * Gives content names for the mermaid's looks: CharacterManager and CharacterModel become
 * component types that scenes can hold, their methods become operations that find their target
 * from the calling object, and the unlock files are registered last.
 */
#include "customisation/RegisterCustomisation.h"

#include "customisation/CharacterManager.h"
#include "customisation/CharacterModel.h"
#include "platform/content/ComponentTypes.h"
#include "platform/content/Operations.h"
#include "progress/PrizesManager.h"
#include "progress/SaveData.h"

namespace tt {

void RegisterCustomisationTypes() {
    ComponentTypes::Register<CharacterManager>("CharacterManager");
    ComponentTypes::Register<CharacterModel>("CharacterModel");
    // Buttons and scripts choose looks by index, then dress the model.
    Operations::Bind<CharacterManager>("CharacterManager.SetCurrentTailPattern", &CharacterManager::SetCurrentTailPattern);
    Operations::Bind<CharacterManager>("CharacterManager.SetCurrentHairMaterial", &CharacterManager::SetCurrentHairMaterial);
    Operations::Bind<CharacterManager>("CharacterManager.SetCurrentSkin", &CharacterManager::SetCurrentSkin);
    Operations::Bind<CharacterManager>("CharacterManager.LoadCharacter", &CharacterManager::LoadCharacter);
    // LoadHairMaterial has a parameter, to which the shop passes nullptr. The lambda calls it with
    // the default instead of binding it to an operation argument, and does nothing when no
    // CharacterModel is found from the origin.
    Operations::Register("CharacterModel.LoadHairMaterial", [](GameObject* origin, const OperationArgs&) {
        if (CharacterModel* model = Operations::Target<CharacterModel>(origin)) model->LoadHairMaterial();
    });
    Operations::Bind<CharacterModel>("CharacterModel.LoadSkinMaterial", &CharacterModel::LoadSkinMaterial);
    SaveData::RegisterFiles();
}

}  // namespace tt
