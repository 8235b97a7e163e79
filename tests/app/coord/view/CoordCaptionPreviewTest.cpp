// The caption editor over the loopback native field (the counter of 16-bit units, the default
// caption, back and done), the post preview's feed cell (owner, names, post type, the picture) and
// the posting cover, with pictures of each read back by OCR.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/coord/UiEvent.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/post/PostInfo.h"
#include "app/post/cell/PostOneRoomItem.h"
#include "app/post/cell/PostRelationGroupItem.h"
#include "app/post/cell/PostRenderItem.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordPostViews.h"
#include "app/ui/coord/CoordScreenTemplates.h"
#include "app/ui/coord/CoordUIEvent.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/parts/FollowButton.h"
#include "app/ui/parts/UserInfoItem.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/ClientUserModel.h"
#include "app/user/UserFanModel.h"
#include "engine/core/Utf16.h"
#include "engine/platform/LoopbackNativeInput.h"
#include "engine/platform/NativeTextPlugin.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ColorPaletteStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/window/CanvasDrawSource.h"
#include "framework/input/NativeEditText.h"
#include "framework/ui/NativeText.h"
#include "framework/ui/NativeTextService.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace CoordCaptionPreviewTest {
namespace {

using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::Coord::UiEvent;
using Tamsine::UI::CoordCaptionBodyEditView;
using Tamsine::UI::CoordPostPreview;
using Tamsine::UI::PostLoadingView;
using Tamsine::UI::PostRelationGroupItem;
using PostType = Tamsine::Post::PostInfo::PostType;
using Texts = std::vector<std::string>;

// `count` is a number of units, neither bytes nor 16-bit units: 160 dress emoji come out as 320
// units on the caption's counter. Zero gives an empty string.
std::string Repeat(const std::string& unit, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += unit;
    return text;
}

// Null counts as not shown. Asking for the hierarchy's state means a part under a hidden parent is
// not shown either, even if its own flag is on.
bool Shown(const Engine::GameObject* go) { return go && go->activeInHierarchy(); }
// Takes the views' part references directly. The branch is picked at compile time: a reference to
// a GameObject is tested as it is, any other part through the object it sits on, and an empty
// reference is not shown.
template <class T>
bool Shown(const Engine::ObjectRef<T>& part) {
    if constexpr (std::is_same_v<T, Engine::GameObject>) return Shown(part.Get());
    else return part && Shown(part->gameObject());
}

// Resolves an id through the palette property, so the colour checks compare against the palette's
// own entry and hold no fixed RGB values.
Engine::Color PaletteColor(const char* id) {
    Tamsine::PaletteColorProperty property;
    property.id = id;
    return property.Color();
}

// The outfit screens on the app's layers, over the loopback native field unless `drawn` (then the
// fallback field, which the UI draws itself).
class PostViewsFixture : public UiKitTest::UiKitFixture {
protected:
    // The palette, the templates and, unless `drawn`, the native classes are in place before a
    // test opens its first screen. With `drawn` the loopback object still exists but is never
    // registered, and `registrations` stays empty.
    explicit PostViewsFixture(bool drawn = false) {
        if (!drawn) registrations = native->Register();
        Engine::ColorPaletteStore::SetActivePalette("Default");
        Tamsine::UI::CoordScreenTemplates::Register();
    }
    // The screens go before the native side they talk to.
    ~PostViewsFixture() override {
        // Subscriptions go first: their callbacks write to `edited` and to locals of a test body
        // that has already ended, so closing the screens below must not reach them. All of it has
        // to happen in this body, because the fixture's members, `native` among them, are
        // destroyed right after it and before the base class's destructor runs.
        subscriptions.Dispose();
        if (layers) layers->Dispose();
        layers.reset();
        if (canvasRoot) Engine::Object::Destroy(canvasRoot.Get());
        clock.Advance();
    }

