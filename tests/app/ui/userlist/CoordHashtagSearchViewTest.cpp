// The caption's hashtag picker view: the field that always starts with "#" and holds no white
// space, the characters left and their colour, the done button, the rows and the early-bind
// warning, and the view's streams ending when it starts closing.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/control/DoneButton.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/userlist/CautionItem.h"
#include "app/ui/userlist/CoordHashtagSearchView.h"
#include "app/ui/userlist/HeaderItem.h"
#include "app/ui/userlist/UserListHashTagCampaignItem.h"
#include "app/ui/userlist/UserListHashTagItem.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Debug.h"
#include "engine/platform/LoopbackNativeInput.h"
#include "engine/ui/ColorPaletteStore.h"
#include "framework/input/NativeEditText.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace HashtagPickerTesting {
namespace {

using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::UI::CautionItem;
using Tamsine::UI::CoordHashtagSearchView;
using Tamsine::UI::HeaderItem;
using Tamsine::UI::TagDataType;
using Tamsine::UI::UserListHashTagCampaignItem;
using Tamsine::UI::UserListHashTagItem;

// Appends whole copies of the unit, so a character of several bytes such as 夏 is repeated intact.
// A count of zero gives an empty text.
std::string Repeat(const std::string& unit, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += unit;
    return text;
}

// The picker opened on the Front layer over the loopback native field, so edits come as the
// platform reports them: in a later frame, with the field's whole text.
class HashtagPickerFixture : public UiKitTest::UiKitFixture {
protected:
    // Over the fallback field, which the UI draws itself, when `drawn`.
    explicit HashtagPickerFixture(bool drawn = false) {
        if (!drawn) registrations = native->Register();
        // The active palette is shared by the whole process, so the one found here is kept for the
        // destructor to put back.
        previousPalette = Engine::ColorPaletteStore::ActivePalette();
        Engine::ColorPaletteStore::SetActivePalette("Default");
        // Done in the constructor, so the templates are registered before a test can call Open.
        CoordHashtagSearchView::RegisterTemplates();
    }
    // The order matters. The subscriptions end first, because their callback writes into
    // `accepted`. The layers go next, then the canvas, and one frame is run before the palette is
    // put back, so work left to that frame still sees the Default palette.
    ~HashtagPickerFixture() override {
        values.Dispose();
        if (layers) layers->Dispose();
        layers.reset();
        if (canvasRoot) Engine::Object::Destroy(canvasRoot.Get());
        clock.Advance();
        Engine::ColorPaletteStore::SetActivePalette(previousPalette);
    }

    // Gives null when the view could not be added, so tests assert on the result before they use
    // `view`. The subscription is made three frames after opening and delivers the value held at
    // that moment, so `accepted` begins with "#" and not with an edit.
    CoordHashtagSearchView* Open() {
        view = Keep(Await(layers->AddAsync<CoordHashtagSearchView>(LayerType::Front, SubLayerType::CoordHashtagSearchView)));
        clock.AdvanceFrames(3);
        if (view) values.Add(view->InputValue().Subscribe([this](const std::string& value) { accepted.push_back(value); }));
        return view;
    }

    // The user's edit makes the field's whole text `text`.
    void Replace(const std::string& text) {
        // A failed ASSERT leaves only this helper, not the test that called it. The frame that
        // follows delivers the edit to the view, so a caller can check the result at once.
        ASSERT_TRUE(native->Replace(view->inputField->ReceiverName(), text));
        clock.Advance();
    }
    // What the platform's field shows.
    std::string NativeText() const {
        const auto* field = native->Find(view->inputField->ReceiverName());
        // A missing field gives a text that no case expects, so the comparison fails with a
        // readable message and no null pointer is followed.
        return field ? field->text : std::string("(no field)");
    }

