#include "platform/content/Operations.h"

#include <sstream>

namespace tt {

std::map<std::string, Operations::Fn>& Operations::Table() {
    static std::map<std::string, Fn> table;
    return table;
}

void Operations::Register(const std::string& name, Fn fn) { Table()[name] = std::move(fn); }
bool Operations::Exists(const std::string& name) { return Table().count(name) > 0; }

bool Operations::Invoke(const std::string& name, GameObject* origin, const OperationArgs& args) {
    auto it = Table().find(name);
    if (it == Table().end()) {
        Log::Error("unknown operation \"" + name + "\"");
        return false;
    }
    it->second(origin, args);
    return true;
}

std::vector<std::string> Operations::Names() {
    std::vector<std::string> names;
    for (auto& [name, fn] : Table()) names.push_back(name);
    return names;
}

void Codec<OperationRef>::Read(const Json& j, OperationRef& out, LoadContext& ctx) {
    if (j.is_null()) {
        out = {};
        return;
    }
    if (!j.is_string()) ctx.Fail("expected " + Expected());
    std::istringstream words(j.get<std::string>());
    OperationRef ref;
    words >> ref.name;
    for (std::string arg; words >> arg;) ref.args.push_back(arg);
    if (!Operations::Exists(ref.name)) ctx.Fail("unknown operation \"" + ref.name + "\"");
    out = std::move(ref);
}

OrderedJson Codec<OperationRef>::Write(const OperationRef& r) {
    if (r.name.empty()) return nullptr;
    std::string s = r.name;
    for (auto& a : r.args) s += " " + a;
    return s;
}

}  // namespace tt
