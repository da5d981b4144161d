#include "app/StateDump.h"

#include <fstream>

#include "platform/content/ComponentTypes.h"
#include "platform/core/Journal.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/PreferenceStore.h"

namespace tt {
namespace {

void DumpObject(const GameObject& object, OrderedJson& out) {
    OrderedJson o;
    o["path"] = object.Path();
    o["active"] = object.activeInHierarchy();
    o["activeSelf"] = object.activeSelf();
    o["tag"] = object.tag;
    glm::vec3 p = object.position();
    o["position"] = {p.x, p.y, p.z};
    OrderedJson components = OrderedJson::object();
    for (auto& c : object.components()) {
        const ComponentType* type = ComponentTypes::Of(*c);
        std::string name = type ? type->name : "(unregistered)";
        OrderedJson fields = type ? WriteFields(*type->fields, c.get()) : OrderedJson::object();
        fields["enabled"] = c->enabled();
        // A second component of the same kind gets a numbered key.
        std::string key = name;
        for (int n = 2; components.contains(key); ++n) key = name + "#" + std::to_string(n);
        components[key] = std::move(fields);
    }
    o["components"] = std::move(components);
    out.push_back(std::move(o));
    for (size_t i = 0; i < object.childCount(); ++i) DumpObject(*object.GetChild(i), out);
}

}  // namespace

OrderedJson BuildStateDump() {
    OrderedJson dump;
    dump["time"] = Time::time;
    dump["frame"] = Time::frameCount;
    Scene* scene = Runtime::ActiveScene();
    dump["scene"] = {{"name", scene ? scene->name() : ""}, {"index", Runtime::ActiveBuildIndex()}};
    OrderedJson objects = OrderedJson::array();
    if (scene)
        for (auto& root : scene->roots()) DumpObject(*root, objects);
    dump["objects"] = std::move(objects);

    OrderedJson prefs = OrderedJson::object();
    for (auto& [key, value] : PreferenceStore::All()) prefs[key] = value;
    dump["prefs"] = std::move(prefs);

    OrderedJson files = OrderedJson::object();
    if (DataDirectory::HasRoot()) {
        for (auto& name : DataDirectory::KnownFiles()) {
            if (name.find(PreferenceStore::kFileName) != std::string::npos) continue;  // shown as "prefs"
            auto text = DataDirectory::ReadText(name);
            if (!text) {
                files[name] = nullptr;
                continue;
            }
            try {
                files[name] = OrderedJson::parse(*text);
            } catch (const std::exception&) {
                files[name] = *text;  // not JSON: kept as text so nothing is hidden
            }
        }
    }
    dump["files"] = std::move(files);

    OrderedJson services;
    for (const char* channel : {"analytics", "haptics", "sounds", "toasts"}) services[channel] = Journal::Channel(channel);
    OrderedJson log = OrderedJson::array();
    for (auto& line : Log::Lines()) log.push_back({{"level", Log::LevelName(line.level)}, {"text", line.text}});
    services["log"] = std::move(log);
    dump["services"] = std::move(services);
    return dump;
}

bool WriteStateDump(const std::string& file, std::string& why) {
    const std::string text = BuildStateDump().dump(2) + '\n';
    // A file is replaced atomically: scripts and tests follow a dump while the game keeps
    // rewriting it, and a reader must see the previous dump or the next one, never half of one.
    // Anything else (a link such as /dev/stdout, a pipe, a device) is written through as it is:
    // replacing it would put a file where the link or the stream was.
    std::error_code error;
    const auto status = std::filesystem::symlink_status(file, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        std::ofstream out(file, std::ios::binary);
        if (!(out << text)) {
            why = "cannot write " + file;
            return false;
        }
        return true;
    }
    const std::filesystem::path target = std::filesystem::absolute(file, error);
    if (error || !AtomicFile::Write(target, text)) {
        why = "cannot write " + file;
        return false;
    }
    return true;
}

}  // namespace tt
