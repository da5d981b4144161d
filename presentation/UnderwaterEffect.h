// UnderwaterEffect: the play camera's underwater screen effect. It knows whether the camera is
// below the water surface (a surface height authored in the scene), tints the view while it is,
// and plays the water sounds: one as the camera dives in, one as it comes out, and a loop while
// under water, each an audio source on the camera's object or a child of it. It looks once the
// cameras are placed for the frame, so the frame that crosses the surface is drawn with the new
// state (Switched lets the camera's look follow at once).
// Depends on: core, content, render (overlay), audio.
#pragma once
#include "platform/audio/AudioSource.h"
#include "platform/content/Reflect.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace tt {

class UnderwaterEffect : public Component {
public:
    float surfaceHeight = 12.0f;              // world height of the water surface
    Color tint{0.05f, 0.45f, 0.55f, 0.18f};   // laid over the view while under water
    Handle<AudioSource> enterSound;           // played when the camera goes under
    Handle<AudioSource> exitSound;            // played when it comes back up
    Handle<AudioSource> underwaterLoop;       // loops while under water

    // Whether the camera is below the surface, as of this frame.
    bool isUnderwater() const { return underwater_; }
    // Raised with the new state when the camera crosses the surface.
    Event<bool> Switched;

    void Start() override;
    void OnDestroy() override;
    static void Reflect(Fields<UnderwaterEffect>& f) {
        f.Field("surfaceHeight", &UnderwaterEffect::surfaceHeight).Field("tint", &UnderwaterEffect::tint)
            .Field("enterSound", &UnderwaterEffect::enterSound).Field("exitSound", &UnderwaterEffect::exitSound)
            .Field("underwaterLoop", &UnderwaterEffect::underwaterLoop);
    }

private:
    void Switch(bool underwater, bool playTransition);
    bool underwater_ = false;  // the state of the last frame
    int painter_ = -1;         // the tint's overlay painter; -1 for none
    int placed_ = -1;          // the render world's cameras-placed listener; -1 for none
};

}  // namespace tt
