/*
 * Turns a PNG path or a JSON description into a Texture that carries a recipe for its pixels
 * instead of the pixels. Loading checks what is cheap to check, such as the image header and the
 * keys, and stores a closure in source. The first call of image() runs that closure and keeps the
 * result, so faults in the compressed data surface there unless CheckPngFile has decoded the file
 * beforehand.
 */
#include "platform/render/Texture.h"

#include <stb_image.h>

#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/render/AssetFile.h"
#include "platform/render/ProceduralTexture.h"

namespace tt {
namespace {

// Ignores case in s only, so suffix must be given in lower case: "A.PNG" matches ".png". The
// length test comes first because stepping back n characters in a shorter string would leave its
// bounds.
bool EndsWith(const std::string& s, const char* suffix) {
    size_t n = std::strlen(suffix);
    return s.size() >= n && std::equal(s.end() - static_cast<std::ptrdiff_t>(n), s.end(), suffix, [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

// Reads a PNG file and checks its header; the pixels are decoded by the returned source.
std::function<Image()> PngSource(const std::string& file) {
    // Shared, because std::function may copy the closure and each copy should use the same buffer.
    // The compressed bytes stay in memory as long as the source does.
    auto bytes = std::make_shared<const std::string>(Assets::ReadText(file));
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()), static_cast<int>(bytes->size()), &w, &h,
                               &channels))
        throw ContentError(file, "", std::string("not a readable image: ") + stbi_failure_reason());
    // Captures by value, as the closure outlives this call; decoding needs no second read of the
    // file.
    return [file, bytes] {
        int width = 0, height = 0, found = 0;
        // The final 4 asks for RGBA whatever the file holds; found receives the file's own channel
        // count and is not needed.
        stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                                              static_cast<int>(bytes->size()), &width, &height, &found, 4);
        Image image;
        // Loading is long over by now, so a failure is logged and an empty image returned instead
        // of an exception thrown in the middle of drawing.
        if (!data) {
            Log::Error(file + ": not a readable image: " + stbi_failure_reason());
            return image;
        }
        image.width = width;
        image.height = height;
        // Widened before multiplying so the byte count is not computed in int; 256 x 256 pixels
        // take 262144 bytes.
        image.pixels.assign(data, data + static_cast<size_t>(width) * height * 4);
        stbi_image_free(data);
        return image;
    };
}

}  // namespace

// Decodes and discards the pixels, which catches files whose header is readable but whose data is
// damaged.
void CheckPngFile(const std::string& path) {
    const std::string bytes = Assets::ReadText(path);
    int width = 0, height = 0, found = 0;
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                          &width, &height, &found, 4);
    if (!data) throw ContentError(path, "", std::string("not a readable image: ") + stbi_failure_reason());
    stbi_image_free(data);
}

// An empty result is cached too, so a broken picture is decoded and logged once. Replacing source
// after the first call has no effect. The cache is filled without a lock, so first calls must not
// overlap.
const Image& Texture::image() const {
    if (!image_) image_ = source ? source() : Image{};
    return *image_;
}

std::shared_ptr<Texture> ReadTexture(const Json& j, LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected a texture description (an object with \"file\" or \"pattern\")");
    auto texture = std::make_shared<Texture>();
    bool hasSource = false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        PathScope scope(ctx, it.key());
        if (it.key() == "file") {
            if (!it->is_string()) ctx.Fail("expected the path of a PNG file");
            try {
                texture->source = PngSource(it->get<std::string>());
            } catch (const ContentError& e) {
                // Reported again through ctx, so the error is tied to the description that names
                // the picture, with the original text kept.
                ctx.Fail(std::string("image could not be loaded: ") + e.what());
            }
            hasSource = true;
        } else if (it.key() == "pattern") {
            TexturePattern pattern;
            Codec<TexturePattern>::Read(*it, pattern, ctx);
            // The pattern is copied into the closure because the local ends with this branch.
            texture->source = [pattern] { return GeneratePattern(pattern); };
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

// Any path not ending in .png is read as JSON. A bare PNG keeps the defaults, repeating and
// smooth; other sampling needs a description that names the file.
std::shared_ptr<const Texture> LoadTexture(const std::string& path) {
    if (EndsWith(path, ".png")) {
        auto texture = std::make_shared<Texture>();
        texture->source = PngSource(path);
        return texture;
    }
    AssetFile ctx(path);
    return ReadTexture(Assets::ReadJson(path), ctx);
}

}  // namespace tt
