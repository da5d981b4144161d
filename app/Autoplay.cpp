#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/Level.h"
#include "game/LevelManager.h"
#include "mermaid/MermaidController.h"
#include "obstacles/ObstacleController.h"
#include "obstacles/ObstacleWithHealth.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/Ui.h"
#include "progress/SaveSystem.h"
#include "screens/FailScreen.h"
#include "screens/FinishStepScreen.h"
#include "screens/GameplayScreen.h"
#include "screens/GiftShellScreen.h"
#include "screens/WinScreenManager.h"

namespace tt {
namespace {

using autoplay::Thing;
using autoplay::ThingKind;

constexpr double kResultLinger = 1.5;        // the result screen stays this long before the bot moves on
constexpr double kStuckSeconds = 60.0;       // nothing to press or steer for this long: stuck
constexpr double kLevelTimeLimit = 900.0;    // a first run that has not ended by then never will
constexpr float kLookAheadUnits = 110.0f;    // colliders farther than this from her are not looked at
constexpr float kFingerEdge = 0.12f;         // the finger is lifted before it comes this near an edge
constexpr int kShellsToOpen = 3;             // the gift shell screen takes three picks
constexpr int kMostShells = 9;               // shells are named Shell1, Shell2, ... up to this

bool KindOfTag(const std::string& tag, ThingKind& kind) {
    if (tag == "TailPickup") kind = ThingKind::TailPickup;
    else if (tag == "Pearl") kind = ThingKind::Pearl;
    else if (tag == "Hoop") kind = ThingKind::Hoop;
    else if (tag == "Obstacle") kind = ThingKind::Hazard;
    else if (tag == "ObstacleWithHealth") kind = ThingKind::Net;
    else return false;
    return true;
}

// Half the extent of a collider along a world direction.
float ExtentAlong(const Collider& collider, const glm::vec3& direction) {
    const GameObject& o = *collider.gameObject();
    const ColliderShape shape = collider.Shape().Scaled(o.lossyScale());
    const glm::mat3 axes = glm::mat3_cast(o.rotation());
    switch (shape.kind) {
        case ColliderKind::Sphere: return shape.radius;
        case ColliderKind::Capsule: {
            const glm::vec3 axis = axes[static_cast<int>(shape.axis)];
            return shape.radius + std::max(0.0f, shape.height * 0.5f - shape.radius) * std::abs(glm::dot(axis, direction));
        }
        case ColliderKind::Box:
            break;
    }
    float extent = 0.0f;
    for (int i = 0; i < 3; ++i) extent += std::abs(glm::dot(axes[i], direction)) * shape.halfExtents[i];
    return extent;
}

int CountTagged(Scene& scene, const char* tag) {
    int n = 0;
    for (Collider* c : scene.FindAll<Collider>())
        if (c->gameObject()->tag == tag && c->takesPart()) ++n;
    return n;
}

Collider* BodyOf(MermaidController& mermaid) {
    for (const auto& c : mermaid.gameObject()->components())
        if (auto* collider = dynamic_cast<Collider*>(c.get()); collider && !collider->isTrigger) return collider;
    return nullptr;
}

}  // namespace

Autoplay::Autoplay(unsigned long long seed, bool keepPlaying) : random_(seed), keepPlaying_(keepPlaying) {}

double Autoplay::Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random_); }

void Autoplay::NewScene() {
    manager_ = LevelManager::Instance.Get();
    screensVersion_ = 0;  // the screens are looked for afresh
    resultAt_ = screenSeenAt_ = -1.0;
    resultRecorded_ = false;
    shellsOpened_.clear();
    swimming_ = false;
    pearlsAtEnd_ = -1;
    held_ = false;
    inFlight_ = 0.0f;
    lane_ = target_ = 0.0f;
    seen_.clear();
    tablePath_ = nullptr;
    // A player of this run: how quick the finger is and how steady the aim.
    fingerSpeed_ = static_cast<float>(Uniform(1.3, 1.7));
    aimNoise_ = static_cast<float>(Uniform(0.05, 0.2));
}

