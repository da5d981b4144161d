/*
 * Steers the virtual camera indirectly, by moving a follow point that it follows and looks at. In
 * normal play Update copies the mermaid's position and rotation to that point; run events then
 * change the mode. Being seated starts a turn that ends the tracking, and the measuring phase
 * hands the point to LateUpdate, which glides it to the tail's end. The mode flags decide which
 * step may write to the point. Separately, the water look is reapplied each frame and whenever the
 * underwater effect reports a switch.
 */
#include "presentation/CameraController.h"

#include <glm/geometric.hpp>

#include "game/GameManager.h"
#include "mermaid/MermaidController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/RenderSettings.h"
#include "platform/tween/Tween.h"
#include "presentation/UnderwaterEffect.h"

namespace tt {

namespace {
// The mermaid's visible model, or nullptr when there is no mermaid (or she has none).
GameObject* MermaidModel() {
    MermaidController* mermaid = MermaidController::Instance.Get();
    return mermaid ? mermaid->mermaidModel.Get() : nullptr;
}

void SetActiveIfSet(const Handle<GameObject>& object, bool active) {
    if (GameObject* o = object.Get()) o->SetActive(active);
}
}  // namespace

void CameraController::Reflect(Fields<CameraController>& f) {
    f.Field("speedWarpEffect", &CameraController::speedWarpEffect)
        .Field("sceneLight", &CameraController::sceneLight)
        .Field("waterFallSceneLight", &CameraController::waterFallSceneLight)
        .Field("floatingParticles", &CameraController::floatingParticles)
        .Field("normalFov", &CameraController::normalFov)
        .Field("rushFov", &CameraController::rushFov)
        .Field("normalZDamp", &CameraController::normalZDamp)
        .Field("rushZDamp", &CameraController::rushZDamp)
        .Field("camTarget", &CameraController::camTarget)
        // Run state, shown in state dumps.
        .Field("vcam", &CameraController::vcam)
        .Field("tailEndBone", &CameraController::tailEndBone)
        .Field("isPlayModeCam", &CameraController::isPlayModeCam)
        .Field("isEndingSceneCam", &CameraController::isEndingSceneCam)
        .Field("isFollowTailMode", &CameraController::isFollowTailMode)
        .Field("showWater", &CameraController::showWater);
}

void CameraController::Awake() { RegisterLatest(Instance, this); }

void CameraController::Start() {
    camera_ = GetComponent<Camera>();
    underwater_ = GetComponent<UnderwaterEffect>();
    // The effect looks once the cameras are placed: as the camera crosses the surface the look
    // follows in the same frame, so no frame is drawn under water with the dry look or above it.
    if (UnderwaterEffect* effect = underwater_.Get()) {
        // The callback holds a handle, not a bare pointer, so it can tell when the controller is
        // gone.
        Handle<CameraController> self(this);
        switchedToken_ = effect->Switched.Subscribe([self](bool) {
            if (self) self->SwitchWaterLook();
        });
    }
    SetActiveIfSet(speedWarpEffect, false);
    // The brain's active camera replaces any value vcam already had; without a brain vcam stays as
    // it was.
    if (CameraBrain* brain = GetComponent<CameraBrain>()) vcam = brain->ActiveVirtualCamera();
    GameObject* target = camTarget.Get();
    // The point is put on the model before the camera is told to follow it, so the view starts
    // from her and not from where the point was authored.
    if (GameObject* model = MermaidModel(); model && target) {
        target->SetPosition(model->position());
        target->SetRotation(model->rotation());
    }
    if (VirtualCamera* live = vcam.Get()) {
        live->follow = camTarget;
        live->lookAt = camTarget;
    }
    ListenToRun();
}

void CameraController::ListenToRun() {
    Handle<CameraController> self(this);
    run_.On(&Run::RushModeChanged, [self](bool on) {
        // A controller that is no longer Instance ignores the run, so two of them don't both drive
        // the camera and the haptic.
        if (self && Instance.Get() == self.Get()) self->SpeedEffect(on);
    });
    run_.On(&Run::PhaseChanged, [self](RunPhase now, RunPhase) {
        if (!self || Instance.Get() != self.Get()) return;
        switch (now) {
        case RunPhase::Seated: self->ChangeToEndingCamera(); break;
        case RunPhase::Measuring: {
            MermaidController* mermaid = MermaidController::Instance.Get();
            TailChainAnimator* tail = mermaid ? mermaid->tailAnimator.Get() : nullptr;
            // Without a mermaid or a tail the camera keeps its present target.
            if (tail) self->ChangeTarget(tail->EndBone());
            break;
        }
        case RunPhase::Won:
        case RunPhase::Failed: self->StopWaterSFX(); break;
        default: break;
        }
    });
}

void CameraController::Update() {
    // Near the finish the above-water layer shows through from under the water.
    if (MermaidController* mermaid = MermaidController::Instance.Get(); mermaid && mermaid->pathProgress >= 0.7f)
        showWater = true;
    // Repeated each frame, besides the switch callback, so that a change of showWater or of the
    // fog colour also reaches the camera.
    SwitchWaterLook();
    TrackMermaid();
}

// Runs after Update, so the glide has the last word on the point's position in the frame.
void CameraController::LateUpdate() { FollowTail(); }

void CameraController::OnDestroy() {
    if (UnderwaterEffect* effect = underwater_.Get()) effect->Switched.Unsubscribe(switchedToken_);
}

// Under water the sky and the above-water props are hidden (unless the finish is in sight) and
// fog closes in, the view clearing to the fog's colour so that the distance fades into the
// level's water; above water the underwater props are hidden and the sky shows.
void CameraController::SwitchWaterLook() {
    Camera* camera = camera_.Get();
    UnderwaterEffect* effect = underwater_.Get();
    const bool under = effect && effect->isUnderwater();
    if (camera) {
        camera->cullingMask = under ? (showWater ? LayerMask::Everything() : LayerMask::Everything().Without("AboveWater"))
                                    : LayerMask::Everything().Without("UnderWater");
        camera->clearFlags = under ? ClearFlags::SolidColor : ClearFlags::Skybox;
        if (under) camera->backgroundColor = RenderSettings::current.fogColor;
    }
    RenderSettings::current.fog = under;
    SetActiveIfSet(floatingParticles, under);
}

void CameraController::TrackMermaid() {
    GameObject* target = camTarget.Get();
    GameObject* model = MermaidModel();
    if (!isPlayModeCam || !model || !target) return;
    target->SetPosition(model->position());
    // Once the finish turn has begun its tween owns the rotation; copying hers would undo the turn
    // each frame. The position still follows her until the turn completes.
    if (!isEndingSceneCam) target->SetRotation(model->rotation());
}

// Straight toward the bone at a fixed speed, never past it; close enough, it rests.
void CameraController::FollowTail() {
    GameObject* target = camTarget.Get();
    GameObject* bone = tailEndBone.Get();
    if (!isFollowTailMode || !target || !bone) return;
    const glm::vec3 gap = bone->position() - target->position();
    const float distance = glm::length(gap);
    // This return also keeps the division below away from a zero distance.
    if (distance <= kTailFollowStopDistance) return;
    const float step = kTailFollowSpeed * Time::deltaTime;
    // At 60 frames a second a step is about 0.17 units. As the gap here exceeds 0.3, only a frame
    // longer than 0.03 s can reach the bone in one step, and it then lands exactly on it.
    target->SetPosition(step >= distance ? bone->position() : target->position() + gap / distance * step);
}

void CameraController::SpeedEffect(bool _isActive) {
    SetActiveIfSet(speedWarpEffect, _isActive);
    if (_isActive) {
        if (GameManager* manager = GameManager::Instance.Get()) manager->Haptic(GameActionType::RushMode);
        TweenLens(rushFov, rushZDamp);
    } else {
        TweenLens(normalFov, normalZDamp);
    }
}

// Each tween reads its start from the lens or body through the getter, so the change sets out from
// the current value. Both tweens belong to the virtual camera's object, whose handle the callbacks
// use.
void CameraController::TweenLens(float fov, float zDamp) {
    VirtualCamera* live = vcam.Get();
    if (!live) return;
    Handle<VirtualCamera> cam = vcam;
    Tween::Float(live->gameObject(), [cam] { return cam->lens.fieldOfView; },
                 [cam](float v) { cam->lens.fieldOfView = v; }, fov, 0.5f);
    Tween::Float(live->gameObject(), [cam] { return cam->body.zDamping; }, [cam](float v) { cam->body.zDamping = v; },
                 zDamp, 0.5f);
}

void CameraController::ChangeToEndingCamera() {
    // Set before the tween starts, so that the next TrackMermaid leaves the rotation alone.
    isEndingSceneCam = true;
    if (GameObject* light = sceneLight.Get())
        if (GameObject* to = waterFallSceneLight.Get()) Tween::Rotate(light, to->eulerAngles(), 1.0f);
    GameObject* target = camTarget.Get();
    // The light can turn without a follow point, but the rest of the sequence hangs on the point's
    // tween: OnCameraTurned is called only from its completion.
    if (!target) return;
    Handle<CameraController> self(this);
    Tween::Rotate(target, glm::vec3(0.0f, 180.0f, 0.0f), 1.5f, RotateMode::Fast).OnComplete([self] {
        if (!self) return;
        // Tracking must end before the point is lowered, or TrackMermaid would put its height back
        // each frame. The move is relative: a point at height 3 sinks to 2.5.
        self->isPlayModeCam = false;
        if (GameObject* point = self->camTarget.Get()) Tween::MoveY(point, -0.5f, 0.5f).SetRelative();
        if (LevelManager* manager = LevelManager::Instance.Get()) manager->OnCameraTurned();
    });
}

void CameraController::ChangeTarget(GameObject* t) {
    VirtualCamera* live = vcam.Get();
    if (live) {
        // With no damping the camera keeps rigidly to the point, whose own steady speed sets the
        // pace.
        live->body.zDamping = 0.0f;
        live->body.yDamping = 0.0f;
        live->body.xDamping = 0.0f;
    }
    // The bone and the follow flag are set even without a live camera. The glide relies on
    // isPlayModeCam being off already; otherwise TrackMermaid returns the point to the mermaid
    // before each step.
    tailEndBone = t;
    if (live) {
        live->body.followOffset.x = 0.0f;
        live->body.followOffset.y = 0.0f;
        Handle<VirtualCamera> cam = vcam;
        // The sideways and vertical offsets jump to zero, while the distance eases from its
        // present value to -20 over half a second.
        Tween::Float(live->gameObject(), [cam] { return cam->body.followOffset.z; },
                     [cam](float z) { cam->body.followOffset.z = z; }, -20.0f, 0.5f);
        live->aim.trackedObjectOffset = glm::vec3(0.0f);
    }
    isFollowTailMode = true;
}

void CameraController::ChangeToFollowTail() {
    VirtualCamera* live = vcam.Get();
    MermaidController* mermaid = MermaidController::Instance.Get();
    if (!live || !mermaid) return;
    // From here the camera no longer uses camTarget, so moving that point has no effect on the
    // view.
    live->follow = mermaid->FinishTarget;
    live->lookAt = mermaid->FinishTarget;
}

void CameraController::StopWaterSFX() {
    // Only volumes change, and nothing here restores them.
    for (AudioSource* source : gameObject()->GetComponentsInChildren<AudioSource>()) source->volume = 0.0f;
}

}  // namespace tt
