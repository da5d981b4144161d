/*
 * Checks that haptic requests are journaled with the state of the switch, and that a controller
 * rumbles only when the switch is on and the caller asks for it. The journal is read back as JSON,
 * while the rumbles are counted by a virtual SDL controller whose callback writes to a global log.
 * SDL is started only inside the controller test and shut down there, so the other tests run
 * without any device.
 */
#include "platform/services/Haptics.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/core/Journal.h"

namespace tt {
namespace {

class HapticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Journal::Clear();
        Haptics::SetEnabled(true);
    }
    // The switch is process-wide and tests leave it off, so it is turned on again for whatever
    // runs next.
    void TearDown() override { Haptics::SetEnabled(true); }
};

// Kept by hand: a new enumerator has to be added here and to the expected names below, or these
// tests will not cover it.
constexpr HapticKind kAllKinds[] = {HapticKind::Selection,   HapticKind::Success,      HapticKind::Failure,
                                    HapticKind::LightImpact, HapticKind::MediumImpact, HapticKind::HeavyImpact,
                                    HapticKind::RigidImpact};

TEST_F(HapticsTest, EveryRequestIsRecordedWithTheSwitchAtThatMoment) {
    struct Case {
        HapticKind kind;
        bool rumble;
        bool enabled;
    };
    const Case cases[] = {
        {HapticKind::LightImpact, false, true},
        {HapticKind::HeavyImpact, true, true},
        {HapticKind::Success, true, false},
        {HapticKind::Selection, false, false},
    };
    // The ordered variant keeps keys as inserted, which the comparison of the dumped text below
    // relies on.
    nlohmann::ordered_json expected = nlohmann::ordered_json::array();
    for (const Case& c : cases) {
        Haptics::SetEnabled(c.enabled);
        EXPECT_EQ(Haptics::Enabled(), c.enabled);
        Haptics::Play(c.kind, c.rumble);  // SDL is not initialised here: recorded, nothing played
        expected.push_back({{"kind", Haptics::KindName(c.kind)}, {"rumble", c.rumble}, {"enabled", c.enabled}});
    }
    EXPECT_EQ(Journal::Channel("haptics"), expected);
    EXPECT_EQ(Journal::Channel("haptics")[0].dump(), R"({"kind":"LightImpact","rumble":false,"enabled":true})");
}

TEST_F(HapticsTest, KindNamesAreTheEnumeratorNames) {
    // A set also catches two kinds sharing a name, since it would then come out smaller than the
    // expected one.
    std::set<std::string> names;
    for (HapticKind kind : kAllKinds) names.insert(Haptics::KindName(kind));
    EXPECT_EQ(names, (std::set<std::string>{"Selection", "Success", "Failure", "LightImpact", "MediumImpact",
                                            "HeavyImpact", "RigidImpact"}));
}

// A virtual SDL game controller that counts the rumbles it is asked for.
struct RumbleLog {
    int calls = 0;       // rumble requests that reached the controller
    Uint16 low = 0;      // the last request's motors
    Uint16 high = 0;
};
// Global because SDL reaches RecordRumble through a plain function pointer, which cannot capture a
// test's locals.
RumbleLog g_rumbles;

// Returning 0 tells SDL that the request succeeded.
int RecordRumble(void*, Uint16 low, Uint16 high) {
    ++g_rumbles.calls;
    g_rumbles.low = low;
    g_rumbles.high = high;
    return 0;
}

TEST_F(HapticsTest, RumblesAControllerOnlyWhenEnabledAndAsked) {
    // Has to come before SDL_Init, which starts the joystick drivers.
    SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");  // only the virtual controller below
    ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    desc.Rumble = RecordRumble;
    int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(device));
    // Counting starts here, so anything sent while the controller was attached does not matter.
    g_rumbles = {};

    Haptics::SetEnabled(false);
    for (HapticKind kind : kAllKinds) Haptics::Play(kind, true);
    EXPECT_EQ(g_rumbles.calls, 0) << "played while switched off";
    Haptics::SetEnabled(true);
    Haptics::Play(HapticKind::HeavyImpact, false);
    EXPECT_EQ(g_rumbles.calls, 0) << "rumbled without being asked to";
    for (HapticKind kind : kAllKinds) {
        SCOPED_TRACE(Haptics::KindName(kind));
        // Read anew for each kind, because the stopping request at the end of the pass goes
        // through the same callback and raises the count too.
        int before = g_rumbles.calls;
        Haptics::Play(kind, true);
        EXPECT_EQ(g_rumbles.calls, before + 1);
        // Either motor is enough. The two 16-bit values are added as int, so the sum cannot wrap
        // round to zero.
        EXPECT_GT(g_rumbles.low + g_rumbles.high, 0);
        // SDL drops a request equal to the one still running; stop it so each kind reaches the pad.
        SDL_GameControllerRumble(SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(device)), 0, 0, 0);
    }
    // Seven requests while switched off, one without rumble and seven with it: 2 * 7 + 1 = 15.
    // Refused rumbles are recorded as well.
    EXPECT_EQ(Journal::Channel("haptics").size(), 2 * std::size(kAllKinds) + 1);

    // After the controller is gone and SDL shut down, requests are still recorded and safe.
    SDL_JoystickDetachVirtual(device);
    SDL_Quit();
    // Taken after the shutdown, so a stop sent while the controller closes is not mistaken for a
    // new rumble.
    int calls = g_rumbles.calls;
    Haptics::Play(HapticKind::Failure, true);
    EXPECT_EQ(g_rumbles.calls, calls);
    EXPECT_EQ(Journal::Channel("haptics").back()["kind"], "Failure");
}

}  // namespace
}  // namespace tt
