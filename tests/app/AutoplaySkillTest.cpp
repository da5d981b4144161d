// The bot's three skills: named as on the command line, and ordered as players are, so that a
// slip in the table (a casual player quicker than an expert) is caught.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/AutoplaySkill.h"

namespace tt::test {
namespace {

using autoplay::ProfileOf;
using autoplay::Skill;
using autoplay::SkillProfile;

TEST(AutoplaySkill, NamesRoundTripAndOthersAreRefused) {
    for (Skill skill : {Skill::Casual, Skill::Good, Skill::Expert}) {
        const std::string name = autoplay::SkillName(skill);
        EXPECT_EQ(autoplay::SkillNamed(name), skill) << name;
        EXPECT_NE(std::string(autoplay::SkillNames()).find(name), std::string::npos) << name;
    }
    for (const char* other : {"", "Good", "pro", "casual "}) EXPECT_FALSE(autoplay::SkillNamed(other)) << other;
}

// Each figure, read so that more is worse: casual worse than good, good worse than expert (or
// the same), and every range the right way round.
TEST(AutoplaySkill, CasualIsNeverBetterThanGoodNorGoodThanExpert) {
    struct Figure {
        const char* name;
        std::function<float(const SkillProfile&)> worse;
    };
    const Figure figures[] = {
        {"look every", [](const SkillProfile& p) { return p.lookEvery.low + p.lookEvery.high; }},
        {"reaction", [](const SkillProfile& p) { return p.reaction.low + p.reaction.high; }},
        {"aim spread", [](const SkillProfile& p) { return p.aimSpread.low + p.aimSpread.high; }},
        {"horizon", [](const SkillProfile& p) { return -p.horizonSeconds; }},
        {"finger speed", [](const SkillProfile& p) { return -(p.fingerSpeed.low + p.fingerSpeed.high); }},
        {"sweep misjudged", [](const SkillProfile& p) { return p.sweepMisjudged; }},
        {"net misjudged", [](const SkillProfile& p) { return p.netMisjudged; }},
        {"net cost seen", [](const SkillProfile& p) { return -(p.netCostSeen.low + p.netCostSeen.high); }},
    };
    const SkillProfile& casual = ProfileOf(Skill::Casual);
    const SkillProfile& good = ProfileOf(Skill::Good);
    const SkillProfile& expert = ProfileOf(Skill::Expert);
    for (const Figure& f : figures) {
        EXPECT_GE(f.worse(casual), f.worse(good)) << f.name;
        EXPECT_GE(f.worse(good), f.worse(expert)) << f.name;
    }
    for (const SkillProfile* p : {&casual, &good, &expert}) {
        for (autoplay::Range r : {p->lookEvery, p->reaction, p->aimSpread, p->fingerSpeed, p->netCostSeen})
            EXPECT_LE(r.low, r.high) << p->name;
        EXPECT_GT(p->lookEvery.low, 0.0f) << p->name << ": she must look again later, not every frame forever";
        EXPECT_GT(p->fingerSpeed.low, 0.0f) << p->name;
        EXPECT_GT(p->horizonSeconds, 0.0f) << p->name;
        EXPECT_TRUE(p->sweepMisjudged >= 0.0f && p->sweepMisjudged <= 1.0f) << p->name;
        EXPECT_TRUE(p->netMisjudged >= 0.0f && p->netMisjudged <= 1.0f) << p->name;
        EXPECT_LE(p->netCostSeen.high, 1.0f) << p->name << ": a misjudged net looks cheaper, never dearer";
    }
    EXPECT_EQ(expert.sweepMisjudged, 0.0f) << "the expert reads every moving hazard";
    EXPECT_EQ(expert.netMisjudged, 0.0f) << "the expert reads every net";
}

}  // namespace
}  // namespace tt::test
