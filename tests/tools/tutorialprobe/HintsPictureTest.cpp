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

}  // namespace
