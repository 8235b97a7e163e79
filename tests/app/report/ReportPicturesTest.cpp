/*
 * Opens the content report view and the user block dialog on the fixture's layers and checks that
 * a picture of each shows the expected Japanese texts. Each test awaits the layer, calls its
 * Setup, moves the clock half a second on and then takes the shot, so the layer has had frames to
 * settle before it is read.
 */
#include <gtest/gtest.h>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/block/UserBlockDialog.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/report/ContentReportView.h"
#include "engine/ui/ColorPaletteStore.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace ReportPictures {
namespace {

using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::UI::ContentReportView;
using Tamsine::UI::Block::UserBlockDialog;

class DialogsFixture : public UiKitTest::UiKitFixture {
protected:
    DialogsFixture() { Engine::ColorPaletteStore::SetActivePalette("Default"); }
    ~DialogsFixture() override {
        // The layers are disposed before the canvas root is destroyed, and the closing Advance
        // runs one more frame after that Destroy request.
        if (layers) layers->Dispose();
        layers.reset();
        if (canvasRoot) Engine::Object::Destroy(canvasRoot.Get());
        clock.Advance();
    }
};

class ReportPicturesTest : public ScreenText::ViewPictures<DialogsFixture> {
protected:
    ReportPicturesTest() : ViewPictures("report_", 20) {}
};

TEST_F(ReportPicturesTest, ThePostReportViewShowsEveryReasonAndItsButton) {
    ContentReportView* view =
        Await(layers->AddFirstAsync<ContentReportView>(LayerType::Middle, SubLayerType::ReportDialog), 30);
    ASSERT_NE(view, nullptr);
    view->Setup(ContentReportView::ReportType::Post);
    clock.AdvanceSeconds(0.5, 0.25);
    EXPECT_TRUE(ScreenText::Shows(Shot("post"), {"報告する理由を選んでください", "スパム・宣伝", "不適切な内容",
                                                 "個人情報の掲載", "出会い目的", "暴力的な内容",
                                                 "スタンプの不正利用", "報告する"}));
}

TEST_F(ReportPicturesTest, TheBlockDialogShowsTheThanksOrTheNameTitleAndTheDescription) {
    struct Case {
        const char* name;
        bool isOptional;
        const char* title;
    };
    for (const Case& c : {Case{"optional", true, "ご協力いただきありがとうございます"},
                          Case{"profile", false, "あかねさんをブロック"}}) {
        SCOPED_TRACE(c.name);
        UserBlockDialog* dialog =
            Await(layers->AddFirstAsync<UserBlockDialog>(LayerType::Middle, SubLayerType::BlockDialog), 30);
        ASSERT_NE(dialog, nullptr);
        // With true the expected title is the thanks text without a name; with false あかね turns
        // into あかねさんをブロック.
        dialog->Setup("あかね", c.isOptional);
        clock.AdvanceSeconds(0.5, 0.25);
        EXPECT_TRUE(ScreenText::Shows(Shot(std::string("block_") + c.name),
                                      {c.title, "コンタクト全般をできなくします", "switch/mixは削除されます",
                                       "この設定は相手には通知されません", "ブロックする"}));
        // Both cases use the same layer handler and sub layer, so the first dialog is closed and
        // given half a second to leave before the second one is opened and photographed.
        dialog->Close(true);
        clock.AdvanceSeconds(0.5, 0.25);
    }
}

}  // namespace
}  // namespace ReportPictures