    std::shared_ptr<Engine::Platform::LoopbackNativeInput> native = Engine::Platform::LoopbackNativeInput::Create();
    // Declared after `native`, so it is destroyed first, while the fixture still holds the native
    // input it came from.
    std::vector<Engine::Platform::AndroidClassRegistration> registrations;
    std::shared_ptr<Engine::ColorPalette> previousPalette;
    // Null until Open has run; Replace and NativeText read it without a check, so they may only be
    // called after a successful Open.
    CoordHashtagSearchView* view = nullptr;
    // The values published since Open, or since a test last cleared the list, in order of arrival.
    std::vector<std::string> accepted;
    Engine::CompositeDisposable values;
};

class CoordHashtagSearchViewTest : public HashtagPickerFixture {};

TEST_F(CoordHashtagSearchViewTest, OpeningPutsTheHashInTheFieldAndTheFullCountLeft) {
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(view->FieldText(), "#");
    EXPECT_EQ(NativeText(), "#");
    EXPECT_EQ(view->InputValue().Value(), "#");
    // The hash is not counted: the field already holds one character and all 50 are still left.
    EXPECT_EQ(view->CountText(), "50");
    EXPECT_FALSE(view->IsCountAtLimit());
    EXPECT_FALSE(view->IsNoneObjectShown());
    EXPECT_TRUE(view->IsDoneButtonEnabled());
}

TEST_F(CoordHashtagSearchViewTest, AnEditIsTrimmedGivenItsHashAndFreedOfWhiteSpaceBeforeItIsAccepted) {
    ASSERT_NE(Open(), nullptr);
    // Text that does not begin with a hash after trimming is dropped as a whole, not given a hash
    // in front: "abc" and "a#bc" both end as "#". Text that does begin with one only loses its
    // inner white space, so "# a b" becomes "#ab". The last case shows that a space before the
    // hash stays in the field.
    const struct {
        const char* name;
        std::string typed;
        std::string field;
    } cases[] = {
        {"cleared", "", "#"},
        {"no hash", "abc", "#"},
        {"a hash after other text", "a#bc", "#"},
        {"the hash alone", "#", "#"},
        {"spaces", "# a b", "#ab"},
        {"a tab", "#a\tb", "#ab"},
        {"a line break", "#a\nb", "#ab"},
        {"a carriage return", "#a\r\nb", "#ab"},
        {"an ideographic space", "#a\u3000b", "#ab"},
        {"a tag", "#abc", "#abc"},
        {"kana and kanji", "#夏コーデ", "#夏コーデ"},
        {"surrounding white space only", "  ", "#"},
        {"a leading space before the hash", " #ab", " #ab"},
    };
    // The cases share one view, so an edit starts from the text that the case before it left in
    // the field.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied so that the loop at the end sees only what this edit published. An edit that
        // ends in the value already held may publish nothing, and the loop then has nothing to
        // check.
        accepted.clear();
        Replace(c.typed);
        EXPECT_EQ(view->FieldText(), c.field);
        // A correction has to reach both copies of the text, the view's own and the one the
        // platform's field shows; otherwise the user would go on editing the uncorrected text.
        EXPECT_EQ(NativeText(), c.field);
        // The accepted value is the field's text trimmed, never with white space inside.
        const std::string value = view->InputValue().Value();
        EXPECT_EQ(value.front(), '#');
        EXPECT_EQ(value.find_first_of(" \t\r\n"), std::string::npos) << value;
        EXPECT_EQ(value.find("\u3000"), std::string::npos) << value;
        for (const std::string& each : accepted) EXPECT_EQ(each.front(), '#') << each;
    }
    // The field still holds " #ab" from the last case, while the accepted value has lost the
    // leading space.
    EXPECT_EQ(view->InputValue().Value(), "#ab");
}

TEST_F(CoordHashtagSearchViewTest, ATextSetByTheProgramIsHandledAsAnEdit) {
    ASSERT_NE(Open(), nullptr);
    view->SetInput("#夏コーデ");
    // No frame is run after SetInput, unlike Replace: the value, the native text and the counter
    // are all up to date when the call returns.
    EXPECT_EQ(view->InputValue().Value(), "#夏コーデ");
    EXPECT_EQ(NativeText(), "#夏コーデ");
    // The four characters after the hash are taken from 50, which leaves 46.
    EXPECT_EQ(view->CountText(), "46");
    // Without a leading hash the whole text is dropped; the next text has one and loses only its
    // space.
    view->SetInput("夏 コーデ");
    EXPECT_EQ(view->FieldText(), "#");
    EXPECT_EQ(view->InputValue().Value(), "#");
    view->SetInput("#夏 コーデ");
    EXPECT_EQ(view->FieldText(), "#夏コーデ");
    EXPECT_EQ(view->InputValue().Value(), "#夏コーデ");
    // The accepted value changes once per accepted text.
    EXPECT_EQ(accepted, (std::vector<std::string>{"#", "#夏コーデ", "#", "#夏コーデ"}));
}

