// Autoplay: the playtest bot of `tidetail --autoplay`. It plays as a player does, through the
// same pointer a finger moves (ScriptHost::Pointer): on each screen it presses what a player
// presses, by a press and release on the button's screen rectangle (home: start; the finish
// steps: a tap; won: continue; failed: replay; the prize: take it; gift shells: three shells,
// then continue). In a run it looks at the colliders ahead on the mermaid's path, projects them
// onto the path (how far ahead, how far to the side, how wide), lets AutoplayPlan pick the lane
// and drags the held finger sideways until she is there, lifting and putting it down again
// before it leaves the window. It plays at a skill (AutoplaySkill: casual, good, expert), and a
// seeded random source gives it a human's unevenness within it: how often it looks, how late it
// acts, its aim, its finger speed, which moving hazards and nets it misjudges, which shells it
// opens; the same seed plays the same game. What it reads of the run comes from one record
// filled once a frame (AutoplayView).
//   Autoplay bot(seed, /*keepPlaying=*/false, autoplay::Skill::Good);
//   while (!bot.finished()) { bot.BeforeFrame(host); Runtime::Frame(dt); }
//   std::fputs(bot.Report().c_str(), stdout);
// By default the bot stops once the first run's result screen has paid its reward; with
// keepPlaying it goes on from level to level until the app stops it.
// Depends on: core, physics, path, ui, input; AutoplayView for the run; the hazards, nets and
// result screens by searching the active scene.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "app/AutoplayPlan.h"
#include "app/FrameDriver.h"
#include "app/AutoplaySkill.h"
#include "app/AutoplayView.h"
#include "app/Script.h"
#include "platform/core/Handle.h"
#include "platform/core/Random.h"

namespace tt {

class Collider;
class FailScreen;
class GameObject;
class GiftShellScreen;
class PathSpline;
class Scene;
class WinScreenManager;

// One finished run: what the result screen showed and paid.
struct AutoplayRun {
    int level = 0;              // the running level number
    int row = 0;                // the row of the level table played
    std::string name;           // the row's name
    autoplay::Skill skill = autoplay::Skill::Good;  // who played it
    bool won = false;
    float tail = 0.0f;          // tail length at the finish (or when she died)
    int score = 0;
    int pearls = 0;             // pearls collected in the run
    int pearlsOnLevel = 0;      // pearls the level held at the start
    int tailPickups = 0;        // tail pickups taken
    int tailPickupsOnLevel = 0; // tail pickups the level held at the start
    int hits = 0;               // hazards that cut her tail (not smashed in rush mode)
    int netsPushed = 0;         // pushes against a net (rush-mode smashes are none)
    int multiplier = 0;         // the finish step reached
    int reward = 0;             // pearls the result screen paid
    double swimSeconds = 0.0;   // game time from the start of the run to the arrival or death
};

class Autoplay final : public FrameDriver {
public:
    Autoplay(unsigned long long seed, bool keepPlaying, autoplay::Skill skill = autoplay::Skill::Good);

    // The skill of the runs started from now on.
    void UseSkill(autoplay::Skill skill) { skill_ = skill; }
    autoplay::Skill skill() const { return skill_; }

    // Looks at the game and moves the finger; call once before every frame.
    void BeforeFrame(ScriptHost& host) override;
    // FrameDriver: Failed when stuck; Finish prints the report, and where it stood when stuck.
    State state() const override;
    int Finish() override;
    // The first run's result has been paid and shown (never, with keepPlaying).
    bool finished() const { return finished_; }
    // Nothing the bot knows how to press came up for a long time; `why` says where it stood.
    bool stuck() const { return !stuckReason_.empty(); }
    const std::string& stuckReason() const { return stuckReason_; }
    const std::vector<AutoplayRun>& runs() const { return runs_; }
    // The finished runs, a few lines each, as printed at the end of an autoplayed game.
    std::string Report() const;

private:
    // A collider seen on the path: where it was last frame, for the sideways drift of what
    // moves, and the sideways range it has been seen in while at her height.
    struct Seen {
        float offset;
        double time;
        float low;
        float high;
        // The collider's life token: a collider destroyed since the last look may have left its
        // address to a new one, which must not inherit its record.
        std::shared_ptr<LifeToken> life;
    };

