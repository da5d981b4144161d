// Camera: a view into the scene: perspective lens, what it clears to, which layers it draws and
// in which order cameras draw (`depth`, lowest first). The camera looks along its object's +Z with
// +Y up and +X to the right of the picture.
//   Camera* cam = Camera::Main();                        // first enabled camera tagged "MainCamera"
//   glm::vec3 p = cam->WorldToScreenPoint(world);        // pixels from the top-left, y down; z = depth
// Depends on: Component, LayerMask, RenderWorld, Screen, glm.
#pragma once
#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/content/Reflect.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/render/LayerMask.h"

namespace tt {

enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };
template <> struct EnumNames<ClearFlags> {
    static constexpr std::array names{"Skybox", "SolidColor", "Depth", "Nothing"};
};

class Camera : public Component {
public:
    float fieldOfView = 60.0f;                   // vertical, in degrees
    float nearClipPlane = 0.1f;                  // nearest distance drawn
    float farClipPlane = 500.0f;                 // farthest distance drawn
    ClearFlags clearFlags = ClearFlags::Skybox;  // sky gradient, solid colour, depth only or nothing
    Color backgroundColor{0.12f, 0.45f, 0.55f, 1.0f}; // the solid colour
    LayerMask cullingMask;                       // layers this camera draws
    float depth = 0.0f;                          // drawing order among cameras

    // The first enabled camera tagged "MainCamera" in the active scene (or in `scene`); nullptr
    // when there is none.
    static Camera* Main();
    static Camera* Main(Scene& scene);

    float aspect() const;  // of the screen
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    // A world position in window pixels from the top-left (y down); z is the distance in front of
    // the camera (negative behind it).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;

    static void Reflect(Fields<Camera>& f);
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace tt
