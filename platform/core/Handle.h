// Handle: a reference to an object or component that tests empty once its target is destroyed.
// Destruction is deferred to the end of the frame, so a handle stays valid for the rest of the
// frame in which Destroy was called. Static `Instance` references are handles too; the two
// registration policies live here as helpers.
// Depends on: nothing.
#pragma once
#include <memory>

namespace tt {

// Shared by a target and every handle to it; the target clears `alive` when it is really gone.
struct LifeToken {
    bool alive = true;  // false once the target has been destroyed and freed
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    // T must expose `Life()` returning its shared life token.
    Handle(T* target) : target_(target), life_(target ? target->Life() : nullptr) {}

    T* Get() const { return (life_ && life_->alive) ? target_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { target_ = nullptr; life_.reset(); }

private:
    T* target_ = nullptr;
    std::shared_ptr<LifeToken> life_;
};

// Registration policy "the one created last": always take the newcomer.
template <class T>
void RegisterLatest(Handle<T>& instance, T* self) {
    instance = Handle<T>(self);
}

// Registration policy "only when no live one is registered": keep a live holder.
template <class T>
void RegisterIfNone(Handle<T>& instance, T* self) {
    if (!instance) instance = Handle<T>(self);
}

}  // namespace tt
