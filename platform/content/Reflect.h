// Reflect: field declarations made once per component or record type, serving content loading,
// the state dump and the validator.
//
//   struct Level { AssetRef<Template> prefab; int winReward = 100; int loseReward = 10;
//                  static void Reflect(Fields<Level>& f) {
//                      f.Field("prefab", &Level::prefab).Field("winReward", &Level::winReward); } };
//
// A value type V is readable when Codec<V> exists: numbers, bool, std::string, glm vectors,
// Color, enums with EnumNames, std::vector<V>, records with a static Reflect, Handle<GameObject>,
// Handle<C> for components, AssetRef<T> and OperationRef.
// Depends on: core, nlohmann/json, glm.
#pragma once
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "platform/content/ContentError.h"
#include "platform/core/Color.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace tt {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// What a reader needs while it reads one value: where it is (for errors) and how to resolve
// references to objects of the file being loaded.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    virtual const std::string& file() const = 0;
    // Resolves a path from the file's top level ("Mermaid/Model"); nullptr when nothing is there.
    virtual GameObject* ResolveObject(std::string_view path) = 0;
    // JSON pointer of the value being read, maintained by the readers.
    std::string path;
    // Unknown members are errors in content; saved files ignore them.
    bool strict = true;
    [[noreturn]] void Fail(const std::string& reason) const { throw ContentError(file(), path, reason); }
};

// Keeps ctx.path pointing at a member while it is read.
struct PathScope {
    PathScope(LoadContext& ctx, std::string_view part) : ctx_(ctx), saved_(ctx.path.size()) {
        ctx.path += '/';
        ctx.path += part;
    }
    ~PathScope() { ctx_.path.resize(saved_); }
    LoadContext& ctx_;
    size_t saved_;
};

template <class V, class Enable = void> struct Codec;  // Read(const Json&, V&, LoadContext&), Write(const V&), Expected()

// Enumerations read by name: specialise with a table of names in declaration order.
//   template <> struct EnumNames<ObstacleType> { static constexpr std::array names{"Hook", "Shark"}; };
template <class E> struct EnumNames;

// The numbers a field can use, beyond what its type holds: a speed the mermaid can swim at, a
// count the game can place, a price every sum of pearls stays inside int with. For a vector or
// a list field, every number in it.
struct NumberRange {
    double min;                 // the lowest value allowed (or the bound above which values lie)
    double max;                 // the highest value allowed
    bool minExcluded = false;   // true: values must lie above `min` (a speed above 0)

    bool Holds(double v) const { return (minExcluded ? v > min : v >= min) && v <= max; }
    std::string Describe() const;
};
// Above zero and at most `max`: speeds, durations.
constexpr NumberRange Positive(double max) { return {0.0, max, true}; }
// From `min` to `max`, both included: counts, rewards, prices, coordinates.
constexpr NumberRange Between(double min, double max) { return {min, max, false}; }

// Fails with ctx when a number in `j` (a number, or arrays of them) lies outside `range`.
void CheckRange(const Json& j, const NumberRange& range, LoadContext& ctx);

// One declared field of a type.
struct FieldInfo {
    std::string name;                                               // the field's name in content
    std::string expected;                                           // what a value must be, for errors
    std::function<void(const Json&, void*, LoadContext&)> read;     // reads into the object
    std::function<OrderedJson(const void*)> write;                  // writes for dumps and files
};

template <class T> class Fields {
public:
    template <class V> Fields& Field(std::string name, V T::*member) { return Add(std::move(name), member, std::nullopt); }
    // A number field (or a field of numbers) that must lie within `range`.
    template <class V> Fields& Field(std::string name, V T::*member, NumberRange range) {
        return Add(std::move(name), member, range);
    }
    const std::vector<FieldInfo>& list() const { return list_; }

private:
    template <class V> Fields& Add(std::string name, V T::*member, std::optional<NumberRange> range) {
        FieldInfo info;
        info.name = std::move(name);
        info.expected = Codec<V>::Expected() + (range ? ", " + range->Describe() : "");
        info.read = [member, range](const Json& j, void* object, LoadContext& ctx) {
            Codec<V>::Read(j, static_cast<T*>(object)->*member, ctx);
            if (range) CheckRange(j, *range, ctx);
        };
        info.write = [member](const void* object) { return Codec<V>::Write(static_cast<const T*>(object)->*member); };
        list_.push_back(std::move(info));
        return *this;
    }
    std::vector<FieldInfo> list_;
};

