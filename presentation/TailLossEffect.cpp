#include "presentation/TailLossEffect.h"

#include "mermaid/MermaidController.h"
#include "platform/animation/TailChainAnimator.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace tt {

void TailLossEffect::LateUpdate() {
    MermaidController* mermaid = MermaidController::Instance.Get();
    TailChainAnimator* tail = mermaid ? mermaid->tailAnimator.Get() : nullptr;
    if (!tail) return;
    const float length = tail->LengthMultiplier();
    // Only a cut during the swim: the finish sets the length directly and is no hit.
    const bool swimming = mermaid->isActive && !mermaid->hasLastJumped;
    const std::vector<GameObject*>& bones = tail->Bones();
    if (swimming && lastLength_ > 0.0f && lastLength_ - length > minimumLoss && pieces && lastBones_.size() == bones.size()) {
        // The bones beyond the share of the chain that is left are the part that broke off.
        const size_t kept = static_cast<size_t>(bones.size() * (length / lastLength_));
        const Color colour = TailColour();
        for (size_t i = std::max<size_t>(kept, 1); i < lastBones_.size(); ++i) {
            GameObject* burst = Instantiate(*pieces, lastBones_[i], glm::quat(1, 0, 0, 0));
            if (ParticleSystem* particles = burst ? burst->GetComponent<ParticleSystem>() : nullptr)
                particles->startColor = colour;
        }
    }
    lastLength_ = length;
    lastBones_.resize(bones.size());
    for (size_t i = 0; i < bones.size(); ++i) lastBones_[i] = bones[i]->position();
}

// The pattern's colour: the material's tint times the mean of its main texture.
Color TailLossEffect::TailColour() const {
    const MeshRenderer* renderer = tailRenderer.Get();
    const Material* material = renderer ? renderer->DrawnMaterial(0) : nullptr;
    if (!material) return Color{1, 1, 1, 1};
    Color c = material->color;
    if (const Texture* texture = material->GetTexture(Material::kMainTex); texture && !texture->image().pixels.empty()) {
        const auto& px = texture->image().pixels;
        double sum[3] = {0, 0, 0};
        size_t n = 0;
        for (size_t i = 0; i + 3 < px.size(); i += 4 * 17, ++n)
            for (int k = 0; k < 3; ++k) sum[k] += px[i + k];
        if (n) c = Color{c.r * float(sum[0] / n / 255.0), c.g * float(sum[1] / n / 255.0), c.b * float(sum[2] / n / 255.0), 1.0f};
    }
    c.a = 1.0f;
    return c;
}

}  // namespace tt
