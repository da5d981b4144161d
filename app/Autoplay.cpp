#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/gtc/quaternion.hpp>

#include "mermaid/MermaidController.h"
#include "obstacles/ObstacleController.h"
#include "obstacles/ObstacleWithHealth.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"
#include "screens/FailScreen.h"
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

Collider* BodyOf(GameObject& mermaid) {
    for (const auto& c : mermaid.components())
        if (auto* collider = dynamic_cast<Collider*>(c.get()); collider && !collider->isTrigger) return collider;
    return nullptr;
}

}  // namespace

Autoplay::Autoplay(unsigned long long seed, bool keepPlaying, autoplay::Skill skill)
    : random_(seed), skill_(skill), runSkill_(skill), keepPlaying_(keepPlaying) {}

double Autoplay::Uniform(double lo, double hi) { return random_.Uniform(lo, hi); }

void Autoplay::NewScene() {
    screensVersion_ = 0;  // the screens are looked for afresh
    resultAt_ = screenSeenAt_ = -1.0;
    resultRecorded_ = false;
    shellsOpened_.clear();
    swimming_ = false;
    pearlsAtEnd_ = -1;
    held_ = false;
    inFlight_ = 0.0f;
    lane_ = target_ = 0.0f;
    decisions_.clear();
    seen_.clear();
    judged_.clear();
    tablePath_ = nullptr;
}

void Autoplay::StartSwim(Scene& scene, double now) {
    swimming_ = true;
    swimStart_ = now;
    pearlsOnLevel_ = CountTagged(scene, "Pearl");
    tailPickupsOnLevel_ = CountTagged(scene, "TailPickup");
    hits_ = netsPushed_ = 0;
    wasPushing_ = false;
    lastTail_ = 0.0f;
    // A player of this run at this skill: how far ahead she looks, how quick the finger is and
    // how steady the aim.
    runSkill_ = skill_;
    const autoplay::SkillProfile& p = autoplay::ProfileOf(runSkill_);
    weights_.horizonSeconds = p.horizonSeconds;
    weights_.hazardMargin = p.hazardRoom;
    fingerSpeed_ = static_cast<float>(Uniform(p.fingerSpeed.low, p.fingerSpeed.high));
    aimNoise_ = static_cast<float>(Uniform(p.aimSpread.low, p.aimSpread.high));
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
    const RunView view = ReadRun();
    if (scene != scene_ || sceneRoot_.Get() != scene->hiddenRoot() || runId_ != view.runId) {
        scene_ = scene;
        sceneRoot_ = scene->hiddenRoot();
        runId_ = view.runId;
        sceneSince_ = lastProgress_ = now;
        NewScene();
    }

    if (view.mermaid && view.swimming && view.steerable) {
        if (!swimming_) StartSwim(*scene, now);
        CountHits(view, now);
        Swim(host, view, now);
        lastProgress_ = now;
        return;
    }
    if (held_) ReleaseFinger(host);
    if (swimming_ && view.mermaid && !view.swimming && swimEnd_ < swimStart_) {
        CountHits(view, now);
        swimEnd_ = now;
        tailPickupsLeftAtEnd_ = CountTagged(*scene, "TailPickup");
        tailAtEnd_ = view.dead ? view.tail : view.finalTail;
    }
    if (view.mermaid && view.swimming) {  // the last jump: nothing to steer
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
            RecordResult(view, win != nullptr, win ? win->rewardAmount : fail->rewardAmount);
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
            const std::string& pick = closed[random_.Below(closed.size())];
            if (PressButton(host, pick.c_str(), now)) shellsOpened_.push_back(pick);
        } else {
            PressButton(host, "ContinueButton", now);
        }
        return;
    }
    if (PressButton(host, "TakeItButton", now)) return;
    if (view.finishTapWanted) {
        if (pearlsAtEnd_ < 0 && view.running) pearlsAtEnd_ = view.pearls;
        if (screenSeenAt_ < 0) screenSeenAt_ = now + Uniform(0.5, 1.2);  // a player's reaction to the prompt
        if (now >= screenSeenAt_) Tap(host, {host.WindowWidth() * 0.5f, host.WindowHeight() * 0.5f}, now);
        return;
    }
    if (!swimming_ && now - sceneSince_ > 0.5) PressButton(host, "StartButton", now);
}

