// CameraController: the play camera's director. It keeps a follow point (`camTarget`) on the
// mermaid that the live virtual camera follows and looks at; widens the view and loosens the
// follow in rush mode; switches the camera between its above-water and under-water look every
// frame (culling layers "AboveWater" / "UnderWater", clear flags, fog, floating particles); at
// the finish turns the follow point to face the staircase and lowers it, and for the tail
// measurement glides it along the tail to its end.
//   CameraController::Instance->SpeedEffect(true);          // rush mode starts
//   CameraController::Instance->ChangeToEndingCamera();     // the mermaid sits on the rock
//   CameraController::Instance->ChangeTarget(tail->EndBone());
// Lives on the play camera's object next to its Camera, CameraBrain and UnderwaterEffect.
// It follows the run's events: rush mode, the seat at the finish, the measurement, the result.
// Depends on: core, content, render (Camera, CameraBrain, VirtualCamera, RenderSettings), tween,
// audio; the run of LevelManager; MermaidController and GameManager by their Instance;
// UnderwaterEffect.
#pragma once
#include "platform/content/Reflect.h"
#include "game/LevelManager.h"
#include "platform/core/Component.h"
#include "platform/render/VirtualCamera.h"

namespace tt {

class Camera;
class UnderwaterEffect;

class CameraController : public Component {
public:
    static inline Handle<CameraController> Instance;  // the controller created last

    // Within this distance of the tail's end the follow point stops gliding.
    static constexpr float kTailFollowStopDistance = 0.3f;
    // How fast the follow point glides toward the tail's end, in units per second.
    static constexpr float kTailFollowSpeed = 10.0f;

    Handle<GameObject> speedWarpEffect;      // speed lines shown during rush mode
    Handle<GameObject> sceneLight;           // the scene's main light, turned at the finish
    Handle<GameObject> waterFallSceneLight;  // carries the orientation the main light turns to
    Handle<GameObject> floatingParticles;    // drifting specks shown only under water; may be empty
    float normalFov = 89.89f;                // vertical field of view outside rush mode
    float rushFov = 100.0f;                  // field of view in rush mode
    float normalZDamp = 2.67f;               // follow damping along z outside rush mode
    float rushZDamp = 0.7f;                  // follow damping along z in rush mode
    Handle<VirtualCamera> vcam;              // the live virtual camera, found on the first frame
    Handle<GameObject> camTarget;            // the follow point the virtual camera follows and looks at
    Handle<GameObject> tailEndBone;          // the tail's end bone, set by ChangeTarget
    bool isPlayModeCam = true;               // the follow point tracks the mermaid's position
    bool isEndingSceneCam = false;           // the finish turn has begun: her rotation is no longer copied
    bool isFollowTailMode = false;           // the follow point glides toward tailEndBone
    bool showWater = false;                  // under water, also draw the above-water layer

    // Rush look on (wide lens, loose follow, speed lines, a haptic) or off.
    void SpeedEffect(bool _isActive);
    // The finish turn: the follow point turns to face the staircase over 1.5 s, then stops
    // tracking her, sinks a little and reports the turn to the run (OnCameraTurned).
    void ChangeToEndingCamera();
    // Follow the tail's end `t` for the measurement: rigid body, offset straight behind.
    void ChangeTarget(GameObject* t);
    // The virtual camera follows and looks at the mermaid's finish target (for authored events).
    void ChangeToFollowTail();
    // Silences every audio source on this object and its active children; they keep playing.
    void StopWaterSFX();

    static void Reflect(Fields<CameraController>& f);
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void SwitchWaterLook();
    void TrackMermaid();
    void FollowTail();
    // Tweens the live virtual camera's field of view and z damping over half a second.
    void TweenLens(float fov, float zDamp);

    // Follows the run: rush mode, the seat at the finish, the measurement and the result.
    void ListenToRun();

    RunListener run_;                    // its subscriptions on the run's events
    Handle<Camera> camera_;              // the camera on this object, whose look the water switch sets
    Handle<UnderwaterEffect> underwater_; // the effect on this object that knows the water state
    int switchedToken_ = 0;              // its Switched subscription; 0 for none
};

}  // namespace tt