void Autoplay::BeforeFrame(ScriptHost& host) {
    const double now = host.GameTime();
    if (tapPending_) {
        host.Pointer(false, tapPoint_.x, tapPoint_.y);
        tapPending_ = false;
        return;
    }
    Scene* scene = Runtime::ActiveScene();
    if (!scene) return;
    if (scene != scene_ || sceneRoot_.Get() != scene->hiddenRoot() || manager_.Get() != LevelManager::Instance.Get()) {
        scene_ = scene;
        sceneRoot_ = scene->hiddenRoot();
        sceneSince_ = lastProgress_ = now;
        NewScene();
    }

    MermaidController* mermaid = MermaidController::Instance.Get();
    if (mermaid && mermaid->isActive && mermaid->isSwerving) {
        if (!swimming_) {
            swimming_ = true;
            swimStart_ = now;
            pearlsOnLevel_ = CountTagged(*scene, "Pearl");
            tailPickupsOnLevel_ = CountTagged(*scene, "TailPickup");
        }
        Swim(host, *mermaid, now);
        lastProgress_ = now;
        return;
    }
    if (held_) ReleaseFinger(host);
    if (swimming_ && mermaid && !mermaid->isActive && swimEnd_ < swimStart_) {
        swimEnd_ = now;
        tailPickupsLeftAtEnd_ = CountTagged(*scene, "TailPickup");
        const TailChainAnimator* tail = mermaid->tailAnimator.Get();
        tailAtEnd_ = mermaid->isDead || !tail ? (tail ? tail->LengthMultiplier() : 0.0f) : mermaid->finalTailLength;
    }
    if (mermaid && mermaid->isActive) {  // the last jump: nothing to steer
        lastProgress_ = now;
        return;
    }

    if (!keepPlaying_ && now > kLevelTimeLimit) {
        stuckReason_ = "the level did not end in " + std::to_string(static_cast<int>(kLevelTimeLimit)) + " s";
        return;
    }
    if (now - lastProgress_ > kStuckSeconds) {
        stuckReason_ = "nothing to press for " + std::to_string(static_cast<int>(kStuckSeconds)) + " s in scene \"" +
                       scene->name() + "\"";
        return;
    }
    if (now < waitUntil_) return;

    // The result screens: the reward is paid on their first frame; a player looks at it a moment.
    FindScreens(*scene);
    WinScreenManager* win = win_;
    FailScreen* fail = fail_;
    if ((win && win->started()) || (fail && fail->started())) {
        if (!resultRecorded_) {
            RecordResult(win != nullptr, win ? win->rewardAmount : fail->rewardAmount);
            resultRecorded_ = true;
            resultAt_ = now;
        }
        if (now - resultAt_ < kResultLinger) return;
        if (!keepPlaying_) {
            finished_ = true;
            return;
        }
        PressButton(host, win ? "ContinueButton" : "ReplayButton", now);
        return;
    }
    if (GiftShellScreen* gift = gift_; gift && gift->started()) {
        if (gift->selectedShellsCount < kShellsToOpen) {
            // Any closed shell on show, picked as a player picks: at random.
            std::vector<std::string> closed;
            for (int k = 1; k <= kMostShells; ++k) {
                std::string name = "Shell" + std::to_string(k);
                if (Ui::FindButton(name) && std::find(shellsOpened_.begin(), shellsOpened_.end(), name) == shellsOpened_.end())
                    closed.push_back(std::move(name));
            }
            if (closed.empty()) return;
            const std::string& pick = closed[std::uniform_int_distribution<size_t>(0, closed.size() - 1)(random_)];
            if (PressButton(host, pick.c_str(), now)) shellsOpened_.push_back(pick);
        } else {
            PressButton(host, "ContinueButton", now);
        }
        return;
    }
    if (PressButton(host, "TakeItButton", now)) return;
    if (FinishStepScreen* steps = FinishStepScreen::Instance.Get(); steps && !steps->tailCalculated) {
        if (pearlsAtEnd_ < 0)
            if (LevelManager* manager = LevelManager::Instance.Get()) pearlsAtEnd_ = manager->pearlsCollected;
        if (screenSeenAt_ < 0) screenSeenAt_ = now + Uniform(0.5, 1.2);  // a player's reaction to the prompt
        if (now >= screenSeenAt_) Tap(host, {host.WindowWidth() * 0.5f, host.WindowHeight() * 0.5f}, now);
        return;
    }
    if (!swimming_ && now - sceneSince_ > 0.5) PressButton(host, "StartButton", now);
}

