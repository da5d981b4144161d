#include "platform/render/Renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/GpuResources.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OverlayRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Shaders.h"

namespace tt {
namespace {

// Per-instance data of a mesh draw: model matrix columns, then normal matrix columns.
struct InstanceData {
    float model[16];  // object to world
    float normal[9];  // inverse transpose of the model's 3 x 3 part, for non-uniform scales
};
constexpr GLuint kFirstInstanceAttribute = 3;  // see the mesh vertex shader

// Per-particle data: centre and size, then colour.
struct ParticleData {
    float centreSize[4];  // world position and diameter
    float color[4];       // tint with the life's fade applied
};

// One submesh of one renderer, ready to draw.
struct DrawItem {
    const Material* material;  // what it is drawn with
    const Mesh* mesh;          // whose submesh
    uint32_t submesh;          // which submesh
    uint32_t instance;         // index of its transform in the frame's instance list
    float distance;            // from the camera, for back-to-front order
};

// A blended thing in back-to-front order: a mesh item or a whole particle system.
struct BlendedEntry {
    float distance;            // from the camera
    const ParticleSystem* system; // null for a mesh item
    uint32_t index;            // mesh: into the blended items; particles: first particle in the staging
    uint32_t count;            // particles: how many
};

// Locations of the mesh program's uniforms, named as in the shader without the "u".
struct MeshUniforms {
    GLint viewProj, mainST, detailST, mainTex, detailTex, color, emission, surface, rimColor, detail, cameraPos,
        lightDir, lightColor, ambientSky, ambientGround, fogColor, fog, localCount, localPos, localColor, localDir;
};

glm::vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

// The six planes of a view-projection (pointing inward, normalised).
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
    std::array<glm::vec4, 6> planes;
    for (int i = 0; i < 3; ++i) {
        planes[i * 2] = glm::row(m, 3) + glm::row(m, i);
        planes[i * 2 + 1] = glm::row(m, 3) - glm::row(m, i);
    }
    for (auto& p : planes) p /= glm::length(glm::vec3(p));
    return planes;
}

bool SphereVisible(const std::array<glm::vec4, 6>& planes, const glm::vec3& c, float r) {
    for (auto& p : planes)
        if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    return true;
}

float MaxScale(const glm::mat4& m) {
    return std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                               glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

}  // namespace

struct Renderer::Impl {
    GLuint meshProgram = 0, skyProgram = 0, particleProgram = 0;  // see Shaders.h
    MeshUniforms mu{};                                            // mesh program uniform locations
    // Sky and particle program uniform locations.
    GLint skyInverseViewProj = -1, skyCameraPos = -1, skyTop = -1, skyHorizon = -1, skyBottom = -1, skySunDir = -1,
          skySunColor = -1;
    GLint particleViewProj = -1, particleRight = -1, particleUp = -1, particleCameraPos = -1, particleFogColor = -1,
          particleFog = -1;

    GpuResources gpu;                    // GL copies of meshes and images
    GLuint emptyVao = 0;                 // for draws whose vertices come from gl_VertexID
    GLuint instanceBuffer = 0;           // mesh instances of the current camera
    GLuint particleVao = 0, particleBuffer = 0;  // particle instances of the current camera
    OverlayRenderer overlay;             // the 2D pass
    // Sampling of textures: smooth or crisp, tiled or clamped.
    GLuint samplerRepeat = 0, samplerClamp = 0, samplerPixelRepeat = 0, samplerPixelClamp = 0;
    Image white{1, 1};                   // the texture of untextured surfaces
    Material defaultMaterial;            // for renderers without a material

    // Reused every frame, so a frame allocates nothing once they have grown.
    std::vector<InstanceData> instances;
    std::vector<InstanceData> staging;
    std::vector<DrawItem> opaque, blended;
    std::vector<BlendedEntry> blendOrder;
    std::vector<ParticleData> particleStaging;
    std::vector<Camera*> cameraOrder;
    DrawList2D overlayList;

    int64_t frame = 0;   // frames rendered, for the GPU cache's sweeps
    RenderStats stats;   // figures of the current frame
    const Material* boundMaterial = nullptr;  // skips re-sending a material's uniforms
    glm::vec3 cameraPos{0.0f};                // of the camera being drawn

