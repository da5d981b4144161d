/*
 * Moves objects to and from JSON through their FieldInfo lists, and holds the range check and the
 * colour reader. Reading is driven by the members present in the JSON, writing by the declared
 * fields. Each nested step extends ctx.path through a PathScope, so a Fail at any depth throws
 * with the pointer to the offending value.
 */
#include "platform/content/Reflect.h"

#include <charconv>
#include <sstream>

namespace tt {

std::string NumberRange::Describe() const {
    std::ostringstream out;
    out.precision(15);  // whole bounds in full: 1000000, not 1e+06
    out << (minExcluded ? "above " : "from ") << min << (minExcluded ? " and at most " : " to ") << max;
    return out.str();
}

void CheckRange(const Json& j, const NumberRange& range, LoadContext& ctx) {
    // Recurses so that a list of vectors is checked number by number; with the second item's first
    // number out of range, the path ends in /1/0. Values that are neither arrays nor numbers pass.
    if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i) {
            PathScope scope(ctx, std::to_string(i));
            CheckRange(j[i], range, ctx);
        }
    } else if (j.is_number() && !range.Holds(j.get<double>())) {
        std::ostringstream out;
        out << "expected a number " << range.Describe() << ", not " << j.dump();
        ctx.Fail(out.str());
    }
}

void ReadFields(const std::vector<FieldInfo>& fields, const Json& j, void* object, LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected an object");
    // A field absent from the JSON is never visited and keeps the value the object already had.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* field = nullptr;
        for (auto& f : fields)
            if (f.name == it.key()) {
                field = &f;
                break;
            }
        if (!field) {
            if (!ctx.strict) continue;
            PathScope scope(ctx, it.key());
            std::string known;
            for (auto& f : fields) known += (known.empty() ? "" : ", ") + f.name;
            ctx.Fail("unknown field \"" + it.key() + "\"" + (known.empty() ? " (this kind has no fields)" : " (known: " + known + ")"));
        }
        PathScope scope(ctx, it.key());
        // `object` must be of the type `fields` was built for, because the reader casts the void
        // pointer back to it.
        field->read(it.value(), object, ctx);
    }
}

OrderedJson WriteFields(const std::vector<FieldInfo>& fields, const void* object) {
    OrderedJson out = OrderedJson::object();
    for (auto& f : fields) out[f.name] = f.write(object);
    return out;
}

void Codec<Color>::Read(const Json& j, Color& out, LoadContext& ctx) {
    if (j.is_string()) {
        // "#RRGGBB" or "#RRGGBBAA": every character after '#' a hex digit.
        const std::string s = j.get<std::string>();
        unsigned channel[4] = {0, 0, 0, 255};
        // The shape is settled first because the from_chars results below are not examined.
        const bool shaped = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (shaped) {
            // "#FF8000" runs i = 0 to 2 and gives 255, 128, 0; channel[3] stays 255, so alpha is
            // 1.
            for (size_t i = 0; i * 2 + 1 < s.size(); ++i)
                std::from_chars(s.data() + 1 + 2 * i, s.data() + 3 + 2 * i, channel[i], 16);
            out = {channel[0] / 255.0f, channel[1] / 255.0f, channel[2] / 255.0f, channel[3] / 255.0f};
            return;
        }
        ctx.Fail("expected " + Expected());
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) ctx.Fail("expected " + Expected());
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!NumberAs(j[i], c[i])) ctx.Fail("expected " + Expected());
    }
    // Reached only when every element was read, so a bad one leaves `out` untouched.
    out = {c[0], c[1], c[2], c[3]};
}

}  // namespace tt
