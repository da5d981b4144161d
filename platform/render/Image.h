// Image: RGBA8 pixels in CPU memory: procedural textures, PNG files, font atlases, screenshots.
// The GL backend uploads an image on first use and again whenever `version` changes. An image
// may be made on first use (`maker`), so a run that never draws it never makes its pixels.
// Depends on: nothing.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace tt {

// A process-unique number that a copy does not inherit, so GPU caches keyed by it never mistake
// a new object at a recycled address, or a copy, for the one they uploaded.
class UniqueId {
public:
    UniqueId() : value_(Next()) {}
    UniqueId(const UniqueId&) : value_(Next()) {}
    UniqueId& operator=(const UniqueId&) { return *this; }  // keeps its own identity
    uint64_t value() const { return value_; }

private:
    static uint64_t Next() {
        static std::atomic<uint64_t> counter{0};
        return ++counter;
    }
    uint64_t value_;
};

struct Image {
    int width = 0;                 // in pixels
    int height = 0;                // in pixels
    // width * height * 4 bytes, rows from the top. Mutable for images made on first use (below):
    // reading them through a const image may fill them.
    mutable std::vector<uint8_t> pixels;
    uint64_t version = 1;          // bumped by whoever changes the pixels, so uploads follow
    UniqueId id;                   // identity for the GPU texture cache
    // For an image made on first use (a PNG sprite decoded only when it is drawn): fills the
    // pixels when they are first asked for through Pixels() or At(). Width and height are known
    // from the start; a maker that fails leaves the pixels empty (uploads show magenta).
    mutable std::function<void(std::vector<uint8_t>&)> maker;

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 255) {}
    const std::vector<uint8_t>& Pixels() const {
        if (maker) std::exchange(maker, nullptr)(pixels);
        return pixels;
    }
    uint8_t* At(int x, int y) {
        Pixels();
        return &pixels[(static_cast<size_t>(y) * width + x) * 4];
    }
    const uint8_t* At(int x, int y) const { return &Pixels()[(static_cast<size_t>(y) * width + x) * 4]; }
};

}  // namespace tt
