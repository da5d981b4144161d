#include "platform/render/Renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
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

// Per-particle data: centre and size, colour, then a streak's half axes (see StreakQuad).
struct ParticleData {
    float centreSize[4];  // world position and diameter
    float color[4];       // tint with the life's fade applied
    float along[3];       // world half length along the motion; zero for a round sprite
    float across[3];      // world half width
};
constexpr GLuint kParticleAttributes[] = {1, 2, 3, 4};  // see the particle vertex shader

// One submesh of one renderer, ready to draw.
struct DrawItem {
    unsigned variant;          // mesh program features (shaders::MeshFeature)
    const Material* material;  // what it is drawn with
    uint32_t materialRank;     // the order its material was first met in this frame
    const Mesh* mesh;          // whose submesh
    uint32_t submesh;          // which submesh
    uint32_t instance;         // index of its transform in the frame's instance list
    float distance;            // from the camera, for back-to-front order
};

// A renderer in the view, before the fog decides whether it shows.
struct Candidate {
    MeshRenderer* renderer;
    float distance;    // of its bounds' centre from the camera
    bool fogged;       // every material it draws with fades into the fog
    bool additive;     // every one of them adds light
    bool hideable = false;  // fogged and wholly beyond the fog's end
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
    GLint viewProj, mainST, detailST, mainTex, detailTex, color, emission, surface, rimColor, cameraPos, lightDir,
        lightColor, ambientSky, ambientGround, fogColor, fog, localCount, localPos, localColor, localDir;
};

// One compiled variant of the mesh program, built on first use.
struct MeshVariant {
    GLuint program = 0;        // 0 until built
    MeshUniforms u{};          // its uniform locations
    uint64_t cameraPass = 0;   // the camera pass whose view and lights it holds
};

// The view and lights of the camera being drawn, sent to each mesh variant it uses.
struct PassUniforms {
    glm::mat4 viewProj{1.0f};
    glm::vec3 cameraPos{0.0f}, lightDir{0, -1, 0}, lightColor{0.0f}, ambientSky{0.0f}, ambientGround{0.0f};
    int localCount = 0;
    float localPos[4 * shaders::kMaxLocalLights] = {}, localColor[4 * shaders::kMaxLocalLights] = {},
          localDir[4 * shaders::kMaxLocalLights] = {};
};

// The GL state the renderer sets, so a draw changes only what differs from the last one (and the
// frame counts what it changed). Unknown (-1, or no program) after anything else touched GL.
struct GlState {
    GLuint program = 0;
    GLuint vao = 0;
    int cull = -1, blend = -1, depthWrite = -1;  // booleans, or the BlendMode
    GLuint texture[2] = {0, 0}, sampler[2] = {0, 0};  // per texture unit
    int activeUnit = -1;
    void Forget() { *this = {}; }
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
    GLuint skyProgram = 0, particleProgram = 0;                   // see Shaders.h
    std::array<MeshVariant, shaders::kMeshVariantCount> variants; // by feature set
    PassUniforms pass;                                            // of the camera being drawn
    uint64_t cameraPasses = 0;                                    // cameras drawn so far
    GlState gl;                                                   // what is bound now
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
    Image white{1, 1};                   // the texture of overlay quads without a picture
    Material defaultMaterial;            // for renderers without a material

    // Reused every frame, so a frame allocates nothing once they have grown.
    std::vector<InstanceData> instances;
    std::vector<InstanceData> staging;
    std::vector<Candidate> candidates;
    std::vector<DrawItem> opaque, blended;
    std::unordered_map<const Material*, uint32_t> materialRanks;  // looked up only, never walked
    std::vector<BlendedEntry> blendOrder;
    std::vector<ParticleData> particleStaging;
    std::vector<Camera*> cameraOrder;
    DrawList2D overlayList;  // the frame's whole overlay
    DrawList2D topList;      // what the painter over the scene's painters adds

    int64_t frame = 0;   // frames rendered, for the GPU cache's sweeps
    RenderStats stats;   // figures of the current frame
    const Material* boundMaterial = nullptr;  // skips re-sending a material's uniforms
    const MeshVariant* boundVariant = nullptr;  // the program those uniforms went to
    glm::vec3 cameraPos{0.0f};                // of the camera being drawn

