// JsonSerializer: records with public fields to and from compact JSON, for the files the game
// keeps in the data directory. The record declares its fields once (static Reflect, the same
// declaration content uses); output has the members in declaration order, booleans as
// true/false; reading matches members by name, ignores unknown members, keeps defaults for
// missing ones and reports malformed text as an error value.
// Depends on: content/Reflect.
#pragma once
#include <optional>
#include <string>

#include "platform/content/Reflect.h"

namespace tt {

namespace detail {
// Reading a saved file resolves no object references.
struct FileContext final : LoadContext {
    std::string name;  // the file, for error messages
    const std::string& file() const override { return name; }
    GameObject* ResolveObject(std::string_view) override { return nullptr; }
};
}  // namespace detail

template <Reflected T> std::string ToJson(const T& record) { return WriteFields(FieldsOf<T>(), &record).dump(); }

// Fills `record` from `text`; on malformed text or a member of the wrong type returns false with
// `error` set and leaves `record` as it was.
template <Reflected T> bool FromJson(const std::string& text, T& record, std::string& error) {
    Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    T read = record;
    detail::FileContext ctx;
    ctx.strict = false;
    try {
        ReadFields(FieldsOf<T>(), j, &read, ctx);
    } catch (const ContentError& e) {
        error = e.jsonPath() + ": " + e.reason();
        return false;
    }
    record = std::move(read);
    return true;
}

}  // namespace tt
