// TailPickup: a tail pickup along the level's path. It spins about its own vertical axis and
// carries the tail pattern it gives the mermaid, chosen on its first frame: the selected one, or
// on every sixth running level one drawn from the owned patterns of the unlock file (the
// selected one when the file is absent or lists none the catalogue has); its first renderer
// takes the pattern's pickup material. The mermaid takes it when she enters its trigger volume
// (tag "TailPickup") and destroys it.
// Depends on: core, content (Reflect), render; CharacterManager by Instance, SaveData, SaveSystem.
#pragma once
#include "platform/content/Reflect.h"
#include "platform/core/Component.h"

namespace tt {

struct Pattern;  // a row of the tail pattern catalogue

class TailPickup : public Component {
public:
    static constexpr float kSpinDegreesPerSecond = 120.0f;  // how fast it turns about its vertical axis

    const Pattern* customPattern = nullptr;  // the tail pattern this pickup gives; none until one is chosen

    // Chooses the pickup's pattern and returns it; none without a catalogue in the scene.
    const Pattern* GetTailPattern();

    void Start() override;
    void Update() override;
    static void Reflect(Fields<TailPickup>&) {}
};

}  // namespace tt