void Autoplay::FindScreens(Scene& scene) {
    if (screensVersion_ == Scene::HierarchyVersion()) return;
    screensVersion_ = Scene::HierarchyVersion();
    win_ = scene.FindFirst<WinScreenManager>();
    fail_ = win_ ? nullptr : scene.FindFirst<FailScreen>();
    gift_ = scene.FindFirst<GiftShellScreen>();
}

bool Autoplay::PressButton(ScriptHost& host, const char* name, double now) {
    Button* button = Ui::FindButton(name);
    if (!button) return false;
    const glm::vec2 centre = RectTransform::FrameOf(*button->gameObject()).Corner({0.5f, 0.5f});
    // Where something lies over the button a finger would hit that instead: wait for it to go.
    if (Ui::ButtonAt(centre) != button) return false;
    Tap(host, centre, now);
    return true;
}

void Autoplay::Tap(ScriptHost& host, glm::vec2 point, double now) {
    host.Pointer(true, point.x, point.y);
    tapPending_ = true;
    tapPoint_ = point;
    waitUntil_ = now + Uniform(0.6, 1.1);
    lastProgress_ = now;
}

void Autoplay::ReleaseFinger(ScriptHost& host) {
    host.Pointer(false, fingerX_, fingerY_);
    held_ = false;
    inFlight_ = 0.0f;
}

void Autoplay::RecordResult(bool won, int reward) {
    AutoplayRun run;
    run.level = SaveSystem::GetCurrentTempLevel();
    run.won = won;
    run.reward = reward;
    run.swimSeconds = swimEnd_ >= swimStart_ ? swimEnd_ - swimStart_ : 0.0;
    run.tail = tailAtEnd_;
    run.pearlsOnLevel = pearlsOnLevel_;
    run.tailPickupsOnLevel = tailPickupsOnLevel_;
    run.tailPickups = tailPickupsOnLevel_ - tailPickupsLeftAtEnd_;
    if (LevelManager* manager = LevelManager::Instance.Get()) {
        run.score = manager->score;
        run.pearls = pearlsAtEnd_ >= 0 ? pearlsAtEnd_ : manager->pearlsCollected;
        run.multiplier = manager->rewardMultiplier;
        if (const Level* level = manager->currentLevel) {
            run.name = level->name;
            for (size_t i = 0; i < manager->Levels.size(); ++i)
                if (&manager->Levels[i] == level) run.row = static_cast<int>(i) + 1;
        }
    }
    runs_.push_back(run);
}

std::string Autoplay::Report() const {
    std::string out;
    char line[512];
    for (const AutoplayRun& r : runs_) {
        std::snprintf(line, sizeof line,
                      "autoplay: level %d \"%s\" (row %d): %s\n"
                      "autoplay:   tail %.2f, score %d, pearls %d of %d, tail pickups %d of %d, multiplier %d, "
                      "reward %d, swim %.1f s\n",
                      r.level, r.name.c_str(), r.row, r.won ? "won" : "failed", r.tail, r.score, r.pearls,
                      r.pearlsOnLevel, r.tailPickups, r.tailPickupsOnLevel, r.multiplier, r.reward, r.swimSeconds);
        out += line;
    }
    if (runs_.empty()) out += "autoplay: no run finished\n";
    if (stuck()) out += "autoplay: stuck: " + stuckReason_ + "\n";
    return out;
}

FrameDriver::State Autoplay::state() const {
    if (stuck()) return State::Failed;
    return finished_ ? State::Finished : State::Going;
}

int Autoplay::Finish() {
    std::fputs(Report().c_str(), stdout);
    std::fflush(stdout);
    if (!stuck()) return kExitOk;
    std::fprintf(stderr, "tidetail: autoplay stuck: %s\n", stuckReason_.c_str());
    return kExitScriptError;
}

// --- the run ---

void Autoplay::BuildPathTable(const PathSpline& path) {
    tablePath_ = &path;
    pathPoints_.clear();
    pathTangents_.clear();
    const float length = path.Length();
    for (float d = 0.0f;; d += 1.0f) {
        const PathSample s = path.SampleAt(std::min(d, length));
        pathPoints_.push_back(s.position);
        pathTangents_.push_back(s.tangent);
        if (d >= length) break;
    }
}

