// UIImage: a coloured rectangle or a picture in a UI rectangle.
//   Simple   the sprite stretched over the rectangle (or fitted, with preserveAspect)
//   Sliced   9-slice: the sprite's borders keep their size (rounded buttons, panels); a
//            fillAmount below 1 with a horizontal or vertical fill shrinks the sliced
//            rectangle from its origin, so rounded bars keep their round ends
//   Filled   the picture cropped by fillAmount: horizontally (from the left or right),
//            vertically (from the bottom or top) or radially (360 degrees from the top,
//            clockwise unless told otherwise)
// Depends on: Graphic, Sprite, Assets.
#pragma once
#include <array>

#include "platform/content/Assets.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace tt {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
enum class FillOrigin { Left, Right, Bottom, Top };
template <> struct EnumNames<ImageType> { static constexpr std::array names{"Simple", "Sliced", "Filled"}; };
template <> struct EnumNames<FillMethod> { static constexpr std::array names{"Horizontal", "Vertical", "Radial360"}; };
template <> struct EnumNames<FillOrigin> { static constexpr std::array names{"Left", "Right", "Bottom", "Top"}; };

class UIImage : public Graphic {
public:
    AssetRef<Sprite> sprite;                       // empty: a flat colour
    ImageType imageType = ImageType::Simple;  // named so it cannot clash with a component entry's "type"
    FillMethod fillMethod = FillMethod::Horizontal;  // how Filled (and a shrinking Sliced) image fills
    FillOrigin fillOrigin = FillOrigin::Left;      // horizontal: Left or Right; vertical: Bottom or Top
    bool fillClockwise = true;                     // radial direction as seen on screen
    float fillAmount = 1.0f;                       // 0..1 of the fill
    bool preserveAspect = false;                   // fit the sprite's proportions inside the rectangle
    float pixelsPerUnitMultiplier = 1.0f;          // sliced borders: sprite pixels per canvas unit

    static void Reflect(Fields<UIImage>& f);

    void Emit(const UiFrame& frame, const glm::vec4& clip, Color tint, DrawList2D& out) const override;
};

}  // namespace tt