    Impl();
    ~Impl();
    void SetupMeshUniforms();
    void BindMaterial(const Material& m);
    void BindTexture(int unit, const TextureProperty* property);
    void SetLights(RenderWorld& world);
    void DrawSky(const glm::mat4& viewProj, RenderWorld* world);
    void CollectMeshes(RenderWorld& world, const Camera& camera, const std::array<glm::vec4, 6>& planes);
    void CollectParticles(RenderWorld& world, const Camera& camera);
    void DrawMeshItem(const DrawItem& item, uint32_t firstInstance, uint32_t count);
    void DrawParticles(const BlendedEntry& entry, const glm::mat4& viewProj, const Camera& camera);
};

Renderer::Impl::Impl() {
    meshProgram = shaders::Build(shaders::kMeshVertex, shaders::kMeshFragment, "mesh");
    skyProgram = shaders::Build(shaders::kSkyVertex, shaders::kSkyFragment, "sky");
    particleProgram = shaders::Build(shaders::kParticleVertex, shaders::kParticleFragment, "particle");
    SetupMeshUniforms();
    skyInverseViewProj = glGetUniformLocation(skyProgram, "uInverseViewProj");
    skyCameraPos = glGetUniformLocation(skyProgram, "uCameraPos");
    skyTop = glGetUniformLocation(skyProgram, "uTop");
    skyHorizon = glGetUniformLocation(skyProgram, "uHorizon");
    skyBottom = glGetUniformLocation(skyProgram, "uBottom");
    skySunDir = glGetUniformLocation(skyProgram, "uSunDir");
    skySunColor = glGetUniformLocation(skyProgram, "uSunColor");
    particleViewProj = glGetUniformLocation(particleProgram, "uViewProj");
    particleRight = glGetUniformLocation(particleProgram, "uRight");
    particleUp = glGetUniformLocation(particleProgram, "uUp");
    particleCameraPos = glGetUniformLocation(particleProgram, "uCameraPos");
    particleFogColor = glGetUniformLocation(particleProgram, "uFogColor");
    particleFog = glGetUniformLocation(particleProgram, "uFog");

    glGenVertexArrays(1, &emptyVao);
    glGenBuffers(1, &instanceBuffer);

    glGenVertexArrays(1, &particleVao);
    glGenBuffers(1, &particleBuffer);
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
    for (GLuint a = 1; a <= 2; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }

    auto sampler = [](GLenum wrap, bool smooth) {
        GLuint s = 0;
        glGenSamplers(1, &s);
        glSamplerParameteri(s, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrap));
        glSamplerParameteri(s, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrap));
        glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
        glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
        return s;
    };
    samplerRepeat = sampler(GL_REPEAT, true);
    samplerClamp = sampler(GL_CLAMP_TO_EDGE, true);
    samplerPixelRepeat = sampler(GL_REPEAT, false);
    samplerPixelClamp = sampler(GL_CLAMP_TO_EDGE, false);
    defaultMaterial.name = "default";
    defaultMaterial.color = {0.8f, 0.8f, 0.8f, 1.0f};
}

Renderer::Impl::~Impl() {
    glDeleteProgram(meshProgram);
    glDeleteProgram(skyProgram);
    glDeleteProgram(particleProgram);
    GLuint vaos[] = {emptyVao, particleVao};
    glDeleteVertexArrays(2, vaos);
    GLuint buffers[] = {instanceBuffer, particleBuffer};
    glDeleteBuffers(2, buffers);
    GLuint samplers[] = {samplerRepeat, samplerClamp, samplerPixelRepeat, samplerPixelClamp};
    glDeleteSamplers(4, samplers);
}

void Renderer::Impl::SetupMeshUniforms() {
    auto at = [this](const char* name) { return glGetUniformLocation(meshProgram, name); };
    mu = {at("uViewProj"),   at("uMainST"),      at("uDetailST"),     at("uMainTex"),    at("uDetailTex"),
          at("uColor"),      at("uEmission"),    at("uSurface"),      at("uRimColor"),   at("uDetail"),
          at("uCameraPos"),  at("uLightDir"),    at("uLightColor"),   at("uAmbientSky"), at("uAmbientGround"),
          at("uFogColor"),   at("uFog"),         at("uLocalCount"),   at("uLocalPos"),   at("uLocalColor"),
          at("uLocalDir")};
    glUseProgram(meshProgram);
    glUniform1i(mu.mainTex, 0);
    glUniform1i(mu.detailTex, 1);
}