    void NewScene();
    // Finds the result and gift shell screens again when the hierarchy has changed since the last
    // look (Scene::HierarchyVersion): most frames nothing was created or destroyed.
    void FindScreens(Scene& scene);
    bool PressButton(ScriptHost& host, const char* name, double now);
    void Tap(ScriptHost& host, glm::vec2 point, double now);
    void StartSwim(Scene& scene, double now);
    void Swim(ScriptHost& host, const RunView& view, double now);
    void CountHits(const RunView& view, double now);
    void ReleaseFinger(ScriptHost& host);
    void Look(const RunView& view, std::vector<autoplay::Thing>& things, autoplay::Swimmer& swimmer, double now);
    // How she sees a moving hazard or a net: misjudged or not, drawn once when first seen.
    bool Misjudged(const void* owner, float chance);
    void RecordResult(const RunView& view, bool won, int reward);
    void BuildPathTable(const PathSpline& path);
    float ProjectOnPath(const PathSpline& path, const glm::vec3& point, float near, float far) const;
    double Uniform(double lo, double hi);  // a draw from the bot's own random source

    autoplay::PlanWeights weights_{}; // the rules and values the plan counts with; the horizon is the skill's
    RandomStream random_;             // the bot's own unevenness, from the run's seed
    autoplay::Skill skill_;           // the skill of runs started from now on
    autoplay::Skill runSkill_;        // the skill of the run being swum
    bool keepPlaying_;                // go on past the first result
    bool finished_ = false;
    std::string stuckReason_;
    std::vector<AutoplayRun> runs_;

    // --- the scene being played ---
    std::shared_ptr<LifeToken> runId_; // tells a fresh game scene from the one before (RunView::runId)
    Scene* scene_ = nullptr;          // the active scene last frame
    // That scene's hidden root: a scene made where the last one stood has the same address but
    // not the same root, which tests empty once its scene is gone.
    Handle<GameObject> sceneRoot_;
    double sceneSince_ = 0.0;         // game time it became active
    double waitUntil_ = 0.0;          // a player's pause after a press
    double lastProgress_ = 0.0;       // game time something last happened (a press, a swim)
    bool tapPending_ = false;         // a press is down; it is released before the next frame
    glm::vec2 tapPoint_{0.0f};
    double screenSeenAt_ = -1.0;      // when the finish step screen came up
    double resultAt_ = -1.0;          // when this scene's result screen came up
    bool resultRecorded_ = false;
    std::vector<std::string> shellsOpened_;  // the gift shells pressed so far
    uint64_t screensVersion_ = 0;     // the hierarchy version the three below were found at
    WinScreenManager* win_ = nullptr; // the first win screen in the scene, or null
    FailScreen* fail_ = nullptr;      // the first fail screen, or null (not looked for when won)
    GiftShellScreen* gift_ = nullptr; // the first gift shell screen, or null

    // --- the run ---
    bool swimming_ = false;
    double swimStart_ = 0.0;
    double swimEnd_ = 0.0;
    int pearlsAtEnd_ = -1;            // the run's pearls once the last icons have landed
    float tailAtEnd_ = 0.0f;
    int pearlsOnLevel_ = 0;
    int tailPickupsOnLevel_ = 0;
    int tailPickupsLeftAtEnd_ = 0;
    float lane_ = 0.0f;               // the lane the plan chose last
    float target_ = 0.0f;             // where she is being steered: the lane, aimed as a player aims
    double nextDecision_ = 0.0;
    // A look's choice waits for her reaction before the finger acts on it.
    struct Decision {
        double at;                    // game time the finger acts on it
        float lane;
        float target;
    };
    std::deque<Decision> decisions_;
    std::map<const void*, float> judged_;  // per moving hazard or net: 1 seen as it is, else the share it is seen as
    float lastTail_ = 0.0f;           // tail length last frame, to tell a hazard's cut
    bool wasPushing_ = false;         // held up by a net last frame
    double pushEndedAt_ = -1.0;       // when the last push ended: a touch that flickers is one push
    int hits_ = 0;
    int netsPushed_ = 0;
    float fingerSpeed_ = 1.0f;        // window widths per second the finger moves at most
    float aimNoise_ = 0.1f;           // spread of her aim, units
    bool held_ = false;               // the finger is on the screen
    float fingerX_ = 0.0f;
    float fingerY_ = 0.0f;
    float inFlight_ = 0.0f;           // sideways movement asked for but not yet made by the physics step
    std::map<const Collider*, Seen> seen_;

    // --- the path, sampled every unit for projecting points on it ---
    const PathSpline* tablePath_ = nullptr;
    std::vector<glm::vec3> pathPoints_;
    std::vector<glm::vec3> pathTangents_;
};

}  // namespace tt
