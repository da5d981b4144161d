/*
 * Keeps a tree of owned nodes consistent while they are re-parented, reordered, switched and
 * moved. Setters store local values and mark the cached world matrix stale down the subtree; a
 * later read rebuilds it, stale ancestors first. Activity flows the same way, from a node's own
 * switch through its components to its children. A top-level node's parent_ is the scene's hidden
 * root, which parent() conceals, while an object still being built has none.
 */
#include "platform/core/GameObject.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/Euler.h"
#include "platform/core/Scene.h"

namespace tt {

GameObject::GameObject(Scene& scene, std::string objectName) : name(std::move(objectName)), scene_(&scene) {}

// The body runs before the members are destroyed, so handles to this object already test empty
// while its children and components are being freed.
GameObject::~GameObject() { life_->alive = false; }

// ---------------------------------------------------------------- activity

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

// Recomputes the hierarchy flag and runs the creation, enable and disable moments that the
// change implies, parents before children.
void GameObject::RefreshActiveInHierarchy() {
    // A node without a parent counts as inactive even when its own switch is on, so an object
    // being built runs no moments until SetParent puts it under an active one.
    bool parentActive = parent_ && parent_->activeInHierarchy_;
    bool now = activeSelf_ && parentActive;
    // Descendants depend on this object only through this flag, so the walk can stop when it has
    // not changed: a switch flipped under an inactive parent is merely recorded.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    Scene::NoteHierarchyChange();
    // Index loops: a moment may add components or children.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyPending_) continue;
        if (now)
            scene_->ActivateComponent(c);
        else
            scene_->DeactivateComponent(c);
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActiveInHierarchy();
}

// ---------------------------------------------------------------- hierarchy

GameObject* GameObject::parent() const {
    return (parent_ == scene_->hiddenRoot()) ? nullptr : parent_;
}

std::unique_ptr<GameObject> GameObject::DetachFromParent() {
    std::vector<std::unique_ptr<GameObject>>* siblings = nullptr;
    if (parent_) {
        siblings = &parent_->children_;
    } else {
        siblings = &scene_->detached_;
    }
    // From the back: objects being built and children being destroyed are usually last.
    auto rit = std::find_if(siblings->rbegin(), siblings->rend(), [this](auto& p) { return p.get() == this; });
    // A reverse iterator's base() is one past its element, so stepping on first gives the forward
    // iterator to the same one: for the last of 3 siblings, index 2.
    auto it = std::next(rit).base();
    // Ownership is taken out before the erase, which would otherwise destroy this object inside
    // its own method.
    std::unique_ptr<GameObject> self = std::move(*it);
    siblings->erase(it);
    parent_ = nullptr;
    return self;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (!newParent) newParent = scene_->hiddenRoot();
    // Moving under itself or a descendant would make an ownership cycle. Naming the current parent
    // also changes nothing, so the object keeps its sibling place.
    if (newParent == parent_ || newParent == this || newParent->IsChildOf(this)) return;
    // The world values must be read while the old parent is still linked. position() also cleans
    // the cached matrix, so the later MarkWorldDirty takes effect and bumps the version.
    glm::vec3 worldPos = position();
    glm::quat worldRot = rotation();
    glm::vec3 worldScale = lossyScale();
    std::unique_ptr<GameObject> self = DetachFromParent();
    parent_ = newParent;
    newParent->children_.push_back(std::move(self));
    Scene::NoteHierarchyChange();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        glm::vec3 parentScale = newParent->lossyScale();
        // World scale 6 under a parent scale of 2 gives local 3; under a parent scale near 0 the
        // world value itself becomes the local one.
        auto safeDiv = [](float a, float b) { return std::abs(b) > 1e-12f ? a / b : a; };
        localScale_ = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)};
    }
    // Needed when the local placement is kept, since only the parent changed. It comes before the
    // activity refresh, so moments run by the move see the final placement.
    MarkWorldDirty();
    RefreshActiveInHierarchy();
}

void GameObject::SetAsLastSibling() {
    if (!parent_) return;
    SetSiblingIndex(parent_->children_.size() - 1);
}

// The index counts places after the object is taken out: moving A in A B C D to 2 leaves B C D,
// then gives B C A D. An index past the end means last.
void GameObject::SetSiblingIndex(size_t index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& p) { return p.get() == this; });
    std::unique_ptr<GameObject> self = std::move(*it);
    siblings.erase(it);
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
    Scene::NoteHierarchyChange();
}

size_t GameObject::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& siblings = parent_->children_;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return i;
    return 0;
}

