// The post dialog, its settings page and the permission dialog as the finish presenter and the
// post sharing open them: tag chips up to the limit, the permission labels of twin, multi and
// collab posts, the settings' twin note and OK record, and pictures read back by OCR.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/coord/PublishOption.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/coord/CoordPostViews.h"
#include "app/ui/coord/CoordScreenTemplates.h"
#include "engine/render/Texture2D.h"
#include "engine/core/Utf16.h"
#include "engine/platform/NativeTextPlugin.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/ColorPaletteStore.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/scene/RectTransform.h"
#include "framework/ui/NativeText.h"
#include "engine/window/CanvasDrawSource.h"
#include "framework/ui/NativeTextService.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace CoordPostDialogTest {
namespace {

using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::Coord::PublishOption;
using Tamsine::UI::CoordPostDialog;
using Tamsine::UI::CoordPostSetting;
using Tamsine::UI::CoordPostSimpleDialog;
using Setting = Tamsine::SaveData::CoordPostSettingAccessor::PostSettingData;
using Wire = pb::MixMashUpPublishOption;
using Texts = std::vector<std::string>;

// Gives tag0 to tag(count - 1), so a position in the list and the number in the name agree.
std::vector<std::string> Names(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back("tag" + std::to_string(i));
    return names;
}

// Texts measured 20 units a character (40 outside ASCII), so cutting is exact.
class PostDialogFixture : public UiKitTest::UiKitFixture {
protected:
    PostDialogFixture() {
        Engine::ColorPaletteStore::SetActivePalette("Default");
        Tamsine::UI::CoordScreenTemplates::Register();
    }
    // The order matters: the handlers write to members of this fixture, so they go first, then the
    // layers with their views, then the canvas. The last clock step lets deferred destruction run
    // before the base class is torn down.
    ~PostDialogFixture() override {
        subscriptions.Dispose();
        if (layers) layers->Dispose();
        layers.reset();
        if (canvasRoot) Engine::Object::Destroy(canvasRoot.Get());
        clock.Advance();
    }
    // Answers each size request with a width counted from the text and a fixed height of 30,
    // ignoring the two numbers passed along. For example #tag0 is 5 x 20 = 100 units, and a record
    // without text measures 0.
    void MeasureFixed() {
        nativeText->SetDisplaySizeResponder([](const std::string& record, float, float) -> std::optional<std::string> {
            const std::u16string text = Engine::ToUtf16(nlohmann::json::parse(record).value("text", std::string()));
            double width = 0;
            // A surrogate pair is one character: its high half counts 40 and its low half is
            // skipped.
            for (char16_t unit : text)
                if (!Engine::IsLowSurrogate(unit)) width += unit < 0x80 ? 20 : 40;
            return nlohmann::json{{"x", width}, {"y", 30.0}}.dump();
        });
    }

    template <class T>
    T* Open(SubLayerType kind) {
        T* view = Keep(Await(layers->AddAsync<T>(LayerType::Front, kind)));
        clock.AdvanceSeconds(0.3);
        return view;
    }
    // Opens the dialog into the dialog member and records its events. Tests must assert the result
    // first, since on null nothing is subscribed. The lists and counters are not reset between
    // steps, so the expected totals are cumulative within a test.
    CoordPostDialog* OpenDialog() {
        dialog = Open<CoordPostDialog>(SubLayerType::CoordPostDialog);
        if (dialog) {
            subscriptions.Add(dialog->DeleteCaptionTagObservable().Subscribe([this](const std::string& n) { deleted.push_back(n); }));
            subscriptions.Add(dialog->AddCaptionTagObservable().Subscribe([this](const Engine::Rx::Unit&) { ++adds; }));
            subscriptions.Add(dialog->OkObservable().Subscribe([this](const Engine::Rx::Unit&) { ++oks; }));
            subscriptions.Add(dialog->ChangeObservable().Subscribe([this](const Engine::Rx::Unit&) { ++changes; }));
        }
        return dialog;
    }

