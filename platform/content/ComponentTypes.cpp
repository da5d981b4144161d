/*
 * Holds two process-wide maps that registration fills together: name to ComponentType, and C++
 * type to name. A live component is resolved through both, first to its name and then to the
 * entry, so lookups by name and by object share one record.
 */
#include "platform/content/ComponentTypes.h"

namespace tt {
namespace {
struct Registry {
    std::map<std::string, ComponentType, std::less<>> byName;
    std::map<std::type_index, std::string> nameOf;
};
Registry& Types() {
    static Registry registry;
    return registry;
}
}  // namespace

void ComponentTypes::Add(std::type_index key, ComponentType type) {
    // Copies the name out before the next statement moves `type`.
    Types().nameOf.insert_or_assign(key, type.name);
    Types().byName.insert_or_assign(type.name, std::move(type));
}

const ComponentType* ComponentTypes::Find(std::string_view name) {
    auto it = Types().byName.find(name);
    return it == Types().byName.end() ? nullptr : &it->second;
}

const ComponentType* ComponentTypes::Of(const Component& component) {
    auto it = Types().nameOf.find(std::type_index(typeid(component)));
    return it == Types().nameOf.end() ? nullptr : Find(it->second);
}

std::vector<std::string> ComponentTypes::Names() {
    std::vector<std::string> names;
    for (auto& [name, type] : Types().byName) names.push_back(name);
    return names;
}

}  // namespace tt
