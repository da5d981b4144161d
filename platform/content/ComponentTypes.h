// ComponentTypes: the registry of component kinds content can name, with their fields.
//   ComponentTypes::Register<MermaidController>("MermaidController");
// Each kind declares `static void Reflect(Fields<T>&)`; a kind without authored fields may
// declare an empty one.
// Depends on: core, Reflect.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "platform/content/Reflect.h"

namespace tt {

struct ComponentType {
    std::string name;                                   // the name content uses ("LevelManager")
    std::function<Component*(GameObject&)> add;         // adds a default-constructed one to an object
    const std::vector<FieldInfo>* fields = nullptr;     // its declared fields
};

class ComponentTypes {
public:
    template <class T> static void Register(const std::string& name) {
        ComponentType type;
        type.name = name;
        type.add = [](GameObject& o) -> Component* { return o.AddComponent<T>(); };
        type.fields = &FieldsOf<T>();
        Add(std::type_index(typeid(T)), std::move(type));
    }
    static const ComponentType* Find(std::string_view name);
    static const ComponentType* Of(const Component& component);
    static std::vector<std::string> Names();

private:
    static void Add(std::type_index key, ComponentType type);
};

}  // namespace tt