TEST_F(CoordHashtagSearchViewTest, TheCounterCountsUtf16UnitsAfterTheHashAndTakesTheLimitColourBelowOne) {
    ASSERT_NE(Open(), nullptr);
    const Engine::Color normal = view->defaultCountTextColor.Color();
    const Engine::Color limit = view->limitCountTextColor.Color();
    // With equal colours the check in the loop could not tell one state from the other.
    ASSERT_NE(normal, limit);
    // The unit of counting shows in the last characters chosen. 夏 is three bytes in UTF-8 but one
    // UTF-16 unit, so 50 of them leave 0, where counting bytes would leave -100. 😀 takes two
    // units, so 24 of them and an "a" make 49 and leave 1.
    const struct {
        const char* name;
        std::string tag;
        std::string left;
        bool atLimit;
    } cases[] = {
        {"49 characters", Repeat("a", 49), "1", false},
        {"50 characters", Repeat("a", 50), "0", true},
        {"51 characters", Repeat("a", 51), "-1", true},
        {"kanji are one unit each", Repeat("夏", 50), "0", true},
        {"a character outside the basic plane is two", Repeat("😀", 24) + "a", "1", false},
        {"back to one", "a", "49", false},
    };
    // The last case comes back from above to a short text, so the colour has to return to normal
    // and not just change once.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Replace("#" + c.tag);
        // The limit does not cut the text: 51 characters are accepted whole, and only the counter,
        // at 50 - 51 = -1, and its colour tell of it.
        EXPECT_EQ(view->InputValue().Value(), "#" + c.tag);
        EXPECT_EQ(view->CountText(), c.left);
        EXPECT_EQ(view->IsCountAtLimit(), c.atLimit);
        EXPECT_EQ(view->countText->color(), c.atLimit ? limit : normal);
    }

    // A layout's own limit.
    view->maxCommentCount = 3;
    // The limit is read again at the edit, so a value changed while the view is open counts for
    // the next text: 3 - 3 = 0.
    Replace("#abc");
    EXPECT_EQ(view->CountText(), "0");
}

TEST_F(CoordHashtagSearchViewTest, RowsFindTheirCellsAndRowsBoundBeforeSetupWarnTheDeveloper) {
    std::vector<std::string> warnings;
    // Collects warnings from before the view opens until the handler is reset, so the single one
    // expected below also means that opening the view and the second UpdateList raised none.
    Engine::Debug::SetLogHandler([&](Engine::LogType type, const std::string& message, const Engine::Object*) {
        if (type == Engine::LogType::Warning) warnings.push_back(message);
    });
    ASSERT_NE(Open(), nullptr);
    CoordHashtagSearchView::RowCollection rows;
    rows.Add(std::make_shared<HeaderItem::Data>(1, "履歴"));
    rows.Add(std::make_shared<UserListHashTagItem::Data>(2, 20, "夏", 3, true, TagDataType::History, false));
    rows.Add(std::make_shared<CautionItem::Data>(3, "使用できない文字が含まれています"));
    rows.Add(std::make_shared<UserListHashTagCampaignItem::Data>(4, "説明", ""));
    // Called before SetupOption, and so the call that has to warn. The same rows are given again
    // after SetupOption, when no further warning may come.
    view->UpdateList(rows);
    clock.AdvanceFrames(3);
    view->SetupOption("#タグ");
    view->UpdateList(rows);
    clock.AdvanceFrames(3);
    Engine::Debug::ResetLogHandler();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(CoordHashtagSearchView::UpdateListBeforeSetupWarning), std::string::npos) << warnings[0];
    std::vector<std::string> kinds;
    // The cells are told apart by the type name of the record they show, and they have to come in
    // the order in which the rows were added.
    for (auto* cell : view->ScrollListView()->ActiveCells()) kinds.push_back(cell->DataType().Name());
    EXPECT_EQ(kinds, (std::vector<std::string>{"Tamsine::UI::HeaderItem::Data", "Tamsine::UI::UserListHashTagItemData",
                                               "Tamsine::UI::CautionItem::Data",
                                               "Tamsine::UI::UserListHashTagCampaignItemData"}));
    EXPECT_TRUE(view->IsInitialized());

    // The list follows the collection.
    rows.RemoveAt(0);
    // UpdateList is not called again after the removal: a few frames are enough for the list to go
    // from four cells to three.
    clock.AdvanceFrames(3);
    EXPECT_EQ(view->ScrollListView()->ActiveCells().size(), 3u);
    view->ShowNoneObject(true);
    EXPECT_TRUE(view->IsNoneObjectShown());
    EXPECT_EQ(view->noneObjectText->text(), CoordHashtagSearchView::DefaultNoneText);
}

