#include "platform/ui/Ui.h"

#include <cstdint>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

namespace tt {
namespace {
Ui::WorldToScreenFn& Projection() {
    static Ui::WorldToScreenFn fn;
    return fn;
}

bool UnderEnabledCanvas(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (const auto* c = p->GetComponent<Canvas>(); c && c->enabled()) return true;
    return false;
}

bool BeingDestroyed(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p->destroyPending()) return true;
    return false;
}

// The active scene's buttons on active objects in hierarchy order. The bot and scripts look for
// a button by name every frame; the list is searched again only when the hierarchy changed
// (Scene::HierarchyVersion counts everything that can change what a search by kind finds).
// Names, interactability and canvases are still tested at each look.
const std::vector<Button*>& SceneButtons(Scene& scene) {
    static const Scene* cachedScene = nullptr;
    static uint64_t cachedVersion = 0;
    static std::vector<Button*> buttons;
    if (cachedScene != &scene || cachedVersion != Scene::HierarchyVersion()) {
        buttons = scene.FindAll<Button>();
        cachedScene = &scene;
        cachedVersion = Scene::HierarchyVersion();
    }
    return buttons;
}
}  // namespace

void Ui::SetWorldToScreen(WorldToScreenFn fn) { Projection() = std::move(fn); }
bool Ui::HasWorldToScreen() { return static_cast<bool>(Projection()); }
glm::vec3 Ui::WorldToScreen(glm::vec3 world) { return Projection() ? Projection()(world) : glm::vec3(0.0f, 0.0f, -1.0f); }

Button* Ui::FindButton(std::string_view name, int index) {
    Scene* scene = Runtime::ActiveScene();
    if (!scene || index < 0) return nullptr;
    int seen = 0;
    for (Button* b : SceneButtons(*scene)) {
        GameObject& o = *b->gameObject();
        if (o.name != name || !b->pressable() || BeingDestroyed(o) || !UnderEnabledCanvas(o)) continue;
        if (seen++ == index) return b;
    }
    return nullptr;
}

bool Ui::ClickButton(std::string_view name, int index) {
    Button* b = FindButton(name, index);
    return b && b->Press();
}

Button* Ui::ButtonAt(glm::vec2 point) {
    Scene* scene = Runtime::ActiveScene();
    return scene ? UiSystem::HitTest(*scene, point).button : nullptr;
}

}  // namespace tt
