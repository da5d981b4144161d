// The fail screen: the consolation paid once on its first frame, the label with the balance
// from before it, and replay at the same level.
#include "screens/FailScreen.h"

#include "screens/GameplayScreen.h"
#include "screens/HomeScreen.h"

#include "tests/screens/ScreensFixture.h"

namespace tt::test {
namespace {

class FailScreenTest : public ScreensFixture {
protected:
    FailScreen* Fail(int coins, int reward) {
        PreferenceStore::SetInt("TEMPLEVEL", 4);
        PreferenceStore::SetInt("COINS", coins);
        loseReward = reward;
        Build();
        Frames(1);
        Ui::ClickButton("StartButton");
        Frames(1);
        GameplayScreen::Live()->PearlPickedup({0, 0, 0});
        Seconds(1.0f);
        manager->LevelFailed();
        Frames(2);  // the screen is created, then has its first frame
        return ui->_levelFailScreen->GetComponent<FailScreen>();
    }
};

TEST_F(FailScreenTest, PaysTheConsolationOnceAndShowsTheBalanceFromBefore) {
    struct Case {
        int reward;
    };
    for (Case c : {Case{10}, Case{25}}) {
        FailScreen* fail = Fail(300, c.reward);
        EXPECT_EQ(fail->rewardAmount, c.reward);
        EXPECT_EQ(wallet->Coins(), 300 + c.reward) << "the run's pearl is not paid";
        EXPECT_EQ(fail->coinsLabel->text, "300");
        Seconds(1.0f);
        EXPECT_EQ(wallet->Coins(), 300 + c.reward) << "once";
        EXPECT_EQ(PreferenceStore::GetInt("COINS", 0), 300 + c.reward);
        ReloadEmpty();
    }
}

TEST_F(FailScreenTest, ReplayReloadsAtTheSameLevel) {
    Fail(0, 10);
    size_t mark = SoundCount();
    ASSERT_TRUE(Ui::ClickButton("ReplayButton"));
    EXPECT_EQ(Played(mark), (std::vector<std::string>{"Click"}));
    Frames(2);
    EXPECT_EQ(ScreenNames(), (std::vector<std::string>{"HomeScreen"}));
    EXPECT_EQ(ui->_homeScreen->GetComponent<HomeScreen>()->currentLevelNb, 4);
    EXPECT_EQ(manager->pearlsCollected, 0) << "the run's pearls went with the old scene";
    EXPECT_EQ(wallet->Coins(), 10);
}

}  // namespace
}  // namespace tt::test
