// Run: one run of the level, from the home screen to its result. It holds the run's phase and
// its state (tail, score, pearls taken, rush meter and rush time left, reward multiplier, the
// reward paid) and changes them only through the game's rules below; every change raises an
// event, which the HUD, the cameras, the effects, the mermaid and the screens listen to. It
// decides nothing about what those show: a widget animates the state it is told.
// Owned by the LevelManager of the game scene, so a run lives and dies with the scene.
//   run.PhaseChanged.Subscribe([](RunPhase now, RunPhase before) { ... });
//   run.AddPearl(pearl->position());
// Depends on: core (Event), tween (the default easing the meter's changes follow).
#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Event.h"

namespace tt {

class GameObject;

enum class RunPhase { Home, Swimming, LastJump, Seated, Measuring, Won, Failed };

// The phase's name, for logs and the state dump.
const char* PhaseName(RunPhase phase);

class Run {
public:
    // One hoop fills this share of the rush meter.
    static constexpr float kHoopFill = 0.3f;
    // How long the meter takes to show a change; a full meter starts rush mode when it has.
    static constexpr float kMeterChangeSeconds = 0.2f;

    explicit Run(float rushDuration = 5.0f) : rushDuration_(rushDuration) {}
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // --- events ---
    Event<RunPhase, RunPhase> PhaseChanged;  // (entered, left)
    Event<int> ScoreChanged;                 // the new score
    Event<glm::vec3> PearlTaken;             // where the pearl was taken; pearls() counts it already
    Event<float, float> RushMeterChanged;    // (the meter's new fill, seconds to show the change over)
    Event<bool> RushModeChanged;             // rush mode starts (true) or ends (false)
    Event<> CameraTurned;                    // the finish camera has turned to the staircase
    Event<int> MultiplierChanged;            // the lowest finish step reached so far
    Event<float> ProgressChanged;            // the way along the path while she swims, 0 to 1
    Event<> HazardHit;                       // a hazard cut her tail (not one smashed in rush mode)
    Event<GameObject*> ObstacleWorn;         // an obstacle with health lost another whole point of it
    Event<GameObject*> ObstacleSmashed;      // an obstacle with health broke (still in the scene this frame)
    Event<bool> SpeedStretch;                // a speed-up stretch of the path begins (true) or ends

    // --- state ---
    RunPhase phase() const { return phase_; }
    float tail() const { return tail_; }              // the tail length last set by the tail rule
    int score() const { return score_; }              // the tail length times 10, cut toward zero
    int pearls() const { return pearls_; }            // pearls taken in this run
    int paidPearls() const { return pearls_ > 0 ? pearls_ : 1; }  // a run without pearls is paid as one
    float rushFill() const;                           // the rush meter where it stands now, 0 to 1
    float rushTimeLeft() const { return rushTimeLeft_; }  // seconds of rush mode left; 0 outside it
    bool rushing() const { return rushing_; }
    int multiplier() const { return multiplier_; }    // the lowest finish step reached
    int reward() const { return reward_; }            // pearls paid into the wallet for the result
    float progress() const { return progress_; }      // the way along the path, last measured while swimming
    float rushDuration() const { return rushDuration_; }

    // --- the rules ---
    // The one place a phase is entered. A result (Won, Failed) is final: nothing leaves it, and
    // entering the phase the run is in does nothing. Returns whether the phase changed.
    bool Enter(RunPhase next);
    // The tail rule's new length; the score follows it.
    void SetTail(float length);
    void AddPearl(glm::vec3 where);
    // A hoop fills the meter; ignored in rush mode.
    void AddHoop();
    // Changes the meter by `amount` from where it stands now, also in the middle of a change
    // (clamped to 0..1). Each change rises over kMeterChangeSeconds along the default easing;
    // one that ends on a full meter starts rush mode, which drains it over the rush duration.
    void ChangeRushMeter(float amount);
    void SetMultiplier(int step);
    // How far along the path she swims (the mermaid measures it every frame).
    void SetProgress(float progress);
    void HitHazard() { HazardHit.Raise(); }
    void WearObstacle(GameObject* obstacle) { ObstacleWorn.Raise(obstacle); }
    void SmashObstacle(GameObject* obstacle) { ObstacleSmashed.Raise(obstacle); }
    void SetReward(int pearls) { reward_ = pearls; }
    void SetRushDuration(float seconds) { rushDuration_ = seconds; }
    // Advances the run's timers by `dt` seconds of game time.
    void Tick(float dt);

private:
    // A change of the meter in flight: from where it stood to its target over `seconds`.
    struct MeterChange {
        float from = 0.0f;     // the meter when the change began
        float target = 0.0f;   // where it ends
        float seconds = 0.0f;  // its length
        float elapsed = 0.0f;  // how much of it has gone
    };
    void StartRush();
    void EndRush();
    static float Along(const MeterChange& change);

    RunPhase phase_ = RunPhase::Home;  // where the run is
    float tail_ = 0.0f;                // see tail()
    int score_ = 0;                    // see score()
    int pearls_ = 0;                   // see pearls()
    MeterChange shown_;                // the last change begun: where the meter stands follows it
    float rushDuration_;               // how long a full meter takes to drain
    float rushElapsed_ = 0.0f;         // seconds of rush mode gone
    float rushTimeLeft_ = 0.0f;        // see rushTimeLeft()
    bool rushing_ = false;             // rush mode on
    // The hoops' changes still in flight, in order: each one's end checks for a full meter.
    std::vector<MeterChange> meterChanges_;
    int multiplier_ = 1;               // see multiplier()
    float progress_ = 0.0f;            // see progress()
    int reward_ = 0;                   // see reward()
};

}  // namespace tt