void Renderer::Impl::BindTexture(int unit, const TextureProperty* property) {
    const Texture* texture = property ? property->texture.get() : nullptr;
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, gpu.Texture(texture ? texture->image() : white));
    GLuint sampler = samplerRepeat;
    if (texture) sampler = texture->smooth ? (texture->repeat ? samplerRepeat : samplerClamp)
                                           : (texture->repeat ? samplerPixelRepeat : samplerPixelClamp);
    glBindSampler(static_cast<GLuint>(unit), sampler);
}

void Renderer::Impl::BindMaterial(const Material& m) {
    if (&m == boundMaterial) return;
    boundMaterial = &m;
    const TextureProperty* main = m.FindTexture(Material::kMainTex);
    const TextureProperty* detail = m.FindTexture(Material::kDetailTex);
    BindTexture(0, main);
    BindTexture(1, detail);
    glm::vec2 ms = main ? main->scale : glm::vec2(1.0f), mo = main ? main->offset : glm::vec2(0.0f);
    glm::vec2 ds = detail ? detail->scale : glm::vec2(1.0f), dof = detail ? detail->offset : glm::vec2(0.0f);
    glUniform4f(mu.mainST, ms.x, ms.y, mo.x, mo.y);
    glUniform4f(mu.detailST, ds.x, ds.y, dof.x, dof.y);
    glUniform1f(mu.detail, detail && detail->texture ? 1.0f : 0.0f);
    glUniform4f(mu.color, m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform3f(mu.emission, m.emission.r, m.emission.g, m.emission.b);
    float shininess = 4.0f + std::clamp(m.smoothness, 0.0f, 1.0f) * std::clamp(m.smoothness, 0.0f, 1.0f) * 120.0f;
    glUniform4f(mu.surface, m.lit ? 1.0f : 0.0f, m.specular, shininess, m.rim);
    glUniform3f(mu.rimColor, m.rimColor.r, m.rimColor.g, m.rimColor.b);
    const RenderLook& look = RenderSettings::current;
    // Additive light fades to nothing in fog rather than to the fog's colour.
    glm::vec3 fogColor = m.blend == BlendMode::Additive ? glm::vec3(0.0f) : Rgb(look.fogColor);
    glUniform3f(mu.fogColor, fogColor.x, fogColor.y, fogColor.z);
    glUniform3f(mu.fog, look.fogStartDistance, look.fogEndDistance, look.fog && m.fog ? 1.0f : 0.0f);
    if (m.doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    switch (m.blend) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            break;
        case BlendMode::Transparent:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            glDepthMask(GL_FALSE);
            break;
    }
}

void Renderer::Impl::SetLights(RenderWorld& world) {
    const Light* main = nullptr;
    for (const Light* l : world.lights)
        if (l->type == LightType::Directional && (!main || l->intensity > main->intensity)) main = l;
    glm::vec3 dir = main ? main->gameObject()->forward() : glm::vec3(0, -1, 0);
    glm::vec3 color = main ? Rgb(main->color) * main->intensity : glm::vec3(0.0f);
    glUniform3f(mu.lightDir, dir.x, dir.y, dir.z);
    glUniform3f(mu.lightColor, color.x, color.y, color.z);
    const RenderLook& look = RenderSettings::current;
    glUniform3f(mu.ambientSky, look.ambientSky.r, look.ambientSky.g, look.ambientSky.b);
    glUniform3f(mu.ambientGround, look.ambientGround.r, look.ambientGround.g, look.ambientGround.b);

    // The nearest other lights, as many as the shader takes.
    std::array<const Light*, shaders::kMaxLocalLights> local{};
    std::array<float, shaders::kMaxLocalLights> dist{};
    int count = 0;
    for (const Light* l : world.lights) {
        if (l == main) continue;
        float d = l->type == LightType::Directional ? 0.0f : glm::length(l->gameObject()->position() - cameraPos);
        int at = count < shaders::kMaxLocalLights ? count++ : shaders::kMaxLocalLights;
        if (at == shaders::kMaxLocalLights) {
            at = static_cast<int>(std::max_element(dist.begin(), dist.end()) - dist.begin());
            if (dist[static_cast<size_t>(at)] <= d) continue;
        }
        local[static_cast<size_t>(at)] = l;
        dist[static_cast<size_t>(at)] = d;
    }
    float pos[4 * shaders::kMaxLocalLights] = {}, col[4 * shaders::kMaxLocalLights] = {},
          spot[4 * shaders::kMaxLocalLights] = {};
    for (int i = 0; i < count; ++i) {
        const Light& l = *local[static_cast<size_t>(i)];
        glm::vec3 p = l.gameObject()->position(), f = l.gameObject()->forward();
        if (l.type == LightType::Directional) p = f;
        float* pi = pos + i * 4;
        pi[0] = p.x, pi[1] = p.y, pi[2] = p.z, pi[3] = l.type == LightType::Directional ? 0.0f : std::max(l.range, 0.01f);
        float* ci = col + i * 4;
        ci[0] = l.color.r * l.intensity, ci[1] = l.color.g * l.intensity, ci[2] = l.color.b * l.intensity;
        ci[3] = l.type == LightType::Spot ? std::cos(glm::radians(l.spotAngle * 0.5f)) : -2.0f;
        float* si = spot + i * 4;
        si[0] = f.x, si[1] = f.y, si[2] = f.z;
    }
    glUniform1i(mu.localCount, count);
    glUniform4fv(mu.localPos, shaders::kMaxLocalLights, pos);
    glUniform4fv(mu.localColor, shaders::kMaxLocalLights, col);
    glUniform4fv(mu.localDir, shaders::kMaxLocalLights, spot);
}

void Renderer::Impl::DrawSky(const glm::mat4& viewProj, RenderWorld* world) {
    const RenderLook& look = RenderSettings::current;
    glUseProgram(skyProgram);
    glm::mat4 inverse = glm::inverse(viewProj);
    glUniformMatrix4fv(skyInverseViewProj, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3f(skyCameraPos, cameraPos.x, cameraPos.y, cameraPos.z);
    glUniform3f(skyTop, look.skyTop.r, look.skyTop.g, look.skyTop.b);
    glUniform3f(skyHorizon, look.skyHorizon.r, look.skyHorizon.g, look.skyHorizon.b);
    glUniform3f(skyBottom, look.skyBottom.r, look.skyBottom.g, look.skyBottom.b);
    const Light* sun = nullptr;
    if (world)
        for (const Light* l : world->lights)
            if (l->type == LightType::Directional && (!sun || l->intensity > sun->intensity)) sun = l;
    glm::vec3 toSun = sun ? -sun->gameObject()->forward() : glm::vec3(0, 1, 0);
    glm::vec3 sunColor = sun ? Rgb(sun->color) * (sun->intensity * 0.6f) : glm::vec3(0.0f);
    glUniform3f(skySunDir, toSun.x, toSun.y, toSun.z);
    glUniform3f(skySunColor, sunColor.x, sunColor.y, sunColor.z);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    boundMaterial = nullptr;  // the state a material set is gone
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    glEnable(GL_DEPTH_TEST);
}

void Renderer::Impl::CollectMeshes(RenderWorld& world, const Camera& camera, const std::array<glm::vec4, 6>& planes) {
    instances.clear();
    opaque.clear();
    blended.clear();
    for (MeshRenderer* r : world.renderers) {
        const GameObject& object = *r->gameObject();
        if (!camera.cullingMask.Contains(object.layer)) {
            ++stats.meshesCulled;
            continue;
        }
        const Mesh& mesh = r->mesh();
        if (mesh.indices.empty() || mesh.submeshes.empty()) continue;
        const glm::mat4& model = object.localToWorld();
        glm::vec3 centre = glm::vec3(model * glm::vec4(mesh.boundsCenter, 1.0f));
        if (!r->updateWhenOffscreen && !SphereVisible(planes, centre, mesh.boundsRadius * MaxScale(model))) {
            ++stats.meshesCulled;
            continue;
        }
        const uint32_t instance = static_cast<uint32_t>(instances.size());
        InstanceData& data = instances.emplace_back();
        std::memcpy(data.model, glm::value_ptr(model), sizeof data.model);
        glm::mat3 normal = glm::inverseTranspose(glm::mat3(model));
        std::memcpy(data.normal, glm::value_ptr(normal), sizeof data.normal);
        const float distance = glm::length(centre - cameraPos);
        // Each material slot draws its submesh; slots past the last submesh draw it again.
        size_t slots = r->useMaterialOf ? mesh.submeshes.size() : std::max(r->sharedMaterials().size(), mesh.submeshes.size());
        for (size_t i = 0; i < slots; ++i) {
            const Material* m = r->DrawnMaterial(i);
            if (!m) m = &defaultMaterial;
            DrawItem item{m, &mesh, static_cast<uint32_t>(std::min(i, mesh.submeshes.size() - 1)), instance, distance};
            (m->blended() ? blended : opaque).push_back(item);
        }
    }
}

void Renderer::Impl::CollectParticles(RenderWorld& world, const Camera& camera) {
    particleStaging.clear();
    for (const ParticleSystem* ps : world.particles) {
        const GameObject& object = *ps->gameObject();
        if (ps->particles().empty() || !camera.cullingMask.Contains(object.layer)) continue;
        const bool local = ps->simulationSpace == SimulationSpace::Local;
        const glm::mat4& model = object.localToWorld();
        const uint32_t first = static_cast<uint32_t>(particleStaging.size());
        for (const Particle& p : ps->particles()) {
            float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
            glm::vec3 w = local ? glm::vec3(model * glm::vec4(p.position, 1.0f)) : p.position;
            float size = p.size * (1.0f + (ps->endSize - 1.0f) * t);
            float alpha = p.color.a * (1.0f + (ps->endAlpha - 1.0f) * t) * std::min(1.0f, t * 12.0f);
            particleStaging.push_back({{w.x, w.y, w.z, size}, {p.color.r, p.color.g, p.color.b, alpha}});
        }
        blendOrder.push_back({glm::length(object.position() - cameraPos), ps, first,
                              static_cast<uint32_t>(particleStaging.size()) - first});
    }
}

void Renderer::Impl::DrawMeshItem(const DrawItem& item, uint32_t firstInstance, uint32_t count) {
    const GpuResources::MeshBuffers& buffers = gpu.Mesh(*item.mesh);
    glBindVertexArray(buffers.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const size_t base = static_cast<size_t>(firstInstance) * sizeof(InstanceData);
    for (GLuint c = 0; c < 4; ++c) {
        GLuint a = kFirstInstanceAttribute + c;
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData), reinterpret_cast<void*>(base + c * 16));
        glVertexAttribDivisor(a, 1);
    }
    for (GLuint c = 0; c < 3; ++c) {
        GLuint a = kFirstInstanceAttribute + 4 + c;
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, 3, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<void*>(base + offsetof(InstanceData, normal) + c * 12));
        glVertexAttribDivisor(a, 1);
    }
    const SubMesh& sub = item.mesh->submeshes[item.submesh];
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<size_t>(sub.firstIndex) * sizeof(uint32_t)),
                            static_cast<GLsizei>(count));
    ++stats.drawCalls;
    stats.meshesDrawn += static_cast<int>(count);
    stats.triangles += static_cast<int64_t>(sub.indexCount / 3) * count;
}