    Impl();
    ~Impl();
    unsigned VariantOf(const Material& m) const;
    void UseVariant(unsigned features);
    void UseProgram(GLuint program);
    void BindVao(GLuint vao);
    void SetCull(bool on);
    void SetBlend(BlendMode mode);
    void SetDepthWrite(bool on);
    void BindMaterial(const Material& m);
    void BindTexture(int unit, const Texture& texture);
    void GatherLights(RenderWorld& world, const std::array<glm::vec4, 6>& planes);
    void DrawSky(const glm::mat4& viewProj, RenderWorld* world);
    void CollectMeshes(RenderWorld& world, const Camera& camera, const std::array<glm::vec4, 6>& planes);
    void CollectParticles(RenderWorld& world, const Camera& camera);
    void DrawMeshItem(const DrawItem& item, uint32_t firstInstance, uint32_t count);
    void DrawParticles(const BlendedEntry& entry, const glm::mat4& viewProj, const Camera& camera);
};

Renderer::Impl::Impl() {
    skyProgram = shaders::Build(shaders::kSkyVertex, shaders::kSkyFragment, "sky");
    particleProgram = shaders::Build(shaders::kParticleVertex, shaders::kParticleFragment, "particle");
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
    for (GLuint a : kParticleAttributes) {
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
    for (const MeshVariant& v : variants)
        if (v.program) glDeleteProgram(v.program);
    glDeleteProgram(skyProgram);
    glDeleteProgram(particleProgram);
    GLuint vaos[] = {emptyVao, particleVao};
    glDeleteVertexArrays(2, vaos);
    GLuint buffers[] = {instanceBuffer, particleBuffer};
    glDeleteBuffers(2, buffers);
    GLuint samplers[] = {samplerRepeat, samplerClamp, samplerPixelRepeat, samplerPixelClamp};
    glDeleteSamplers(4, samplers);
}

unsigned Renderer::Impl::VariantOf(const Material& m) const {
    using namespace shaders;
    const TextureProperty* main = m.FindTexture(Material::kMainTex);
    const TextureProperty* detail = m.FindTexture(Material::kDetailTex);
    unsigned f = 0;
    if (main && main->texture) f |= kMainTexture;
    if (detail && detail->texture) f |= kDetailTexture;
    if (m.lit) {
        f |= kLit;
        if (m.specular != 0.0f) f |= kSpecular;
        if (pass.localCount > 0) f |= kLocalLights;
    }
    if (m.rim != 0.0f) f |= kRim;
    if (RenderSettings::current.fog && m.fog) f |= kFog;
    return f;
}

void Renderer::Impl::UseProgram(GLuint program) {
    if (gl.program == program) return;
    glUseProgram(program);
    gl.program = program;
    ++stats.stateChanges;
}

void Renderer::Impl::BindVao(GLuint vao) {
    glBindVertexArray(vao);  // always: uploading a mesh binds none
    if (gl.vao == vao) return;
    gl.vao = vao;
    ++stats.stateChanges;
}

void Renderer::Impl::SetCull(bool on) {
    if (gl.cull == int(on)) return;
    on ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
    gl.cull = on;
    ++stats.stateChanges;
}

void Renderer::Impl::SetDepthWrite(bool on) {
    if (gl.depthWrite == int(on)) return;
    glDepthMask(on ? GL_TRUE : GL_FALSE);
    gl.depthWrite = on;
    ++stats.stateChanges;
}

void Renderer::Impl::SetBlend(BlendMode mode) {
    if (gl.blend == static_cast<int>(mode)) return;
    switch (mode) {
        case BlendMode::Opaque: glDisable(GL_BLEND); break;
        case BlendMode::Transparent:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
    }
    gl.blend = static_cast<int>(mode);
    ++stats.stateChanges;
}

void Renderer::Impl::UseVariant(unsigned features) {
    MeshVariant& v = variants[features];
    if (!v.program) {
        const std::string header = shaders::MeshVariantHeader(features);
        const std::string vertex = header + shaders::kMeshVertex, fragment = header + shaders::kMeshFragment;
        v.program = shaders::Build(vertex.c_str(), fragment.c_str(), "mesh");
        auto at = [&v](const char* name) { return glGetUniformLocation(v.program, name); };
        v.u = {at("uViewProj"),   at("uMainST"),    at("uDetailST"),   at("uMainTex"),      at("uDetailTex"),
               at("uColor"),      at("uEmission"),  at("uSurface"),    at("uRimColor"),     at("uCameraPos"),
               at("uLightDir"),   at("uLightColor"), at("uAmbientSky"), at("uAmbientGround"), at("uFogColor"),
               at("uFog"),        at("uLocalCount"), at("uLocalPos"),  at("uLocalColor"),   at("uLocalDir")};
        glUseProgram(v.program);
        gl.program = v.program;
        glUniform1i(v.u.mainTex, 0);
        glUniform1i(v.u.detailTex, 1);
    }
    UseProgram(v.program);
    if (&v != boundVariant) {
        boundVariant = &v;
        boundMaterial = nullptr;  // its uniforms went to another program
    }
    if (v.cameraPass == cameraPasses) return;
    v.cameraPass = cameraPasses;
    const PassUniforms& p = pass;
    glUniformMatrix4fv(v.u.viewProj, 1, GL_FALSE, glm::value_ptr(p.viewProj));
    glUniform3f(v.u.cameraPos, p.cameraPos.x, p.cameraPos.y, p.cameraPos.z);
    glUniform3f(v.u.lightDir, p.lightDir.x, p.lightDir.y, p.lightDir.z);
    glUniform3f(v.u.lightColor, p.lightColor.x, p.lightColor.y, p.lightColor.z);
    glUniform3f(v.u.ambientSky, p.ambientSky.x, p.ambientSky.y, p.ambientSky.z);
    glUniform3f(v.u.ambientGround, p.ambientGround.x, p.ambientGround.y, p.ambientGround.z);
    glUniform1i(v.u.localCount, p.localCount);
    glUniform4fv(v.u.localPos, shaders::kMaxLocalLights, p.localPos);
    glUniform4fv(v.u.localColor, shaders::kMaxLocalLights, p.localColor);
    glUniform4fv(v.u.localDir, shaders::kMaxLocalLights, p.localDir);
}

void Renderer::Impl::BindTexture(int unit, const Texture& texture) {
    if (gl.activeUnit != unit) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        gl.activeUnit = unit;
    }
    // A first upload binds the texture to the active unit, which is this one by now.
    const GLuint name = gpu.Texture(texture.image());
    const GLuint sampler = texture.smooth ? (texture.repeat ? samplerRepeat : samplerClamp)
                                          : (texture.repeat ? samplerPixelRepeat : samplerPixelClamp);
    const size_t u = static_cast<size_t>(unit);
    if (gl.texture[u] != name) {
        glBindTexture(GL_TEXTURE_2D, name);
        gl.texture[u] = name;
        ++stats.stateChanges;
    }
    if (gl.sampler[u] != sampler) {
        glBindSampler(static_cast<GLuint>(unit), sampler);
        gl.sampler[u] = sampler;
        ++stats.stateChanges;
    }
}

