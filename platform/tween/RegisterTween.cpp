#include "platform/tween/RegisterTween.h"

namespace tt {

void RegisterTweenTypes() {}

}  // namespace tt
