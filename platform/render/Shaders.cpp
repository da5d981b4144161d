/*
 * Keeps the GLSL of the mesh, sky, particle and overlay passes as strings and turns a vertex and
 * fragment pair into a linked GL program. The mesh pair has no version line of its own, so
 * MeshVariantHeader's text must be joined in front of both sources before they go to Build; the
 * other pairs start with theirs and can be passed as they stand. Build sends each source through
 * Compile, links the two and hands the program to the caller, or throws with GL's log. The stages
 * of a pair meet through equally named in and out variables, so a change to one side needs the
 * same change on the other.
 */
#include "platform/render/Shaders.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace tt::shaders {

// The mesh program comes in variants: the features a material leaves off are compiled out (see
// MeshVariantHeader), so an unlit, untextured or fog-free surface pays for none of that work per
// pixel on a software rasteriser. Both sources follow the header that names the features.

// Vertex attributes of meshes: 0 position, 1 normal, 2 uv; per instance 3-6 model matrix
// columns, 7-9 normal matrix columns.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
uniform mat4 uViewProj;
uniform vec4 uMainST;    // scale xy, offset zw
uniform vec4 uDetailST;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec2 vDetailUv;
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
#ifdef MAIN_TEX
    vUv = aUv * uMainST.xy + uMainST.zw;
#else
    vUv = vec2(0.0);
#endif
#ifdef DETAIL
    vDetailUv = aUv * uDetailST.xy + uDetailST.zw;
#else
    vDetailUv = vec2(0.0);
#endif
    gl_Position = uViewProj * world;
}
)";

// Local lights and the highlight sit inside the LIT block, so their defines add no light without
// LIT. Wrap gives 1 facing the light, 0.25 side-on and 0 facing away. A detail texel of 0.5 leaves
// the albedo unchanged, because of the factor 2. A local light of range 10 at distance 5 has k =
// 0.5 and fades to 0.25; a cone with cosine 0.5 reaches full strength at 0.65. Fog from 10 to 50
// at distance 20 keeps 30/40 = 0.75 of the surface colour; the 0.001 floor prevents division by
// zero when start equals end. The loop bound and array sizes must stay equal to kMaxLocalLights.
const char* const kMeshFragment = R"(
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec2 vDetailUv;
uniform sampler2D uMainTex;
uniform sampler2D uDetailTex;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec4 uSurface;      // unused, specular, shininess exponent, rim
uniform vec3 uRimColor;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;     // the way the main light travels
uniform vec3 uLightColor;   // colour times intensity
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uFogColor;
uniform vec3 uFog;          // start, end, on (0/1)
uniform int uLocalCount;
uniform vec4 uLocalPos[4];   // position, range (w = 0: directional, xyz is its direction)
uniform vec4 uLocalColor[4]; // colour times intensity, cos of half the spot angle (-2: no cone)
uniform vec4 uLocalDir[4];   // spot direction
out vec4 fragColor;

// Half-Lambert, squared: soft light that wraps round the shapes.
float Wrap(float ndl) {
    float w = ndl * 0.5 + 0.5;
    return w * w;
}

void main() {
#ifdef MAIN_TEX
    vec4 albedo = uColor * texture(uMainTex, vUv);
#else
    vec4 albedo = uColor;
#endif
#ifdef DETAIL
    albedo.rgb *= texture(uDetailTex, vDetailUv).rgb * 2.0;
#endif
    vec3 color = albedo.rgb;
#if defined(LIT) || defined(RIM)
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
#endif
#if defined(SPECULAR) || defined(RIM)
    vec3 toEye = normalize(uCameraPos - vWorld);
#endif
#ifdef LIT
    vec3 l = -uLightDir;
    float ndl = dot(n, l);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 diffuse = uLightColor * Wrap(ndl);
#ifdef LOCAL_LIGHTS
    for (int i = 0; i < 4; ++i) {
        if (i >= uLocalCount) break;
        vec3 d = uLocalPos[i].xyz - vWorld;
        float fade = 1.0;
        if (uLocalPos[i].w <= 0.0) {
            d = -uLocalPos[i].xyz;
        } else {
            float k = clamp(1.0 - length(d) / uLocalPos[i].w, 0.0, 1.0);
            fade = k * k;
        }
        vec3 ld = normalize(d);
        if (uLocalColor[i].w > -1.5) {
            float c = dot(-ld, uLocalDir[i].xyz);
            fade *= smoothstep(uLocalColor[i].w, mix(uLocalColor[i].w, 1.0, 0.3), c);
        }
        diffuse += uLocalColor[i].rgb * fade * max(dot(n, ld) * 0.8 + 0.2, 0.0);
    }
#endif
    color = albedo.rgb * (ambient + diffuse);
#ifdef SPECULAR
    float highlight = pow(max(dot(n, normalize(l + toEye)), 0.0), uSurface.z) * uSurface.y * step(0.0, ndl);
    color += uLightColor * highlight;
#endif
#endif
#ifdef RIM
    float grazing = 1.0 - max(dot(n, toEye), 0.0);
    color += uRimColor * (uSurface.w * grazing * grazing * grazing);
#endif
    color += uEmission;
#ifdef FOG
    float f = clamp((uFog.y - length(vWorld - uCameraPos)) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    color = mix(uFogColor, color, f);
#endif
    fragColor = vec4(color, albedo.a);
}
)";

