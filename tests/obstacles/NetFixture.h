// NetFixture: builds a small obstacle with health in a test scene: a solid box collider tagged
// "ObstacleWithHealth" across the way, a frame as its first child (left alone by colour stages),
// a cord renderer after it, and a health label.
#pragma once
#include <memory>
#include <string>

#include "obstacles/ObstacleWithHealth.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"

namespace tt::test {

struct StageMaterials {
    MaterialPtr frame = Named("frame");      // the frame's own material, never replaced
    MaterialPtr healthy = Named("healthy");  // stage material 0
    MaterialPtr worn = Named("worn");        // stage material 1
    MaterialPtr breaking = Named("breaking"); // stage material 2
    static MaterialPtr Named(const std::string& name) {
        auto m = std::make_shared<Material>();
        m->name = name;
        return m;
    }
};

struct Net {
    GameObject* root = nullptr;            // carries the collider and the obstacle
    ObstacleWithHealth* obstacle = nullptr;
    MeshRenderer* frame = nullptr;         // child 0
    MeshRenderer* cords = nullptr;         // child 1
    WorldLabel* label = nullptr;           // child 2, no renderer

    static Net Make(Scene& scene, const StageMaterials& stages, float health, const glm::vec3& at = glm::vec3(0),
                    const glm::vec3& size = glm::vec3(3, 3, 0.4f)) {
        Net n;
        n.root = scene.CreateObject("Net");
        n.root->tag = "ObstacleWithHealth";
        n.root->SetPosition(at);
        n.root->AddComponent<BoxCollider>()->size = size;
        n.frame = scene.CreateObject("Frame", n.root)->AddComponent<MeshRenderer>();
        n.frame->SetSharedMaterial(0, stages.frame);
        n.cords = scene.CreateObject("Cords", n.root)->AddComponent<MeshRenderer>();
        n.label = scene.CreateObject("Label", n.root)->AddComponent<WorldLabel>();
        n.obstacle = n.root->AddComponent<ObstacleWithHealth>();
        n.obstacle->health = health;
        n.obstacle->healthLabel = n.label;
        n.obstacle->materials = {stages.healthy, stages.worn, stages.breaking};
        return n;
    }
};

}  // namespace tt::test