template <class T> const std::vector<FieldInfo>& FieldsOf() {
    static const Fields<T> fields = [] {
        Fields<T> f;
        T::Reflect(f);
        return f;
    }();
    return fields.list();
}

// Reads a JSON object into a record or component through its declared fields. Unknown members
// are errors when ctx.strict (content), ignored otherwise (saved files).
void ReadFields(const std::vector<FieldInfo>& fields, const Json& j, void* object, LoadContext& ctx);
OrderedJson WriteFields(const std::vector<FieldInfo>& fields, const void* object);

template <class T> concept Reflected = requires(Fields<T>& f) { T::Reflect(f); };

// ------------------------------------------------------------------ scalar codecs

// A JSON number as V; false when V cannot hold it: a fraction or a value past the ends of an
// integer type, or a value past float's largest (it would read as infinity, which JSON cannot
// write back: the next save would hold null).
template <class V> bool NumberAs(const Json& j, V& out) {
    if (!j.is_number()) return false;
    using Limits = std::numeric_limits<V>;
    if constexpr (std::is_integral_v<V>) {
        if (j.is_number_unsigned()) {
            auto n = j.get<uint64_t>();
            if (n > static_cast<uint64_t>(Limits::max())) return false;
        } else if (j.is_number_integer()) {
            auto n = j.get<int64_t>();
            if (n < static_cast<int64_t>(Limits::min()) ||
                (n > 0 && static_cast<uint64_t>(n) > static_cast<uint64_t>(Limits::max())))
                return false;
        } else {
            // Exact bounds as doubles: V's range is [-2^digits, 2^digits) (signed) or [0, 2^digits).
            double d = j.get<double>();
            double top = std::ldexp(1.0, Limits::digits);
            if (std::trunc(d) != d || d >= top || d < (Limits::is_signed ? -top : 0.0)) return false;
        }
    } else {
        double d = j.get<double>();
        if (!(std::abs(d) <= static_cast<double>(Limits::max()))) return false;
    }
    out = j.get<V>();
    return true;
}

template <class V> struct Codec<V, std::enable_if_t<std::is_arithmetic_v<V> && !std::is_same_v<V, bool>>> {
    static void Read(const Json& j, V& out, LoadContext& ctx) {
        if (!NumberAs(j, out)) ctx.Fail("expected " + Expected());
    }
    static OrderedJson Write(const V& v) { return v; }
    static std::string Expected() {
        using Limits = std::numeric_limits<V>;
        if constexpr (std::is_integral_v<V>)
            return "an integer from " + std::to_string(Limits::min()) + " to " + std::to_string(Limits::max());
        else if constexpr (sizeof(V) < sizeof(double))
            return "a number of at most 3.4e38 either way";
        else
            return "a number";
    }
};

template <> struct Codec<bool> {
    static void Read(const Json& j, bool& out, LoadContext& ctx) {
        if (!j.is_boolean()) ctx.Fail("expected true or false");
        out = j.get<bool>();
    }
    static OrderedJson Write(const bool& v) { return v; }
    static std::string Expected() { return "true or false"; }
};

template <> struct Codec<std::string> {
    static void Read(const Json& j, std::string& out, LoadContext& ctx) {
        if (!j.is_string()) ctx.Fail("expected a string");
        out = j.get<std::string>();
    }
    static OrderedJson Write(const std::string& v) { return v; }
    static std::string Expected() { return "a string"; }
};

