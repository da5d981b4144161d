// FinishStepAnnouncer: makes the finish step the tail reaches announce itself. Each time the
// run's multiplier moves to another step during the measurement, that step's labels (its reward
// and its multiplier) swell to `popScale` times their size and settle back over `popSeconds`,
// and a `burst` (a particle template) goes off at the step. The step's own highlight, its
// material, stays the finish steps' business; this only draws the moment. Silent.
// Depends on: core, content, tween, ui (WorldLabel), game (the run's events).
#pragma once
#include <vector>

#include "game/LevelManager.h"
#include "platform/content/Reflect.h"
#include "platform/content/Template.h"
#include "platform/core/Component.h"
#include "platform/ui/WorldLabel.h"

namespace tt {

class FinishStepAnnouncer : public Component {
public:
    Handle<GameObject> finishSteps;  // the staircase: its children are the steps 0, 1, 2, ...
    AssetRef<Template> burst;        // thrown at a step as it is reached; empty: none
    float popScale = 1.5f;           // the labels' size at the start of the pop, times their own
    float popSeconds = 0.45f;        // how long they take to settle back

    static void Reflect(Fields<FinishStepAnnouncer>& f) {
        f.Field("finishSteps", &FinishStepAnnouncer::finishSteps)
            .Field("burst", &FinishStepAnnouncer::burst)
            .Field("popScale", &FinishStepAnnouncer::popScale)
            .Field("popSeconds", &FinishStepAnnouncer::popSeconds);
    }
    void Start() override;

    // Swells step `index`'s labels and throws the burst there.
    void Announce(int index);

private:
    struct StepLabel {
        int step = 0;               // the step it belongs to
        Handle<WorldLabel> label;   // the label
        float size = 0.0f;          // its own size, taken at the start
    };
    std::vector<StepLabel> labels_;  // every label on the steps
    int announced_ = -1;             // the step announced last
    RunListener run_;                // the multiplier follows the run
};

}  // namespace tt
