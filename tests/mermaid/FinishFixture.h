// FinishFixture: the mermaid's scene plus what the finish needs: a seated idle clip, a bubble
// trail, a skinned tail segment, the level being played (win reward 100) and GameWorld's finish
// with five steps, one unit apart, under a parent whose height the tests move (step k stands
// at the parent's height minus k). The mermaid stays at the path's start, so her tail hangs at
// height 0 until she is seated.
#pragma once
#include <memory>
#include <string>

#include "mermaid/EndingSceneController.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/WorldLabel.h"
#include "tests/mermaid/MermaidFixture.h"
#include "tests/support/GameWorld.h"

namespace tt::test {

class FinishFixture : public MermaidFixture {
protected:
    static constexpr int kSteps = 5;

    void BuildFinish() {
        Build();
        auto idle = std::make_shared<AnimationClip>();
        idle->name = "SitOnRockIdle";
        idle->length = 1.0f;
        idle->loop = true;
        player->AddClip(idle);
        bubbles = scene().CreateObject("Bubbles", mermaid->gameObject());
        mermaid->bubbleParticles = bubbles;
        segment = scene().CreateObject("Segment", tail->gameObject()->GetChild(0))->AddComponent<MeshRenderer>();
        segment->skinned = true;
        level.winReward = 100;
        manager->currentLevel = &level;

        const FinishParts finish = GameWorld(scene()).Finish(kSteps).finish;
        seat = finish.seat;
        steps = finish.steps;
        ending = finish.ending;
        activeMaterial = finish.activeMaterial;
        mermaid->endingSittingPosition = seat;
    }

    GameObject* Step(int k) const { return steps->GetChild(static_cast<size_t>(k)); }
    const Material* StepMaterial(int k) const { return Step(k)->GetComponent<MeshRenderer>()->sharedMaterial(0).get(); }
    std::string Label(int k) const { return Step(k)->GetChild(0)->GetComponent<WorldLabel>()->text; }
    // The height the finish steps measure: the parent of the tail's end bone.
    float TailHeight() const { return tail->EndBone()->parent()->position().y; }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    Level level;                      // the level being played
    GameObject* bubbles = nullptr;
    MeshRenderer* segment = nullptr;  // a skinned renderer under the model
    GameObject* seat = nullptr;
    GameObject* steps = nullptr;
    EndingSceneController* ending = nullptr;
    MaterialPtr activeMaterial;       // the reached step's look
};

}  // namespace tt::test
