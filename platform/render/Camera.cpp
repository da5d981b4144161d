/*
 * Keeps enabled cameras listed in their scene's RenderWorld and turns pose and lens into matrices
 * and screen positions. Main searches the list that OnEnable and OnDisable maintain, so it finds
 * enabled cameras only. WorldToScreenPoint chains the view and projection matrices, then scales to
 * the Screen size that aspect also uses.
 */
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderWorld.h"

namespace tt {

void Camera::Reflect(Fields<Camera>& f) {
    f.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("depth", &Camera::depth);
}

void Camera::OnEnable() { RenderWorld::Add(scene().Service<RenderWorld>().cameras, this); }
void Camera::OnDisable() { RenderWorld::Remove(scene().Service<RenderWorld>().cameras, this); }

Camera* Camera::Main() {
    Scene* scene = Runtime::ActiveScene();
    return scene ? Main(*scene) : nullptr;
}

Camera* Camera::Main(Scene& scene) {
    RenderWorld* world = scene.FindService<RenderWorld>();
    if (!world) return nullptr;
    for (Camera* c : world->cameras)
        if (c->gameObject()->tag == "MainCamera") return c;
    return nullptr;
}

float Camera::aspect() const {
    // Zero height gives 1 instead of a division by zero; 1920 by 1080 gives about 1.78.
    return Screen::height > 0 ? static_cast<float>(Screen::width) / static_cast<float>(Screen::height) : 1.0f;
}

glm::mat4 Camera::ViewMatrix() const {
    // The camera's frame has +Z forward; GL's eye space looks down -Z, so the view also mirrors Z.
    glm::mat4 frame = glm::translate(glm::mat4(1.0f), gameObject()->position()) * glm::mat4_cast(gameObject()->rotation());
    // For an unrotated camera at the origin, world (0, 0, 5) becomes eye z -5, in front for GL.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(frame);
}

glm::mat4 Camera::ProjectionMatrix() const {
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec4 clip = ProjectionMatrix() * ViewMatrix() * glm::vec4(world, 1.0f);
    float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    glm::vec3 ndc = glm::vec3(clip) / w;
    float depthAlong = glm::dot(world - gameObject()->position(), gameObject()->forward());
    // NDC (0, 0) lands mid-screen and y = 1 on row 0. Behind the camera w is negative and flips x
    // and y, so callers should check z first.
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(Screen::width),
            (0.5f - ndc.y * 0.5f) * static_cast<float>(Screen::height), depthAlong};
}

}  // namespace tt
