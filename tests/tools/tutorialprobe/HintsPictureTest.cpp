// The hints scene of tutorialprobe drawn: each hint's text read back from the screen it is shown on,
// over the stand-in screens, as a user would see it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/tutorial/TutorialPopObject.h"
#include "engine/core/Paths.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"
#include "tools/tutorialprobe/Script.h"

namespace {

// Each test drives one scene through script lines: the printed output tells whether the expected
// hint came up, and OCR of the drawn frame tells whether its text can be read. State carries over
// from one Run to the next, so the order of steps within a test matters.
class HintsPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here returns before the scene is made and keeps the test body from running;
        // TearDown then resets a null pointer, which does nothing.
        if (!ScreenText::Available()) GTEST_SKIP() << "tesseract with Japanese data is not installed";
        scene = TutorialProbe::MakeHintsScene("hints-picture-user", {});
    }
    void TearDown() override { scene.reset(); }

    // Runs the script's lines; returns what they printed.
    std::string Run(const std::vector<std::string>& lines) {
        ::testing::internal::CaptureStdout();
        // Only one stdout capture can be active at a time in GoogleTest, so Run must not be called
        // while another is open. The result holds this call's output alone, so a hint printed by
        // an earlier step can't satisfy a later check.
        for (const std::string& line : lines) scene->Run(TutorialProbe::Words(line));
        return ::testing::internal::GetCapturedStdout();
    }

    // A second for the native texts' pictures to come, then the screen as a PNG.
    std::filesystem::path Shot(const std::string& name) {
        // These frames run in the scene itself, so every picture also moves the script 60 frames
        // on, and the next step starts from there.
        Run({"frames 60"});
        const auto file = ScreenText::NativeTextPictures::Shot("hints_" + name);
        EXPECT_FALSE(file.empty());
        return file;
    }

    // The bubbles on screen whose body is not wholly within the 750 x 1334 screen, by text.
    static std::vector<std::string> BubblesOffScreen() {
        std::vector<std::string> off;
        Engine::GameObject* root = Engine::GameObject::Find("CanvasRoot");
        // A marker entry rather than an empty list, so that a missing canvas fails the comparison
        // with "no bubbles" instead of passing it.
        if (!root) return {"(no canvas)"};
        for (auto* pop : root->GetComponentsInChildren<Tamsine::UI::Tutorial::TutorialPopObject>(false)) {
            Engine::RectTransform* body = pop->Root() ? pop->Root() : static_cast<Engine::RectTransform*>(pop->transform());
            Engine::Canvas* canvas = body->GetComponentInParent<Engine::Canvas>();
            // A nested canvas defers to its root for the render mode and camera. An overlay root,
            // or a body under no canvas at all, leaves the camera null.
            Engine::Canvas* topCanvas = canvas ? canvas->rootCanvas() : nullptr;
            Engine::Camera* camera =
                topCanvas && topCanvas->renderMode() != Engine::RenderMode::ScreenSpaceOverlay ? topCanvas->worldCamera() : nullptr;
            // The extremes start inverted, so the first corner sets all four. Taking the minimum
            // and maximum over the corners gives the upright box around the body even when it is
            // rotated.
            float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
            for (const Engine::Vector3& corner : body->GetWorldCorners()) {
                const Engine::Vector2 at = Engine::RectTransformUtility::WorldToScreenPoint(camera, corner);
                left = std::min(left, at.x), right = std::max(right, at.x);
                bottom = std::min(bottom, at.y), top = std::max(top, at.y);
            }
            // Half a pixel of slack absorbs rounding: a right edge at 750.3 passes, one at 751 is
            // reported with its text and extents.
            if (left < -0.5f || right > 750.5f || bottom < -0.5f || top > 1334.5f)
                off.push_back((pop->Text() ? pop->Text()->text() : std::string("?")) + " x " + std::to_string(left) +
                              ".." + std::to_string(right) + " y " + std::to_string(bottom) + ".." + std::to_string(top));
        }
        return off;
    }

    // Declared before the scene, so it is destroyed after it, and it stays the same when a test
    // replaces its scene.
    Engine::ScopedPaths paths;
    std::unique_ptr<TutorialProbe::Scene> scene;
};

