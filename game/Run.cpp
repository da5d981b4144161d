// Run: the run's rules and the events they raise.
#include "game/Run.h"

#include <algorithm>

#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace tt {

// The enum value is the index, so the names must keep the order of RunPhase, and a new phase needs
// a name and a larger count.
const char* PhaseName(RunPhase phase) {
    static constexpr std::array<const char*, 7> kNames{"Home", "Swimming", "LastJump", "Seated",
                                                       "Measuring", "Won", "Failed"};
    return kNames[static_cast<size_t>(phase)];
}

bool Run::Enter(RunPhase next) {
    if (next == phase_ || phase_ == RunPhase::Won || phase_ == RunPhase::Failed) return false;
    const RunPhase before = phase_;
    phase_ = next;
    PhaseChanged.Raise(next, before);
    return true;
}

void Run::SetTail(float length) {
    tail_ = length;
    score_ = static_cast<int>(length * 10.0f);
    ScoreChanged.Raise(score_);
}

void Run::AddPearl(glm::vec3 where) {
    ++pearls_;
    PearlTaken.Raise(where);
}

void Run::AddHoop() {
    if (!rushing_) ChangeRushMeter(kHoopFill);
}

float Run::Along(const MeterChange& change) {
    // A change of zero length counts as finished, which avoids dividing by zero and lets a default
    // MeterChange stand at its target, 0.
    const float t = change.seconds > 0.0f ? std::min(change.elapsed / change.seconds, 1.0f) : 1.0f;
    return change.from + (change.target - change.from) * Evaluate(Tweens::DefaultEase(), t);
}

float Run::rushFill() const { return Along(shown_); }

void Run::ChangeRushMeter(float amount) {
    // Adds to the fill shown now, not to the last target. Hoops taken one by one from empty give
    // 0.3, 0.6, 0.9, then 1.2 cut to 1, so the fourth starts rush mode.
    const float target = std::clamp(rushFill() + amount, 0.0f, 1.0f);
    shown_ = {rushFill(), target, kMeterChangeSeconds, 0.0f};
    // The next change overwrites shown_, so a copy is queued: a change to full still starts rush
    // mode at its end.
    meterChanges_.push_back(shown_);
    RushMeterChanged.Raise(target, kMeterChangeSeconds);
}

void Run::SetMultiplier(int step) {
    multiplier_ = step;
    MultiplierChanged.Raise(step);
}

void Run::SetProgress(float progress) {
    progress_ = progress;
    ProgressChanged.Raise(progress);
}

void Run::Tick(float dt) {
    // Rush mode starts during a tick, so its drain counts from the next one.
    const bool wasRushing = rushing_;
    shown_.elapsed += dt;
    if (wasRushing) {
        rushElapsed_ += dt;
        rushTimeLeft_ = std::max(0.0f, rushDuration_ - rushElapsed_);
        if (rushElapsed_ >= rushDuration_) EndRush();
    }
    size_t kept = 0;
    for (size_t i = 0; i < meterChanges_.size(); ++i) {
        // A copy, read by index: StartRush raises events, and a handler that calls ChangeRushMeter
        // may make the vector reallocate.
        MeterChange change = meterChanges_[i];
        change.elapsed += dt;
        if (change.elapsed < change.seconds) {
            meterChanges_[kept++] = change;
        } else if (change.target >= 1.0f && !rushing_) {
            StartRush();
        }
    }
    meterChanges_.resize(kept);
}

void Run::StartRush() {
    rushing_ = true;
    rushElapsed_ = 0.0f;
    rushTimeLeft_ = rushDuration_;
    // rushFill() is read from the old change before the assignment. The drain is not queued, as a
    // target of 0 cannot start rush mode.
    shown_ = {rushFill(), 0.0f, rushDuration_, 0.0f};
    RushMeterChanged.Raise(0.0f, rushDuration_);
    RushModeChanged.Raise(true);
}

void Run::EndRush() {
    rushing_ = false;
    // An empty change puts the meter at 0 at once, wherever the last one stood.
    shown_ = {};
    rushTimeLeft_ = 0.0f;
    RushModeChanged.Raise(false);
}

}  // namespace tt
