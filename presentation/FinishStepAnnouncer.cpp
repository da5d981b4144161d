#include "presentation/FinishStepAnnouncer.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"

namespace tt {

void FinishStepAnnouncer::Start() {
    // The staircase is hidden until the measurement, so its labels are looked for inactive too.
    if (GameObject* steps = finishSteps.Get())
        for (size_t k = 0; k < steps->childCount(); ++k)
            for (WorldLabel* label : steps->GetChild(k)->GetComponentsInChildren<WorldLabel>(true))
                labels_.push_back({static_cast<int>(k), label, label->size});
    Handle<FinishStepAnnouncer> self(this);
    // The finish steps report the reached step every frame of the measurement; only a new one
    // is announced.
    run_.On(&Run::MultiplierChanged, [self](int step) {
        if (!self || step == self->announced_) return;
        self->announced_ = step;
        self->Announce(step);
    });
}

void FinishStepAnnouncer::Announce(int index) {
    GameObject* steps = finishSteps.Get();
    if (!steps || index < 0 || static_cast<size_t>(index) >= steps->childCount()) return;
    for (StepLabel& entry : labels_) {
        WorldLabel* label = entry.label.Get();
        if (entry.step != index || !label) continue;
        label->size = entry.size * popScale;
        Handle<WorldLabel> handle(label);
        Tween::Float(label->gameObject(), [handle] { return handle ? handle->size : 0.0f; },
                     [handle](float size) { if (WorldLabel* l = handle.Get()) l->size = size; }, entry.size, popSeconds);
    }
    if (burst) Instantiate(*burst, steps->GetChild(static_cast<size_t>(index))->position(), glm::quat(1, 0, 0, 0));
}

}  // namespace tt