// The finish screen's hints over the real finish screen: the posts made come from the record, as
// the outfit model raises them after each post.
TEST_F(HintsPictureTest, TheFinishScreensHintsAreDrawnWithinTheScreen) {
    // The scene from SetUp goes first, so that it and the record scene never exist together. The
    // hints scene is made anew further down, once the posts are counted.
    scene.reset();
    {
        // Made for the same user as the hints scene, and gone at the end of this block, before
        // that scene is built.
        auto record = TutorialProbe::MakeRecordScene("hints-picture-user", {});
        ::testing::internal::CaptureStdout();
        // Two posts are counted; what the calls print is captured and dropped to keep it out of
        // the test's output.
        for (int post = 0; post < 2; ++post) record->Run(TutorialProbe::Words("call PostCreate.IncrementPostCreateCount"));
        ::testing::internal::GetCapturedStdout();
    }
    scene = TutorialProbe::MakeHintsScene("hints-picture-user", {});
    // One step: the script lines to run, a piece of the output they must print, the picture's
    // name, and the texts that must all be read from it.
    struct Shown {
        std::vector<std::string> lines;
        std::string pop;
        std::string name;
        std::vector<std::string> texts;
    };
    // The steps continue one another in a single scene, so they can't be reordered or run alone.
    // Long hints are given in pieces, each matched by itself with its own slips: "ロックができます" has
    // eight characters and so allows one.
    const std::vector<Shown> steps = {
        {{"finish open", "frames 10"}, "tailCenterBlackPop hashtag", "hashtag", {"ハッシュタグでコーデが見つかりやすくなります"}},
        {{"finish decolist custom 1", "frames 10"}, "tailLeftPop decolist", "decolist", {"表示順の入れ替えと", "ロックができます"}},
        {{"advance 7", "finish close", "frames 60", "finish open second", "frames 10"},
         "tailCenterBlackPop addavatar",
         "addavatar",
         {"GLIMMを追加できます"}},
        {{"finish posttap disabled", "frames 10"}, "tailCenterBlackPop disablepost", "disablepost", {"GLIMMをふたり配置しましょう"}},
        {{"advance 4", "finish avatarlist open", "frames 20"},
         "tailCenterBlackPop avatarlist.first",
         "avatarlist",
         {"追加するGLIMMを選択できます"}},
        {{"finish avatarlist choose", "frames 30"}, "tailCenterBlackPop postbutton", "twoposted",
         {"ふたりの配置が決まったら", "コーデを投稿しましょう"}},
        {{"finish close", "frames 60", "finish open trial", "frames 10"}, "topPop -", "trial",
         {"GLIMMは移動や反転", "拡大、回転の操作ができます"}},
        {{"finish drag", "frames 10"}, "tailCenterBlackPop postbutton", "finished", {"コーデが完成したら次へ"}},
        {{"advance 7", "finish dialog", "frames 20"}, "tailCenterBlackPop dialog.save", "dialog", {"コーデを投稿しましょう"}},
    };
    for (const Shown& step : steps) {
        SCOPED_TRACE(step.name);
        // A hint that never came up ends the test here, as the later steps build on this one. The
        // checks on the picture only record a failure and let the loop go on.
        const std::string printed = Run(step.lines);
        ASSERT_NE(printed.find(step.pop), std::string::npos) << printed;
        EXPECT_TRUE(ScreenText::Shows(Shot("finish_" + step.name), step.texts));
        // No frame passes between the picture and this measurement, so both see the bubbles in the
        // same place. Comparing whole lists makes a failure print the bubbles that stick out.
        EXPECT_EQ(BubblesOffScreen(), std::vector<std::string>{});
    }
}

TEST_F(HintsPictureTest, TheShopPanelAndTheGaugeBubbleAreDrawnOverTheShopScreens) {
    const std::string panel = Run({"shop confirm", "frames 10"});
    ASSERT_NE(panel.find("pop 1 shopPopObject currency"), std::string::npos) << panel;
    EXPECT_TRUE(ScreenText::Shows(Shot("shop_panel"), {"ダイヤとチケット"}));

    // The confirm panel is closed and given 60 frames before the detail opens, all in the same
    // scene as the first half.
    const std::string gauge = Run({"shop confirmclose", "frames 60", "shop detail", "frames 20"});
    ASSERT_NE(gauge.find("tailTopPopBlack gauge"), std::string::npos) << gauge;
    // Kept in a variable because two checks use this picture; a second Shot would advance the
    // scene and draw a later frame.
    const auto png = Shot("gauge");
    EXPECT_TRUE(ScreenText::Shows(png, {"プレゼントゲージ", "ガチャの回数に応じて増加します", "1つプレゼント"}));
    // Shows only asks that the wanted words are present, so it would pass with tags drawn as plain
    // text around them. Searching the raw reading for the tag covers that case.
    const std::string read = ScreenText::Read(png);
    EXPECT_EQ(read.find("<b>"), std::string::npos) << read;
}

TEST_F(HintsPictureTest, TheVoiceAndWishBubblesAreDrawnOverTheChatAndTheItemDetail) {
    const std::string voice = Run({"chat open", "chat voice", "frames 10"});
    ASSERT_NE(voice.find("tailCenterBlackPop voice"), std::string::npos) << voice;
    EXPECT_TRUE(ScreenText::Shows(Shot("voice"), {"ボイスメッセージを送ることができるユーザー", "相互フォロー",
                                                  "フォローされている", "あなたのファン"}));

    // The chat is closed and 60 frames pass before the item detail opens, so the wish bubble is
    // pictured without the chat's.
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
        // Tells the pictures apart where `pop` can't: both the swipe and the share step expect
        // "centerPop -".
        std::string name;
        std::vector<std::string> texts;
    };
    // Swipes add up over the steps: 1 by the notification hint, 5 by the profile hint, 10 by the
    // share hint and 20 by the menu hint. Adding or dropping one shifts the total for every step
    // after it.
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
        // The prefix keeps these files apart from the finish screen's: the first step writes
        // hints_feed_swipe.png.
        EXPECT_TRUE(ScreenText::Shows(Shot("feed_" + step.name), step.texts));
    }
}

}  // namespace
