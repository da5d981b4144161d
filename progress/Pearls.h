// Pearls: the bound on pearl amounts that content authors. Every sum the game makes of them (a
// reward times the step multiplier, a wallet holding several) stays far inside int.
// Depends on: nothing.
#pragma once

namespace tt {

// The most pearls one authored amount (a reward, a price, the first balance) may be.
inline constexpr int kMaxAuthoredPearls = 1000000;

}  // namespace tt
