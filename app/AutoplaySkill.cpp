// AutoplaySkill: the three players the bot can be, as one table.
#include "app/AutoplaySkill.h"

#include <array>

namespace tt::autoplay {
namespace {

// skill, name, look every, reaction, aim spread, horizon, hazard room, finger speed, sweep
// misjudged, net misjudged, net cost seen
constexpr std::array<SkillProfile, 3> kProfiles = {{
    {Skill::Casual, "casual", {0.2f, 0.35f}, {0.25f, 0.45f}, {0.5f, 0.9f}, 1.1f, 0.2f, {0.7f, 1.0f}, 0.5f, 0.3f, {0.4f, 0.7f}},
    {Skill::Good, "good", {0.1f, 0.2f}, {0.08f, 0.18f}, {0.15f, 0.35f}, 1.8f, 0.7f, {1.05f, 1.4f}, 0.1f, 0.05f, {0.6f, 0.8f}},
    {Skill::Expert, "expert", {0.06f, 0.14f}, {0.0f, 0.04f}, {0.05f, 0.2f}, 2.2f, 0.45f, {1.3f, 1.7f}, 0.0f, 0.0f, {1.0f, 1.0f}},
}};

}  // namespace

const SkillProfile& ProfileOf(Skill skill) {
    for (const SkillProfile& p : kProfiles)
        if (p.skill == skill) return p;
    return kProfiles[1];
}

std::optional<Skill> SkillNamed(const std::string& name) {
    for (const SkillProfile& p : kProfiles)
        if (name == p.name) return p.skill;
    return std::nullopt;
}

const char* SkillName(Skill skill) { return ProfileOf(skill).name; }

const char* SkillNames() { return "casual|good|expert"; }

}  // namespace tt::autoplay