// Builds the text that selects a variant. For kLit | kFog (4 + 64 = 68) it returns the version
// line, then "#define LIT" and "#define FOG"; for 0 just the version line. Bits without an entry
// in the table add nothing.
std::string MeshVariantHeader(unsigned features) {
    // The names must match the #ifdef words in the mesh sources exactly: a misspelt one still
    // compiles, but its feature silently stays off. A new feature needs an entry here as well as
    // its enum bit.
    static constexpr std::pair<unsigned, const char*> kNames[] = {
        {kMainTexture, "MAIN_TEX"}, {kDetailTexture, "DETAIL"}, {kLit, "LIT"},  {kSpecular, "SPECULAR"},
        {kLocalLights, "LOCAL_LIGHTS"}, {kRim, "RIM"},          {kFog, "FOG"}};
    // GLSL ES accepts #version only at the very start of a shader, so it has to precede the
    // defines.
    std::string header = "#version 300 es\n";
    for (auto [bit, name] : kNames)
        if (features & bit) header += std::string("#define ") + name + "\n";
    return header;
}

// A triangle that covers the screen; each corner carries its view ray.
const char* const kSkyVertex = R"(#version 300 es
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPos;
out vec3 vRay;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInverseViewProj * vec4(corner, 1.0, 1.0);
    vRay = far.xyz / far.w - uCameraPos;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 300 es
precision highp float;
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uSunDir;    // toward the sun
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec3 d = normalize(vRay);
    vec3 c = d.y >= 0.0 ? mix(uHorizon, uTop, pow(d.y, 0.6)) : mix(uHorizon, uBottom, pow(-d.y, 0.5));
    float sun = max(dot(d, uSunDir), 0.0);
    c += uSunColor * (pow(sun, 48.0) * 0.5 + pow(sun, 6.0) * 0.12);
    fragColor = vec4(c, 1.0);
}
)";

// Per instance: 1 centre and size, 2 colour, 3 and 4 a streak's half axes along and across its
// motion (zero along: a round sprite facing the camera). Corners come from gl_VertexID (a strip
// of four).
const char* const kParticleVertex = R"(#version 300 es
layout(location = 1) in vec4 iCentreSize;
layout(location = 2) in vec4 iColor;
layout(location = 3) in vec3 iAlong;
layout(location = 4) in vec3 iAcross;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorld;
flat out float vStreak;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
    bool streak = dot(iAlong, iAlong) > 0.0;
    vec3 world = streak ? iCentreSize.xyz + iAlong * corner.x + iAcross * corner.y
                        : iCentreSize.xyz + (uRight * corner.x + uUp * corner.y) * (iCentreSize.w * 0.5);
    vStreak = streak ? 1.0 : 0.0;
    vCorner = corner;
    vColor = iColor;
    vWorld = world;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

const char* const kParticleFragment = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
in vec4 vColor;
in highp vec3 vWorld;
flat in float vStreak;
uniform highp vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec3 uFog;
out vec4 fragColor;
void main() {
    float soft;
    if (vStreak > 0.5) {
        // A streak: its sides close in to a point at both ends and it fades toward them; across
        // it the light falls off from the middle line to the side.
        float taper = 1.0 - vCorner.x * vCorner.x;
        float side = abs(vCorner.y);
        if (side >= taper) discard;  // also the very tips, where taper is 0
        side /= taper;
        soft = sqrt((1.0 - side * side) * taper);
    } else {
        float r2 = dot(vCorner, vCorner);
        if (r2 >= 1.0) discard;
        soft = 1.0 - r2;
    }
    vec3 c = vColor.rgb;
    if (uFog.z > 0.5) {
        float f = clamp((uFog.y - length(vWorld - uCameraPos)) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
        c = mix(uFogColor, c, f);
    }
    fragColor = vec4(c, vColor.a * soft * soft);
}
)";

// Vertices in window pixels from the top-left; colour per vertex.
const char* const kOverlayVertex = R"(#version 300 es
layout(location = 0) in vec2 aPixel;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPixel.x / uScreen.x * 2.0 - 1.0, 1.0 - aPixel.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// The texel multiplies the vertex colour, alpha included, so a plain coloured quad needs a white
// texture bound.
const char* const kOverlayFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTex, vUv); }
)";

namespace {

// Compiles one stage and returns a shader object that the caller must delete. A failure throws
// with the stage in the message, such as "shader sky (fragment): ..." followed by GL's log. The GL
// context must be current.
GLuint Compile(GLenum kind, const char* source, const char* name) {
    GLuint shader = glCreateShader(kind);
    // The null length array means the source must end in a NUL. GL copies the text here, so a
    // string joined for this call may be freed afterwards.
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    // glCompileShader returns nothing, so a rejected source shows up only in this status.
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zero-filled so that the message is still a valid string if GL writes no log; a longer
        // log is cut to fit, terminator included.
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        // Deleted after the log is read, since the log belongs to the shader object, and before
        // the throw, which would lose the handle.
        glDeleteShader(shader);
        throw std::runtime_error(std::string("shader ") + name + (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                                 ": " + log);
    }
    return shader;
}

}  // namespace

// Compiles both stages before creating the program, so a program object exists only once each
// source was accepted. Attribute locations are fixed by the layout qualifiers in the vertex
// sources, so none are bound before linking. The returned program belongs to the caller, who
// releases it with glDeleteProgram.
GLuint Build(const char* vertex, const char* fragment, const char* name) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, name);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, name);
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; GL keeps it until the program goes. From here on,
    // deleting the program releases all three objects.
    glDeleteShader(vs);
    glDeleteShader(fs);
    // Linking has its own status: two stages that compile alone can still disagree, for example
    // when an in variable of the fragment stage has another type than the vertex stage's out.
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        // Takes the two marked shaders with it; the log has to be copied out first.
        glDeleteProgram(program);
        throw std::runtime_error(std::string("program ") + name + ": " + log);
    }
    return program;
}

}  // namespace tt::shaders
