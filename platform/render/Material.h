// Material: how a surface looks: colour, textures per named property ("_MainTex",
// "_DetailAlbedoMap") each with its own tiling (scale) and offset, lit or unlit, blending,
// emission, and a rim sheen (pearls). An asset kind loaded from JSON under assets/materials/:
//   {"color": "#F4F1FF", "rim": 0.8, "smoothness": 0.9,
//    "textures": {"_MainTex": {"texture": "textures/scales.json", "scale": [4, 8]},
//                 "_DetailAlbedoMap": {"pattern": {"kind": "noise"}}}}
// A loaded file is a template and never changes. Renderers hold live materials
// (shared_ptr<Material>): Material::Shared gives the one live material every renderer naming the
// same file shares; Clone gives a private copy to change alone. The shader multiplies "_MainTex"
// into the colour and "_DetailAlbedoMap" times two (mid grey leaves the colour as it is).
// Depends on: Texture, Assets, Reflect, Color, glm.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/content/Assets.h"
#include "platform/core/Color.h"
#include "platform/render/Texture.h"

namespace tt {

enum class BlendMode { Opaque, Transparent, Additive };
template <> struct EnumNames<BlendMode> {
    static constexpr std::array names{"opaque", "transparent", "additive"};
};

// One named texture property of a material.
struct TextureProperty {
    std::string name;                        // "_MainTex", "_DetailAlbedoMap", ...
    std::shared_ptr<const Texture> texture;  // may be empty: the scale and offset are kept anyway
    std::string source;                      // the texture's asset path ("" when written inline)
    glm::vec2 scale{1.0f, 1.0f};             // tiling: repeats across the surface's 0..1 coordinates
    glm::vec2 offset{0.0f, 0.0f};            // shift in texture widths, for scrolling
};

class Material;
using MaterialPtr = std::shared_ptr<Material>;

class Material {
public:
    static constexpr const char* kMainTex = "_MainTex";
    static constexpr const char* kDetailTex = "_DetailAlbedoMap";

    std::string name;                       // the file it came from; copies add " (Instance)"
    Color color{1, 1, 1, 1};                // multiplies the textures; alpha is used when blended
    Color emission{0, 0, 0, 1};             // light of its own, added after lighting (rgb)
    bool lit = true;                        // shaded by the lights; false shows the plain colour
    BlendMode blend = BlendMode::Opaque;    // transparent and additive surfaces draw after opaque ones
    float rim = 0.0f;                       // sheen at grazing angles (pearls), 0..1
    Color rimColor{1, 1, 1, 1};             // colour of that sheen
    float specular = 0.15f;                 // strength of the highlight, 0..1
    float smoothness = 0.4f;                // 0 broad dull highlight .. 1 small sharp one
    bool doubleSided = false;               // draw back faces too (water planes, leaves)
    bool fog = true;                        // fades into the fog with distance
    std::vector<TextureProperty> textures;  // named properties, in file order

    // Named texture properties; setting a value on a missing property adds it.
    TextureProperty* FindTexture(std::string_view property);
    const TextureProperty* FindTexture(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<const Texture> texture);
    void SetTexture(std::string_view property, const AssetRef<Texture>& texture);
    const Texture* GetTexture(std::string_view property) const;
    void SetTextureScale(std::string_view property, glm::vec2 scale);
    glm::vec2 GetTextureScale(std::string_view property) const;
    void SetTextureOffset(std::string_view property, glm::vec2 offset);
    glm::vec2 GetTextureOffset(std::string_view property) const;
    // Shorthands for "_MainTex".
    glm::vec2 mainTextureOffset() const { return GetTextureOffset(kMainTex); }
    void SetMainTextureOffset(glm::vec2 offset) { SetTextureOffset(kMainTex, offset); }
    glm::vec2 mainTextureScale() const { return GetTextureScale(kMainTex); }
    void SetMainTextureScale(glm::vec2 scale) { SetTextureScale(kMainTex, scale); }

    bool blended() const { return blend != BlendMode::Opaque; }
    // A private copy, named "<name> (Instance)".
    MaterialPtr Clone() const;
    // The live material shared by everyone who uses this asset (made from the template on first
    // use); empty for an empty reference.
    static MaterialPtr Shared(const AssetRef<Material>& asset);

    static void Reflect(Fields<Material>& f);

private:
    TextureProperty& Property(std::string_view property);
};

// The asset loader; throws ContentError naming the file and JSON path.
std::shared_ptr<const Material> LoadMaterial(const std::string& path);

// Texture properties read from {"_MainTex": {...}, ...}; a bare string is a texture path.
template <> struct Codec<std::vector<TextureProperty>> {
    static void Read(const Json& j, std::vector<TextureProperty>& out, LoadContext& ctx);
    static OrderedJson Write(const std::vector<TextureProperty>& v);
    static std::string Expected() { return "an object of texture properties"; }
};

// A live material in a component field: the material file's path, resolved to its shared
// material.
template <> struct Codec<MaterialPtr> {
    static void Read(const Json& j, MaterialPtr& out, LoadContext& ctx);
    static OrderedJson Write(const MaterialPtr& m) { return m ? OrderedJson(m->name) : OrderedJson(); }
    static std::string Expected() { return "a material path"; }
};

}  // namespace tt