// Fixed-size float arrays: glm vectors and colours read from [x, y, ...].
template <int N, class V> struct FloatArrayCodec {
    static void Read(const Json& j, V& out, LoadContext& ctx) {
        if (!j.is_array() || j.size() != N) ctx.Fail("expected " + Expected());
        for (int i = 0; i < N; ++i) {
            if (!NumberAs(j[i], out[i])) ctx.Fail("expected " + Expected());
        }
    }
    static OrderedJson Write(const V& v) {
        OrderedJson a = OrderedJson::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
    static std::string Expected() { return "an array of " + std::to_string(N) + " numbers"; }
};
template <> struct Codec<glm::vec2> : FloatArrayCodec<2, glm::vec2> {};
template <> struct Codec<glm::vec3> : FloatArrayCodec<3, glm::vec3> {};
template <> struct Codec<glm::vec4> : FloatArrayCodec<4, glm::vec4> {};

// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <> struct Codec<Color> {
    static void Read(const Json& j, Color& out, LoadContext& ctx);
    static OrderedJson Write(const Color& c) { return OrderedJson::array({c.r, c.g, c.b, c.a}); }
    static std::string Expected() { return "a colour ([r, g, b(, a)] in 0..1 or \"#RRGGBB(AA)\")"; }
};

template <class E> struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const Json& j, E& out, LoadContext& ctx) {
        const auto& names = EnumNames<E>::names;
        if (j.is_string()) {
            for (size_t i = 0; i < names.size(); ++i)
                if (j.get<std::string>() == names[i]) {
                    out = static_cast<E>(i);
                    return;
                }
        }
        ctx.Fail("expected " + Expected());
    }
    static OrderedJson Write(const E& v) {
        const auto& names = EnumNames<E>::names;
        size_t i = static_cast<size_t>(v);
        return i < names.size() ? OrderedJson(names[i]) : OrderedJson(static_cast<int>(i));
    }
    static std::string Expected() {
        std::string s = "one of";
        for (auto n : EnumNames<E>::names) s += std::string(" \"") + n + "\"";
        return s;
    }
};

template <class V> struct Codec<std::vector<V>> {
    static void Read(const Json& j, std::vector<V>& out, LoadContext& ctx) {
        if (!j.is_array()) ctx.Fail("expected an array of " + Codec<V>::Expected());
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            PathScope scope(ctx, std::to_string(i));
            Codec<V>::Read(j[i], out[i], ctx);
        }
    }
    static OrderedJson Write(const std::vector<V>& v) {
        OrderedJson a = OrderedJson::array();
        for (auto& e : v) a.push_back(Codec<V>::Write(e));
        return a;
    }
    static std::string Expected() { return "an array"; }
};

template <Reflected V> struct Codec<V> {
    static void Read(const Json& j, V& out, LoadContext& ctx) { ReadFields(FieldsOf<V>(), j, &out, ctx); }
    static OrderedJson Write(const V& v) { return WriteFields(FieldsOf<V>(), &v); }
    static std::string Expected() { return "an object"; }
};

// ------------------------------------------------------------------ references

// The object a reference names: null for JSON null, otherwise the object at the path or an error.
inline GameObject* ReadObjectPath(const Json& j, LoadContext& ctx) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) ctx.Fail("expected an object path");
    GameObject* o = ctx.ResolveObject(j.get<std::string>());
    if (!o) ctx.Fail("no object at path \"" + j.get<std::string>() + "\"");
    return o;
}

// An object of the same file, by its path from the file's top level; null allowed.
template <> struct Codec<Handle<GameObject>> {
    static void Read(const Json& j, Handle<GameObject>& out, LoadContext& ctx) { out = ReadObjectPath(j, ctx); }
    static OrderedJson Write(const Handle<GameObject>& h) { return h ? OrderedJson(h->Path()) : OrderedJson(); }
    static std::string Expected() { return "an object path"; }
};

// A component of kind C on an object of the same file, by the object's path.
template <class C> struct Codec<Handle<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static void Read(const Json& j, Handle<C>& out, LoadContext& ctx) {
        GameObject* o = ReadObjectPath(j, ctx);
        if (!o) {
            out = nullptr;
            return;
        }
        C* c = o->GetComponent<C>();
        if (!c) ctx.Fail("the object at \"" + j.get<std::string>() + "\" has no component of the expected kind");
        out = c;
    }
    static OrderedJson Write(const Handle<C>& h) {
        return h ? OrderedJson(h->gameObject()->Path()) : OrderedJson();
    }
    static std::string Expected() { return "an object path"; }
};

}  // namespace tt
