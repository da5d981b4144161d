/*
 * Carries components from registration through creation, first-frame and per-frame moments to
 * removal. Objects own their components; the scene keeps raw pointers in components_ and in one
 * takers_ list per frame moment, and each component remembers its slot numbers. Slots are nulled
 * as components leave and closed up only in ApplyDestroys, so index loops stay valid while moments
 * add or drop components. RunStarts comes before the per-frame passes, which skip whatever has not
 * started, and ApplyDestroys comes last because it frees objects. Shared life tokens tell the
 * routine and destruction passes whether an owner is still alive.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace tt {

Scene::Scene(std::string name, int buildIndex)
    : name_(std::move(name)), buildIndex_(buildIndex), root_(new GameObject(*this, "<root>")) {
    // The hidden root has no parent to take its activity from, so it is set by hand.
    root_->activeInHierarchy_ = true;
}

Scene::~Scene() {
    // From here StartRoutine discards new routines unrun, and DestroyComponentNow skips the slot
    // upkeep of lists that are about to go anyway.
    tearingDown_ = true;
    // Routines first: their frames may hold handles into objects.
    // Entries of routines that ended with their owner this frame are already empty.
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    while (!root_->children_.empty()) DestroyNow(root_->children_.back().get());
    while (!detached_.empty()) DestroyNow(detached_.back().get());
    // Services go after the objects, so disable and destroy moments can still reach them.
    services_.clear();
}

const std::vector<std::unique_ptr<GameObject>>& Scene::roots() const { return root_->children_; }

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
    GameObject* object = CreateDetached(std::move(name));
    AttachDetached(object, parent);
    return object;
}

GameObject* Scene::CreateDetached(std::string name) {
    detached_.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))));
    return detached_.back().get();
}

void Scene::AttachDetached(GameObject* object, GameObject* parent) {
    object->SetParent(parent ? parent : root_.get(), false);
}

bool Scene::IsDetached(const GameObject* object) const {
    // Climbs to the topmost ancestor, so a child of a detached template counts as detached too.
    // The object must not be null.
    const GameObject* top = object;
    while (top->parent_) top = top->parent_;
    return top != root_.get();
}

GameObject* Scene::Find(std::string_view path) const { return root_->Find(path); }

// ---------------------------------------------------------------- component moments

void Scene::Register(Component* component) {
    component->listIndex_ = components_.size();
    components_.push_back(component);
    // Joins every moment's list, because a missing override only shows once the moment has been
    // called; RunMoment drops the component then.
    for (int m = 0; m < Component::kFrameMoments; ++m) {
        component->momentIndex_[m] = takers_[m].size();
        takers_[m].push_back(component);
    }
    unstarted_.emplace_back(component);
}

void Scene::ActivateComponent(Component* c) {
    // The flag is set before the call, so activating the component again from inside Awake cannot
    // run Awake twice. A disabled component still gets Awake.
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    // Tested after Awake, which may have disabled the component or asked for its destruction.
    // enableCalled_ pairs each OnEnable with one OnDisable.
    if (c->enabled_ && !c->enableCalled_ && c->gameObject_->activeInHierarchy_ && !c->destroyPending_) {
        c->enableCalled_ = true;
        c->OnEnable();
    }
}

void Scene::DeactivateComponent(Component* c) {
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
    }
}

void Scene::RunStarts() {
    // Components made during a Start get theirs in the same pass, so none misses its first
    // frame before this frame's physics steps and updates.
    for (int pass = 0; pass < 64 && !unstarted_.empty(); ++pass) {
        std::vector<Handle<Component>> batch;
        // Swapping empties unstarted_, so whatever a Start registers lands there and can be told
        // apart from this batch.
        batch.swap(unstarted_);
        std::vector<Handle<Component>> waiting;
        for (auto& handle : batch) {
            Component* c = handle.Get();
            if (!c || c->destroyPending_ || c->started_) continue;
            if (!c->isActiveAndEnabled()) {
                waiting.push_back(handle);
                continue;
            }
            c->started_ = true;
            c->Start();
        }
        // Must be read before the waiting ones go back, or an inactive component would look new
        // and repeat the pass up to the limit of 64. Example: A starts and makes C while B is
        // inactive; the list becomes B, C, the second pass starts C, B waits again and the loop
        // ends.
        bool madeNew = !unstarted_.empty();
        unstarted_.insert(unstarted_.begin(), waiting.begin(), waiting.end());
        if (!madeNew) break;
    }
}

// Visits the components that may take the moment. Index loop: components made during the
// pass are appended and skipped until they have had their first frame. One whose class turned
// out not to override the moment leaves the list.
template <class Fn>
void Scene::RunMoment(Component::FrameMoment moment, Fn fn) {
    std::vector<Component*>& list = takers_[moment];
    size_t count = list.size();
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        Component* c = list[i];
        if (!c || !c->started() || c->destroyRequested() || !c->isActiveAndEnabled()) continue;
        fn(c);
        // The slot is nulled rather than erased, so neither this loop's index nor the other
        // components' momentIndex_ shifts.
        if (c->lacksMoment_[moment]) {
            list[i] = nullptr;
            takersHaveGaps_ = true;
        }
    }
}

void Scene::RunFixedUpdate() {
    RunMoment(Component::kFixedUpdate, [](Component* c) { c->FixedUpdate(); });
}
void Scene::RunUpdate() {
    RunMoment(Component::kUpdate, [](Component* c) { c->Update(); });
}
void Scene::RunLateUpdate() {
    RunMoment(Component::kLateUpdate, [](Component* c) { c->LateUpdate(); });
}

void Scene::RunServices(void (SceneService::*stage)(Scene&, float), float dt) {
    // The size is read again each turn, so a service first made during a stage is appended and
    // still runs in that same stage, unlike components made during RunMoment.
    for (size_t i = 0; i < services_.size(); ++i) (services_[i].get()->*stage)(*this, dt);
}

void Scene::SendContact(GameObject& target, ContactMoment moment, const Contact& contact) {
    if (!target.activeInHierarchy_ || target.destroyPending_) return;
    // The target is checked once, above: if a handler asks for its destruction, its remaining
    // components still get this moment. A component's own enabled flag is not consulted.
    for (size_t i = 0; i < target.components_.size(); ++i) {
        Component* c = target.components_[i].get();
        if (!c->started_ || c->destroyPending_) continue;
        switch (moment) {
            case ContactMoment::TriggerEnter: c->OnTriggerEnter(contact); break;
            case ContactMoment::Begin: c->OnContactBegin(contact); break;
            case ContactMoment::Stay: c->OnContactStay(contact); break;
            case ContactMoment::End: c->OnContactEnd(contact); break;
        }
    }
}

// ---------------------------------------------------------------- routines

void Scene::StartRoutine(Component* owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return;
    if (tearingDown_ || !owner->life_->alive) {
        handle.destroy();
        return;
    }
    // The routine is stored only after this first run, so routines it starts meanwhile come before
    // it in the list. One that finishes here is never stored; it stays suspended at its end, so
    // its frame must be destroyed by hand.
    handle.resume();  // runs up to its first wait
    if (handle.done()) {
        handle.destroy();
        return;
    }
    routines_.push_back({handle, owner->life_});
}

void Scene::ResumeRoutines() {
    // Routines started during this pass already ran to their first wait; they wait for the next.
    // Index loop: a resumed routine may start others, which appends to the list.
    size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        // Copied out because resuming may append to routines_ and move its entries. The promise
        // lives in the coroutine frame, so a reference to it survives that.
        Routine::Handle handle = routines_[i].handle;
        if (!handle) continue;
        if (!routines_[i].owner->alive) {
            handle.destroy();
            routines_[i].handle = nullptr;
            continue;
        }
        auto& promise = handle.promise();
        // The small tolerance keeps a 0.1 s wait at six 1/60 s frames despite float sums.
        if (!promise.nextFrame && Time::time + 1e-6 < promise.resumeAt) continue;
        // Cleared before resuming, since the body may wait on NextFrame again and clearing
        // afterwards would wipe out that new request.
        promise.nextFrame = false;
        handle.resume();
        if (handle.done()) {
            handle.destroy();
            routines_[i].handle = nullptr;
        }
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& r) { return !r.handle; }),
                    routines_.end());
}

void Scene::DestroyAllRoutinesOf(const std::shared_ptr<LifeToken>& owner) {
    // Entries are emptied, not erased; the next ResumeRoutines removes them.
    for (auto& r : routines_)
        if (r.handle && r.owner == owner) {
            r.handle.destroy();
            r.handle = nullptr;
        }
}

// ---------------------------------------------------------------- destruction

void Scene::Destroy(GameObject* object) {
    if (!object || object->destroyPending_) return;
    // The flag makes repeated requests do nothing, so an object is queued at most once.
    object->destroyPending_ = true;
    NoteHierarchyChange();
    destroyObjects_.push_back(object);
}

void Scene::Destroy(Component* component) {
    if (!component || component->destroyPending_) return;
    component->destroyPending_ = true;
    NoteHierarchyChange();
    destroyComponents_.push_back(component);
}

void Scene::DestroyComponentNow(Component* c) {
    NoteHierarchyChange();
    // OnDisable comes before OnDestroy, and a component that never had Awake gets no OnDestroy.
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
    // Marked dead only after its moments, so a routine started in one of them is still accepted by
    // StartRoutine and then destroyed by the next line.
    c->life_->alive = false;
    if (!routines_.empty()) DestroyAllRoutinesOf(c->life_);
    if (!tearingDown_) {
        components_[c->listIndex_] = nullptr;
        componentsHaveGaps_ = true;
        // A moment the component lacks is left alone: its slot was already given up, and after a
        // compaction the old momentIndex_ may belong to another component.
        for (int m = 0; m < Component::kFrameMoments; ++m)
            if (!c->lacksMoment_[m]) takers_[m][c->momentIndex_[m]] = nullptr;
        takersHaveGaps_ = true;
    }
}

void Scene::DestroyNow(GameObject* object) {
    NoteHierarchyChange();
    // Children first, last to first, then this object's components.
    object->life_->alive = false;
    while (!object->children_.empty()) DestroyNow(object->children_.back().get());
    // The components are still owned by the object here and are freed with it below, after all of
    // them have had their destroy moments.
    for (auto it = object->components_.rbegin(); it != object->components_.rend(); ++it) DestroyComponentNow(it->get());
    std::unique_ptr<GameObject> owned = object->DetachFromParent();
    owned.reset();
    NoteHierarchyChange();  // a destroy moment above may have searched: what it found is gone now
}

void Scene::ApplyDestroys() {
    // Destroy moments may request more destruction; keep going until none is left.
    for (int guard = 0; guard < 1000 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++guard) {
        std::vector<Component*> components;
        components.swap(destroyComponents_);
        // Tokens are copied up front because they outlive their components: one freed earlier in
        // this pass can then be skipped without touching its memory.
        std::vector<std::shared_ptr<LifeToken>> componentLives;
        for (Component* c : components) componentLives.push_back(c->life_);
        for (size_t i = 0; i < components.size(); ++i) {
            if (!componentLives[i]->alive) continue;  // went with its object
            Component* c = components[i];
            GameObject* owner = c->gameObject_;
            DestroyComponentNow(c);
            auto& list = owner->components_;
            // This erase frees the component. It is searched for by pointer because its place in
            // the owner's list is not recorded.
            list.erase(std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }));
            NoteHierarchyChange();
        }
        std::vector<GameObject*> objects;
        objects.swap(destroyObjects_);
        // When a parent and its child are both queued, destroying the parent frees the child, and
        // the child's token then keeps it from being destroyed twice.
        std::vector<std::shared_ptr<LifeToken>> lives;
        for (GameObject* o : objects) lives.push_back(o->life_);
        for (size_t i = 0; i < objects.size(); ++i)
            if (lives[i]->alive) DestroyNow(objects[i]);
    }
    // Closes the gaps once per call and renumbers. Example: A, null, C becomes A, C and C's
    // listIndex_ goes from 2 to 1; with the old number, destroying C later would write past the
    // end of the list.
    if (componentsHaveGaps_) {
        components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
        for (size_t i = 0; i < components_.size(); ++i) components_[i]->listIndex_ = i;
        componentsHaveGaps_ = false;
    }
    if (takersHaveGaps_) {
        // Each moment's list is renumbered on its own, since a component can hold a different slot
        // in each.
        for (int m = 0; m < Component::kFrameMoments; ++m) {
            std::vector<Component*>& list = takers_[m];
            list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
            for (size_t i = 0; i < list.size(); ++i) list[i]->momentIndex_[m] = i;
        }
        takersHaveGaps_ = false;
    }
}

}  // namespace tt
