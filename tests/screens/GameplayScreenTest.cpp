// The gameplay HUD: its first frame, the rush meter with hoops close together, the pearl icons
// from the pool, the tail number that follows the mermaid, and calls through a stale Instance.
#include "screens/GameplayScreen.h"

#include <cmath>
#include <set>

#include <glm/geometric.hpp>

#include "platform/ui/RectTransform.h"

#include "tests/screens/ScreensFixture.h"

namespace tt::test {
namespace {

// World x, y to screen pixels; everything is in front of the camera.
glm::vec3 Project(glm::vec3 world) { return {100.0f + world.x * 10.0f, 200.0f + world.y * 10.0f, 5.0f}; }

// Every test starts from the same run: level 3, 120 coins, the start button clicked and the HUD
// past its first frame. Tests then drive the HUD directly, or through the manager and the mermaid,
// and step time with Frames and Seconds.
class GameplayScreenTest : public ScreensFixture {
protected:
    // The order matters: the projection and the preferences must be in place before Build, since
    // the HUD's labels show them from its first frame. One frame brings up the home screen so that
    // its button can be clicked, and the next brings up the HUD that Live() returns.
    void SetUp() override {
        ScreensFixture::SetUp();
        Ui::SetWorldToScreen(Project);
        PreferenceStore::SetInt("TEMPLEVEL", 3);
        PreferenceStore::SetInt("COINS", 120);
        Build();
        Frames(1);
        Ui::ClickButton("StartButton");
        Frames(1);
        hud = GameplayScreen::Live();
        ASSERT_NE(hud, nullptr);
    }
    // 0.3 per hoop means three leave the meter at 0.9 and the fourth fills it.
    void Hoop() { ui->UpdateRushProgress(0.3f); }
    float Fill() const { return hud->RushOnProgress->fillAmount; }
    bool Shown(const Handle<UIImage>& i) const { return i->gameObject()->activeSelf(); }
    bool Shown(const Handle<Label>& l) const { return l->gameObject()->activeSelf(); }
    size_t FeverSounds() {
        size_t n = 0;
        for (const std::string& s : Played()) n += s == "FeverMode";
        return n;
    }
    // Sums the differences of all four channels against a small tolerance, because a colour that
    // has been animated may not come back bit for bit.
    bool BackToNormalColour() const {
        const Color& c = hud->RushOnProgress->color;
        const Color& n = hud->rushProgressColor;
        return std::abs(c.r - n.r) + std::abs(c.g - n.g) + std::abs(c.b - n.b) + std::abs(c.a - n.a) < 1e-4f;
    }
    glm::vec2 ScreenPoint(GameObject* o) { return RectTransform::Of(*o).screenPosition(); }

