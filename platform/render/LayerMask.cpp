/*
 * Turns layer names into bits of a 32-bit set and back, with Layers as the source of the
 * name-to-index mapping. The codec checks names one at a time, so that an error carries the
 * position of the bad entry.
 */
#include "platform/render/LayerMask.h"

#include "platform/core/Layers.h"

namespace tt {

LayerMask LayerMask::Of(std::initializer_list<std::string_view> names) { return {Layers::Mask(names)}; }

LayerMask LayerMask::With(std::string_view layer) const { return {bits | Layers::Mask({layer})}; }

LayerMask LayerMask::Without(std::string_view layer) const { return {bits & ~Layers::Mask({layer})}; }

void Codec<LayerMask>::Read(const Json& j, LayerMask& out, LoadContext& ctx) {
    if (j.is_string() && j.get<std::string>() == "Everything") {
        out = LayerMask::Everything();
        return;
    }
    if (j.is_string() && j.get<std::string>() == "Nothing") {
        out = LayerMask::Nothing();
        return;
    }
    if (!j.is_array()) ctx.Fail("expected " + Expected());
    // A default mask has every bit set, so the list must start from none.
    out = LayerMask::Nothing();
    for (size_t i = 0; i < j.size(); ++i) {
        PathScope scope(ctx, std::to_string(i));
        if (!j[i].is_string()) ctx.Fail("expected a layer name");
        int index = Layers::Index(j[i].get<std::string>());
        if (index < 0) ctx.Fail(Layers::NotDeclared(j[i].get<std::string>()));
        // Index 3 sets bit value 8; a repeated name changes nothing.
        out.bits |= 1u << index;
    }
}

OrderedJson Codec<LayerMask>::Write(const LayerMask& mask) {
    if (mask.bits == ~0u) return "Everything";
    OrderedJson names = OrderedJson::array();
    // A set bit whose layer has no name is written as its number. An empty mask gives an empty
    // list, which reads back as Nothing.
    for (int i = 0; i < 32; ++i)
        if (mask.Contains(i)) names.push_back(Layers::Name(i).empty() ? std::to_string(i) : Layers::Name(i));
    return names;
}

}  // namespace tt
