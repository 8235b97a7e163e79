// The hints scene's post-creation hints drawn over the real item list, choice view and new-post
// menu: each bubble lies whole on the 750 x 1334 screen and its text reads back from the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/tutorial/TutorialOverlayPopup.h"
#include "app/ui/tutorial/TutorialPopObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"
#include "tools/tutorialprobe/Script.h"

namespace {

using Tamsine::UI::Tutorial::TutorialOverlayPopup;
using Tamsine::UI::Tutorial::TutorialPopObject;

// A bubble's body as drawn, in screen pixels from the bottom-left.
struct BodyOnScreen {
    std::string text;
    float left = 0, bottom = 0, right = 0, top = 0;
};

class PostCreateHintsPictureTest : public ::testing::Test {
protected:
    static constexpr float ScreenWidth = 750;
    static constexpr float ScreenHeight = 1334;

    void SetUp() override {
        if (!ScreenText::Available()) GTEST_SKIP() << "tesseract with Japanese data is not installed";
        scene = TutorialProbe::MakeHintsScene("postcreate-picture-user", {});
    }
    void TearDown() override { scene.reset(); }

    std::string Run(const std::vector<std::string>& lines) {
        ::testing::internal::CaptureStdout();
        for (const std::string& line : lines) scene->Run(TutorialProbe::Words(line));
        return ::testing::internal::GetCapturedStdout();
    }

    // The bodies of the bubbles and banners set up on the open overlays.
    static std::vector<BodyOnScreen> Bodies() {
        std::vector<BodyOnScreen> bodies;
        Engine::GameObject* root = Engine::GameObject::Find("CanvasRoot");
        if (!root) return bodies;
        for (TutorialOverlayPopup* overlay : root->GetComponentsInChildren<TutorialOverlayPopup>(false)) {
            if (overlay->Closed()) continue;
            for (TutorialPopObject* pop : overlay->GetComponentsInChildren<TutorialPopObject>(false)) {
                Engine::RectTransform* body = pop->Root();
                if (!body) continue;
                Engine::Canvas* canvas = body->GetComponentInParent<Engine::Canvas>();
                Engine::Camera* camera = canvas && canvas->rootCanvas() ? canvas->rootCanvas()->worldCamera() : nullptr;
                BodyOnScreen shown;
                shown.text = pop->Text() ? pop->Text()->text() : "";
                bool first = true;
                for (const Engine::Vector3& corner : body->GetWorldCorners()) {
                    const Engine::Vector2 at = Engine::RectTransformUtility::WorldToScreenPoint(camera, corner);
                    shown.left = first ? at.x : std::min(shown.left, at.x);
                    shown.right = first ? at.x : std::max(shown.right, at.x);
                    shown.bottom = first ? at.y : std::min(shown.bottom, at.y);
                    shown.top = first ? at.y : std::max(shown.top, at.y);
                    first = false;
                }
                bodies.push_back(shown);
            }
        }
        return bodies;
    }

    // A second for the animation and the native texts, then the screen as a PNG; every body shown
    // must lie on the screen.
    std::filesystem::path Shot(const std::string& name) {
        Run({"frames 60"});
        for (const BodyOnScreen& body : Bodies()) {
            EXPECT_TRUE(body.left >= -0.5f && body.bottom >= -0.5f && body.right <= ScreenWidth + 0.5f &&
                        body.top <= ScreenHeight + 0.5f)
                << name << ": \"" << body.text << "\" at " << body.left << ".." << body.right << " x " << body.bottom
                << ".." << body.top;
        }
        const auto file = ScreenText::NativeTextPictures::Shot("hints_postcreate_" + name);
        EXPECT_FALSE(file.empty());
        return file;
    }

    Engine::ScopedPaths paths;
    std::unique_ptr<TutorialProbe::Scene> scene;
};

// The second-avatar trial over the initial trial's list, so that one run shows every hint of the
// item list in turn, then the bubbles armed by the categories.
TEST_F(PostCreateHintsPictureTest, EveryItemListHintLiesOnTheScreenAndReads) {
    struct Step {
        std::vector<std::string> lines;
        // What the step's hint prints, and what the picture must show.
        std::string pop;
        std::string name;
        std::vector<std::string> texts;
    };
    const std::vector<Step> steps = {
        {{"editor open trial second", "frames 10"},
         "centerPop -",
         "intro",
         {"選択したテーマのアイテムを", "自由に組み合わせることができます", "テーマ内のアイテムはすべてプレゼントします"}},
        {{"advance 5"}, "centerPop -", "second", {"この子が2人目のGLIMMです", "あなた好みにコーデして", "ふたりのGLIMMを投稿してみましょう"}},
        {{"advance 4"}, "tailTopPopBlack changeavatar", "changeavatar", {"コーデするGLIMMを変更できます"}},
        {{"changeavatar", "frames 10"}, "tailCenterBlackPop itemselect", "itemselect", {"使用するアイテムを", "選択します"}},
        {{"select D00001-dress", "frames 10"}, "tailCenterBlackPop categorytab", "categorytab", {"アイテムのカテゴリを変更します"}},
        {{"category EYE", "frames 10"},
         "tailCenterBlackPop translate",
         "faceparts",
         {"アイなどフェイスパーツは", "位置や大きさを自分好みに変更できます"}},
        {{"category HAIR_ACC", "frames 10"}, "tailLeftPop accessory", "accessory", {"一部のアイテムは", "複数組み合わせできます"}},
        {{"category SPACE", "frames 10"},
         "tailCenterBlackPop finishbutton",
         "finish",
         {"ファッションとシーンで使用するアイテムが決まったら", "仕上げに入りましょう"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const std::string printed = Run(step.lines);
        ASSERT_NE(printed.find(step.pop), std::string::npos) << printed;
        EXPECT_TRUE(ScreenText::Shows(Shot(step.name), step.texts));
    }
}

TEST_F(PostCreateHintsPictureTest, TheNewPostPanelsAndTheCustomiseBubbleAreDrawn) {
    const std::string create = Run({"load", "frames 30", "swipe", "frames 30"});
    ASSERT_NE(create.find("tailCenterWhitePop create"), std::string::npos) << create;
    EXPECT_TRUE(ScreenText::Shows(Shot("create"), {"新しいコーデを作成します"}));

    const std::string choice = Run({"choice open solo", "frames 10"});
    ASSERT_NE(choice.find("tailCenterBlackPop custom"), std::string::npos) << choice;
    EXPECT_TRUE(ScreenText::Shows(Shot("choice"), {"選択中のコーデをより細かくカスタムできます"}));
    Run({"choice close", "frames 60"});

    const std::string panel = Run({"newpost open", "frames 10"});
    ASSERT_NE(panel.find("coordDescriptionPop"), std::string::npos) << panel;
    // The panels' white titles on pink do not read back; their bodies do.
    EXPECT_TRUE(ScreenText::Shows(Shot("newpost"), {"お気に入りのコーデを", "みんなに見てもらおう"}));
    const std::string multi = Run({"newpost close", "frames 60", "newpost multi", "frames 10"});
    ASSERT_NE(multi.find("multiCoordDescriptionPop"), std::string::npos) << multi;
    EXPECT_TRUE(ScreenText::Shows(Shot("newpost_multi"), {"いくつかのコーデを作って", "まとめられます"}));
}

}  // namespace
