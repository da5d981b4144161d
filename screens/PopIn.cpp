#include "screens/PopIn.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"

namespace tt {

void PopIn::Awake() { restScale_ = gameObject()->localScale(); }

// Every appearance pops again, from the authored scale rather than wherever a previous pop
// was cut off.
void PopIn::OnEnable() {
    GameObject* self = gameObject();
    self->SetLocalScale(restScale_ * fromScale);
    Tween::Scale(self, restScale_, duration).SetEase(ease).SetDelay(delay);
}

}  // namespace tt