    CoordPostDialog* dialog = nullptr;
    Texts deleted;
    int adds = 0, oks = 0, changes = 0;
    Engine::CompositeDisposable subscriptions;
};

class PostDialogTest : public PostDialogFixture {
protected:
    PostDialogTest() { MeasureFixed(); }
};

TEST_F(PostDialogTest, TwentyTagsCloseTheAddButtonAndDeletingOneOpensItAgain) {
    ASSERT_NE(OpenDialog(), nullptr);
    // After the setting come the flags for rental, collab, twin, multi and the draft button, then
    // a function that tells whether the campaign runs; an empty one shows no badge.
    dialog->Setup({}, false, false, false, false, true, {});
    dialog->SetCaptionTag(Names(19));
    EXPECT_TRUE(dialog->IsAddTagEnabled());
    EXPECT_FALSE(dialog->IsTagCautionShown());
    dialog->PressAddTag();
    EXPECT_EQ(adds, 1);

    // One more tag reaches the limit of 20, which shuts the add button, hides its label and shows
    // the caution.
    dialog->SetCaptionTag(Names(20));
    EXPECT_EQ(dialog->TagTexts().size(), 20u);
    EXPECT_EQ(dialog->TagTexts().front(), "#tag0");
    EXPECT_FALSE(dialog->IsAddTagEnabled());
    EXPECT_TRUE(dialog->IsTagCautionShown());
    EXPECT_FALSE(dialog->addTagLabelObject->activeSelf());
    dialog->PressAddTag();
    EXPECT_EQ(adds, 1) << "a disabled button sends nothing";

    // The chip's close button names its tag; the presenter answers with the shorter list.
    dialog->PressDeleteTag(7);
    // Valid positions are 0 to 19, so 20 names no chip and must send nothing.
    dialog->PressDeleteTag(20);
    EXPECT_EQ(deleted, Texts{"tag7"});
    std::vector<std::string> rest = Names(20);
    // With tag7 gone, tag8 moves to position 7, which is why the same press later reports tag8.
    rest.erase(rest.begin() + 7);
    dialog->SetCaptionTag(rest);
    EXPECT_EQ(dialog->TagTexts().size(), 19u);
    EXPECT_TRUE(dialog->IsAddTagEnabled());
    EXPECT_FALSE(dialog->IsTagCautionShown());
    EXPECT_TRUE(dialog->addTagLabelObject->activeSelf());
    dialog->PressDeleteTag(7);
    EXPECT_EQ(deleted, (Texts{"tag7", "tag8"})) << "the new chips answer, not the old ones";

    // The chips stay within the row's width, each row under the last.
    const float width = dialog->captionTagRoot->rect().width();
    for (const auto& chip : dialog->TagItems()) {
        const auto* rect = static_cast<const Engine::RectTransform*>(chip->transform());
        EXPECT_GE(rect->anchoredPosition().x, 0);
        EXPECT_LE(rect->anchoredPosition().x + rect->rect().width(), width + 0.5f);
    }
}

TEST_F(PostDialogTest, ALongTagIsCutToItsWidthWithThreeDots) {
    ASSERT_NE(OpenDialog(), nullptr);
    const std::string longName(40, 'a');  // "#" and 40 letters: 820 units
    // One name over the limit, one well under it and one that just meets it: # and 19 letters are
    // 20 x 20 = 400 units.
    dialog->SetCaptionTag({longName, "short", std::string(19, 'b')});
    const Texts texts = dialog->TagTexts();
    ASSERT_EQ(texts.size(), 3u);
    // 400 units take "#", 16 letters and "..." (17 x 20 + 60).
    EXPECT_EQ(texts[0], "#" + std::string(16, 'a') + "...");
    EXPECT_EQ(texts[1], "#short");
    EXPECT_EQ(texts[2], "#" + std::string(19, 'b')) << "exactly 400 units stays whole";
    EXPECT_LE(dialog->TagItems()[0]->tagNameText->preferredWidth(), 400);
}

TEST_F(PostDialogTest, TheCaptionShowsInItsGroupAndAnEmptyOneShowsTheHint) {
    ASSERT_NE(OpenDialog(), nullptr);
    dialog->SetCaptionBody("夏のコーデ");
    EXPECT_EQ(dialog->CaptionText(), "夏のコーデ");
    EXPECT_FALSE(dialog->IsNoCaptionShown());
    EXPECT_GT(dialog->captionBodyText->preferredHeight(), 0);
    dialog->SetCaptionBody("");
    EXPECT_EQ(dialog->CaptionText(), "");
    EXPECT_TRUE(dialog->IsNoCaptionShown());
}

TEST_F(PostDialogTest, ThePermissionRowsFollowThePostKind) {
    // The same setting serves each case, so differences in the labels come only from the flags.
    // SwitchWithFan adds the fan club words to the Mutual label, while the pair option stays
    // plain.
    Setting setting;
    setting.SwitchOption = PublishOption::Mutual;
    setting.SwitchWithFan = true;
    setting.PairOption = PublishOption::Follower;
    // rows tells whether the permission rows are shown, and change whether the button would show
    // by itself; the button also needs the rows. Labels are set even while the rows are hidden, as
    // the collab case expects.
    struct Case {
        const char* what;
        bool collab, twin, multi;
        bool rows;
        std::string switchLabel, pairLabel;
        bool change;
    } cases[] = {
        {"solo", false, false, false, true, "相互フォロー(ファンクラブメンバーを含める)", "フォロワー", true},
        {"twin", false, true, false, true, "なし", "フォロワー", true},
        {"multi", false, false, true, true, "なし", "なし", false},
        {"twin multi", false, true, true, true, "なし", "なし", false},
        {"collab", true, false, false, false, "相互フォロー(ファンクラブメンバーを含める)", "フォロワー", true},
    };
    ASSERT_NE(OpenDialog(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The one dialog is set up again for each case, so nothing may linger: after twin multi
        // both labels read なし, and the collab case must bring the setting's labels back.
        dialog->Setup(setting, false, c.collab, c.twin, c.multi, true, {});
        EXPECT_EQ(dialog->IsCollabOptionShown(), c.rows);
        EXPECT_EQ(dialog->SwitchLabel(), c.switchLabel);
        EXPECT_EQ(dialog->PairLabel(), c.pairLabel);
        EXPECT_EQ(dialog->IsChangeShown(), c.change && c.rows);
        // Pressed in each case, also where the button is hidden, so the total of 2 shows that the
        // hidden ones send nothing.
        dialog->PressChange();
    }
    EXPECT_EQ(changes, 2) << "solo and twin; multi hides the button and collab the rows";
}

TEST_F(PostDialogTest, TheRestOfTheSetUpAndTheFingerEntries) {
    ASSERT_NE(OpenDialog(), nullptr);
    EXPECT_FALSE(dialog->IsAvatarSaveShown()) << "hidden until asked for";
    Setting setting;
    // With ApplyCoord off the avatar is not saved until the toggle is set by hand.
    setting.ApplyCoord = false;
    bool campaign = true;
    // The function reads campaign by reference, so the variable has to outlive the dialog's use of
    // it; the second Setup replaces it with an empty function.
    dialog->Setup(setting, true, false, false, false, false, [&campaign] { return campaign; });
    EXPECT_TRUE(dialog->IsRentalLabelShown());
    EXPECT_TRUE(dialog->IsCampaignBadgeShown());
    EXPECT_FALSE(dialog->IsDraftShown());
    EXPECT_FALSE(dialog->ShouldSaveAvatar());
    dialog->ShowAvatarSaveOption();
    EXPECT_TRUE(dialog->IsAvatarSaveShown());
    dialog->SetAvatarSaveToggle(true);
    EXPECT_TRUE(dialog->ShouldSaveAvatar());
    campaign = false;
    setting.ApplyCoord = true;
    dialog->Setup(setting, false, false, false, false, true, {});
    EXPECT_FALSE(dialog->IsRentalLabelShown());
    EXPECT_FALSE(dialog->IsCampaignBadgeShown());
    EXPECT_TRUE(dialog->IsDraftShown());

    auto picture = Engine::Texture2D::Create(375, 542);
    dialog->SetThumbnail({picture, picture, picture});
    EXPECT_EQ(dialog->ThumbnailCount(), 3u);
    dialog->SetThumbnail({picture});
    EXPECT_EQ(dialog->ThumbnailCount(), 1u);
    // The single picture stands in the middle of the dialog.
    EXPECT_EQ(dialog->thumbnailLayoutGroup->padding().left, (750 - 220) / 2);
    // (750 - 220) / 2 = 265 on either side, and 265 + 220 + 265 fills the 750 units.
    EXPECT_EQ(dialog->thumbnailLayoutGroup->padding().right, (750 - 220) / 2);

    dialog->PressOk();
    dialog->PressOk();
    EXPECT_EQ(oks, 2) << "each press reaches the presenter, which guards the second";
    dialog->PressBack();
    clock.AdvanceSeconds(0.5);
    EXPECT_TRUE(dialog->Closed());
}

// ---- the settings page

TEST_F(PostDialogTest, TheSettingsPageSendsTheChosenOptionsAndKeepsTheRestOfTheRecord) {
    auto* page = Open<CoordPostSetting>(SubLayerType::CoordPostSetting);
    ASSERT_NE(page, nullptr);
    std::vector<Setting> sent;
    subscriptions.Add(page->OkObservable().Subscribe([&sent](const Setting& s) { sent.push_back(s); }));
    Setting setting;
    // Id, ApplyCoord and ResetCoord are not touched by the presses below; they are set so that
    // their loss would show in the final comparison.
    setting.Id = 3;
    setting.SwitchOption = PublishOption::Follower;
    setting.PairOption = PublishOption::FanClub;
    setting.ApplyCoord = false;
    setting.ResetCoord = true;
    page->Setup(setting, false);
    EXPECT_FALSE(page->IsSwitchLimitShown());
    EXPECT_EQ(page->SwitchToggleOn(), PublishOption::Follower);
    EXPECT_EQ(page->PairToggleOn(), PublishOption::FanClub);
    page->PressSwitch(PublishOption::Mutual);
    page->SetSwitchWithFan(true);
    page->PressPair(PublishOption::Disable);
    page->SetSave(true);
    EXPECT_EQ(page->SwitchToggleOn(), PublishOption::Mutual) << "one choice at a time";
    page->PressOk();
    ASSERT_EQ(sent.size(), 1u);
    // Starts from the record passed in and changes just the four fields set on the page, so the
    // comparison covers both the new choices and the fields left alone.
    Setting expected = setting;
    expected.SwitchOption = PublishOption::Mutual;
    expected.SwitchWithFan = true;
    expected.PairOption = PublishOption::Disable;
    expected.Save = true;
    EXPECT_EQ(sent[0], expected);
}

TEST_F(PostDialogTest, ATwinPostShowsTheNoteInPlaceOfTheSwitchRows) {
    auto* page = Open<CoordPostSetting>(SubLayerType::CoordPostSetting);
    ASSERT_NE(page, nullptr);
    std::vector<Setting> sent;
    subscriptions.Add(page->OkObservable().Subscribe([&sent](const Setting& s) { sent.push_back(s); }));
    Setting setting;
    setting.SwitchOption = PublishOption::Follower;
    // The setting asks for Follower, but the twin flag overrides it: the toggle reads Disable at
    // once, before anything is pressed.
    page->Setup(setting, true);
    EXPECT_TRUE(page->IsSwitchLimitShown());
    for (const auto& part : page->switchSettings) EXPECT_FALSE(part->activeInHierarchy());
    EXPECT_EQ(page->SwitchToggleOn(), PublishOption::Disable);
    // The rows are hidden, yet the press is made directly; the sent record must still carry
    // Disable, while the pair choice goes through as pressed.
    page->PressSwitch(PublishOption::All);
    page->PressPair(PublishOption::Mutual);
    page->PressOk();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].SwitchOption, PublishOption::Disable) << "a twin picture is never mashed up";
    EXPECT_EQ(sent[0].PairOption, PublishOption::Mutual);