TEST_F(CoordHashtagSearchViewTest, DoneTapsReachTheOwnerWhileEnabledAndTheStreamsEndWithTheClosing) {
    ASSERT_NE(Open(), nullptr);
    view->SetupOption("#タグ");
    int dones = 0;
    auto listening = view->DoneButtonObs().Subscribe([&](Engine::Rx::Unit) { ++dones; });
    UiKitTest::Click(view->doneButton->button.Get());
    // Waits out the lock that follows a click. Without it the next click could be ignored because
    // of the lock, and the check of the disabled button would prove nothing.
    clock.AdvanceSeconds(0.35);
    view->SetEnableDoneButton(false);
    EXPECT_FALSE(view->IsDoneButtonEnabled());
    UiKitTest::Click(view->doneButton->button.Get());
    clock.AdvanceSeconds(0.35);
    view->SetEnableDoneButton(true);
    // Only the first of the two clicks counts, as the second fell while the button was disabled.
    EXPECT_EQ(dones, 1);
    listening.Dispose();

    // The owner closes the view from its done handler; the field's later edits reach nobody.
    Replace("#ab");
    std::vector<bool> closing;
    auto watching = view->ClosingObservable().Subscribe([&](bool value) { closing.push_back(value); });
    auto closer = view->DoneButtonObs().Subscribe([&](Engine::Rx::Unit) { view->Close(false); });
    UiKitTest::Click(view->doneButton->button.Get());
    // No frame has run since the click, so the closing has to be announced from within the click
    // itself.
    ASSERT_FALSE(closing.empty());
    EXPECT_TRUE(closing.front());
    // Raised straight on the field's event while the view is still closing, as a late edit would
    // be. The value has to stay at "#ab", set before the click.
    view->inputField->onTextChanged().Invoke("#changed");
    EXPECT_EQ(view->InputValue().Value(), "#ab");
    // The closing is not over when Close returns; these frames let it finish before the layers are
    // asked for the view.
    clock.AdvanceFrames(30);
    EXPECT_EQ(layers->GetFirst<CoordHashtagSearchView>(LayerType::Front, SubLayerType::CoordHashtagSearchView), nullptr);
    closer.Dispose();
    watching.Dispose();
}

TEST_F(CoordHashtagSearchViewTest, AListenerMayEndTheViewWhenAValueIsAccepted) {
    // An owner that ends the view from its value listener: the view touches nothing after it
    // publishes, and the layers forget it.
    auto* shown = Await(layers->AddAsync<CoordHashtagSearchView>(LayerType::Front, SubLayerType::CoordHashtagSearchView));
    // Held in a local and not opened through Open, so the fixture's `view` is not left pointing at
    // an object that this test destroys.
    ASSERT_NE(shown, nullptr);
    clock.AdvanceFrames(3);
    std::vector<std::string> seen;
    auto ending = shown->InputValue().Subscribe([&](const std::string& value) {
        seen.push_back(value);
        // The destruction happens inside the value's own notification, while SetInput has not yet
        // returned, so any use of the view's members after publishing would touch a destroyed
        // object.
        if (value == "#bye") Engine::Object::DestroyImmediate(shown->gameObject());
    });
    // The spaces are removed before the value is published, so the listener is called with "#bye"
    // and not with the text as it was given.
    shown->SetInput("#b y e");
    clock.AdvanceFrames(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"#", "#bye"}));
    EXPECT_EQ(layers->GetFirst<CoordHashtagSearchView>(LayerType::Front, SubLayerType::CoordHashtagSearchView), nullptr);
    ending.Dispose();
}

TEST_F(CoordHashtagSearchViewTest, TheBackButtonClosesThePicker) {
    ASSERT_NE(Open(), nullptr);
    view->SetupOption("#タグ");
    // The text given to SetupOption becomes the title in the header.
    EXPECT_EQ(view->header->mainText->text(), "#タグ");
    UiKitTest::Click(view->header->backButton.Get());
    clock.AdvanceFrames(30);
    EXPECT_EQ(layers->GetFirst<CoordHashtagSearchView>(LayerType::Front, SubLayerType::CoordHashtagSearchView), nullptr);
}