    // Also stores the result in `editor`, which Field(), NativeField() and Replace() go through,
    // so tests call it before any of those. Returns null if the screen did not open.
    CoordCaptionBodyEditView* OpenEditor() {
        editor = Keep(Await(layers->AddFirstAsync<CoordCaptionBodyEditView>(LayerType::Front,
                                                                            SubLayerType::CoordPostCaptionBodyEditView)));
        clock.AdvanceSeconds(0.3);
        // A failed opening is left for the caller's ASSERT to report; subscribing here without the
        // check would crash first.
        if (editor)
            subscriptions.Add(editor->CommentEditedObs().Subscribe([this](const std::string& text) { edited.push_back(text); }));
        return editor;
    }
    // Unlike OpenEditor(), keeps nothing in the fixture and subscribes to nothing; a test that
    // needs the preview's events subscribes itself.
    CoordPostPreview* OpenPreview() {
        auto* preview = Keep(Await(layers->AddAsync<CoordPostPreview>(LayerType::Middle, SubLayerType::CoordPostPreview)));
        clock.AdvanceSeconds(0.3);
        return preview;
    }

    // Needs an editor that opened: `editor` is followed without a check.
    Brivel::Input::NativeEditText* Field() const { return editor->commentInput.Get(); }
    // The platform's half of the same field, found by the receiver name both halves share.
    // Comparing its text with FieldText() shows that the two sides agree.
    const Engine::Platform::LoopbackNativeInput::Instance* NativeField() const {
        return native->Find(Field()->ReceiverName());
    }
    // The user's edit makes the field's whole text `text`, through the platform's side.
    void Replace(const std::string& text) {
        // A failed ASSERT leaves just this helper, and the test goes on. The frame after it lets
        // the editor take in the change before the caller looks at the counter.
        ASSERT_TRUE(native->Replace(Field()->ReceiverName(), text));
        clock.Advance();
    }

    // The model is given the address of the fixture's `fans`, so it must not be used once the
    // fixture is gone. Setup() takes the address of its Basic(), so tests hold the returned
    // pointer in a local while they rebind the cell.
    std::shared_ptr<Tamsine::ClientUser::ClientUserModel> Owner(const std::string& name) {
        pb::UserProfileSummary profile;
        profile.set_mid("m-self");
        profile.set_name(name);
        return std::make_shared<Tamsine::ClientUser::ClientUserModel>(profile, &fans, nullptr, nullptr, true);
    }

    std::shared_ptr<Engine::Platform::LoopbackNativeInput> native = Engine::Platform::LoopbackNativeInput::Create();
    // Held for as long as the fixture lives, since the editor talks to the loopback field through
    // these classes.
    std::vector<Engine::Platform::AndroidClassRegistration> registrations;
    // The client supplier returns null, so the fan model has no connection to send anything over.
    Tamsine::UserFanModel fans{[] { return std::shared_ptr<Brivel::Net::GrpcClient>(); }};
    // Null until OpenEditor() succeeds. It is not cleared when the editor closes; the back test
    // still reads it afterwards.
    CoordCaptionBodyEditView* editor = nullptr;
    // One entry per report, in order, filled by the subscription made in OpenEditor().
    Texts edited;
    Engine::CompositeDisposable subscriptions;
};

// Uses the fixture's default argument, so edits run through the loopback field and `native` can be
// asked what it received.
class CaptionEditorTest : public PostViewsFixture {};

// ---- the caption editor

TEST_F(CaptionEditorTest, OpensWithTheMinimumHeaderTheFocusedMultiLineFieldAndTheFullCount) {
    ASSERT_NE(OpenEditor(), nullptr);
    Tamsine::UI::CommonHeader* header = editor->header.Get();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->mainText->text(), "キャプション");
    EXPECT_TRUE(Shown(header->backButton));
    EXPECT_FALSE(Shown(header->subText));
    EXPECT_FALSE(Shown(header->sortButton));
    EXPECT_FALSE(Shown(header->inputRoot));
    EXPECT_EQ(Field()->EditMode(), Brivel::Input::NativeEditText::Mode::MultiLine);
    // The keyboard opens once the platform reports the field.
    bool focused = false;
    // Class and method must match on the same call, so a focus call on another class does not
    // count.
    for (const auto& call : native->Calls())
        if (call.className == Engine::Platform::LoopbackNativeInput::EditTextClass && call.method == "focus") focused = true;
    EXPECT_TRUE(focused);
    EXPECT_EQ(editor->maxCommentCount, 320);
    EXPECT_EQ(editor->RemainText(), "320");
    EXPECT_FALSE(editor->IsLimitColor());
}