void Renderer::Impl::BindMaterial(const Material& m) {
    SetCull(!m.doubleSided);
    SetBlend(m.blend);
    SetDepthWrite(m.blend == BlendMode::Opaque);
    if (&m == boundMaterial) return;
    boundMaterial = &m;
    ++stats.stateChanges;
    const MeshUniforms& mu = boundVariant->u;
    const TextureProperty* main = m.FindTexture(Material::kMainTex);
    const TextureProperty* detail = m.FindTexture(Material::kDetailTex);
    // The variant samples only the textures the material has (see VariantOf).
    if (main && main->texture) BindTexture(0, *main->texture);
    if (detail && detail->texture) BindTexture(1, *detail->texture);
    glm::vec2 ms = main ? main->scale : glm::vec2(1.0f), mo = main ? main->offset : glm::vec2(0.0f);
    glm::vec2 ds = detail ? detail->scale : glm::vec2(1.0f), dof = detail ? detail->offset : glm::vec2(0.0f);
    glUniform4f(mu.mainST, ms.x, ms.y, mo.x, mo.y);
    glUniform4f(mu.detailST, ds.x, ds.y, dof.x, dof.y);
    glUniform4f(mu.color, m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform3f(mu.emission, m.emission.r, m.emission.g, m.emission.b);
    float shininess = 4.0f + std::clamp(m.smoothness, 0.0f, 1.0f) * std::clamp(m.smoothness, 0.0f, 1.0f) * 120.0f;
    glUniform4f(mu.surface, 0.0f, m.specular, shininess, m.rim);  // lighting is the variant's
    glUniform3f(mu.rimColor, m.rimColor.r, m.rimColor.g, m.rimColor.b);
    const RenderLook& look = RenderSettings::current;
    // Additive light fades to nothing in fog rather than to the fog's colour.
    glm::vec3 fogColor = m.blend == BlendMode::Additive ? glm::vec3(0.0f) : Rgb(look.fogColor);
    glUniform3f(mu.fogColor, fogColor.x, fogColor.y, fogColor.z);
    glUniform3f(mu.fog, look.fogStartDistance, look.fogEndDistance, look.fog && m.fog ? 1.0f : 0.0f);
}

void Renderer::Impl::GatherLights(RenderWorld& world, const std::array<glm::vec4, 6>& planes) {
    const Light* main = nullptr;
    for (const Light* l : world.lights)
        if (l->type == LightType::Directional && (!main || l->intensity > main->intensity)) main = l;
    pass.lightDir = main ? main->gameObject()->forward() : glm::vec3(0, -1, 0);
    pass.lightColor = main ? Rgb(main->color) * main->intensity : glm::vec3(0.0f);
    const RenderLook& look = RenderSettings::current;
    pass.ambientSky = Rgb(look.ambientSky);
    pass.ambientGround = Rgb(look.ambientGround);

    // The nearest other lights, as many as the shader takes. A point or spot light lights nothing
    // beyond its range, so one whose reach lies outside the view lights no pixel of it and is left out.
    std::array<const Light*, shaders::kMaxLocalLights> local{};
    std::array<float, shaders::kMaxLocalLights> dist{};
    int count = 0;
    for (const Light* l : world.lights) {
        if (l == main) continue;
        const bool directional = l->type == LightType::Directional;
        const glm::vec3 p = l->gameObject()->position();
        if (!directional && !SphereVisible(planes, p, std::max(l->range, 0.01f))) continue;
        float d = directional ? 0.0f : glm::length(p - cameraPos);
        int at = count < shaders::kMaxLocalLights ? count++ : shaders::kMaxLocalLights;
        if (at == shaders::kMaxLocalLights) {
            at = static_cast<int>(std::max_element(dist.begin(), dist.end()) - dist.begin());
            if (dist[static_cast<size_t>(at)] <= d) continue;
        }
        local[static_cast<size_t>(at)] = l;
        dist[static_cast<size_t>(at)] = d;
    }
    std::fill(std::begin(pass.localPos), std::end(pass.localPos), 0.0f);
    std::fill(std::begin(pass.localColor), std::end(pass.localColor), 0.0f);
    std::fill(std::begin(pass.localDir), std::end(pass.localDir), 0.0f);
    for (int i = 0; i < count; ++i) {
        const Light& l = *local[static_cast<size_t>(i)];
        glm::vec3 p = l.gameObject()->position(), f = l.gameObject()->forward();
        if (l.type == LightType::Directional) p = f;
        float* pi = pass.localPos + i * 4;
        pi[0] = p.x, pi[1] = p.y, pi[2] = p.z, pi[3] = l.type == LightType::Directional ? 0.0f : std::max(l.range, 0.01f);
        float* ci = pass.localColor + i * 4;
        ci[0] = l.color.r * l.intensity, ci[1] = l.color.g * l.intensity, ci[2] = l.color.b * l.intensity;
        ci[3] = l.type == LightType::Spot ? std::cos(glm::radians(l.spotAngle * 0.5f)) : -2.0f;
        float* si = pass.localDir + i * 4;
        si[0] = f.x, si[1] = f.y, si[2] = f.z;
    }
    pass.localCount = count;
}

void Renderer::Impl::DrawSky(const glm::mat4& viewProj, RenderWorld* world) {
    const RenderLook& look = RenderSettings::current;
    UseProgram(skyProgram);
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
    // Drawn after the opaque meshes at the far plane, where the depth test passes only on the
    // pixels nothing covers: the sky is shaded just where it shows.
    SetDepthWrite(false);
    SetBlend(BlendMode::Opaque);
    SetCull(false);
    BindVao(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
}

void Renderer::Impl::CollectMeshes(RenderWorld& world, const Camera& camera, const std::array<glm::vec4, 6>& planes) {
    instances.clear();
    opaque.clear();
    blended.clear();
    candidates.clear();
    materialRanks.clear();
    // A fogged surface wholly beyond the fog's end draws nothing but the fog's colour: additive
    // light there adds nothing (its fog is black), and over a background of the fog's colour (the
    // camera clears to it and nothing unfogged lies that far) the others leave no trace either.
    const RenderLook& look = RenderSettings::current;
    const Color& bg = camera.backgroundColor;
    const bool clearsToFog = camera.clearFlags == ClearFlags::SolidColor && bg.r == look.fogColor.r &&
                             bg.g == look.fogColor.g && bg.b == look.fogColor.b;
    bool unfoggedFar = false;  // something unfogged reaches past the fog's end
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
        const float radius = mesh.boundsRadius * MaxScale(model);
        if (!r->updateWhenOffscreen && !SphereVisible(planes, centre, radius)) {
            ++stats.meshesCulled;
            continue;
        }
        Candidate c{r, glm::length(centre - cameraPos), true, true};
        // Each material slot draws its submesh; slots past the last submesh draw it again.
        const size_t slots =
            r->useMaterialOf ? mesh.submeshes.size() : std::max(r->sharedMaterials().size(), mesh.submeshes.size());
        for (size_t i = 0; i < slots; ++i) {
            const Material* m = r->DrawnMaterial(i);
            if (!m) m = &defaultMaterial;
            c.fogged = c.fogged && m->fog;
            c.additive = c.additive && m->blend == BlendMode::Additive;
        }
        if (!c.fogged && c.distance + radius > look.fogEndDistance) unfoggedFar = true;
        c.hideable = look.fog && c.fogged && !r->updateWhenOffscreen && c.distance - radius >= look.fogEndDistance;
        candidates.push_back(c);
    }
    for (const Candidate& c : candidates) {
        if (c.hideable && (c.additive || (clearsToFog && !unfoggedFar))) {
            ++stats.meshesCulled;
            continue;
        }
        MeshRenderer& r = *c.renderer;
        const Mesh& mesh = r.mesh();
        const glm::mat4& model = r.gameObject()->localToWorld();
        const uint32_t instance = static_cast<uint32_t>(instances.size());
        InstanceData& data = instances.emplace_back();
        std::memcpy(data.model, glm::value_ptr(model), sizeof data.model);
        glm::mat3 normal = glm::inverseTranspose(glm::mat3(model));
        std::memcpy(data.normal, glm::value_ptr(normal), sizeof data.normal);
        const size_t slots =
            r.useMaterialOf ? mesh.submeshes.size() : std::max(r.sharedMaterials().size(), mesh.submeshes.size());
        for (size_t i = 0; i < slots; ++i) {
            const Material* m = r.DrawnMaterial(i);
            if (!m) m = &defaultMaterial;
            const uint32_t rank = materialRanks.try_emplace(m, static_cast<uint32_t>(materialRanks.size())).first->second;
            DrawItem item{VariantOf(*m), m, rank, &mesh, static_cast<uint32_t>(std::min(i, mesh.submeshes.size() - 1)), instance,
                          c.distance};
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
        const bool stretched = ps->renderMode == ParticleRenderMode::Stretched;
        const glm::mat4& model = object.localToWorld();
        const glm::quat turn = object.rotation();  // a local system's velocities into the world
        const uint32_t first = static_cast<uint32_t>(particleStaging.size());
        for (const Particle& p : ps->particles()) {
            float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
            glm::vec3 w = local ? glm::vec3(model * glm::vec4(p.position, 1.0f)) : p.position;
            float size = p.size * (1.0f + (ps->endSize - 1.0f) * t);
            float alpha = p.color.a * (1.0f + (ps->endAlpha - 1.0f) * t) * std::min(1.0f, t * 12.0f);
            particleStaging.push_back({{w.x, w.y, w.z, size}, {p.color.r, p.color.g, p.color.b, alpha}, {}, {}});
            if (!stretched) continue;
            ParticleData& data = particleStaging.back();
            const glm::vec3 velocity = local ? turn * p.velocity : p.velocity;
            if (auto axes = StreakQuad(velocity, size, ps->lengthScale, ps->speedScale, w - cameraPos)) {
                std::memcpy(data.along, glm::value_ptr(axes->along), sizeof data.along);
                std::memcpy(data.across, glm::value_ptr(axes->across), sizeof data.across);
            }
        }
        blendOrder.push_back({glm::length(object.position() - cameraPos), ps, first,
                              static_cast<uint32_t>(particleStaging.size()) - first});
    }
}

void Renderer::Impl::DrawMeshItem(const DrawItem& item, uint32_t firstInstance, uint32_t count) {
    const GpuResources::MeshBuffers& buffers = gpu.Mesh(*item.mesh);
    BindVao(buffers.vao);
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
    UseProgram(particleProgram);
    glUniformMatrix4fv(particleViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glm::vec3 right = camera.gameObject()->right(), up = camera.gameObject()->up();
    glUniform3f(particleRight, right.x, right.y, right.z);
    glUniform3f(particleUp, up.x, up.y, up.z);
    glUniform3f(particleCameraPos, cameraPos.x, cameraPos.y, cameraPos.z);
    const RenderLook& look = RenderSettings::current;
    glm::vec3 fogColor = entry.system->additive ? glm::vec3(0.0f) : Rgb(look.fogColor);
    glUniform3f(particleFogColor, fogColor.x, fogColor.y, fogColor.z);
    glUniform3f(particleFog, look.fogStartDistance, look.fogEndDistance, look.fog ? 1.0f : 0.0f);
    SetCull(false);
    SetDepthWrite(false);
    SetBlend(entry.system->additive ? BlendMode::Additive : BlendMode::Transparent);
    BindVao(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
    const size_t base = static_cast<size_t>(entry.index) * sizeof(ParticleData);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleData), reinterpret_cast<void*>(base));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleData), reinterpret_cast<void*>(base + 16));
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleData),
                          reinterpret_cast<void*>(base + offsetof(ParticleData, along)));
    glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleData),
                          reinterpret_cast<void*>(base + offsetof(ParticleData, across)));
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(entry.count));
    ++stats.drawCalls;
    stats.particles += static_cast<int>(entry.count);
}