// Each part takes the first direct child of that name and never goes back: of two siblings called
// Panel, only the first is searched. An empty path returns this object, and inactive children are
// found too.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& child : current->children_)
            if (child->name == part) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = (slash == std::string_view::npos) ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(current);
}

std::string GameObject::Path() const {
    std::string path = name;
    for (const GameObject* p = parent(); p; p = p->parent()) path = p->name + "/" + path;
    return path;
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* p = parent_; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

// ---------------------------------------------------------------- transform

void GameObject::MarkWorldDirty() {
    // A dirty node's descendants are all dirty: reading a child cleans its ancestors first.
    if (worldDirty_) return;
    worldDirty_ = true;
    // Counts stale periods, not calls: three moves of a clean object with no read between them add
    // 1.
    ++transformVersion_;
    inverseDirty_ = true;
    for (auto& child : children_) child->MarkWorldDirty();
}

void GameObject::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    MarkWorldDirty();
}
void GameObject::SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    MarkWorldDirty();
}
void GameObject::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    MarkWorldDirty();
}


glm::vec3 GameObject::localEulerAngles() const { return EulerFromQuat(localRotation_); }
void GameObject::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

const glm::mat4& GameObject::localToWorld() const {
    if (worldDirty_) {
        // Translation * rotation * scale, written out: the rotation's columns scaled, the
        // position as the last column (the two full matrix products give the same numbers).
        glm::mat4 local = glm::mat4_cast(localRotation_);
        local[0] *= localScale_.x;
        local[1] *= localScale_.y;
        local[2] *= localScale_.z;
        local[3] = glm::vec4(localPosition_, 1.0f);
        // Asking the parent first cleans every stale ancestor, which keeps the rule that lets
        // MarkWorldDirty stop early.
        localToWorld_ = parent_ ? parent_->localToWorld() * local : local;
        worldDirty_ = false;
    }
    return localToWorld_;
}

const glm::mat4& GameObject::worldToLocal() const {
    // Setting world positions of children asks for this every time; moving objects under a
    // still parent pay for one inverse only.
    if (inverseDirty_ || worldDirty_) {
        worldToLocal_ = glm::inverse(localToWorld());
        inverseDirty_ = false;
    }
    return worldToLocal_;
}

glm::vec3 GameObject::position() const { return glm::vec3(localToWorld()[3]); }

glm::quat GameObject::rotation() const {
    glm::quat q = localRotation_;
    // Each parent multiplies from the left, so the innermost turn applies first. Combining
    // quaternions rather than reading the matrix keeps scale out of the result.
    for (const GameObject* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
    return q;
}

glm::vec3 GameObject::eulerAngles() const { return EulerFromQuat(rotation()); }

glm::vec3 GameObject::lossyScale() const {
    glm::vec3 s = localScale_;
    for (const GameObject* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

void GameObject::SetPosition(const glm::vec3& p) {
    localPosition_ = parent_ ? glm::vec3(parent_->worldToLocal() * glm::vec4(p, 1.0f)) : p;
    MarkWorldDirty();
}

void GameObject::SetRotation(const glm::quat& q) {
    glm::quat local = q;
    if (parent()) {
        // Solves parent * local = q for the local turn, so the parent's rotation is cancelled.
        local = glm::inverse(parent_->rotation()) * q;
    } else if (parent_) {
        // A top-level object's parent is the scene's hidden root, whose rotation is the identity.
        // Its inverse is (1, -0, -0, -0); the product with it is kept, the same bit for bit, but
        // without walking up for the rotation and dividing by its norm.
        local = glm::quat(1.0f, -0.0f, -0.0f, -0.0f) * q;
    }
    localRotation_ = glm::normalize(local);
    MarkWorldDirty();
}

void GameObject::SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }

glm::vec3 GameObject::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}
glm::vec3 GameObject::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}
// Uses the rotation alone, so position and scale do not change a direction's offset or length.
glm::vec3 GameObject::TransformDirection(const glm::vec3& local) const { return rotation() * local; }
glm::vec3 GameObject::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 GameObject::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 GameObject::up() const { return rotation() * glm::vec3(0, 1, 0); }

// ---------------------------------------------------------------- components

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    Scene::NoteHierarchyChange();
    scene_->Register(raw);
    // On an inactive object the component is only registered; RefreshActiveInHierarchy activates
    // it once the object becomes active.
    if (activeInHierarchy_) scene_->ActivateComponent(raw);
    return raw;
}

}  // namespace tt
