// RegisterRewards: registers the reward screens' component types and button operations: the win
// screen, the gift shell screen and the prize scene's reveal.
// Depends on: content (ComponentTypes, Operations).
#pragma once

namespace tt {

void RegisterRewardTypes();

}  // namespace tt
