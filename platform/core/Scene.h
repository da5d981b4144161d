// Scene: owns the objects of one loaded scene and runs their moments when the runtime asks.
// Objects built by content start detached (no moments) and get their creation moments when
// attached to the live tree. Destruction is deferred to the end of the frame. Scene services
// (physics world, tweens, animation, ...) hang off the scene and die with it.
// Depends on: GameObject, Component, Routine, Time.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace tt {

class Scene;

// A per-scene system the runtime drives at fixed points of the frame.
class SceneService {
public:
    virtual ~SceneService() = default;
    // After the physics-step moments of every component: the collision pass.
    virtual void OnPhysicsStep(Scene&, float /*fixedDt*/) {}
    // After the routines: advance tweens.
    virtual void OnTweens(Scene&, float /*dt*/) {}
    // After tweens, before the after-all-updates moments: animation, rigs, tail chains.
    virtual void OnAnimate(Scene&, float /*dt*/) {}
    // After the after-all-updates moments, before rendering.
    virtual void OnLateFrame(Scene&, float /*dt*/) {}
};

enum class ContactMoment { TriggerEnter, Begin, Stay, End };

class Scene {
public:
    Scene(std::string name, int buildIndex);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    // Destroys every object with its disable and destroy moments, then the services.
    ~Scene();

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }

    // A new object under `parent` (top level when nullptr), active, moments at once.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // A new object outside the live tree: no moments until it is given a parent in the scene
    // (SetParent, or Attach below). Content builds templates this way.
    GameObject* CreateDetached(std::string name);
    // Puts a detached object into the live tree under `parent` (top level when nullptr).
    void AttachDetached(GameObject* object, GameObject* parent);
    bool IsDetached(const GameObject* object) const;

    // Deferred to the end of the frame; the target stays usable until then.
    void Destroy(GameObject* object);
    void Destroy(Component* component);

    // The top-level objects in order.
    const std::vector<std::unique_ptr<GameObject>>& roots() const;
    GameObject* hiddenRoot() const { return root_.get(); }
    // An object by its path from the top level ("Level/Path").
    GameObject* Find(std::string_view path) const;

    // The first component of kind T, in hierarchy order, on an active object unless asked.
    template <class T> T* FindFirst(bool includeInactive = false) const {
        for (auto& r : roots())
            if (auto* t = r->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& r : roots()) {
            auto part = r->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }
    // Counts, for the whole process, the changes that can change what a search by kind finds:
    // components added, objects and components asked to be destroyed or destroyed, objects
    // re-parented or re-ordered among their siblings, activity in the hierarchy changed. A caller
    // that repeats a search every frame may keep its answer while the count stays the same.
    static uint64_t HierarchyVersion() { return hierarchyVersion_; }
    static void NoteHierarchyChange() { ++hierarchyVersion_; }

    // The scene's service of kind T, made on first use.
    template <class T> T& Service() {
        auto key = std::type_index(typeid(T));
        auto it = serviceIndex_.find(key);
        if (it != serviceIndex_.end()) return static_cast<T&>(*services_[it->second]);
        services_.push_back(std::make_unique<T>());
        serviceIndex_[key] = services_.size() - 1;
        return static_cast<T&>(*services_.back());
    }
    template <class T> T* FindService() const {
        auto it = serviceIndex_.find(std::type_index(typeid(T)));
        return it == serviceIndex_.end() ? nullptr : static_cast<T*>(services_[it->second].get());
    }

    // Sends a trigger or contact moment to the components of `target` that have had their first
    // frame (physics calls this).
    void SendContact(GameObject& target, ContactMoment moment, const Contact& contact);

    // --- driven by the runtime, in the frame order written down in Runtime::Frame ---
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void ResumeRoutines();
    void RunLateUpdate();
    void RunServices(void (SceneService::*stage)(Scene&, float), float dt);
    void ApplyDestroys();

    size_t componentCount() const { return components_.size(); }

private:
    friend class GameObject;
    friend class Component;
    struct RoutineEntry {
        Routine::Handle handle;              // the suspended coroutine frame, owned here
        std::shared_ptr<LifeToken> owner;    // the owning component's life
    };

    void Register(Component* component);
    void ActivateComponent(Component* component);
    void DeactivateComponent(Component* component);
    void StartRoutine(Component* owner, Routine routine);
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    void DestroyAllRoutinesOf(const std::shared_ptr<LifeToken>& owner);
    template <class Fn> void RunMoment(Component::FrameMoment moment, Fn fn);
    static inline uint64_t hierarchyVersion_ = 1;           // see HierarchyVersion

    std::string name_;
    int buildIndex_;
    std::unique_ptr<GameObject> root_;                      // parent of the top-level objects; never active-false
    std::vector<std::unique_ptr<GameObject>> detached_;     // objects being built, not yet in the tree
    std::vector<Component*> components_;                    // every live component, in creation order (update order)
    // Per per-frame moment: every live component that may take it, in creation order. A
    // component leaves a list when its class turns out not to override the moment.
    std::vector<Component*> takers_[Component::kFrameMoments];
    std::vector<Handle<Component>> unstarted_;              // components still waiting for their first frame
    std::vector<GameObject*> destroyObjects_;               // requested object destructions of this frame
    std::vector<Component*> destroyComponents_;             // requested component destructions of this frame
    std::vector<RoutineEntry> routines_;                    // suspended routines
    std::vector<std::unique_ptr<SceneService>> services_;   // in creation order
    std::unordered_map<std::type_index, size_t> serviceIndex_;
    bool componentsHaveGaps_ = false;                       // components_ holds nulls left by destruction
    bool takersHaveGaps_ = false;                           // takers_ hold nulls left by destruction or a base moment
    bool tearingDown_ = false;                              // the destructor is running
};

}  // namespace tt
