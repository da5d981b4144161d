// Light: a directional, point or spot light. The brightest enabled directional light is the
// scene's main light; its object's rotation gives the direction (it shines along the object's
// +Z), so tweening the rotation turns the sunlight. Up to four further lights (points, spots,
// other directionals) light the scene per pixel as well.
// Depends on: Component, RenderWorld.
#pragma once
#include <array>

#include "platform/content/Reflect.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace tt {

enum class LightType { Directional, Point, Spot };
template <> struct EnumNames<LightType> {
    static constexpr std::array names{"Directional", "Point", "Spot"};
};

class Light : public Component {
public:
    LightType type = LightType::Directional;  // how it spreads
    Color color{1.0f, 0.97f, 0.9f, 1.0f};     // its colour (rgb)
    float intensity = 1.0f;                   // brightness multiplier
    float range = 10.0f;                      // Point, Spot: distance at which it fades out
    float spotAngle = 40.0f;                  // Spot: full cone angle in degrees

    static void Reflect(Fields<Light>& f);
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace tt