Renderer::Renderer(RenderDevice&) : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

const RenderStats& Renderer::stats() const { return impl_->stats; }

void Renderer::Render(Scene& scene, const Painter& top) {
    Impl& d = *impl_;
    d.stats = {};
    d.gl.Forget();
    d.gpu.BeginFrame(++d.frame);
    glViewport(0, 0, Screen::width, Screen::height);
    glDisable(GL_SCISSOR_TEST);
    RenderWorld* world = scene.FindService<RenderWorld>();
    d.cameraOrder.clear();
    if (world) d.cameraOrder.assign(world->cameras.begin(), world->cameras.end());
    std::stable_sort(d.cameraOrder.begin(), d.cameraOrder.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // Every camera covers the whole frame, so one that clears the colour hides all drawn before it.
    size_t first = 0;
    for (size_t i = 0; i < d.cameraOrder.size(); ++i)
        if (d.cameraOrder[i]->clearFlags == ClearFlags::Skybox || d.cameraOrder[i]->clearFlags == ClearFlags::SolidColor)
            first = i;
    d.stats.camerasHidden = static_cast<int>(first);
    if (d.cameraOrder.empty()) {
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (size_t i = first; i < d.cameraOrder.size(); ++i) RenderCamera(scene, *d.cameraOrder[i]);

    // The overlay in one pass: the scene's painters, then `top` over them.
    d.overlayList.Clear();
    if (world && world->hasOverlay()) world->PaintOverlay(scene, d.overlayList);
    if (top) {
        top(scene, d.topList);
        d.overlayList.quads.insert(d.overlayList.quads.end(), d.topList.quads.begin(), d.topList.quads.end());
    }
    d.stats.drawCalls += d.overlay.Draw(d.overlayList, d.gpu, d.white);
    d.stats.overlayQuads = static_cast<int>(d.overlayList.quads.size());
    if (logStats_) Log::Debug(FormatStats(d.stats));
}

void Renderer::RenderCamera(Scene& scene, Camera& camera) {
    Impl& d = *impl_;
    ++d.stats.cameras;
    ++d.cameraPasses;
    RenderWorld* world = scene.FindService<RenderWorld>();
    const glm::mat4 viewProj = camera.ProjectionMatrix() * camera.ViewMatrix();
    d.cameraPos = camera.gameObject()->position();
    d.gl.Forget();

    glViewport(0, 0, Screen::width, Screen::height);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // the view mirrors Z, so outward faces wind clockwise on screen
    glCullFace(GL_BACK);
    d.SetDepthWrite(true);
    const Color& bg = camera.backgroundColor;
    switch (camera.clearFlags) {
        case ClearFlags::Skybox: glClear(GL_DEPTH_BUFFER_BIT); break;  // the sky follows the opaque meshes
        case ClearFlags::SolidColor:
            glClearColor(bg.r, bg.g, bg.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case ClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case ClearFlags::Nothing: break;
    }
    if (!world) {
        if (camera.clearFlags == ClearFlags::Skybox) d.DrawSky(viewProj, nullptr);
        return;
    }

    const std::array<glm::vec4, 6> planes = FrustumPlanes(viewProj);
    d.pass.viewProj = viewProj;
    d.pass.cameraPos = d.cameraPos;
    d.GatherLights(*world, planes);
    d.CollectMeshes(*world, camera, planes);
    // By program, then material, then mesh: each change of state is made once. Materials go in the
    // order the scene's walk first met them, not by address: where two surfaces meet at one depth
    // the one drawn first shows, so an order by address made screenshots depend on the heap.
    std::sort(d.opaque.begin(), d.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.variant != b.variant) return a.variant < b.variant;
        if (a.materialRank != b.materialRank) return a.materialRank < b.materialRank;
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

    d.boundMaterial = nullptr;
    d.boundVariant = nullptr;
    for (size_t i = 0; i < d.opaque.size();) {
        size_t j = i + 1;
        while (j < d.opaque.size() && d.opaque[j].material == d.opaque[i].material && d.opaque[j].mesh == d.opaque[i].mesh &&
               d.opaque[j].submesh == d.opaque[i].submesh)
            ++j;
        d.UseVariant(d.opaque[i].variant);
        d.BindMaterial(*d.opaque[i].material);
        d.DrawMeshItem(d.opaque[i], static_cast<uint32_t>(i), static_cast<uint32_t>(j - i));
        i = j;
    }
    if (camera.clearFlags == ClearFlags::Skybox) d.DrawSky(viewProj, world);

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
    for (const BlendedEntry& e : d.blendOrder) {
        if (e.system) {
            d.DrawParticles(e, viewProj, camera);
            continue;
        }
        const DrawItem& item = d.blended[e.index];
        d.UseVariant(item.variant);
        d.BindMaterial(*item.material);
        d.DrawMeshItem(item, static_cast<uint32_t>(d.opaque.size() + e.index), 1);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    d.gl.Forget();
}

std::string Renderer::FormatStats(const RenderStats& s) {
    return "render: " + std::to_string(s.drawCalls) + " draw calls, " + std::to_string(s.triangles) + " triangles, " +
           std::to_string(s.stateChanges) + " state changes, " + std::to_string(s.cameras) + " cameras (" +
           std::to_string(s.camerasHidden) + " hidden), " + std::to_string(s.meshesDrawn) + " meshes drawn, " +
           std::to_string(s.meshesCulled) + " culled, " + std::to_string(s.particles) + " particles, " +
           std::to_string(s.overlayQuads) + " overlay quads";
}

bool Renderer::logStats_ = false;

void Renderer::LogStats(bool on) { logStats_ = on; }

}  // namespace tt
