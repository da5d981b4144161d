// stb_image is compiled here, static, for PNG sprites only.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include "stb_image.h"

#include "platform/ui/Sprite.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/content/Assets.h"
#include "platform/content/ContentError.h"
#include "platform/core/Log.h"
#include "platform/ui/Shapes.h"

namespace tt {

// Both branches return a sprite whose size is known but whose pixels may still be waiting in a
// maker, so a bad name or header throws here while damage deeper in the picture data shows up only
// on decoding.
std::shared_ptr<const Sprite> Sprite::Load(const std::string& path) {
    constexpr std::string_view kShapePrefix = "shape/";
    if (path.rfind(kShapePrefix, 0) == 0) {
        auto sprite = GenerateShape(path.substr(kShapePrefix.size()));
        if (!sprite) throw ContentError(path, "", "unknown shape; known shapes: " + ShapeNames());
        sprite->path = path;
        return std::make_shared<const Sprite>(std::move(*sprite));
    }
    std::ifstream in(Assets::PathOf(path), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that opens but is empty passes this test and is rejected by the header check instead.
    if (!in && bytes.empty()) throw ContentError(path, "", "the sprite file cannot be read");
    // The header is checked now; the pixels are decoded when the sprite is first drawn.
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()), &w,
                               &h, &channels))
        throw ContentError(path, "", std::string("not a readable PNG: ") + stbi_failure_reason());
    auto sprite = std::make_shared<Sprite>();
    sprite->image.width = w;
    sprite->image.height = h;
    // The compressed bytes must outlive this call, so the maker owns them; the shared pointer lets
    // copies of the maker use one buffer.
    sprite->image.maker = [path, file = std::make_shared<const std::string>(std::move(bytes))](std::vector<uint8_t>& out) {
        int width = 0, height = 0, found = 0;
        // The 4 asks for RGBA whatever the file holds; found receives the file's own channel
        // count.
        unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(file->data()),
                                                      static_cast<int>(file->size()), &width, &height, &found, 4);
        // By now loading is over, so a failure is logged and out is left as it was.
        if (!pixels) {
            Log::Error(path + ": not a readable PNG: " + stbi_failure_reason());
            return;
        }
        out.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
        stbi_image_free(pixels);
    };
    sprite->path = path;
    return sprite;
}

}  // namespace tt