// One whole text for the field, with the counter's expected string, minus sign included, and
// whether the limit colour is expected.
struct CountCase {
    const char* name;
    std::string text;
    const char* remain;
    bool limit;
};

// One editor runs through all the cases in order, so the last one also shows that the counter and
// its colour recover after having been over.
TEST_F(CaptionEditorTest, TheCounterCountsSixteenBitUnitsAndTurnsToTheLimitColourAtZero) {
    // Two 16-bit units but one code point and four UTF-8 bytes, while "あ" is one unit and three
    // bytes. Together they tell a count of units from a count of characters or bytes: 160 emoji
    // use up 320 units and leave 0, where counting characters would leave 160.
    const std::string emoji = "\U0001F457";  // a dress, outside the basic plane
    const CountCase cases[] = {
        {"Empty", "", "320", false},
        {"OneLeft", Repeat("あ", 319), "1", false},
        {"ExactlyFull", Repeat("あ", 320), "0", true},
        {"OneOver", Repeat("あ", 321), "-1", true},
        {"PairsFull", Repeat(emoji, 160), "0", true},
        {"PairsOneOver", Repeat(emoji, 160) + "a", "-1", true},
        {"PairsOneLeft", Repeat(emoji, 159) + "a", "1", false},
        {"BackUnderAfterOver", Repeat("a", 10), "310", false},
    };
    ASSERT_NE(OpenEditor(), nullptr);
    for (const CountCase& c : cases) {
        Replace(c.text);
        EXPECT_EQ(editor->RemainText(), c.remain) << c.name;
        EXPECT_EQ(editor->IsLimitColor(), c.limit) << c.name;
        EXPECT_EQ(editor->remainCommentCountText->color(), PaletteColor(c.limit ? "Text/Accent" : "Text/Secondary")) << c.name;
        // Nothing is cut or blocked at the count.
        EXPECT_EQ(editor->FieldText(), c.text) << c.name;
    }
    // If the palette gave both ids the same colour, the colour check in the loop would pass
    // whichever one was applied.
    EXPECT_NE(PaletteColor("Text/Accent"), PaletteColor("Text/Secondary"));
}

TEST_F(CaptionEditorTest, ACaptionGivenAtOpeningKeepsTheMaximumUntilTheFirstChange) {
    ASSERT_NE(OpenEditor(), nullptr);
    // 330 units, ten past the maximum, so a counter that did count the default would show -10 and
    // the limit colour.
    const std::string caption = Repeat("夏", 330);
    editor->SetDefaultComment(caption);
    // Several frames pass so that a late change notice from setting the default would show up in
    // the checks below.
    clock.AdvanceFrames(3);
    EXPECT_EQ(editor->FieldText(), caption);
    EXPECT_EQ(NativeField()->text, caption);
    EXPECT_EQ(editor->RemainText(), "320");
    EXPECT_FALSE(editor->IsLimitColor());
    // Type() adds to the text, where Replace() swaps it: 330 + 1 = 331 units, and 320 - 331 = -11.
    ASSERT_TRUE(native->Type(Field()->ReceiverName(), "!"));
    clock.Advance();
    EXPECT_EQ(editor->RemainText(), "-11");
    EXPECT_TRUE(editor->IsLimitColor());
}

TEST_F(CaptionEditorTest, DoneReportsTheFieldsTextEachTimeEvenPastTheCount) {
    ASSERT_NE(OpenEditor(), nullptr);
    editor->SetDefaultComment("前の");
    // Pressed with no edit made, so the default caption itself has to be reported.
    editor->PressDone();
    Replace("今日のコーデ\U0001F457");
    editor->PressDone();
    const std::string over = Repeat("a", 400);
    Replace(over);
    editor->PressDone();
    EXPECT_EQ(edited, (Texts{"前の", "今日のコーデ\U0001F457", over}));
    // Reporting leaves closing to the presenter.
    EXPECT_FALSE(editor->Closed());
}