// The distance along the path of the point nearest `point`, looked for between `near` and `far`.
float Autoplay::ProjectOnPath(const PathSpline& path, const glm::vec3& point, float near, float far) const {
    const int last = static_cast<int>(pathPoints_.size()) - 1;
    const int from = std::clamp(static_cast<int>(std::floor(near)), 0, last);
    const int to = std::clamp(static_cast<int>(std::ceil(far)), 0, last);
    int best = from;
    float bestGap = 1e30f;
    for (int i = from; i <= to; ++i) {
        const glm::vec3 d = point - pathPoints_[i];
        const float gap = glm::dot(d, d);
        if (gap < bestGap) {
            bestGap = gap;
            best = i;
        }
    }
    const float along = glm::dot(point - pathPoints_[best], pathTangents_[best]);
    return std::clamp(static_cast<float>(best) + std::clamp(along, -1.0f, 1.0f), 0.0f, path.Length());
}

void Autoplay::Look(MermaidController& mermaid, std::vector<Thing>& things, autoplay::Swimmer& swimmer, double now) {
    PathSpline* path = mermaid.pathSpline.Get();
    PathFollower* follower = mermaid.pathFollower.Get();
    swimmer.offset = follower->motionOffset.x;
    swimmer.leftLimit = mermaid.xOffsetLimit.x;
    swimmer.rightLimit = mermaid.xOffsetLimit.y;
    swimmer.speed = std::max(follower->speed, mermaid.speed * 0.5f);  // a push stops her only for a moment
    if (const TailChainAnimator* tail = mermaid.tailAnimator.Get()) swimmer.tail = tail->LengthMultiplier();
    swimmer.rushSeconds = 0.0f;
    if (mermaid.isRushMode) {
        // The rush meter drains over the rush duration; what is left of it is rush time.
        swimmer.rushSeconds = 1.0f;
        GameplayScreen* hud = GameplayScreen::Live();
        LevelManager* manager = LevelManager::Instance.Get();
        if (hud && manager && hud->RushOnProgress) swimmer.rushSeconds = hud->RushOnProgress->fillAmount * manager->rushDuration;
    }

    swimmer.lane = lane_;
    const float here = follower->distance();
    const PathSample frame = path->SampleAt(here);
    glm::vec3 body = mermaid.gameObject()->position();
    float bodyUp = follower->motionOffset.y, bodyHalfHeight = 0.45f;
    if (Collider* collider = BodyOf(mermaid)) {
        body = mermaid.gameObject()->TransformPoint(collider->center);
        swimmer.halfWidth = ExtentAlong(*collider, frame.right);
        swimmer.halfLength = ExtentAlong(*collider, frame.tangent);
        bodyHalfHeight = ExtentAlong(*collider, frame.up);
        bodyUp = glm::dot(body - frame.position, frame.up);
    }
    const float bodyAt = ProjectOnPath(*path, body, here - 5.0f, here + 5.0f);

    std::map<const Collider*, Seen> seenNow;
    for (Collider* collider : scene_->FindAll<Collider>()) {
        if (!collider->takesPart()) continue;
        GameObject& o = *collider->gameObject();
        ThingKind kind;
        if (!KindOfTag(o.tag, kind)) continue;
        const glm::vec3 centre = o.TransformPoint(collider->center);
        if (glm::distance(centre, body) > kLookAheadUnits) continue;
        const float at = ProjectOnPath(*path, centre, bodyAt - 15.0f, bodyAt + kLookAheadUnits);
        const PathSample s = path->SampleAt(at);
        const glm::vec3 rel = centre - s.position;
        const float up = glm::dot(rel, s.up);
        const float offset = glm::dot(rel, s.right);
        auto before = seen_.find(collider);
        const bool seenBefore = before != seen_.end() && before->second.life == collider->Life();
        Seen& record = seenNow[collider];
        record = seenBefore ? before->second : Seen{offset, now, offset, offset, collider->Life()};
        // What passes over or under her never meets her (the top of an arc of pearls, a hook
        // high in its swing).
        const bool atHerHeight = std::abs(up - bodyUp) <= ExtentAlong(*collider, s.up) + bodyHalfHeight;
        if (atHerHeight) {
            record.low = std::min(record.low, offset);
            record.high = std::max(record.high, offset);
        }
        const float drift = seenBefore && now > record.time ? static_cast<float>((offset - record.offset) / (now - record.time)) : 0.0f;
        record.offset = offset;
        record.time = now;
        if (!atHerHeight) continue;

        Thing t;
        t.kind = kind;
        t.ahead = at - bodyAt;
        t.offset = offset;
        t.offsetSpeed = drift;
        t.swept = record.high - record.low > 0.2f;
        t.sweepLow = record.low;
        t.sweepHigh = record.high;
        t.halfWidth = ExtentAlong(*collider, s.right);
        t.halfLength = ExtentAlong(*collider, s.tangent);
        t.owner = &o;
        if (kind == ThingKind::Hazard) {
            if (auto* hazard = o.GetComponentInParent<ObstacleController>()) t.owner = hazard->gameObject();
        } else if (kind == ThingKind::Net) {
            if (auto* net = o.GetComponentInParent<ObstacleWithHealth>()) {
                t.owner = net;
                t.health = net->health;
            }
        }
        if (t.ahead + t.halfLength + swimmer.halfLength > 0.0f && t.ahead < swimmer.speed * weights_.horizonSeconds + 10.0f)
            things.push_back(t);
    }
    seen_.swap(seenNow);
}

