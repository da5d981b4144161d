// TweenService: the scene's running tweens, advanced once a frame in the runtime's tween stage
// (scaled frame time, or unscaled for tweens that ask). Tweens live in one vector in creation
// order, so when several animate the same property the later one writes last; dead tweens are
// compacted away after each pass, keeping their order. Handles find a tween through a slot
// table with generations, so a handle to a finished tween simply tests inactive.
//
// A tween belongs to an owner object: when that object is destroyed (or its destruction is
// requested) the tween stops silently, without its complete callback, and never touches the
// object again. Callbacks may create, kill and destroy freely: the pass works by index and
// re-reads its tween after every callback; tweens created during a pass start on the next one.
// Depends on: core (Scene, GameObject, Handle, Time), Ease, Shake, TweenTypes.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Scene.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Shake.h"
#include "platform/tween/TweenTypes.h"

namespace tt {

class TweenHandle;

// What a tween animates; decides how its value is read and written.
enum class TweenKind : uint8_t {
    Position,       // world position (xyz)
    LocalPosition,  // position relative to the parent (xyz)
    Scale,          // local scale (xyz)
    Rotation,       // world rotation as Euler degrees (xyz)
    LocalRotation,  // local rotation as Euler degrees (xyz)
    ShakePosition,  // local position plus a shake offset
    ShakeScale,     // local scale plus a shake offset
    ShakeRotation,  // local Euler angles plus a shake offset in degrees
    Accessor,       // anything else, through a getter and a setter of up to four floats
};

// The per-frame part of a tween, kept small so a pass over thousands stays in cache.
struct TweenData {
    Handle<GameObject> owner;    // the object the tween belongs to; the tween dies with it
    glm::vec4 start{0.0f};       // value at the start of the current loop
    glm::vec4 change{0.0f};      // end value minus start value of one loop
    glm::vec4 target{0.0f};      // the end value as given (an offset when relative; strength for shakes)
    glm::vec4 from{0.0f};        // start value given by From(value), or the value of a plain value tween
    float duration = 0.0f;       // seconds of one loop
    float delay = 0.0f;          // seconds still to wait before the start
    float elapsed = 0.0f;        // seconds into the current loop
    EaseParams easeParams;       // overshoot / amplitude / flash count and period of the curve
    int loops = 1;               // runs in all; -1 runs forever
    int completedLoops = 0;      // runs finished so far
    uint32_t slot = 0;           // entry in the slot table, which handles point at
    TweenKind kind = TweenKind::Accessor;
    Ease ease = Ease::OutQuad;               // the curve of each run
    LoopType loopType = LoopType::Restart;   // how runs follow each other
    RotateMode rotateMode = RotateMode::Fast;// path of rotation tweens
    uint8_t axes = 0b111;        // components a position or scale tween writes (bit 0 = x)
    bool started = false;        // the start value has been read (the delay is over)
    bool dead = false;           // finished or killed; removed after the pass
    bool relative = false;       // `target` is an offset from the start value
    bool hasFrom = false;        // the start value is `from`, not read from the target
    bool unscaled = false;       // advanced by real time, ignoring the time scale
    bool hasUpdate = false;      // an update callback is set (saves a look at the cold part)
    bool hasStep = false;        // a step-complete callback is set
};

// The rarely touched part of a tween: its accessor, callbacks and shake path.
struct TweenCallbacks {
    std::function<glm::vec4()> get;             // accessor tweens: reads the property (empty for plain value tweens)
    std::function<void(const glm::vec4&)> set;  // accessor tweens: writes the property
    std::function<void()> onUpdate;             // after every write of the value
    std::function<void()> onStepComplete;       // at the end of every loop, the last included
    std::function<void()> onComplete;           // once, when the last loop ends (not when killed)
    ShakeSettings shake;                        // shake tweens: strength, vibrato, randomness, fade-out
    ShakePath shakePath;                        // shake tweens: made when the shake starts
};

class TweenService : public SceneService {
public:
    TweenService() = default;
    ~TweenService() override;

    void OnTweens(Scene& scene, float dt) override;
    // One pass: scaled tweens advance by `scaledDt`, unscaled ones by `unscaledDt`.
    void Advance(float scaledDt, float unscaledDt);

    // Adds a tween (its `slot` is assigned here); it starts on the next pass.
    TweenHandle Add(TweenData data, TweenCallbacks callbacks);
    // Tweens not yet finished or killed.
    size_t activeCount() const;

    const std::shared_ptr<LifeToken>& Life() const { return life_; }

private:
    friend class TweenHandle;
    struct Slot {
        uint32_t generation = 0;  // bumped when the slot's tween is removed, so old handles miss
        uint32_t index = 0;       // position of the tween in `tweens_`
    };

    // The live index of the tween a handle names, or -1.
    int Find(uint32_t slot, uint32_t generation) const;
    void Step(size_t index, float dt);
    void Begin(size_t index);
    glm::vec4 Read(size_t index) const;
    void Write(size_t index, float easedProgress);
    void WriteValue(size_t index, const glm::vec4& value);
    // Eased progress of loop `loop` at normalised time `t`, Yoyo loops running backwards.
    float Progress(const TweenData& t, int loop, float normalised) const;
    // Handle operations.
    void ApplyFrom(size_t index, const glm::vec4* value);
    void Kill(size_t index, bool complete);
    // The owner is gone or going: the tween must not write any more.
    bool OwnerGone(size_t index) const;
    void Compact();

    std::vector<TweenData> tweens_;          // hot parts, in creation order
    std::vector<std::unique_ptr<TweenCallbacks>> callbacks_;  // cold parts, same order; boxed so a callback
                                                              // keeps its address while tweens are added
    std::vector<std::unique_ptr<TweenCallbacks>> spare_;      // cold parts of removed tweens, reused by Add
    std::vector<Slot> slots_;                // handle slots
    std::vector<uint32_t> freeSlots_;        // slots whose tweens were removed
    bool anyDead_ = false;                   // some tween died since the last compaction
    bool advancing_ = false;                 // a pass is running: no compaction until it ends
    std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();  // lets handles outlive the scene safely
};

}  // namespace tt
