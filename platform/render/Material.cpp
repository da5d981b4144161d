/*
 * Loads material templates, hands out the live materials made from them, and reads and writes
 * their named texture properties. A path in content becomes a constant template through the asset
 * loader, then Material::Shared copies that template once and gives the same copy to later
 * callers. Setters go through Property, which adds a missing entry, while getters go through
 * FindTexture and fall back to defaults without adding anything.
 */
#include "platform/render/Material.h"

#include <map>

#include "platform/render/AssetFile.h"

namespace tt {

void Material::Reflect(Fields<Material>& f) {
    f.Field("color", &Material::color)
        .Field("emission", &Material::emission)
        .Field("lit", &Material::lit)
        .Field("blend", &Material::blend)
        .Field("rim", &Material::rim)
        .Field("rimColor", &Material::rimColor)
        .Field("specular", &Material::specular)
        .Field("smoothness", &Material::smoothness)
        .Field("doubleSided", &Material::doubleSided)
        .Field("fog", &Material::fog)
        .Field("textures", &Material::textures);
}

// The pointer aims into the vector, so it is good only until a property is added or the list is
// replaced.
TextureProperty* Material::FindTexture(std::string_view property) {
    for (auto& t : textures)
        if (t.name == property) return &t;
    return nullptr;
}

const TextureProperty* Material::FindTexture(std::string_view property) const {
    for (auto& t : textures)
        if (t.name == property) return &t;
    return nullptr;
}

TextureProperty& Material::Property(std::string_view property) {
    if (TextureProperty* t = FindTexture(property)) return *t;
    // Growing the vector may move its elements, so references from earlier calls must not be kept
    // across this one. The new entry has no texture, scale 1 and offset 0.
    textures.push_back({std::string(property)});
    return textures.back();
}

void Material::SetTexture(std::string_view property, std::shared_ptr<const Texture> texture) {
    TextureProperty& t = Property(property);
    t.texture = std::move(texture);
    // A texture handed over directly has no asset path; a path left from an earlier one would be
    // written out as if it still applied.
    t.source.clear();
}

void Material::SetTexture(std::string_view property, const AssetRef<Texture>& texture) {
    TextureProperty& t = Property(property);
    t.texture = texture.asset;
    t.source = texture.path;
}

const Texture* Material::GetTexture(std::string_view property) const {
    const TextureProperty* t = FindTexture(property);
    return t ? t->texture.get() : nullptr;
}

void Material::SetTextureScale(std::string_view property, glm::vec2 scale) { Property(property).scale = scale; }
void Material::SetTextureOffset(std::string_view property, glm::vec2 offset) { Property(property).offset = offset; }

glm::vec2 Material::GetTextureScale(std::string_view property) const {
    const TextureProperty* t = FindTexture(property);
    return t ? t->scale : glm::vec2(1.0f);
}

glm::vec2 Material::GetTextureOffset(std::string_view property) const {
    const TextureProperty* t = FindTexture(property);
    return t ? t->offset : glm::vec2(0.0f);
}

MaterialPtr Material::Clone() const {
    // The copy shares the texture objects, which are constant, but has its own property list, so
    // changing its tiling leaves the original alone.
    auto copy = std::make_shared<Material>(*this);
    copy->name = name + " (Instance)";
    return copy;
}

MaterialPtr Material::Shared(const AssetRef<Material>& asset) {
    if (!asset) return nullptr;
    struct Entry {
        std::weak_ptr<const Material> source;  // the template; the entry is stale once it is gone
        MaterialPtr live;                      // the shared live material
    };
    static std::map<const Material*, Entry> table;
    auto it = table.find(asset.get());
    // The address alone is not enough, since a new template may be allocated where a freed one
    // was; the expired weak pointer tells the two apart.
    if (it != table.end() && !it->second.source.expired()) return it->second.live;
    // Dropping a stale entry releases only the table's share of the live material; renderers that
    // still hold it keep it alive.
    std::erase_if(table, [](const auto& kv) { return kv.second.source.expired(); });
    MaterialPtr live = std::make_shared<Material>(*asset);
    table[asset.get()] = {asset.asset, live};
    return live;
}

std::shared_ptr<const Material> LoadMaterial(const std::string& path) {
    AssetFile ctx(path);
    Json j = Assets::ReadJson(path);
    auto material = std::make_shared<Material>();
    ReadFields(FieldsOf<Material>(), j, material.get(), ctx);
    // Codec<MaterialPtr>::Write puts this name out as the material's path, so it must be the path
    // the file was loaded from.
    material->name = path;
    return material;
}

void Codec<std::vector<TextureProperty>>::Read(const Json& j, std::vector<TextureProperty>& out, LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected " + Expected() + " ({\"_MainTex\": {...}})");
    out.clear();
    for (auto it = j.begin(); it != j.end(); ++it) {
        PathScope scope(ctx, it.key());
        TextureProperty t;
        t.name = it.key();
        auto loadPath = [&](const Json& p) {
            AssetRef<Texture> ref;
            Codec<AssetRef<Texture>>::Read(p, ref, ctx);
            t.texture = ref.asset;
            t.source = ref.path;
        };
        if (it->is_string()) {
            loadPath(*it);
        } else if (it->is_object()) {
            // Inline keys are gathered first, because they may come in any order and ReadTexture
            // takes them as one object.
            Json inlineTexture = Json::object();
            for (auto m = it->begin(); m != it->end(); ++m) {
                if (m.key() == "texture") {
                    PathScope inner(ctx, "texture");
                    loadPath(*m);
                } else if (m.key() == "scale") {
                    PathScope inner(ctx, "scale");
                    Codec<glm::vec2>::Read(*m, t.scale, ctx);
                } else if (m.key() == "offset") {
                    PathScope inner(ctx, "offset");
                    Codec<glm::vec2>::Read(*m, t.offset, ctx);
                } else if (m.key() == "file" || m.key() == "pattern" || m.key() == "repeat" || m.key() == "smooth") {
                    inlineTexture[m.key()] = *m;
                } else {
                    PathScope inner(ctx, m.key());
                    ctx.Fail("unknown key \"" + m.key() +
                             "\" (a texture property has texture, scale, offset, or an inline file or pattern)");
                }
            }
            if (!inlineTexture.empty()) {
                // Checked after the loop, so the order of keys does not matter. Even "repeat" or
                // "smooth" beside a loaded "texture" fails, as both belong to the inline form.
                if (t.texture) ctx.Fail("give either \"texture\" or an inline \"file\"/\"pattern\", not both");
                t.texture = ReadTexture(inlineTexture, ctx);
            }
        } else {
            ctx.Fail("expected a texture path or {\"texture\": ..., \"scale\": [x, y], \"offset\": [x, y]}");
        }
        out.push_back(std::move(t));
    }
}

OrderedJson Codec<std::vector<TextureProperty>>::Write(const std::vector<TextureProperty>& v) {
    OrderedJson out = OrderedJson::object();
    for (auto& t : v) {
        OrderedJson p = OrderedJson::object();
        // A property without a source path, such as one with an inline texture, is written with
        // its scale and offset only.
        if (!t.source.empty()) p["texture"] = t.source;
        p["scale"] = Codec<glm::vec2>::Write(t.scale);
        p["offset"] = Codec<glm::vec2>::Write(t.offset);
        out[t.name] = p;
    }
    return out;
}

void Codec<MaterialPtr>::Read(const Json& j, MaterialPtr& out, LoadContext& ctx) {
    AssetRef<Material> ref;
    Codec<AssetRef<Material>>::Read(j, ref, ctx);
    // Fields that resolve to the same template receive the same live material, so a change through
    // one shows in the others.
    out = Material::Shared(ref);
}

}  // namespace tt
