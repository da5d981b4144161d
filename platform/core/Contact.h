// Contact: what a component learns about the other side of a trigger entry or a physics contact.
// The physics layer fills it; the core only carries it to the components' moments.
// Depends on: nothing.
#pragma once
#include <string>

namespace tt {

class GameObject;
class Component;

struct Contact {
    GameObject* otherObject = nullptr;  // the object that owns the other collider
    Component* otherCollider = nullptr; // the other collider component itself
    std::string otherTag;               // the other object's tag at the time of the contact
};

}  // namespace tt
