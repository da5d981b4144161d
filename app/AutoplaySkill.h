// AutoplaySkill: how well the playtest bot plays. Three kinds of player, each a row of one small
// table of ranges; the bot draws from them with its own seeded source (the run's seed), so the
// same seed plays the same game:
//   - casual: plays with one thumb while doing something else: looks up late and seldom, sees
//     about a second ahead, a slow and loose finger, often reads a moving hazard by where it is
//     rather than where it swings, and now and then thinks a net cheaper than it is;
//   - good: a player who knows the game: quick enough, sees a good stretch ahead, aims well,
//     only sometimes misreads a swing or a net;
//   - expert: the bot at its best: looks often, acts at once, sees furthest, never misjudges.
//   const SkillProfile& p = ProfileOf(Skill::Casual);
//   float reaction = Uniform(p.reaction.low, p.reaction.high);
// Depends on: the standard library.
#pragma once
#include <optional>
#include <string>

namespace tt::autoplay {

enum class Skill { Casual, Good, Expert };

// A range the bot draws uniformly from.
struct Range {
    float low;
    float high;
};

struct SkillProfile {
    Skill skill;
    const char* name;          // as on the command line and in the reports
    Range lookEvery;           // seconds between two looks at what lies ahead
    Range reaction;            // seconds from a look until her finger acts on it
    Range aimSpread;           // the spread of her aim, units (drawn once a run, applied per look)
    float horizonSeconds;      // how far ahead she plans, in seconds of swimming
    float hazardRoom;          // room she means to keep from a hazard or net, units
    Range fingerSpeed;         // window widths per second her finger moves at most (drawn once a run)
    float sweepMisjudged;      // chance a moving hazard is read by where it is, not by what it sweeps
    float netMisjudged;        // chance a net is thought cheaper than it is
    Range netCostSeen;         // ... and then the share of its health she thinks it has
};

// The profile of `skill`.
const SkillProfile& ProfileOf(Skill skill);
// The skill named `name` ("casual", "good", "expert"); nullopt for any other text.
std::optional<Skill> SkillNamed(const std::string& name);
const char* SkillName(Skill skill);
// The names of every skill, "casual|good|expert", for usage lines and errors.
const char* SkillNames();

}  // namespace tt::autoplay
