// Runtime: the build list, the active scene, scene loading and the one frame loop.
// The frame order is written down once, in Runtime::Frame. The content layer supplies the
// function that builds a scene from its file; the app supplies the host that reads input and
// renders.
// Depends on: Scene, Time.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Scene.h"

namespace tt {

struct BuildEntry {
    std::string name;  // the scene's name ("ShopScene")
    std::string file;  // its content file, relative to the asset root
};

// What the app plugs into the frame: reading input at the start, rendering near the end.
class RuntimeHost {
public:
    virtual ~RuntimeHost() = default;
    virtual void ReadInput() {}
    virtual void Render(Scene&) {}
};

class Runtime {
public:
    // Fills a fresh scene that is already the active one, so creation moments can reach it.
    using SceneBuilder = std::function<void(Scene&, const BuildEntry&)>;

    static void SetBuildList(std::vector<BuildEntry> entries);
    static const std::vector<BuildEntry>& BuildList();
    static int BuildIndexOf(std::string_view name);  // -1 when the list has no such scene
    static void SetSceneBuilder(SceneBuilder builder);
    static void SetHost(RuntimeHost* host);

    // Requests a load; it happens at the end of the current frame. Unknown names or indexes are
    // logged and ignored.
    static void LoadScene(int buildIndex);
    static void LoadScene(std::string_view name);
    static void ReloadActiveScene();
    // Loads at once (start-up, tests); returns false if the index is unknown.
    static bool LoadSceneNow(int buildIndex);
    // Puts an already built scene in place at once (tests).
    static void SetActiveScene(std::unique_ptr<Scene> scene);
    static Scene* ActiveScene();
    static int ActiveBuildIndex();  // -1 when no scene is loaded

    // One frame of `unscaledSeconds` real time.
    static void Frame(float unscaledSeconds);
    static std::optional<int> PendingLoad();
    // Destroys the active scene (end of a run, tests).
    static void Shutdown();
};

}  // namespace tt