class CoordHashtagSearchViewPictureTest : public ScreenText::ViewPictures<HashtagPickerFixture> {
protected:
    CoordHashtagSearchViewPictureTest() : ViewPictures("hashtag_picker_", 60, true) {}

    // Derives two arguments from the others: the second number is ten times the id, so id 2 gives
    // 20, and the flag after the count is true for a History tag only. The picture test checks the
    // outcome through the delete buttons.
    static std::shared_ptr<UserListHashTagItem::Data> Tag(std::uint64_t id, const std::string& name, std::int64_t count,
                                                          TagDataType type) {
        return std::make_shared<UserListHashTagItem::Data>(id, id * 10, name, count, type == TagDataType::History, type,
                                                           false);
    }
};

TEST_F(CoordHashtagSearchViewPictureTest, ThePickerDrawsItsTitleFieldCounterAndRows) {
    ASSERT_NE(Open(), nullptr);
    view->SetupOption("#タグ");
    // A top page without a campaign.
    CoordHashtagSearchView::RowCollection rows;
    rows.Add(std::make_shared<HeaderItem::Data>(1, "履歴"));
    rows.Add(Tag(2, "夏コーデ", 12, TagDataType::History));
    rows.Add(Tag(3, "ゆめかわ", 3, TagDataType::History));
    rows.Add(std::make_shared<HeaderItem::Data>(4, "おすすめのタグ"));
    rows.Add(Tag(5, "春服", 123456, TagDataType::Normal));
    rows.Add(Tag(6, "ワンピース", 45, TagDataType::Normal));
    view->UpdateList(rows);
    const auto top = Shot("top");
    // Headings fail the cast and add nothing, so the four entries are the tags in row order: two
    // from the history with a delete button, two normal ones without.
    std::vector<bool> deletes;
    for (auto* cell : view->ScrollListView()->ActiveCells())
        if (auto* tag = dynamic_cast<UserListHashTagItem*>(cell)) deletes.push_back(tag->IsDeleteShown());
    EXPECT_EQ(deletes, (std::vector<bool>{true, true, false, false}));
    // Large counts are drawn in units of ten thousand with one decimal: 123456 is 12.3456万 and
    // appears as 12.3万. The counts 12, 3 and 45 are drawn as they are.
    EXPECT_TRUE(ScreenText::Shows(top, {"#タグ", "#", "50", "完了", "履歴", "夏コーデ", "12 件", "ゆめかわ", "3 件",
                                        "おすすめのタグ", "春服", "12.3万 件", "ワンピース", "45 件"}));

    // A rejected tag: the service's caution row, done shut.
    CoordHashtagSearchView::RowCollection caution;
    caution.Add(std::make_shared<CautionItem::Data>(1, "使用できない文字が含まれています"));
    // The view itself accepts the exclamation mark and counts it: three characters leave 47. The
    // caution row and the disabled button come from the two calls below, as an owner would make
    // them.
    view->SetInput("#なつ!");
    view->UpdateList(caution);
    view->SetEnableDoneButton(false);
    EXPECT_TRUE(ScreenText::Shows(Shot("caution"), {"#タグ", "#なつ!", "47", "使用できない文字が含まれています"}));

    // Nothing found.
    CoordHashtagSearchView::RowCollection none;
    view->UpdateList(none);
    // The text for an empty result has its own switch, which the test sets along with the empty
    // list.
    view->ShowNoneObject(true);
    EXPECT_TRUE(ScreenText::Shows(Shot("none"), {"タグが見つかりませんでした"}));
}

TEST_F(CoordHashtagSearchViewPictureTest, TheCounterIsDrawnAtOneZeroAndMinusOneLeft) {
    ASSERT_NE(Open(), nullptr);
    view->SetupOption("#タグ");
    const struct {
        const char* name;
        int characters;
        const char* left;
    } counts[] = {{"count_49", 49, "1"}, {"count_50", 50, "0"}, {"count_51", 51, "-1"}};
    // A text replaces the one before it, so one view serves all three shots: 50 - 49 = 1, 50 - 50
    // = 0 and 50 - 51 = -1. The minus sign has to be readable in the last one.
    for (const auto& count : counts) {
        view->SetInput("#" + Repeat("x", count.characters));
        EXPECT_TRUE(ScreenText::Shows(Shot(count.name), {"#タグ", count.left})) << count.name;
    }
}

}  // namespace
}  // namespace HashtagPickerTesting
