#include "app/StateDump.h"

#include <algorithm>
#include <fstream>

#include "game/LevelManager.h"
#include "game/Run.h"
#include "platform/animation/AnimationPlayer.h"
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

// Deeper than this, a data file is shown as its text: a file of 100,000 nested brackets must
// not take the dump writer's recursion down with it. The game's own files nest three deep.
constexpr int kMaxFileNesting = 64;

// The deepest nesting of brackets outside strings, stopping as soon as it passes the bound.
int NestingDepth(const std::string& text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') deepest = std::max(deepest, ++depth);
        else if (c == ']' || c == '}') --depth;
        if (deepest > kMaxFileNesting) break;
    }
    return deepest;
}

// A data file as the dump shows it: parsed when it is JSON of a sane depth, else its text.
OrderedJson FileEntry(const std::string& text) {
    if (NestingDepth(text) <= kMaxFileNesting) {
        OrderedJson parsed = OrderedJson::parse(text, nullptr, /*allow_exceptions=*/false);
        if (!parsed.is_discarded()) return parsed;
    }
    return text;  // not JSON (or too deep): kept as text so nothing is hidden
}

// Whether `file` lies in the data directory, where a link must never lead a write elsewhere.
bool InDataDirectory(const std::filesystem::path& file) {
    if (!DataDirectory::HasRoot()) return false;
    std::error_code error;
    const auto folder = std::filesystem::weakly_canonical(std::filesystem::absolute(file, error).parent_path(), error);
    const auto root = std::filesystem::weakly_canonical(DataDirectory::Root(), error);
    if (error) return false;
    const auto rel = folder.lexically_relative(root);
    return !rel.empty() && *rel.begin() != "..";
}

// The authored clips an animation player shows now (playing, fading or holding a one-shot's last
// pose), in authored order: the clip, seconds into it, its blend weight and whether it plays.
OrderedJson DumpAnimation(const AnimationPlayer& player) {
    OrderedJson clips = OrderedJson::array();
    for (const AssetRef<AnimationClip>& clip : player.clips) {
        if (!clip) continue;
        const float weight = player.Weight(clip->name);
        if (weight <= 0.0f) continue;
        clips.push_back({{"clip", clip->name},
                         {"time", player.ClipTime(clip->name)},
                         {"weight", weight},
                         {"playing", player.IsPlaying(clip->name)}});
    }
    return clips;
}

// An empty JSON object with room for `members`. Its members sit in a vector whose keys are
// const, so growing it copies every member made so far, whole subtrees and all: the dump's
// objects were copied once more as the keys after them went in.
OrderedJson ObjectWithRoom(size_t members) {
    OrderedJson o = OrderedJson::object();
    o.get_ref<OrderedJson::object_t&>().reserve(members);
    return o;
}

void DumpObject(const GameObject& object, OrderedJson& out) {
    OrderedJson o = ObjectWithRoom(9);
    o["path"] = object.Path();
    o["active"] = object.activeInHierarchy();
    o["activeSelf"] = object.activeSelf();
    o["tag"] = object.tag;
    glm::vec3 p = object.position();
    o["position"] = {p.x, p.y, p.z};
    glm::vec3 r = object.eulerAngles();
    o["rotation"] = {r.x, r.y, r.z};  // world Euler angles in degrees
    glm::vec3 k = object.lossyScale();
    o["scale"] = {k.x, k.y, k.z};     // world scale
    if (const AnimationPlayer* player = object.GetComponent<AnimationPlayer>()) o["animation"] = DumpAnimation(*player);
    OrderedJson components = ObjectWithRoom(object.components().size());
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
    OrderedJson dump = ObjectWithRoom(8);
    dump["time"] = Time::time;
    dump["frame"] = Time::frameCount;
    Scene* scene = Runtime::ActiveScene();
    dump["scene"] = {{"name", scene ? scene->name() : ""}, {"index", Runtime::ActiveBuildIndex()}};
    OrderedJson objects = OrderedJson::array();
    if (scene)
        for (auto& root : scene->roots()) DumpObject(*root, objects);
    dump["objects"] = std::move(objects);
    // The run of the game scene (null elsewhere): its phase and the state its rules keep.
    OrderedJson run = nullptr;
    if (const LevelManager* manager = LevelManager::Instance.Get()) {
        const Run& r = manager->run();
        run = {{"phase", PhaseName(r.phase())}, {"tail", r.tail()},
               {"score", r.score()},           {"pearls", r.pearls()},
               {"rushFill", r.rushFill()},     {"rushTimeLeft", r.rushTimeLeft()},
               {"rushing", r.rushing()},       {"multiplier", r.multiplier()},
               {"reward", r.reward()},         {"progress", r.progress()}};
    }
    dump["run"] = std::move(run);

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
            files[name] = FileEntry(*text);
        }
    }
    dump["files"] = std::move(files);

    OrderedJson services = ObjectWithRoom(5);
    for (const char* channel : {"analytics", "haptics", "sounds", "toasts"})
        services[channel] = Journal::TimedChannel(channel);
    OrderedJson log = OrderedJson::array();
    for (auto& line : Log::Lines()) log.push_back({{"level", Log::LevelName(line.level)}, {"text", line.text}});
    services["log"] = std::move(log);
    dump["services"] = std::move(services);
    return dump;
}

bool WriteStateDump(const std::string& file, std::string& why) {
    // Bytes that are not UTF-8 (a damaged data file, a log line quoting one) are written as
    // U+FFFD rather than stopping the dump.
    const std::string text = BuildStateDump().dump(2, ' ', false, OrderedJson::error_handler_t::replace) + '\n';
    // A file is replaced atomically: scripts and tests follow a dump while the game keeps
    // rewriting it, and a reader must see the previous dump or the next one, never half of one.
    // Anything else (a link such as /dev/stdout, a pipe, a device) is written through as it is:
    // replacing it would put a file where the link or the stream was. Inside the data directory
    // nothing is written through: a link there is replaced by the dump itself.
    std::error_code error;
    const auto status = std::filesystem::symlink_status(file, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) && !InDataDirectory(file)) {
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