TEST_F(CaptionEditorTest, TheHeadersBackClosesTheEditorWithoutReporting) {
    ASSERT_NE(OpenEditor(), nullptr);
    // The default and the draft differ, so an empty `edited` later proves that neither was
    // reported.
    editor->SetDefaultComment("そのまま");
    Replace("書きかけ");
    bool completed = false;
    // The fixture's own subscription records texts alone; this second one watches for the end of
    // the stream, by which a listener learns that no caption will come.
    subscriptions.Add(editor->CommentEditedObs().Subscribe([](const std::string&) {}, [&completed] { completed = true; }));
    editor->PressBack();
    clock.AdvanceSeconds(0.5);
    EXPECT_TRUE(editor->Closed());
    // Being closed is not enough: the layer must have let go of the editor as well.
    EXPECT_EQ(layers->GetFirst<CoordCaptionBodyEditView>(LayerType::Front, SubLayerType::CoordPostCaptionBodyEditView),
              nullptr);
    EXPECT_TRUE(edited.empty());
    EXPECT_TRUE(completed);
    // The closed editor's done button reaches nobody.
    editor->PressDone();
    EXPECT_TRUE(edited.empty());
}

TEST_F(CaptionEditorTest, TheFingersTypingIsCutAtTheFieldsOwnLimitWithoutSplittingAPair) {
    ASSERT_NE(OpenEditor(), nullptr);
    EXPECT_EQ(Field()->CharacterLimit(), 1000);
    // 999 + 2 = 1001 units against a limit of 1000. A cut at exactly 1000 would keep half of the
    // emoji, so the whole pair is dropped and 999 remain, which puts the counter at 320 - 999 =
    // -679.
    editor->TypeText(Repeat("a", 999) + "\U0001F457");
    EXPECT_EQ(editor->FieldText(), Repeat("a", 999));
    EXPECT_EQ(NativeField()->text, Repeat("a", 999));
    EXPECT_EQ(editor->RemainText(), "-679");
    // TypeText() replaces what was there: two units leave 318.
    editor->TypeText("ok");
    EXPECT_EQ(editor->RemainText(), "318");
    editor->PressDone();
    EXPECT_EQ(edited, Texts{"ok"});
}

// ---- the post preview

class PostPreviewTest : public PostViewsFixture {
protected:
    // Runs after the fixture's constructor, so these frames pass with the palette and templates
    // already registered.
    PostPreviewTest() { clock.AdvanceFrames(3); }
};

// `type` is the input; `mix`, `mashup` and `mixNames` are what the cell must show for it.
struct PreviewCase {
    const char* name;
    PostType type;
    bool mix;
    bool mashup;
    const char* mixNames;
};

TEST_F(PostPreviewTest, TheCellShowsTheOwnerTheNamesAndThePostTypeAsAFreshPostEvenWhenRebound) {
    CoordPostPreview* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    PostRelationGroupItem* cell = preview->postGroupItem.Get();
    ASSERT_NE(cell, nullptr);
    auto owner = Owner("Rina");
    auto live = Engine::RenderTexture::Create(375, 542);
    // Rebinding one cell: each kind shows only its own label, and only a mix the source's names.
    const PreviewCase cases[] = {
        {"Mashup", PostType::Mashup, false, true, ""},
        {"Mix", PostType::Mix, true, false, "Orig"},
        {"MashupAfterMix", PostType::Mashup, false, true, ""},
        {"Solo", PostType::Solo, false, false, ""},
    };
    for (const PreviewCase& c : cases) {
        // "Orig" is passed for every kind, so an empty name text proves that the cell goes by the
        // type and not by whether names were given. The mashup after the mix shows that a name
        // already on display is cleared.
        preview->Setup(live, {}, static_cast<std::int32_t>(c.type), &owner->Basic(), {"Mio", "Aya"}, {"Orig"}, false,
                       Engine::Color(1, 0, 0, 1), c.type == PostType::Mix);
        EXPECT_EQ(cell->CurrentPostId, "00000000-0000-0000-0000-000000000000") << c.name;
        EXPECT_TRUE(Shown(cell->userInfoRoot)) << c.name;
        EXPECT_EQ(cell->ownerUserInfoItem->userNameText->text(), "Rina") << c.name;
        EXPECT_FALSE(Shown(cell->followOwnerButton)) << c.name;
        EXPECT_EQ(cell->avatarNameText->text(), "Mio, Aya") << c.name;
        EXPECT_EQ(Shown(cell->collaborationInfoRoot), c.mix || c.mashup) << c.name;
        EXPECT_EQ(Shown(cell->mixLabelObject), c.mix) << c.name;
        EXPECT_EQ(Shown(cell->mashupLabelObject), c.mashup) << c.name;
        EXPECT_EQ(cell->mixAvatarNameText->text(), c.mixNames) << c.name;
        EXPECT_EQ(Shown(cell->rentalPostIcon), c.type == PostType::Mix) << c.name;
        EXPECT_FALSE(Shown(cell->foldCaptionRoot)) << c.name;
        EXPECT_FALSE(Shown(cell->shopInfoRoot)) << c.name;
        // An ASSERT, because the next line indexes the first item. A count of one also shows that
        // rebinding does not pile up items.
        ASSERT_EQ(cell->RoomItems().size(), 1u) << c.name;
        EXPECT_EQ(cell->RoomItems()[0]->renderItem->avatarImg->texture(), live.get()) << c.name;
    }
}

