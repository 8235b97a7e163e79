// The hints scene of tutorialprobe drawn: each hint's text read back from the screen it is shown on,
// over the stand-in screens, as a user would see it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Paths.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"
#include "tools/tutorialprobe/Script.h"

namespace {

class HintsPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ScreenText::Available()) GTEST_SKIP() << "tesseract with Japanese data is not installed";
        scene = TutorialProbe::MakeHintsScene("hints-picture-user", {});
    }
    void TearDown() override { scene.reset(); }

    // Runs the script's lines; returns what they printed.
    std::string Run(const std::vector<std::string>& lines) {
        ::testing::internal::CaptureStdout();
        for (const std::string& line : lines) scene->Run(TutorialProbe::Words(line));
        return ::testing::internal::GetCapturedStdout();
    }

    // A second for the native texts' pictures to come, then the screen as a PNG.
    std::filesystem::path Shot(const std::string& name) {
        Run({"frames 60"});
        const auto file = ScreenText::NativeTextPictures::Shot("hints_" + name);
        EXPECT_FALSE(file.empty());
        return file;
    }

    Engine::ScopedPaths paths;
    std::unique_ptr<TutorialProbe::Scene> scene;
};

TEST_F(HintsPictureTest, TheShopPanelAndTheGaugeBubbleAreDrawnOverTheShopScreens) {
    const std::string panel = Run({"shop confirm", "frames 10"});
    ASSERT_NE(panel.find("pop 1 shopPopObject currency"), std::string::npos) << panel;
    EXPECT_TRUE(ScreenText::Shows(Shot("shop_panel"), {"ダイヤとチケット"}));

    const std::string gauge = Run({"shop confirmclose", "frames 60", "shop detail", "frames 20"});
    ASSERT_NE(gauge.find("tailTopPopBlack gauge"), std::string::npos) << gauge;
    const auto png = Shot("gauge");
    EXPECT_TRUE(ScreenText::Shows(png, {"プレゼントゲージ", "ガチャの回数に応じて増加します", "1つプレゼント"}));
    const std::string read = ScreenText::Read(png);
    EXPECT_EQ(read.find("<b>"), std::string::npos) << read;
}

TEST_F(HintsPictureTest, TheVoiceAndWishBubblesAreDrawnOverTheChatAndTheItemDetail) {
    const std::string voice = Run({"chat open", "chat voice", "frames 10"});
    ASSERT_NE(voice.find("tailCenterBlackPop voice"), std::string::npos) << voice;
    EXPECT_TRUE(ScreenText::Shows(Shot("voice"), {"ボイスメッセージを送ることができるユーザー", "相互フォロー",
                                                  "フォローされている", "あなたのファン"}));

    const std::string wish = Run({"chat close", "frames 60", "item open", "frames 10"});
    ASSERT_NE(wish.find("tailCenterBlackPop wish"), std::string::npos) << wish;
    EXPECT_TRUE(ScreenText::Shows(Shot("wish"), {"ウィッシュリストに登録ができます"}));
}

// The feed journey's hints over the home stand-in, the notification screen and the sharing view.
TEST_F(HintsPictureTest, TheFeedHintsAreDrawnOverTheHomeTheNotificationScreenAndTheSharingView) {
    struct Shown {
        std::vector<std::string> lines;
        // What the step's hint prints, and what the screen must show.
        std::string pop;
        std::string name;
        std::vector<std::string> texts;
    };
    const std::vector<Shown> steps = {
        {{"load", "frames 10"}, "centerPop -", "swipe", {"上にスワイプしてみんなのコーデを", "見てみましょう"}},
        {{"swipe", "frames 10", "createbutton", "frames 10"},
         "tailCenterWhitePop notice",
         "notification",
         {"あなたへのお知らせを確認します", "達成したチャレンジがあり", "報酬が獲得できるようです"}},
        {{"notice open", "frames 10", "activity load challenge", "frames 10"}, "toastPop -", "reward", {"報酬を獲得しましょう"}},
        {{"activity open challenge", "frames 10", "notice close", "frames 60"},
         "tailCenterBlackPop post2.like",
         "like",
         {"気に入ったコーデにはいいねを送りましょう"}},
        {{"like post2", "frames 10", "swipe", "frames 5", "swipe", "frames 5", "swipe", "frames 5", "swipe", "frames 10"},
         "tailCenterWhitePop profile",
         "profile",
         {"あなたのプロフィールを確認"}},
        {{"profile open", "frames 10", "swipe", "frames 5", "swipe", "frames 5", "swipe", "frames 5", "swipe", "frames 5",
          "swipe", "frames 10"},
         "centerPop -",
         "share",
         {"タップでコーデのダウンロードやシェア"}},
        {{"advance 4", "post tap", "share open", "frames 10"}, "tailCenterBlackPop capture", "capture",
         {"動画や静止画で保存・シェアができます"}},
        {{"frames 30", "share capture", "frames 10"}, "tailCenterBlackPop itemlist", "itemlist",
         {"コーデアイテム/スタンプが確認できます"}},
        {{"frames 30", "share itemlist", "frames 10", "share close", "frames 30", "swipe", "frames 5", "swipe", "frames 5",
          "swipe", "frames 5", "swipe", "frames 5", "swipe", "frames 5", "swipe", "frames 5", "swipe", "frames 5", "swipe",
          "frames 5", "swipe", "frames 5", "swipe", "frames 10"},
         "tailTopPopWhite menu",
         "submenu",
         {"遊び方や手持ちのアイテムなど", "サイドメニューから確認できます"}},
    };
    for (const Shown& step : steps) {
        SCOPED_TRACE(step.name);
        const std::string printed = Run(step.lines);
        ASSERT_NE(printed.find(step.pop), std::string::npos) << printed;
        EXPECT_TRUE(ScreenText::Shows(Shot("feed_" + step.name), step.texts));
    }
}

}  // namespace
