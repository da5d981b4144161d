// Template: an object template (a file describing one object tree) and the instantiation of
// templates and scene files into live objects.
//   GameObject* level = Instantiate(*levelRow.prefab, container);
// An instance is built detached (components created, fields set, references resolved), then
// attached under its parent, which runs its creation moments at once; its first frame comes with
// the next frame.
// Depends on: core, Reflect, Assets, ComponentTypes.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/content/Assets.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"

namespace tt {

struct Template {
    std::string file;  // the template's file, relative to the asset root
    Json object;       // its root object description
};

// Builds an instance under `parent` (top level when null) keeping the template's local placement.
GameObject* Instantiate(const Template& tmpl, GameObject* parent);
// Builds an instance at a world position and rotation, under `parent` (top level when null).
GameObject* Instantiate(const Template& tmpl, const glm::vec3& position, const glm::quat& rotation,
                        GameObject* parent = nullptr);
// Same, in a given scene (tests, tools); the active scene is used by the two above.
GameObject* InstantiateIn(Scene& scene, const Template& tmpl, GameObject* parent);

// Fills a new, already active scene from its file ({"objects": [...]}); throws ContentError.
void PopulateScene(Scene& scene, const std::string& file);

// Reads build.json ({"scenes": [{"name": "Game", "file": "scenes/Game.json"}, ...],
// "layers": ["AboveWater", ...]}) and declares its layers (Layers::Declare), so the scenes and
// templates read after it may name them and no others; throws ContentError.
std::vector<BuildEntry> LoadBuildList(const std::string& file = "build.json");

enum class ContentKind { Scene, Template };
// Checks a scene or template file by building it in a scratch scene without running any moment;
// returns every error found (empty when the file is sound).
std::vector<ContentError> CheckContentFile(const std::string& file, ContentKind kind);

// Registers the Template asset loader.
void RegisterTemplateLoader();

}  // namespace tt
