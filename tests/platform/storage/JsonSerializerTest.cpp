// Records to and from the compact JSON of the game's files.
#include <gtest/gtest.h>

#include "platform/storage/JsonSerializer.h"

namespace tt::test {
namespace {

struct Entry {
    int ID = 0;
    bool payed = false;
    bool watchVideo = false;
    // The strings are the JSON keys, and the order of the Field calls is the order expected in the
    // written text.
    static void Reflect(Fields<Entry>& f) {
        f.Field("ID", &Entry::ID).Field("payed", &Entry::payed).Field("watchVideo", &Entry::watchVideo);
    }
};
struct Unlocks {
    int tail_id = 0;
    std::vector<Entry> patterns;
    static void Reflect(Fields<Unlocks>& f) { f.Field("tail_id", &Unlocks::tail_id).Field("patterns", &Unlocks::patterns); }
};

TEST(JsonSerializer, WritesCompactMembersInDeclarationOrder) {
    Unlocks u;
    u.patterns = {{0, true, false}, {3, false, true}};
    EXPECT_EQ(ToJson(u), R"({"tail_id":0,"patterns":[{"ID":0,"payed":true,"watchVideo":false},{"ID":3,"payed":false,"watchVideo":true}]})");
}

TEST(JsonSerializer, ReadsLenientlyAndReportsMalformedText) {
    Unlocks u;
    std::string error;
    // The keys extra and unknown have no Field and several known members are absent, yet the read
    // must succeed.
    ASSERT_TRUE(FromJson(R"({"patterns":[{"ID":4,"extra":"x"}],"unknown":1})", u, error)) << error;
    EXPECT_EQ(u.tail_id, 0) << "missing members keep their defaults";
    ASSERT_EQ(u.patterns.size(), 1u);
    EXPECT_EQ(u.patterns[0].ID, 4);
    EXPECT_FALSE(u.patterns[0].payed);

    Unlocks kept;
    kept.tail_id = 9;
    // No text, text cut off after a colon, an array in place of the object, and a string for an
    // int. All share kept, which must still hold 9 after each.
    for (const char* bad : {"", "{\"tail_id\":", "[1,2]", R"({"tail_id":"nine"})"}) {
        EXPECT_FALSE(FromJson(bad, kept, error)) << bad;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(kept.tail_id, 9) << "a failed read changes nothing";
    }
}

}  // namespace
}  // namespace tt::test
