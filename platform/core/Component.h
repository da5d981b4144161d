// Component: the base of every behaviour attached to a GameObject.
// The runtime calls its moments; game code never calls them. Creation (`Awake`) runs when the
// object is first active in the hierarchy, `OnEnable`/`OnDisable` follow the active flags and
// the enabled flag, `Start` runs at the beginning of the first frame the component is active and
// enabled, before any physics step or update of it. The per-frame moments (`FixedUpdate`,
// `Update`, `LateUpdate`) reach only components whose class overrides them: the base versions
// note that the moment is not taken, and the scene stops visiting the component for it. An
// override must therefore never call the base version.
// Depends on: Handle, Contact, Routine.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Contact.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace tt {

class GameObject;
class Scene;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    GameObject* gameObject() const { return gameObject_; }
    Scene& scene() const;
    const std::shared_ptr<LifeToken>& Life() const { return life_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy: the state in which it gets updates.
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }
    bool destroyRequested() const { return destroyPending_; }
    // A small number for the component's class, the same for every component of that class in
    // the process (1, 2, ... in the order classes are first asked about); lookups by kind key
    // their remembered answers by it.
    uint32_t classId() const;

    // Starts a timed routine owned by this component; it runs at once up to its first wait.
    void StartRoutine(Routine routine);
    // Calls `action` after `seconds` of scaled game time, unless this component is gone by then.
    void Invoke(std::function<void()> action, float seconds);

    // Shorthands for the object's component lookups.
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Moments (called by the runtime only).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update();
    virtual void LateUpdate();
    virtual void FixedUpdate();
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(const Contact&) {}
    virtual void OnContactBegin(const Contact&) {}
    virtual void OnContactStay(const Contact&) {}
    virtual void OnContactEnd(const Contact&) {}

private:
    friend class GameObject;
    friend class Scene;

    GameObject* gameObject_ = nullptr;                          // the owner, set once when added
    std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>(); // tested by handles to this component
    bool enabled_ = true;         // the component's own switch
    bool awoken_ = false;         // Awake has run
    bool enableCalled_ = false;   // OnEnable ran and OnDisable has not since
    bool started_ = false;        // Start has run
    bool destroyPending_ = false; // Destroy was requested this frame
    size_t listIndex_ = 0;        // position in the scene's list of components, for O(1) removal
    mutable uint32_t classId_ = 0; // see classId(); 0 until first asked (the class is known only then)
    // Per per-frame moment: position in the scene's list of the components that may take it,
    // and whether the class was found not to override it.
    enum FrameMoment { kFixedUpdate, kUpdate, kLateUpdate, kFrameMoments };
    size_t momentIndex_[kFrameMoments] = {};
    bool lacksMoment_[kFrameMoments] = {};
};

}  // namespace tt
