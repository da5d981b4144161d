#include "platform/render/Texture.h"

#include <stb_image.h>

#include <algorithm>
#include <cstring>

#include "platform/render/AssetFile.h"
#include "platform/render/ProceduralTexture.h"

namespace tt {
namespace {

bool EndsWith(const std::string& s, const char* suffix) {
    size_t n = std::strlen(suffix);
    return s.size() >= n && std::equal(s.end() - static_cast<std::ptrdiff_t>(n), s.end(), suffix, [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

Image DecodePng(const std::string& file) {
    std::string bytes = Assets::ReadText(file);
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                          &w, &h, &channels, 4);
    if (!data) throw ContentError(file, "", std::string("not a readable image: ") + stbi_failure_reason());
    Image image;
    image.width = w;
    image.height = h;
    image.pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return image;
}

}  // namespace

std::shared_ptr<Texture> ReadTexture(const Json& j, LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected a texture description (an object with \"file\" or \"pattern\")");
    auto texture = std::make_shared<Texture>();
    bool hasSource = false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        PathScope scope(ctx, it.key());
        if (it.key() == "file") {
            if (!it->is_string()) ctx.Fail("expected the path of a PNG file");
            try {
                texture->image = DecodePng(it->get<std::string>());
            } catch (const ContentError& e) {
                ctx.Fail(std::string("image could not be loaded: ") + e.what());
            }
            hasSource = true;
        } else if (it.key() == "pattern") {
            TexturePattern pattern;
            Codec<TexturePattern>::Read(*it, pattern, ctx);
            texture->image = GeneratePattern(pattern);
            hasSource = true;
        } else if (it.key() == "repeat") {
            Codec<bool>::Read(*it, texture->repeat, ctx);
        } else if (it.key() == "smooth") {
            Codec<bool>::Read(*it, texture->smooth, ctx);
        } else {
            ctx.Fail("unknown key \"" + it.key() + "\" (a texture has file, pattern, repeat, smooth)");
        }
    }
    if (!hasSource) ctx.Fail("a texture needs a \"file\" or a \"pattern\"");
    return texture;
}

std::shared_ptr<const Texture> LoadTexture(const std::string& path) {
    if (EndsWith(path, ".png")) {
        auto texture = std::make_shared<Texture>();
        texture->image = DecodePng(path);
        return texture;
    }
    AssetFile ctx(path);
    return ReadTexture(Assets::ReadJson(path), ctx);
}

}  // namespace tt