TEST_F(PostPreviewTest, AStillPictureShowsAsOneAndAMissingOwnerLeavesNoStaleRow) {
    CoordPostPreview* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    PostRelationGroupItem* cell = preview->postGroupItem.Get();
    auto owner = Owner("Rina");
    // Bound with an owner first, so that the owner row is on and the null owner below has
    // something to hide.
    preview->Setup(Engine::RenderTexture::Create(8, 8), {}, 1, &owner->Basic(), {"Mio"}, {}, false, Engine::Color::white(),
                   false);
    auto still = Engine::Texture2D::Create(375, 542);
    preview->Setup(still, {}, 1, nullptr, {"Mio"}, {}, false, Engine::Color::white(), false);
    clock.Advance();
    EXPECT_EQ(cell->RoomItems()[0]->renderItem->avatarImg->texture(), still.get());
    EXPECT_FALSE(Shown(cell->RoomItems()[0]->renderItem->loadingObj));
    EXPECT_FALSE(Shown(cell->userInfoRoot));
    // No picture at all: the previous texture must be dropped and the loading mark must come back.
    preview->Setup(nullptr, {}, 1, nullptr, {}, {}, false, Engine::Color::white(), false);
    EXPECT_EQ(cell->RoomItems()[0]->renderItem->avatarImg->texture(), nullptr);
    EXPECT_TRUE(Shown(cell->RoomItems()[0]->renderItem->loadingObj));
}

TEST_F(PostPreviewTest, TheCodeButtonsFollowTheKindOfPostAndTheCloseButtonCloses) {
    CoordPostPreview* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    std::vector<UiEvent> codes;
    subscriptions.Add(preview->UiEventObservable().Subscribe([&codes](const UiEvent& code) { codes.push_back(code); }));
    auto press = [](Tamsine::UI::CoordUIEvent* event) {
        ASSERT_NE(event, nullptr);
        // A hidden button is skipped, not failed. Each pass below can therefore press both save
        // buttons, and the recorded codes tell which one was showing.
        if (!Shown(event->gameObject())) return;
        // After the app-wide lock of the tap before.
        Tamsine::UI::ExButton::SetAnyProcess(false);
        UiKitTest::Click(event->Button());
    };
    // Multi first: it records SaveDraftMulti, the single pass records Save, and the press after
    // the loop adds MenuConfirm. The order also shows that a second Setup() swaps the buttons
    // back.
    for (const bool multi : {true, false}) {
        preview->Setup(nullptr, {}, 1, nullptr, {}, {}, multi, Engine::Color::white(), false);
        press(preview->FindEventButton(UiEvent::Save));
        press(preview->FindEventButton(UiEvent::SaveDraftMulti));
    }
    press(preview->FindEventButton(UiEvent::MenuConfirm));
    EXPECT_EQ(codes, (std::vector<UiEvent>{UiEvent::SaveDraftMulti, UiEvent::Save, UiEvent::MenuConfirm}));
    preview->PressClose();
    clock.AdvanceSeconds(0.5);
    EXPECT_TRUE(preview->Closed());
}

// ---- the posting cover

