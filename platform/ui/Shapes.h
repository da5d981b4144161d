// Shapes: sprites generated at load time, so the UI has rounded buttons, bars, icons and
// sparkles without picture files. Referenced in content as "shape/<name>":
//   square    flat white, for plain panels and bars
//   rounded   rounded rectangle, 9-sliced (corner radius 40 px of 128)
//   pill      fully round ends when 9-sliced (bars, tags)
//   circle    disc            ring    circle outline
//   pearl     shaded white pearl with a sheen
//   star      five-pointed star with soft corners
//   flame     orange flame with a yellow core
//   rays      soft sunburst (spinning shine behind rewards)
//   glow      soft round glow
//   check     check mark      shell   scallop shell with ridges
// White shapes take the image colour; the pearl and the flame carry their own colours.
// Depends on: Sprite.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/Sprite.h"

namespace tt {

std::optional<Sprite> GenerateShape(std::string_view name);
// The known names, comma-separated, for error messages.
std::string ShapeNames();

}  // namespace tt
