// Fuzz target: a saved record that holds a list of records, read with FromJson. A refused text
// leaves the record as it was and says why; an accepted one writes back as JSON that reads again
// into the same record (what the game saves, it can read on the next start).
#include <string>
#include <vector>

#include "platform/storage/JsonSerializer.h"
#include "tests/fuzz/FuzzTargets.h"

namespace tt {

// A saved record's kinds of values: every codec a file in the data directory may use.
enum class ShopKind { Pattern, Hair, Skin };
template <> struct EnumNames<ShopKind> {
    static constexpr std::array names{"Pattern", "Hair", "Skin"};
};

namespace fuzz {
namespace {

struct ShopEntry {
    int ID = 0;                   // an integer field
    bool payed = false;           // a flag
    float weight = 1.0f;          // a float field
    std::string label;            // text
    ShopKind kind = ShopKind::Pattern;  // an enum read by name
    glm::vec3 offset{0.0f};       // a fixed array of numbers
    Color tint;                   // a colour, as an array or "#RRGGBB"
    std::vector<int> steps;       // a list of plain values

    static void Reflect(Fields<ShopEntry>& f) {
        f.Field("ID", &ShopEntry::ID)
            .Field("payed", &ShopEntry::payed)
            .Field("weight", &ShopEntry::weight)
            .Field("label", &ShopEntry::label)
            .Field("kind", &ShopEntry::kind)
            .Field("offset", &ShopEntry::offset)
            .Field("tint", &ShopEntry::tint)
            .Field("steps", &ShopEntry::steps);
    }
};

struct ShopFile {
    int version = 1;                          // a top-level number
    double total = 0;                         // a double
    std::vector<ShopEntry> entries;           // the list of records
    std::vector<std::vector<ShopEntry>> pages;  // lists nested in lists
    ShopEntry selected;                       // a record inside the record

    static void Reflect(Fields<ShopFile>& f) {
        f.Field("version", &ShopFile::version)
            .Field("total", &ShopFile::total)
            .Field("entries", &ShopFile::entries)
            .Field("pages", &ShopFile::pages)
            .Field("selected", &ShopFile::selected);
    }
};

}  // namespace

int JsonRecord(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    ShopFile record;
    record.entries.resize(1);
    const std::string before = ToJson(record);
    std::string error;
    if (!FromJson(text, record, error)) {
        FUZZ_CHECK(!error.empty(), "refused without a reason");
        FUZZ_CHECK(ToJson(record) == before, "a refused text changed the record");
        return 0;
    }
    const std::string saved = ToJson(record);
    ShopFile again;
    std::string againError;
    FUZZ_CHECK(FromJson(saved, again, againError), "what was saved cannot be read back: " + againError + " in " + saved);
    FUZZ_CHECK(ToJson(again) == saved, "read back differently: " + saved + " became " + ToJson(again));
    return 0;
}

}  // namespace fuzz
}  // namespace tt
