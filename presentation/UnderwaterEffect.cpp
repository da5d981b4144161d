/*
 * Start hooks two callbacks into the render world: one compares the camera's height with the
 * surface, the other paints the tint from the state the first has set. State changes go through
 * Switch, which also drives the sounds, and OnDestroy unhooks both callbacks.
 */
#include "presentation/UnderwaterEffect.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderWorld.h"

namespace tt {

void UnderwaterEffect::Start() {
    Handle<UnderwaterEffect> self(this);
    painter_ = scene().Service<RenderWorld>().AddOverlayPainter([self](Scene&, DrawList2D& out) {
        if (self && self->isActiveAndEnabled() && self->underwater_)
            out.AddRect({0, 0}, {static_cast<float>(Screen::width), static_cast<float>(Screen::height)}, self->tint);
    });
    placed_ = scene().Service<RenderWorld>().AddCamerasPlacedListener([self] {
        if (!self || !self->isActiveAndEnabled()) return;
        // A camera exactly at the surface height counts as above water.
        const bool now = self->gameObject()->position().y < self->surfaceHeight;
        if (now != self->underwater_) self->Switch(now, true);
    });
    // The first frame only takes the state; the scene starts where it is, without a splash.
    Switch(gameObject()->position().y < surfaceHeight, false);
}

void UnderwaterEffect::Switch(bool underwater, bool playTransition) {
    underwater_ = underwater;
    if (playTransition) {
        AudioSource* transition = underwater ? enterSound.Get() : exitSound.Get();
        if (transition) transition->Play();
        // Raised after `underwater_` is set, so a listener that asks isUnderwater() gets the new
        // state.
        Switched.Raise(underwater);
    }
    if (AudioSource* loop = underwaterLoop.Get()) {
        // The checks keep a loop that is already playing from being started again.
        if (underwater && !loop->IsPlaying()) loop->Play();
        if (!underwater && loop->IsPlaying()) loop->Stop();
    }
}

void UnderwaterEffect::OnDestroy() {
    if (RenderWorld* world = scene().FindService<RenderWorld>()) {
        // The ids stay -1 until Start has run, so an earlier destruction removes nothing.
        if (painter_ >= 0) world->RemoveOverlayPainter(painter_);
        if (placed_ >= 0) world->RemoveCamerasPlacedListener(placed_);
    }
}

}  // namespace tt
