// UW: scrolls the main texture of the renderer on its own object at a constant rate. The
// offset is computed from the scaled clock each frame, not accumulated, so it never drifts
// with the frame rate and stops when time is stopped.
// Depends on: core, content, render (MeshRenderer, Material).
#pragma once
#include "platform/core/Component.h"

namespace tt {

template <class T> class Fields;

class UW : public Component {
public:
    float ScrollX = 0.5f;  // texture widths per second
    float ScrollY = 0.5f;  // texture heights per second

    void Update() override;
    static void Reflect(Fields<UW>& f);
};

}  // namespace tt