void Autoplay::Swim(ScriptHost& host, MermaidController& mermaid, double now) {
    PathFollower* follower = mermaid.pathFollower.Get();
    if (!follower || !mermaid.pathSpline) return;
    if (tablePath_ != mermaid.pathSpline.Get()) BuildPathTable(*mermaid.pathSpline);

    const float width = host.WindowWidth();
    // Sideways units one pixel of drag moves her in one physics step: the touch axis reads
    // kMouseXUnitsPerWidth across the window, the mermaid steers by kTouchAxisGain times the
    // axis, and each step closes xSpeed x the step of the way to that target.
    const float closing = std::clamp(mermaid.xSpeed * Time::fixedDeltaTime, 0.0f, 1.0f);
    const float unitsPerPixel = Input::kMouseXUnitsPerWidth / width * MermaidController::kTouchAxisGain * closing;
    const float frameSeconds = Time::unscaledDeltaTime > 0.0f ? Time::unscaledDeltaTime : 1.0f / 60.0f;
    const float maxPixels = fingerSpeed_ * width * frameSeconds;

    if (now >= nextDecision_) {
        std::vector<Thing> things;
        autoplay::Swimmer swimmer;
        // Planned a little slower than the finger can go, for the frames the physics skips:
        // every frame's drag is made by the steps of the next frame.
        swimmer.sideSpeed = 0.75f * maxPixels * unitsPerPixel / Time::fixedDeltaTime;
        Look(mermaid, things, swimmer, now);
        const autoplay::Lane lane = autoplay::ChooseLane(swimmer, things, weights_);
        lane_ = lane.offset;
        target_ = lane.offset + std::normal_distribution<float>(0.0f, aimNoise_)(random_);
        nextDecision_ = now + Uniform(0.06, 0.14);  // how often a player looks again
    }

    if (!held_) {
        // Put the finger down low in the middle, where no button is.
        fingerX_ = width * 0.5f;
        fingerY_ = host.WindowHeight() * 0.7f;
        if (Ui::ButtonAt({fingerX_, fingerY_})) fingerY_ = host.WindowHeight() * 0.55f;
        host.Pointer(true, fingerX_, fingerY_);
        held_ = true;
        inFlight_ = 0.0f;
        return;
    }
    // The drag asked for last frame moves her only in this frame's physics steps.
    const float error = target_ - follower->motionOffset.x - inFlight_;
    float dx = std::abs(error) < 0.03f ? 0.0f : std::clamp(error / unitsPerPixel, -maxPixels, maxPixels);
    if (fingerX_ + dx < width * kFingerEdge || fingerX_ + dx > width * (1.0f - kFingerEdge)) {
        ReleaseFinger(host);  // lifted, to be put down in the middle next frame
        return;
    }
    fingerX_ += dx;
    inFlight_ = dx * unitsPerPixel;
    host.Pointer(true, fingerX_, fingerY_);
}

}  // namespace tt