void Renderer::Impl::DrawParticles(const BlendedEntry& entry, const glm::mat4& viewProj, const Camera& camera) {
    glUseProgram(particleProgram);
    glUniformMatrix4fv(particleViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glm::vec3 right = camera.gameObject()->right(), up = camera.gameObject()->up();
    glUniform3f(particleRight, right.x, right.y, right.z);
    glUniform3f(particleUp, up.x, up.y, up.z);
    glUniform3f(particleCameraPos, cameraPos.x, cameraPos.y, cameraPos.z);
    const RenderLook& look = RenderSettings::current;
    glm::vec3 fogColor = entry.system->additive ? glm::vec3(0.0f) : Rgb(look.fogColor);
    glUniform3f(particleFogColor, fogColor.x, fogColor.y, fogColor.z);
    glUniform3f(particleFog, look.fogStartDistance, look.fogEndDistance, look.fog ? 1.0f : 0.0f);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    if (entry.system->additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
    const size_t base = static_cast<size_t>(entry.index) * sizeof(ParticleData);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleData), reinterpret_cast<void*>(base));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleData), reinterpret_cast<void*>(base + 16));
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(entry.count));
    ++stats.drawCalls;
    stats.particles += static_cast<int>(entry.count);
    boundMaterial = nullptr;  // the blend and cull state no longer match the last material
}

