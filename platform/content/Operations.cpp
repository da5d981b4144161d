/*
 * Maps operation names to a function and an optional argument check, and converts references
 * between JSON text and name plus arguments. The check runs twice: when a reference is read, where
 * a problem fails the load, and again on every Invoke, where it is logged and the function is not
 * run.
 */
#include "platform/content/Operations.h"

#include <sstream>

namespace tt {

std::map<std::string, Operations::Entry>& Operations::Table() {
    static std::map<std::string, Entry> table;
    return table;
}

void Operations::Register(const std::string& name, Fn fn, ArgCheck check) {
    Table()[name] = {std::move(fn), std::move(check)};
}
bool Operations::Exists(const std::string& name) { return Table().count(name) > 0; }

std::string Operations::CheckArgs(const std::string& name, const OperationArgs& args) {
    auto it = Table().find(name);
    if (it == Table().end()) return "unknown operation \"" + name + "\"";
    std::string problem = it->second.check ? it->second.check(args) : std::string();
    return problem.empty() ? problem : name + " " + problem;
}

bool Operations::Invoke(const std::string& name, GameObject* origin, const OperationArgs& args) {
    std::string problem = CheckArgs(name, args);
    if (!problem.empty()) {
        Log::Error(problem);
        return false;
    }
    // CheckArgs has just found the name, so this lookup cannot miss. True means the function was
    // called; a bound operation without a target still counts.
    Table().find(name)->second.fn(origin, args);
    return true;
}

std::vector<std::string> Operations::Names() {
    std::vector<std::string> names;
    for (auto& [name, entry] : Table()) names.push_back(name);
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
    // A blank string leaves the name empty and is looked up like any other; only null means no
    // operation.
    words >> ref.name;
    for (std::string arg; words >> arg;) ref.args.push_back(arg);
    // Checked here, as the file is read, not when the button is pressed.
    if (std::string problem = Operations::CheckArgs(ref.name, ref.args); !problem.empty()) ctx.Fail(problem);
    // Assigned last, so a failed check leaves `out` as it was.
    out = std::move(ref);
}

OrderedJson Codec<OperationRef>::Write(const OperationRef& r) {
    if (r.name.empty()) return nullptr;
    std::string s = r.name;
    for (auto& a : r.args) s += " " + a;
    return s;
}

}  // namespace tt
