// RegisterTween: the tween layer's part of start-up registration. The layer has no component
// types or asset kinds of its own yet; content reads its enums (Ease, LoopType, RotateMode) by
// name through their EnumNames, which needs no registration.
// Depends on: nothing.
#pragma once

namespace tt {

void RegisterTweenTypes();

}  // namespace tt