Renderer::Renderer(RenderDevice&) : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

const RenderStats& Renderer::stats() const { return impl_->stats; }

void Renderer::Render(Scene& scene) {
    Impl& d = *impl_;
    d.stats = {};
    d.gpu.BeginFrame(++d.frame);
    glViewport(0, 0, Screen::width, Screen::height);
    glDisable(GL_SCISSOR_TEST);
    RenderWorld* world = scene.FindService<RenderWorld>();
    d.cameraOrder.clear();
    if (world) d.cameraOrder.assign(world->cameras.begin(), world->cameras.end());
    std::stable_sort(d.cameraOrder.begin(), d.cameraOrder.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    if (d.cameraOrder.empty()) {
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (Camera* camera : d.cameraOrder) RenderCamera(scene, *camera);
    if (world && world->hasOverlay()) {
        world->PaintOverlay(scene, d.overlayList);
        DrawOverlay(d.overlayList);
    }
}

void Renderer::RenderCamera(Scene& scene, Camera& camera) {
    Impl& d = *impl_;
    ++d.stats.cameras;
    RenderWorld* world = scene.FindService<RenderWorld>();
    const glm::mat4 viewProj = camera.ProjectionMatrix() * camera.ViewMatrix();
    d.cameraPos = camera.gameObject()->position();

    glViewport(0, 0, Screen::width, Screen::height);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // the view mirrors Z, so outward faces wind clockwise on screen
    glCullFace(GL_BACK);
    glDepthMask(GL_TRUE);
    const Color& bg = camera.backgroundColor;
    switch (camera.clearFlags) {
        case ClearFlags::Skybox:
            glClear(GL_DEPTH_BUFFER_BIT);
            d.DrawSky(viewProj, world);
            break;
        case ClearFlags::SolidColor:
            glClearColor(bg.r, bg.g, bg.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case ClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case ClearFlags::Nothing: break;
    }
    if (!world) return;

    d.CollectMeshes(*world, camera, FrustumPlanes(viewProj));
    // Grouped by material by its name, not its address: where two surfaces meet at one depth the
    // one drawn first shows, so an order by address made screenshots depend on the heap.
    std::sort(d.opaque.begin(), d.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material != b.material && a.material->name != b.material->name) return a.material->name < b.material->name;
        if (a.mesh->id.value() != b.mesh->id.value()) return a.mesh->id.value() < b.mesh->id.value();
        return a.submesh < b.submesh;
    });
    // Instances in draw order: opaque runs first, then the blended items one by one.
    d.staging.clear();
    for (const DrawItem& item : d.opaque) d.staging.push_back(d.instances[item.instance]);
    for (const DrawItem& item : d.blended) d.staging.push_back(d.instances[item.instance]);
    glBindBuffer(GL_ARRAY_BUFFER, d.instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.staging.size() * sizeof(InstanceData)), d.staging.data(),
                 GL_STREAM_DRAW);

    glUseProgram(d.meshProgram);
    glUniformMatrix4fv(d.mu.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3f(d.mu.cameraPos, d.cameraPos.x, d.cameraPos.y, d.cameraPos.z);
    d.SetLights(*world);
    d.boundMaterial = nullptr;
    for (size_t i = 0; i < d.opaque.size();) {
        size_t j = i + 1;
        while (j < d.opaque.size() && d.opaque[j].material == d.opaque[i].material && d.opaque[j].mesh == d.opaque[i].mesh &&
               d.opaque[j].submesh == d.opaque[i].submesh)
            ++j;
        d.BindMaterial(*d.opaque[i].material);
        d.DrawMeshItem(d.opaque[i], static_cast<uint32_t>(i), static_cast<uint32_t>(j - i));
        i = j;
    }

    // Blended meshes and particle systems together, farthest first.
    d.blendOrder.clear();
    for (size_t i = 0; i < d.blended.size(); ++i)
        d.blendOrder.push_back({d.blended[i].distance, nullptr, static_cast<uint32_t>(i), 1});
    d.CollectParticles(*world, camera);
    std::stable_sort(d.blendOrder.begin(), d.blendOrder.end(),
                     [](const BlendedEntry& a, const BlendedEntry& b) { return a.distance > b.distance; });
    if (!d.particleStaging.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, d.particleBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.particleStaging.size() * sizeof(ParticleData)),
                     d.particleStaging.data(), GL_STREAM_DRAW);
    }
    bool meshProgramBound = true;
    for (const BlendedEntry& e : d.blendOrder) {
        if (e.system) {
            d.DrawParticles(e, viewProj, camera);
            meshProgramBound = false;
            continue;
        }
        if (!meshProgramBound) {
            glUseProgram(d.meshProgram);
            meshProgramBound = true;
        }
        const DrawItem& item = d.blended[e.index];
        d.BindMaterial(*item.material);
        d.DrawMeshItem(item, static_cast<uint32_t>(d.opaque.size() + e.index), 1);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::DrawOverlay(const DrawList2D& list) {
    impl_->stats.drawCalls += impl_->overlay.Draw(list, impl_->gpu, impl_->white);
    impl_->stats.overlayQuads += static_cast<int>(list.quads.size());
}

}  // namespace tt
