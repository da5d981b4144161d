/*
 * Checks the game scene's description and the levels it names, and gathers broken rules in one
 * list instead of stopping at the first. CheckGameRules reads the scene as JSON and finds its
 * managers by component type, without building the scene. Each level's prefab, however, is built
 * for real in a scratch scene, because path lengths and positions exist only once its objects do.
 * The prize table and the played sound names, which live in code, are then compared with the rows
 * in the JSON.
 */
#include "game/ContentRules.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "game/Level.h"
#include "mermaid/EndingSceneController.h"
#include "platform/content/Template.h"
#include "platform/path/PathSpline.h"
#include "presentation/AudioManager.h"
#include "progress/PrizesManager.h"

namespace tt {
namespace {

constexpr float kSeatReach = 8.0f;  // how near the path's end must come to the seat, in units

// Finds the first component entry of a kind in a scene or template description, looking into
// the templates an object includes (the path then names the template file).
std::optional<Json> FindComponent(const Json& object, const std::string& type, std::string& path, const std::string& at) {
    // The search goes depth first and stops at the first match: the object's own components, then
    // the template it includes, then its children in order.
    if (object.contains("components") && object["components"].is_array())
        for (size_t i = 0; i < object["components"].size(); ++i)
            if (object["components"][i].value("type", "") == type) {
                // Written only on a match, for example "/objects/3/children/0/components/2"; a
                // failed search leaves the caller's string as it was.
                path = at + "/components/" + std::to_string(i);
                return object["components"][i];
            }
    if (object.contains("template") && object["template"].is_string()) {
        const std::string file = object["template"].get<std::string>();
        // The place starts afresh with the template's file name, since indices from here on count
        // within that file.
        if (std::optional<Json> found = FindComponent(Assets::ReadJson(file), type, path, file + ":")) return found;
    }
    if (object.contains("children") && object["children"].is_array())
        for (size_t i = 0; i < object["children"].size(); ++i)
            if (std::optional<Json> found = FindComponent(object["children"][i], type, path, at + "/children/" + std::to_string(i)))
                return found;
    return std::nullopt;
}

std::optional<Json> FindInScene(const Json& scene, const std::string& type, std::string& path) {
    // A scene without a list of objects counts as one that lacks the component, so the caller
    // reports it by its own rule.
    if (!scene.contains("objects") || !scene["objects"].is_array()) return std::nullopt;
    for (size_t i = 0; i < scene["objects"].size(); ++i)
        if (std::optional<Json> found = FindComponent(scene["objects"][i], type, path, "/objects/" + std::to_string(i)))
            return found;
    return std::nullopt;
}

// The rules for one level template, built in a scratch scene of its own: its creation moments
// run there, so what is placed along the path at creation stands where the game puts it.
void CheckLevel(const Level& level, std::vector<ContentError>& errors) {
    const std::string file = level.prefab.path;
    // The scratch scene lives until this function returns, so the pointers taken from the level
    // below must not be kept beyond it.
    Scene scratch("rules", -1);
    GameObject* root = InstantiateIn(scratch, *level.prefab, nullptr);
    PathSpline* path = root->GetComponentInChildren<PathSpline>(true);
    if (!path) {
        errors.emplace_back(file, "", "a level needs a PathSpline for the mermaid to follow");
        return;
    }
    const size_t count = path->ControlPointCount();
    // Points from child objects are not bounded as they are read; a path she swims for ever
    // (1e30 units) or through no number at all never ends.
    for (size_t i = 0; i < count; ++i) {
        const glm::vec3 p = path->ControlPoint(i);
        // The finite test is needed beside the bound because not-a-number compares false with any
        // limit and would slip through.
        for (int axis = 0; axis < 3; ++axis)
            if (!std::isfinite(p[axis]) || std::abs(p[axis]) > PathSpline::kCoordinateLimit) {
                errors.emplace_back(file, "", "the level path's control point " + std::to_string(i) +
                                                  " lies beyond " + std::to_string(static_cast<int>(PathSpline::kCoordinateLimit)) +
                                                  " units of the origin");
                // One bad point ends the check of this level, as the distances measured below
                // would mean nothing.
                return;
            }
    }
    // The count is tested first because it is unsigned: with a single point, count - 2 would wrap
    // to a huge index. With five points, point 3 is compared with point 0.
    if (count < 3) {
        errors.emplace_back(file, "", "the level's path needs at least three control points (it has " + std::to_string(count) + ")");
    } else if (glm::distance(path->ControlPoint(count - 2), path->ControlPoint(0)) < 0.01f) {
        errors.emplace_back(file, "", "the level path's second-to-last control point is its start: progress cannot be measured");
    }
    // The last jump, then the arrival, along the path.
    float lastJump = -1.0f, arrival = -1.0f;
    // The -1 stands for "not found yet", so only the first call of each kind along the path
    // counts: arrivals at 80 and 95 give 80. The index leads back to the event's place in the
    // path's own list.
    for (const auto& placed : path->EventsInOrder()) {
        const std::string& op = path->events[placed.index].operation.name;
        if (op == "LevelPrefab.LastJump" && lastJump < 0.0f) lastJump = placed.distance;
        if (op == "LevelPrefab.HasArrived" && arrival < 0.0f) arrival = placed.distance;
    }
    if (lastJump < 0.0f) errors.emplace_back(file, "", "the level's path never calls LevelPrefab.LastJump");
    if (arrival < 0.0f) errors.emplace_back(file, "", "the level's path never calls LevelPrefab.HasArrived");
    // Compared only when both were found, so a missing call brings its own error and no second one
    // about order. Both at the same distance passes.
    if (lastJump >= 0.0f && arrival >= 0.0f && arrival < lastJump)
        errors.emplace_back(file, "", "the level's path calls LevelPrefab.HasArrived before LevelPrefab.LastJump");

    EndingSceneController* ending = root->GetComponentInChildren<EndingSceneController>(true);
    if (!ending || !ending->sittingPoint) {
        errors.emplace_back(file, "", "a level needs its finish: an EndingSceneController with a sittingPoint");
        // Without a seat there is nothing to measure the end against, and the steps are reached
        // through the same controller.
        return;
    }
    // The end is taken at the path's full length. Ending exactly 8 units from the seat passes; 8.5
    // is reported with its distance.
    glm::vec3 end = path->PositionAt(path->Length());
    if (glm::distance(end, ending->sittingPoint->position()) > kSeatReach)
        errors.emplace_back(file, "", "the level's path does not end at its seat (it ends " +
                                          std::to_string(glm::distance(end, ending->sittingPoint->position())) +
                                          " units away)");
    // The steps are optional. Each is compared with the one before it and must be strictly lower:
    // heights 3, 2, 2 report step 2, and a single step has nothing to fail.
    if (GameObject* steps = ending->finishSteps.Get())
        for (size_t i = 1; i < steps->childCount(); ++i)
            if (steps->GetChild(i)->position().y >= steps->GetChild(i - 1)->position().y)
                errors.emplace_back(file, "", "finish step " + std::to_string(i) + " does not lie below the step before it");
}

}  // namespace

// Every prize of the prize table names a row of the game scene's catalogue.
void CheckPrizeCatalogue(const Json& scene, const std::string& file, std::vector<ContentError>& errors) {
    std::string at;
    const std::optional<Json> catalogue = FindInScene(scene, "CharacterManager", at);
    if (!catalogue) {
        errors.emplace_back(file, "", "the game scene has no CharacterManager, whose catalogue the prizes name");
        // One error about the missing catalogue replaces one for each prize.
        return;
    }
    // Collects the integer IDs of one list. A missing list gives an empty set and a row without an
    // integer ID is passed over, so a prize that names it is reported below.
    auto ids = [&](const char* list) {
        std::set<int> found;
        if (catalogue->contains(list) && (*catalogue)[list].is_array())
            for (const Json& row : (*catalogue)[list])
                if (row.is_object() && row.contains("ID") && row["ID"].is_number_integer()) found.insert(row["ID"].get<int>());
        return found;
    };
    const std::set<int> patterns = ids("tailPatterns"), hairs = ids("hairsMaterial");
    for (const Prize& prize : PrizesManager::PrizesList) {
        const bool pattern = prize.type == PrizeType::Pattern;
        // Only pattern and hair prizes name a catalogue row; other types have nothing to look up.
        if (!pattern && prize.type != PrizeType::Hair) continue;
        // The prize's type picks the set: a pattern prize with ID 7 against patterns 0 to 6 counts
        // 0 and is reported under tailPatterns, even if a hair colour 7 exists.
        if (!(pattern ? patterns : hairs).count(prize.ID))
            errors.emplace_back(file, at + (pattern ? "/tailPatterns" : "/hairsMaterial"),
                                "the prize of level " + std::to_string(prize.level) + " is " +
                                    (pattern ? "tail pattern " : "hair colour ") + std::to_string(prize.ID) +
                                    ", which the catalogue does not hold");
    }
}

std::vector<ContentError> CheckGameRules() {
    std::vector<ContentError> errors;
    std::vector<BuildEntry> build;
    try {
        // Read in a try of its own because without the list there is no scene file to check, so
        // its error is the whole result.
        build = LoadBuildList();
    } catch (const ContentError& e) {
        return {e};
    }
    const std::string file = build[0].file;
    try {
        Json scene = Assets::ReadJson(file);
        std::string at;
        const std::optional<Json> manager = FindInScene(scene, "LevelManager", at);
        if (!manager || !manager->contains("Levels") || !(*manager)["Levels"].is_array() || (*manager)["Levels"].empty()) {
            // The prize and sound checks further down still run after this error.
            errors.emplace_back(file, at, "the game scene needs a LevelManager with at least one level row");
        } else {
            // The rows read as the game reads them.
            struct Ctx final : LoadContext {
                std::string name;
                const std::string& file() const override { return name; }
                // No scene objects exist here, so references to them read as null; the checks use
                // only what the row itself holds and its prefab.
                GameObject* ResolveObject(std::string_view) override { return nullptr; }
            } ctx;
            ctx.name = file;
            ctx.path = at + "/Levels";
            std::vector<Level> levels;
            Codec<std::vector<Level>>::Read((*manager)["Levels"], levels, ctx);
            if (std::none_of(levels.begin(), levels.end(), [](const Level& l) { return l.IsBonusLevel(); }))
                errors.emplace_back(file, at + "/Levels", "no level is a bonus level, which every sixth level past the table needs");
            for (const Level& level : levels) {
                if (!level.prefab) {
                    errors.emplace_back(file, at + "/Levels", "a level row has no prefab");
                    // CheckLevel dereferences the prefab, so a row without one is reported and
                    // skipped, and the remaining levels are still checked.
                    continue;
                }
                CheckLevel(level, errors);
            }
        }
        CheckPrizeCatalogue(scene, file, errors);
        const std::optional<Json> audio = FindInScene(scene, "AudioManager", at);
        // Stays empty when there is no sound table, and then each name the game plays is reported
        // as missing.
        std::set<std::string> rows;
        if (audio && audio->contains("sounds") && (*audio)["sounds"].is_array())
            for (auto& row : (*audio)["sounds"]) rows.insert(row.value("name", ""));
        for (const std::string& name : AudioManager::NamesTheGamePlays())
            if (!rows.count(name)) errors.emplace_back(file, at, "the sound table has no row named \"" + name + "\"");
    } catch (const ContentError& e) {
        // An error thrown on the way ends the remaining checks but joins those already found, so
        // the earlier results are kept.
        errors.push_back(e);
    }
    return errors;
}

}  // namespace tt