    // The same page without the twin flag goes back to the setting's Follower, so neither the
    // forced Disable nor the press on All may stick.
    page->Setup(setting, false);
    EXPECT_FALSE(page->IsSwitchLimitShown());
    EXPECT_EQ(page->SwitchToggleOn(), PublishOption::Follower);
    page->PressBack();
    clock.AdvanceSeconds(0.5);
    EXPECT_TRUE(page->Closed());
}

// ---- the permission dialog

TEST_F(PostDialogTest, ThePermissionDialogNamesTheWireValues) {
    auto* small = Open<CoordPostSimpleDialog>(SubLayerType::CoordPostSimpleDialog);
    ASSERT_NE(small, nullptr);
    // Several values share a label: NONE, ALL and the number 77, which stands for a value outside
    // the named ones, read 全員, so an unknown value falls back to it instead of leaving the label
    // empty.
    struct Case {
        Wire::Enum value;
        const char* label;
    } cases[] = {{Wire::NONE, "全員"},   {Wire::ALL, "全員"},
                 {Wire::FOLLOWER, "フォロワー"}, {Wire::FRIEND, "相互フォロー"},
                 {Wire::FRIEND_WITH_FANCLUB, "相互フォロー(ファンクラブメンバーを含める)"},
                 {Wire::FANCLUB, "ファンクラブメンバーのみ"}, {Wire::DISABLE, "なし"},
                 {static_cast<Wire::Enum>(77), "全員"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each value goes first to the switch side and then to the pair side, with a fixed value
        // opposite, so both sides must use the same names.
        small->ShowSetting(c.value, Wire::DISABLE);
        EXPECT_EQ(small->SwitchLabel(), c.label);
        EXPECT_EQ(small->PairLabel(), "なし");
        small->ShowSetting(Wire::NONE, c.value);
        EXPECT_EQ(small->PairLabel(), c.label);
    }
    small->PressClose();
    clock.AdvanceSeconds(0.5);
    EXPECT_TRUE(small->Closed());
}

// ---- pictures

class PostDialogPictureTest : public ScreenText::ViewPictures<PostDialogFixture> {
protected:
    // Builds on PostDialogFixture and not on PostDialogTest, so this class does not install the
    // fixed text widths.
    PostDialogPictureTest() : ViewPictures("coord_post_") {}
};

TEST_F(PostDialogPictureTest, TheDialogTheSettingsAndThePermissionsShowTheirTexts) {
    ASSERT_NE(OpenDialog(), nullptr);
    Setting setting;
    setting.PairOption = PublishOption::Follower;
    // A rental twin post with a campaign and drafts puts the optional labels into one picture;
    // twin makes the switch read なし, while the mix keeps フォロワー.
    dialog->Setup(setting, true, false, true, false, true, [] { return true; });
    auto picture = Engine::Texture2D::Create(375, 542);
    picture->SetPixels(std::vector<Engine::Color>(375 * 542, Engine::Color(0.75f, 0.85f, 0.95f, 1)));
    picture->Apply();
    dialog->SetThumbnail({picture});
    dialog->SetCaptionBody("ゆめかわコーデ");
    dialog->SetCaptionTag({"夏コーデ", "ootd"});
    EXPECT_TRUE(ScreenText::Shows(Shot("dialog"), {"戻る", "コーデを投稿", "キャプション", "ゆめかわコーデ", "#夏コーデ", "#ootd",
                                                   "ハッシュタグを追加", "キャンペーン中", "レンタル", "switch", "なし",
                                                   "mix", "フォロワー", "変更", "投稿する", "下書き保存"}));
    dialog->SetCaptionBody("");
    // The empty caption and the full tag list bring out the hint and the caution together. Finding
    // #tag19 shows that the last chip is still inside the picture.
    dialog->SetCaptionTag(Names(20));
    dialog->ShowAvatarSaveOption();
    EXPECT_TRUE(ScreenText::Shows(Shot("dialog_full"), {"キャプションを入力", "#tag19", "ハッシュタグは20個までです"}));

    auto* page = Keep(Await(layers->AddAsync<CoordPostSetting>(LayerType::Front, SubLayerType::CoordPostSetting)));
    ASSERT_NE(page, nullptr);
    page->Setup(setting, false);
    EXPECT_TRUE(ScreenText::Shows(Shot("setting"), {"戻る", "switch / mix 設定", "全員", "フォロワー", "相互フォロー",
                                                    "ファンクラブメンバーのみ", "なし", "ファンクラブメンバーを含める",
                                                    "この設定を次回も使う", "OK"}));
    page->Setup(setting, true);
    EXPECT_TRUE(ScreenText::Shows(Shot("setting_twin"), {"GLIMMが2人以上のコーデはswitchできません", "mix"}));
    // Both views go before the permission dialog is drawn, because they hold words such as switch,
    // mix and なし that could otherwise satisfy its check.
    Await(layers->RemoveAsync(true, LayerType::Front, {SubLayerType::CoordPostSetting}));
    Await(layers->RemoveAsync(true, LayerType::Front, {SubLayerType::CoordPostDialog}));

    auto* small = Keep(Await(layers->AddAsync<CoordPostSimpleDialog>(LayerType::Front, SubLayerType::CoordPostSimpleDialog)));
    ASSERT_NE(small, nullptr);
    small->ShowSetting(Wire::NONE, Wire::DISABLE);
    EXPECT_TRUE(ScreenText::Shows(Shot("simple"), {"switch", "全員", "mix", "なし", "閉じる"}));
}

}  // namespace
}  // namespace CoordPostDialogTest
