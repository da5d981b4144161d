// MermaidController: the player character. A path follower on the same object carries her along
// the level's path; this component places her at the path's start, switches following on and
// off, chooses the follow speed for each situation of the run (normal, speed-up stretch, rush
// mode), measures her progress toward the finish, steers her sideways from the touch axis, keeps
// the tail length (her health and the run's score), takes the pickups she swims through and
// kills her when the tail runs out, meets hazards and nets, and sits down at the finish.
//   MermaidController::Instance->SetActive(true);          // the run starts
//   MermaidController::Instance->ChangeTailLength(0.5f);   // the start-longer purchase
// Her moments, which run the concerns in their order, are in MermaidController.cpp; the concerns
// are MermaidMovement.cpp (path, speeds, progress, steering), MermaidTail.cpp (tail length,
// pattern, pickups, rush mode), MermaidContact.cpp (hazards, nets, death) and
// MermaidFinish.cpp (last jump, arrival, the tail unrolled over the finish steps).
// She follows the run's events (its phases, rush mode, the speed-up stretches, the finish
// camera's turn) and gives the run her tail length, the pearls and the hoops she takes and the
// hazards that hit her.
// Depends on: core, content, path, animation; the run of LevelManager; LevelPrefab, SaveSystem
// and AudioManager by their Instance or static operations.
#pragma once
#include <functional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/animation/AnimationPlayer.h"
#include "platform/animation/ArmRig.h"
#include "platform/animation/RigBuilder.h"
#include "platform/animation/TailChainAnimator.h"
#include "platform/content/Reflect.h"
#include "platform/core/Component.h"
#include "platform/path/PathFollower.h"
#include "platform/path/PathSpline.h"
#include "game/LevelManager.h"

namespace tt {

struct Pattern;  // a row of the tail pattern catalogue; only compared by identity here

class MermaidController : public Component {
public:
    static inline Handle<MermaidController> Instance;  // the mermaid created last

    // The sideways pointer movement of this frame ("Mouse X"), positive to the right. The input
    // layer sets it at start-up; until then it reads 0, so nothing steers. Tests set their own.
    static std::function<float()> ReadTouchAxis;
    // The steering input is the touch axis times this.
    static constexpr float kTouchAxisGain = 1.5f;

    // --- tuning, authored on the mermaid ---
    float speed = 18.0f;                        // base follow speed along the path
    float xSpeed = 12.0f;                       // how fast the sideways offset closes on its target ("Side swerving speed")
    glm::vec2 xOffsetLimit{-9.0f, 9.0f};        // x: leftmost, y: rightmost sideways offset ("Side swerving limits")
    float rushSpeed = 45.0f;                    // follow speed in rush mode
    float obstacleSpeed = 0.0f;                 // follow speed while pushing an obstacle with health
    float tailStartLength = 0.6f;               // tail length at the start of a run

    // --- references, authored ---
    Handle<GameObject> mermaidModel;            // the visible model: animation player, skinned renderers
    Handle<GameObject> tailCountPos;            // the point beside the tail the HUD's tail number follows
    Handle<GameObject> FinishTarget;            // the tail's end target the cameras follow at the finish
    Handle<GameObject> bubbleParticles;         // her bubble trail, switched off at the last jump
    Handle<ArmRig> armsRig;                     // arms that reach for an obstacle being pushed

    // --- run state ---
    float xMovement = 0.0f;                     // this frame's steering input
    Handle<PathFollower> pathFollower;          // the follower on this object, found on the first frame
    Handle<TailChainAnimator> tailAnimator;     // the tail, found in the children on the first frame; its length multiplier is the tail length
    Handle<AnimationPlayer> _animation;         // the player on mermaidModel, found on the first frame
    bool isActive = false;                      // swimming: following the path
    bool isSwerving = true;                     // steering allowed
    bool isRushMode = false;                    // rush mode on
    bool isDead = false;                        // the tail ran out; never cleared within a scene
    bool hasLastJumped = false;                 // the last jump happened; the level bar stops
    float pushSpeed = 1.0f;                     // how fast a pushed obstacle loses health, chosen from its health at contact
    float initialPushPower = 6.0f;              // push power before the strength upgrade
    float pushPower = 6.0f;                     // push power including the strength upgrade
    float pushTailShortening = -0.6f;            // tail change rate while pushing
    Handle<RigBuilder> rigBuilder;              // the rig builder on this object, if any
    Handle<GameObject> endingSittingPosition;   // where she sits at the finish
    float finalTailLength = 0.0f;               // tail length on arrival
    Handle<PathSpline> pathSpline;              // the level's path, taken from the level root on the first frame
    float splineLength = 0.0f;                  // straight-line distance from the start to splineEndPosition
    glm::vec3 splineEndPosition{0.0f};          // world position of the path's second-to-last control point
    float pathProgress = 0.0f;                  // 1 at splineEndPosition, 0 at the start distance (may dip below 0)
    const Pattern* previousPattern = nullptr;   // the tail pattern applied last; none at first

    static void Reflect(Fields<MermaidController>& f);

    // --- movement (MermaidMovement.cpp) ---
    // Swimming on or off: the follower's enabled and follow flags and steering follow it.
    void SetActive(bool _isActive);
    void ChangeSpeed(float _newSpeed);
    // pushPower from the stored strength level.
    void UpdatePushPower();
    // The speed-up stretch begins or ends; both are ignored in rush mode.
    void Accelerate();
    void Decelerate();

    // --- tail and pickups (MermaidTail.cpp) ---
    // Adds `_value` to the tail length, or replaces it; sets the score; a tail below 0.1 dies.
    void ChangeTailLength(float _value, bool isAddition = true);
    // Puts a tail pattern on her unless it is the one applied last.
    void ChangeMaterial(const Pattern* newPattern);
    // Starts or ends rush mode (the run's rush meter decides).
    void RushMode(bool _isActive);

    // --- obstacle contact (MermaidContact.cpp) ---
    // Hazards ("Obstacle") cut the tail; obstacles with health ("ObstacleWithHealth") stop her
    // and are pushed through at a cost of tail; in rush mode both are smashed at no cost.
    void OnContactBegin(const Contact& contact) override;
    void OnContactStay(const Contact& contact) override;
    void OnContactEnd(const Contact& contact) override;
    // Raises her arms to an obstacle (true) or lowers them (false) through the arm rig.
    void HandsOnObstacle(bool _isActive);
    // Stops her, plays her death and fails the run.
    void Dead();

    // --- finish (MermaidFinish.cpp) ---
    // The take-off to the rock: faster, centred, no more steering or bubbles.
    void LastJump();
    // On the rock: seated, swimming off, the tail brought recorded and capped at 0.8 for the
    // wait; the camera turns for the finish.
    void HasArrived();
    // The seated idle, queued after what plays now (the camera's turn has ended).
    void EndingAnimation();
    // Unrolls the tail for the measurement from 0.4 to 1.7 times the length brought, and
    // decides the run 2 s after.
    void FinishStepTailAnimation();
    // The measurement is over: the run decides its result.
    void TailFinishedCalculation();

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(const Contact& contact) override;

private:
    void TakePath();
    void MeasureFromStart();
    void MeasureProgress();
    void Steer();
    void TakeTailPickup(GameObject& pickup);
    // Follows the run: its phases, rush mode, the speed-up stretches and the finish camera.
    void ListenToRun();

    RunListener run_;  // her subscriptions on the run's events
};

}  // namespace tt
