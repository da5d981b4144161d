// GameObject: a node of the scene tree with a name, tag, layer, active flag, transform and
// components. Parents own their children; children keep their sibling order, which is also the
// draw order of UI. World transforms are cached and recomputed when a parent moves.
// Depends on: Component, Handle, glm.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace tt {

class Scene;

class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string name;             // authored name; paths are built from names
    std::string tag = "Untagged"; // what contacts report to the other side ("Pearl", "Obstacle", ...)
    int layer = 0;                // index into the scene's layer names; cameras cull by it

    Scene& scene() const { return *scene_; }
    const std::shared_ptr<LifeToken>& Life() const { return life_; }
    bool destroyPending() const { return destroyPending_; }

    // --- activity ---
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // --- hierarchy ---
    GameObject* parent() const;  // nullptr for a top-level object
    size_t childCount() const { return children_.size(); }
    GameObject* GetChild(size_t index) const { return children_.at(index).get(); }
    // Moves this object under `parent` (nullptr: top level) as its last child. With
    // worldPositionStays the world placement is kept, otherwise the local one.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    void SetAsLastSibling();
    void SetSiblingIndex(size_t index);
    size_t GetSiblingIndex() const;
    // Finds a descendant by a relative path of names ("Panel/StartButton").
    GameObject* Find(std::string_view path) const;
    // The path from the top level ("Level/Path/Point3"), as the state dump and references use.
    std::string Path() const;
    bool IsChildOf(const GameObject* ancestor) const;

    // --- transform (rotations in quaternions; Euler helpers in degrees, applied Z, X, then Y) ---
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 eulerAngles() const;
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    void SetEulerAngles(const glm::vec3& degrees);

    const glm::mat4& localToWorld() const;
    // Counts the times the world matrix went stale (this object or an ancestor was moved,
    // turned, scaled or re-parented). A watcher that keeps the count it last saw, such as the
    // physics world for a collider, knows without reading the matrix whether it may have changed.
    uint32_t transformVersion() const { return transformVersion_; }
    const glm::mat4& worldToLocal() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;
    glm::vec3 forward() const;  // +Z of the object in world space
    glm::vec3 right() const;    // +X
    glm::vec3 up() const;       // +Y

    // --- components ---
    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    Component* Attach(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // `c` as a T, or null. Searches test thousands of components of a few dozen classes each
    // frame, so the answer is remembered per class, by the class's small number: a class found
    // not to be a T costs one look into a short table, one that is a T one cast.
    template <class T> static T* CastComponent(Component* c) {
        enum : uint8_t { kUnknown, kIsT, kNotT };
        static std::vector<uint8_t> answers;  // by class id
        const uint32_t id = c->classId();
        if (id >= answers.size()) answers.resize(id + 1, kUnknown);
        if (answers[id] == kNotT) return nullptr;
        if constexpr (std::is_base_of_v<Component, T>) {
            if (answers[id] == kIsT) return static_cast<T*>(c);
        }
        T* t = dynamic_cast<T*>(c);
        answers[id] = t ? kIsT : kNotT;
        return t;
    }

    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyPending_)
                if (auto* t = CastComponent<T>(c.get())) return t;
        return nullptr;
    }
    // This object first, then its descendants depth-first.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    // This object first, then its ancestors.
    template <class T> T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent())
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    // Every component of kind T on this object and its descendants, depth-first.
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }

private:
    friend class Scene;
    GameObject(Scene& scene, std::string objectName);

    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (!c->destroyPending_)
                if (auto* t = CastComponent<T>(c.get())) out.push_back(t);
        for (auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
    }
    void RefreshActiveInHierarchy();
    void MarkWorldDirty();
    std::unique_ptr<GameObject> DetachFromParent();

    Scene* scene_;                                           // the scene that owns this object
    std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>(); // tested by handles to this object
    GameObject* parent_ = nullptr;                           // the scene's hidden root for top-level objects
    std::vector<std::unique_ptr<GameObject>> children_;      // owned, in sibling order
    std::vector<std::unique_ptr<Component>> components_;     // owned, in the order they were added
    bool activeSelf_ = true;          // the object's own switch
    bool activeInHierarchy_ = false;  // own switch and every ancestor's; false until attached to the scene
    bool destroyPending_ = false;     // Destroy was requested this frame
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 localToWorld_{1.0f}; // cache of the world matrix
    mutable bool worldDirty_ = true;       // the cache must be rebuilt before use
    uint32_t transformVersion_ = 0;        // bumped each time worldDirty_ is set (see transformVersion)
    mutable glm::mat4 worldToLocal_{1.0f}; // cache of the inverse, built when first asked for
    mutable bool inverseDirty_ = true;     // the inverse must be rebuilt before use
};

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }

}  // namespace tt
