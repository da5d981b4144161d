// The gift shell screen: three shells pay three amounts of 10..99 with a counting wallet label,
// the continue button shows after the third, an open shell or a fourth pick pays nothing, and
// continue loads the game scene.
#include "screens/GiftShellScreen.h"

#include "platform/core/Random.h"
#include "tests/screens/ScreensFixture.h"

namespace tt::test {
namespace {

// Plays the reward screen through real button presses and direct SelectShell calls, and compares
// three views of one payment: the amount on the opened shell, the wallet and the coins label.
// Shells stores the starting balance before building the scene, because the wallet takes it from
// there, then opens the screen through the screen manager. The pointers it returns belong to the
// current scene, so the test that repeats its run reloads and asks for new ones.
class GiftShellScreenTest : public ScreensFixture {
protected:
    GiftShellScreen* Shells(int coins) {
        PreferenceStore::SetInt("COINS", coins);
        Build();
        Frames(1);
        ui->LoadShellRewardScreen();
        Frames(2);
        return ui->_shellRewardScreen->GetComponent<GiftShellScreen>();
    }
    // Shell numbers count from 1 and children from 0, so shell 3 is child 2. Its first child is
    // the part that shows once it is open.
    GameObject* Opened(GiftShellScreen* s, int nb) { return s->shellsContainer->GetChild(static_cast<size_t>(nb - 1))->GetChild(0); }
    int Found(GiftShellScreen* s, int nb) { return std::stoi(Opened(s, nb)->GetChild(1)->GetComponent<Label>()->text); }
};

TEST_F(GiftShellScreenTest, ThreeShellsPayThreeAmountsThenContinueShows) {
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        Random::Seed(seed);
        GiftShellScreen* s = Shells(200);
        EXPECT_EQ(s->coinsLabel->text, "200");
        int paid = 0;
        for (int nb : {2, 1, 3}) {
            EXPECT_FALSE(s->continueBtn->activeSelf());
            ASSERT_TRUE(Ui::ClickButton("Shell" + std::to_string(nb)));
            EXPECT_TRUE(Opened(s, nb)->activeSelf());
            const int found = Found(s, nb);
            EXPECT_GE(found, 10);
            EXPECT_LE(found, 99);
            paid += found;
            EXPECT_EQ(wallet->Coins(), 200 + paid);
            // The wallet is paid at once while the label counts up for a second; 1.05 s gives 63
            // frames, three more than 60.
            Seconds(1.05f);
            EXPECT_EQ(s->coinsLabel->text, std::to_string(200 + paid)) << "counted up in 1 s";
        }
        EXPECT_EQ(s->selectedShellsCount, 3);
        EXPECT_TRUE(s->continueBtn->activeSelf());
        ReloadEmpty();
    }
}

TEST_F(GiftShellScreenTest, AnOpenShellAndAFourthPickPayNothing) {
    GiftShellScreen* s = Shells(0);
    const size_t mark = SoundCount();
    ASSERT_TRUE(Ui::ClickButton("Shell1"));
    EXPECT_FALSE(Ui::ClickButton("Shell1")) << "its button is off once open";
    s->SelectShell(1);  // a scripted press of the open shell
    EXPECT_EQ(s->selectedShellsCount, 1);
    EXPECT_EQ(wallet->Coins(), Found(s, 1));
    EXPECT_EQ(Played(mark), (std::vector<std::string>{"CoinsSfx"}));

    // A template with a fourth shell: three picks are the most.
    GameObject* extra = scene().CreateObject("Shell4", s->shellsContainer.Get());
    scene().CreateObject("Opened", extra)->SetActive(false);
    s->SelectShell(2);
    s->SelectShell(3);
    const int balance = wallet->Coins();
    s->SelectShell(4);
    EXPECT_EQ(wallet->Coins(), balance);
    EXPECT_FALSE(extra->GetChild(0)->activeSelf());
    EXPECT_TRUE(s->continueBtn->activeSelf());
}

TEST_F(GiftShellScreenTest, IconsLandAndContinueLoadsTheGameScene) {
    GiftShellScreen* s = Shells(0);
    ASSERT_TRUE(Ui::ClickButton("Shell2"));
    GameObject* icons = s->pearlsIconsContainer.Get();
    const size_t m = icons->childCount();
    ASSERT_GT(m, 0u);
    Frames(1);
    EXPECT_TRUE(icons->GetChild(m - 1)->activeSelf());
    // Icons land 0.1 s apart, the first after 0.6 s, so the last of m lands at 0.6 + (m - 1) *
    // 0.1. Five icons need 1.0 s, and 0.05 s is slack.
    Seconds(0.6f + (m - 1) * 0.1f + 0.05f);
    for (size_t i = 0; i < m; ++i) EXPECT_FALSE(icons->GetChild(i)->activeSelf()) << "icon " << i << " landed";

    Ui::ClickButton("Shell1");
    Ui::ClickButton("Shell3");
    const size_t mark = SoundCount();
    ASSERT_TRUE(Ui::ClickButton("ContinueButton"));
    EXPECT_EQ(Played(mark), (std::vector<std::string>{"Click"}));
    // Index 0 is the only entry in the fixture's build list. The load is still pending because no
    // frame has run since the press.
    EXPECT_EQ(Runtime::PendingLoad(), std::optional<int>(0));
}

}  // namespace
}  // namespace tt::test