    // Not owning: the HUD belongs to the scene, so this must not be used once a frame has removed
    // the screen.
    GameplayScreen* hud = nullptr;
};

TEST_F(GameplayScreenTest, FirstFrame) {
    EXPECT_EQ(hud->CurrentLevelLabel->text, "3");
    EXPECT_EQ(hud->NextLevelLabel->text, "4");
    EXPECT_EQ(hud->PearlsLabel->text, "120");
    EXPECT_EQ(hud->ScoreLabel->text, "6") << "the tail the mermaid already has";
    EXPECT_FLOAT_EQ(hud->levelProgress->fillAmount, 0.0f);
    EXPECT_FALSE(Shown(hud->RushProgressContainer));
    EXPECT_FALSE(Shown(hud->RushModeLabel));
    EXPECT_FALSE(Shown(hud->RushFireOn));
    EXPECT_FALSE(Shown(hud->ScreenMessageLabel));
}

// Hoops come 0.3 s apart, longer than one 0.2 s fill change, so each change finishes before the
// next starts and the fills add up exactly.
TEST_F(GameplayScreenTest, FourHoopsStartRushWhichDrainsOverTheRushDuration) {
    for (int i = 0; i < 3; ++i) {
        Hoop();
        Seconds(0.3f);
    }
    EXPECT_NEAR(Fill(), 0.9f, 1e-4f);
    EXPECT_TRUE(Shown(hud->RushProgressContainer));
    EXPECT_FALSE(Shown(hud->RushModeLabel));
    EXPECT_FALSE(mermaid->isRushMode);

    Hoop();  // 1.2, clamped to 1
    Seconds(0.2f);
    EXPECT_TRUE(mermaid->isRushMode) << "when the fourth hoop's 0.2 s change ends";
    EXPECT_TRUE(Shown(hud->RushModeLabel));
    EXPECT_TRUE(Shown(hud->RushFireOn));
    // The drain begins as the fourth change ends. This check falls about halfway through its 5 s,
    // and the next one, 5.1 s in, just after its end.
    Seconds(2.5f);
    EXPECT_GT(Fill(), 0.0f);
    EXPECT_LT(Fill(), 1.0f);
    EXPECT_TRUE(mermaid->isRushMode);
    Seconds(2.6f);
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    EXPECT_FALSE(mermaid->isRushMode) << "5 s of drain end it";
    EXPECT_FALSE(Shown(hud->RushProgressContainer));
    EXPECT_FALSE(Shown(hud->RushModeLabel));
    EXPECT_FALSE(Shown(hud->RushFireOn));
    Seconds(0.2f);
    EXPECT_TRUE(BackToNormalColour()) << "the flashing stopped and the colour came back";
    EXPECT_EQ(FeverSounds(), 1u);
}

// The second hoop lands 0.1 s into a 0.2 s change. Were the fill at 0.15 by then, the meter would
// end at 0.45. The two asserts on midway make sure the change really is under way, otherwise the
// final check would prove nothing.
TEST_F(GameplayScreenTest, AHoopDuringARunningChangeAddsToTheFillOnScreen) {
    Hoop();
    Seconds(0.1f);
    float midway = Fill();
    ASSERT_GT(midway, 0.0f);
    ASSERT_LT(midway, 0.3f);
    Hoop();
    Seconds(0.3f);
    EXPECT_NEAR(Fill(), midway + 0.3f, 1e-4f) << "not 0.6, the first change's target plus 0.3";
}

TEST_F(GameplayScreenTest, TwoHoopsCloseTogetherNearAFullMeterStartRushOnce) {
    for (int i = 0; i < 3; ++i) {
        Hoop();
        Seconds(0.3f);
    }
    Hoop();
    Seconds(0.1f);
    Hoop();  // both changes end at 1, one 0.1 s after the other
    // Counted from the fourth hoop, its change ends at 0.2 s and the fifth's at 0.3 s, so at 0.4 s
    // both ends have passed.
    Seconds(0.3f);
    EXPECT_TRUE(hud->isRushRunning());
    EXPECT_EQ(FeverSounds(), 1u) << "the second change's end finds rush already running";
    Seconds(5.5f);
    EXPECT_FALSE(hud->isRushRunning());
    EXPECT_FALSE(mermaid->isRushMode);
    EXPECT_FALSE(Shown(hud->RushProgressContainer));
    // Leaves time for a leftover flash to move the colour away from normal again.
    Seconds(1.0f);
    EXPECT_TRUE(BackToNormalColour()) << "no second flash left running";
}

// A pearl counts for the run as she takes it; the counter counts it as its icon lands, or at
// once when every icon is in flight (such a pearl was once lost).
TEST_F(GameplayScreenTest, PearlIconsFlyFromThePoolAndLand) {
    GameObject* pool = hud->pearlsIconsSet.Get();
    const size_t n = pool->childCount();
    ASSERT_GE(n, 12u);
    // No frame runs inside this loop, so no icon can land and be reused before the last pearl asks
    // for one.
    for (size_t i = 0; i <= n; ++i) manager->run().AddPearl({2, 3, 0});  // the (n+1)-th finds no free icon
    EXPECT_EQ(manager->run().pearls(), static_cast<int>(n + 1));
    std::set<GameObject*> flying;
    for (size_t i = 0; i < n; ++i)
        if (pool->GetChild(i)->activeSelf()) flying.insert(pool->GetChild(i));
    EXPECT_EQ(flying.size(), n) << "each pearl takes its own icon";
    // Project maps the pearl's (2, 3) to 100 + 20 and 200 + 30, and the icon has not moved yet.
    EXPECT_NEAR(glm::distance(ScreenPoint(pool->GetChild(0)), glm::vec2(120, 230)), 0.0f, 0.01f)
        << "an icon starts at the pearl's screen point";
    Seconds(0.3f);
    EXPECT_EQ(hud->PearlsLabel->text, "121") << "only the pearl without an icon is counted yet";
    // By 0.65 s all the flights have ended. With a pool of 12 the label reads 120 + 13 = 133.
    Seconds(0.35f);
    EXPECT_EQ(hud->PearlsLabel->text, std::to_string(120 + n + 1));
    EXPECT_EQ(manager->pearlsCollected, static_cast<int>(n + 1));
    EXPECT_EQ(wallet->Coins(), 120) << "the wallet does not change during the run";
    for (size_t i = 0; i < n; ++i) EXPECT_FALSE(pool->GetChild(i)->activeSelf()) << "back in the pool";
    // Called on the HUD itself, so it only launches an icon and adds no pearl to the run.
    hud->PearlPickedup({0, 0, 0});
    EXPECT_TRUE(pool->GetChild(0)->activeSelf()) << "the first free icon again";
}

TEST_F(GameplayScreenTest, TailNumberFollowsTheMermaid) {
    GameObject* number = hud->ScoreLabel->gameObject();
    EXPECT_NEAR(glm::distance(ScreenPoint(number), glm::vec2(110, 200)), 0.0f, 0.5f) << "placed on its first frame";
    mermaid->gameObject()->SetPosition({30, 0, 0});  // the anchor's point moves 300 px right
    Frames(1);
    // The gap is 410 - 110 = 300 px and one frame is 1/60 s, so the number moves 5 px, to about
    // 115.
    EXPECT_NEAR(ScreenPoint(number).x, 110.0f + 300.0f / 60.0f, 0.5f) << "a frame time's share of the gap";
    // Each frame leaves 59/60 of the gap, so 600 frames shrink 300 px to roughly 0.01 px.
    Seconds(10.0f);
    EXPECT_NEAR(ScreenPoint(number).x, 410.0f, 1.0f);
    hud->HideTailNumber();
    manager->run().SetTail(2.5f);
    EXPECT_FALSE(number->activeSelf());
    EXPECT_EQ(hud->ScoreLabel->text, "25") << "still rewritten, just not shown";
}

// Without the second argument the fill is set within the call. With it the bar is still between
// the two values after 0.25 s and full by 0.55 s.
TEST_F(GameplayScreenTest, LevelBarAtOnceOrAnimated) {
    mermaid->SetActive(false);  // a swimming mermaid writes her own progress to the bar every frame
    hud->UpdateProgress(0.5f);
    EXPECT_FLOAT_EQ(hud->levelProgress->fillAmount, 0.5f);
    hud->UpdateProgress(1.0f, true);
    Seconds(0.25f);
    EXPECT_GT(hud->levelProgress->fillAmount, 0.5f);
    EXPECT_LT(hud->levelProgress->fillAmount, 1.0f);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(hud->levelProgress->fillAmount, 1.0f);
}

TEST_F(GameplayScreenTest, PraiseWordShowsAndGoes) {
    // The word may differ from run to run, so any one of the set is accepted.
    const std::set<std::string> words{"PERFECT", "AWESOME", "COOL!", "NICE", "WELL DONE!"};
    hud->ShowObstacleDestroyedMessage();
    EXPECT_TRUE(Shown(hud->ScreenMessageLabel));
    EXPECT_EQ(words.count(hud->ScreenMessageLabel->text), 1u) << hud->ScreenMessageLabel->text;
    Seconds(1.5f);
    EXPECT_FALSE(Shown(hud->ScreenMessageLabel)) << "the template hides it";
}

TEST_F(GameplayScreenTest, CallsThroughAStaleInstanceDoNothing) {
    // Taken before the level fails, and read only until the next frame, while the outgoing HUD's
    // objects still exist.
    Label* counter = hud->PearlsLabel.Get();
    // Puts an icon in flight without counting a pearl in the run, so the final total of 2 comes
    // from the two AddPearl calls alone.
    hud->PearlPickedup({0, 0, 0});
    manager->LevelFailed();  // the fail screen replaces the HUD at the end of this frame
    EXPECT_EQ(GameplayScreen::Live(), nullptr) << "a HUD on its way out is not live";
    manager->run().AddPearl({0, 0, 0});
    EXPECT_EQ(counter->text, "120");
    Frames(1);
    EXPECT_FALSE(GameplayScreen::Instance);
    manager->run().AddPearl({0, 0, 0});
    manager->run().SetTail(0.3f);
    // Longer than an icon's flight, so a landing still scheduled would run here against the
    // removed HUD.
    Seconds(1.0f);  // the icon's flight went with the HUD
    EXPECT_EQ(manager->pearlsCollected, 2) << "the run counts what she took, shown or not";
}

}  // namespace
}  // namespace tt::test
