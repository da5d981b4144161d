// TailLossEffect: shows the tail a hit has cut away. It watches the mermaid's tail length while
// she swims; when it drops at once by more than `minimumLoss` (a hazard's cut, not the slow wear of
// a push), it throws a burst of scales (`pieces`, a particle template) at each bone of the part
// that was lost, where it hung the frame before, tinted with the colour of the tail's pattern, so
// the lost length visibly breaks off and sinks away. Silent: the hit's sound and haptic are the
// obstacle contact's own.
// Depends on: core, content, render (MeshRenderer, ParticleSystem), animation (TailChainAnimator),
// mermaid (MermaidController).
#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "platform/content/Reflect.h"
#include "platform/content/Template.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/render/MeshRenderer.h"

namespace tt {

class TailLossEffect : public Component {
public:
    AssetRef<Template> pieces;          // the burst thrown at each lost bone
    Handle<MeshRenderer> tailRenderer;  // the tail's surface, for the colour of its pattern
    float minimumLoss = 0.25f;          // a drop of the length multiplier within one frame that counts as a cut

    static void Reflect(Fields<TailLossEffect>& f) {
        f.Field("pieces", &TailLossEffect::pieces)
            .Field("tailRenderer", &TailLossEffect::tailRenderer)
            .Field("minimumLoss", &TailLossEffect::minimumLoss);
    }
    void LateUpdate() override;

private:
    Color TailColour() const;
    float lastLength_ = -1.0f;           // the length seen last frame; below 0 before the first
    std::vector<glm::vec3> lastBones_;   // where the bones hung last frame
};

}  // namespace tt