// A hazard's cut leaves the tail at exactly the stub it leaves (or kills a stub); a push wears
// it down step by step while a net holds her up.
void Autoplay::CountHits(const RunView& view, double now) {
    const float stub = weights_.hazardTailLeft;
    const bool pushing = view.swimming && !view.rush && view.followSpeed < 0.5f * view.baseSpeed;
    char line[160];
    if (pushing && !wasPushing_ && now - pushEndedAt_ > 0.3) {
        ++netsPushed_;
        std::snprintf(line, sizeof line, "autoplay: pushing a net at %.0f units with tail %.2f", view.distance, view.tail);
        Log::Debug(line);
    }
    if (!pushing && wasPushing_) pushEndedAt_ = now;
    if (!view.rush && !pushing && !wasPushing_ && lastTail_ > 0.0f) {
        const bool cut = lastTail_ > stub + 1e-4f && view.tail == stub;
        const bool killed = view.dead && lastTail_ <= stub + 1e-4f;
        if (cut || killed) {
            ++hits_;
            std::snprintf(line, sizeof line, "autoplay: hazard hit at %.0f units, %.0f to the side, tail %.2f to %.2f",
                          view.distance, view.offset.x, lastTail_, killed ? 0.0f : view.tail);
            Log::Debug(line);
        }
    }
    wasPushing_ = pushing;
    lastTail_ = view.dead ? 0.0f : view.tail;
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

void Autoplay::RecordResult(const RunView& view, bool won, int reward) {
    AutoplayRun run;
    run.level = view.runningLevel;
    run.skill = runSkill_;
    run.won = won;
    run.reward = reward;
    run.swimSeconds = swimEnd_ >= swimStart_ ? swimEnd_ - swimStart_ : 0.0;
    run.tail = tailAtEnd_;
    run.pearlsOnLevel = pearlsOnLevel_;
    run.tailPickupsOnLevel = tailPickupsOnLevel_;
    run.tailPickups = tailPickupsOnLevel_ - tailPickupsLeftAtEnd_;
    run.hits = hits_;
    run.netsPushed = netsPushed_;
    if (view.running) {
        run.score = view.score;
        run.pearls = pearlsAtEnd_ >= 0 ? pearlsAtEnd_ : view.pearls;
        run.multiplier = view.multiplier;
        run.name = view.name;
        run.row = view.row;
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
                      "reward %d, swim %.1f s\n"
                      "autoplay:   skill %s, hits %d, nets pushed %d\n",
                      r.level, r.name.c_str(), r.row, r.won ? "won" : "failed", r.tail, r.score, r.pearls,
                      r.pearlsOnLevel, r.tailPickups, r.tailPickupsOnLevel, r.multiplier, r.reward, r.swimSeconds,
                      autoplay::SkillName(r.skill), r.hits, r.netsPushed);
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

bool Autoplay::Misjudged(const void* owner, float chance) {
    auto [it, fresh] = judged_.try_emplace(owner, 1.0f);
    if (fresh && chance > 0.0f && Uniform(0.0, 1.0) < chance) it->second = 0.0f;
    return it->second < 1.0f;
}

void Autoplay::Look(const RunView& view, std::vector<Thing>& things, autoplay::Swimmer& swimmer, double now) {
    const PathSpline* path = view.path;
    const autoplay::SkillProfile& skill = autoplay::ProfileOf(runSkill_);
    swimmer.offset = view.offset.x;
    swimmer.leftLimit = view.leftLimit;
    swimmer.rightLimit = view.rightLimit;
    swimmer.speed = std::max(view.followSpeed, view.baseSpeed * 0.5f);  // a push stops her only for a moment
    swimmer.tail = view.tail;
    swimmer.rushSeconds = view.rush ? view.rushSeconds : 0.0f;

    swimmer.lane = lane_;
    const float here = view.distance;
    const PathSample frame = path->SampleAt(here);
    GameObject& mermaid = *view.mermaid;
    glm::vec3 body = mermaid.position();
    float bodyUp = view.offset.y, bodyHalfHeight = 0.45f;
    if (Collider* collider = BodyOf(mermaid)) {
        body = mermaid.TransformPoint(collider->center);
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
            // Read by where it is: neither its swing nor its drift is counted.
            if (t.swept && Misjudged(t.owner, skill.sweepMisjudged)) {
                t.swept = false;
                t.offsetSpeed = 0.0f;
            }
        } else if (kind == ThingKind::Net) {
            if (auto* net = o.GetComponentInParent<ObstacleWithHealth>()) {
                t.owner = net;
                t.health = net->health;
                if (Misjudged(t.owner, skill.netMisjudged)) {
                    float& share = judged_[t.owner];
                    if (share <= 0.0f) share = static_cast<float>(Uniform(skill.netCostSeen.low, skill.netCostSeen.high));
                    t.health *= share;
                }
            }
        }
        if (t.ahead + t.halfLength + swimmer.halfLength > 0.0f && t.ahead < swimmer.speed * weights_.horizonSeconds + 10.0f)
            things.push_back(t);
    }
    seen_.swap(seenNow);
}

void Autoplay::Swim(ScriptHost& host, const RunView& view, double now) {
    if (!view.path) return;
    if (tablePath_ != view.path) BuildPathTable(*view.path);

    const float width = host.WindowWidth();
    // Sideways units one pixel of drag moves her in one physics step: the touch axis reads
    // kMouseXUnitsPerWidth across the window, the mermaid steers by kTouchAxisGain times the
    // axis, and each step closes xSpeed x the step of the way to that target.
    const float closing = std::clamp(view.closingRate * Time::fixedDeltaTime, 0.0f, 1.0f);
    const float unitsPerPixel = Input::kMouseXUnitsPerWidth / width * MermaidController::kTouchAxisGain * closing;
    const float frameSeconds = Time::unscaledDeltaTime > 0.0f ? Time::unscaledDeltaTime : 1.0f / 60.0f;
    const float maxPixels = fingerSpeed_ * width * frameSeconds;

    const autoplay::SkillProfile& skill = autoplay::ProfileOf(runSkill_);
    if (now >= nextDecision_) {
        std::vector<Thing> things;
        autoplay::Swimmer swimmer;
        // Planned a little slower than the finger can go, for the frames the physics skips:
        // every frame's drag is made by the steps of the next frame.
        swimmer.sideSpeed = 0.75f * maxPixels * unitsPerPixel / Time::fixedDeltaTime;
        // She knows her own reflexes: the plan starts when her finger will act on it.
        swimmer.reactionSeconds = 0.5f * (skill.reaction.low + skill.reaction.high);
        Look(view, things, swimmer, now);
        const autoplay::Lane lane = autoplay::ChooseLane(swimmer, things, weights_);
        const float aimed = lane.offset + random_.Normal(0.0f, aimNoise_);
        decisions_.push_back({now + Uniform(skill.reaction.low, skill.reaction.high), lane.offset, aimed});
        nextDecision_ = now + Uniform(skill.lookEvery.low, skill.lookEvery.high);  // how often a player looks again
    }
    // The finger acts on the latest look whose reaction time is over.
    while (!decisions_.empty() && decisions_.front().at <= now) {
        lane_ = decisions_.front().lane;
        target_ = decisions_.front().target;
        decisions_.pop_front();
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
    const float error = target_ - view.offset.x - inFlight_;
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