TEST_F(PostPreviewTest, TheCoverTakesEveryTouchAndTheBackKey) {
    // The touch check needs an event system to cast rays with, so the test makes its own and
    // destroys it at the end.
    Engine::GameObject* systemObject = Engine::GameObject::Create("EventSystem");
    auto* events = systemObject->AddComponent<Engine::EventSystem>();
    systemObject->AddComponent<Engine::StandaloneInputModule>();
    auto* cover = Keep(Await(layers->AddAsync<PostLoadingView>(LayerType::System, SubLayerType::PostLoading)));
    ASSERT_NE(cover, nullptr);
    clock.AdvanceSeconds(0.3);
    // Two points near opposite corners and the one halfway between them, so a cover that fills
    // just part of the screen would miss at least one.
    for (const Engine::Vector2 point : {Engine::Vector2{5, 5}, Engine::Vector2{375, 667}, Engine::Vector2{745, 1329}}) {
        Engine::PointerEventData data(events);
        data.SetPosition(point);
        std::vector<Engine::RaycastResult> hits;
        events->RaycastAll(data, hits);
        ASSERT_FALSE(hits.empty()) << point.x;
        EXPECT_TRUE(hits.front().gameObject->transform()->IsChildOf(cover->transform())) << point.x;
    }
    // True means the key was taken, yet the cover must still be there half a second later; it goes
    // when Close() is called.
    EXPECT_TRUE(layers->OnBack());
    clock.AdvanceSeconds(0.5);
    EXPECT_FALSE(cover->Closed());
    cover->Close(false);
    clock.AdvanceSeconds(0.5);
    EXPECT_TRUE(cover->Closed());
    Engine::Object::Destroy(systemObject);
}

// ---- pictures

class PostViewsPictureTest : public ScreenText::ViewPictures<PostViewsFixture> {
protected:
    PostViewsPictureTest() : ViewPictures("coord_post_", 10, true) {}
};

TEST_F(PostViewsPictureTest, TheEditorDrawsItsTitleTheCaptionAndTheCounter) {
    ASSERT_NE(OpenEditor(), nullptr);
    editor->SetDefaultComment("");
    editor->TypeText("夏のお出かけコーデ\n白いワンピースで海へ行きました\n#夏コーデ");
    // The lines hold 9, 15 and 5 units and the two line breaks count one each: 31 in all, and 320
    // - 31 = 289.
    EXPECT_EQ(editor->RemainText(), "289");
    EXPECT_TRUE(ScreenText::Shows(Shot("caption"),
                                  {"キャプション", "完了", "夏のお出かけコーデ", "白いワンピースで海へ", "289"}));
    editor->TypeText(Repeat("あ", 321));
    EXPECT_TRUE(ScreenText::Shows(Shot("caption_over"), {"キャプション", "完了", "-1"}));
}

TEST_F(PostViewsPictureTest, ThePreviewDrawsTheCellAndItsButtons) {
    CoordPostPreview* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    auto picture = Engine::Texture2D::Create(375, 542);
    // SetPixels gets one colour for each of the 375 × 542 pixels. A flat picture adds no shapes
    // that OCR could take for text.
    picture->SetPixels(std::vector<Engine::Color>(375 * 542, Engine::Color(0.75f, 0.85f, 0.95f, 1)));
    picture->Apply();
    auto owner = Owner("Rina");
    preview->Setup(picture, {}, static_cast<std::int32_t>(PostType::Mix), &owner->Basic(), {"Mio", "Aya"}, {"Orig"},
                   false, Engine::Color(0.75f, 0.85f, 0.95f, 1), true);
    EXPECT_TRUE(ScreenText::Shows(Shot("preview"), {"Rina", "Mio, Aya", "MIX", "Orig", "レンタル", "投稿する", "編集に戻る",
                                                    "閉じる"}));
    preview->Setup(picture, {}, 1, &owner->Basic(), {"Mio"}, {}, true, Engine::Color::white(), false);
    const auto multi = Shot("preview_multi");
    EXPECT_TRUE(ScreenText::Shows(multi, {"保存する", "編集に戻る"}));
    // Missing() returns the wanted texts it did not find, so a size of one means that the post
    // button's label is absent from the multi picture.
    EXPECT_EQ(ScreenText::Missing(ScreenText::Read(multi), {"投稿する"}).size(), 1u);
}

TEST_F(PostViewsPictureTest, TheCoverDrawsItsLine) {
    auto* cover = Keep(Await(layers->AddAsync<PostLoadingView>(LayerType::System, SubLayerType::PostLoading)));
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(ScreenText::Shows(Shot("loading"), {"投稿中"}));
}

}  // namespace
}  // namespace CoordCaptionPreviewTest
