/*
 * Opens the avatar screens on a layer, acts on them through clicks, native text messages and model
 * changes, and checks the widgets and the event streams. Time moves only when a test advances the
 * clock, so many checks depend on the frames or seconds passed just before them. Names live in
 * reactive properties held by the fixture, and a test renames an avatar by setting such a property
 * while a cell is bound to it. Buttons share a static flag, which is why tests that click twice
 * clear it and let time pass in between.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/avatar/AvatarInfo.h"
#include "app/ui/avatar/AvatarProfileEditView.h"
#include "app/ui/avatar/AvatarProfileListItem.h"
#include "app/ui/avatar/AvatarProfileListView.h"
#include "app/ui/avatar/AvatarProfileNameEditView.h"
#include "app/ui/avatar/AvatarScreenTemplates.h"
#include "app/ui/avatar/AvatarSelectListItem.h"
#include "app/ui/avatar/AvatarSelectListView.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/platform/LoopbackNativeInput.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/NativeMessages.h"
#include "engine/ui/RawImage.h"
#include "framework/input/NativeEditText.h"
#include "framework/ui/LayoutGroup.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/CaseName.h"

namespace AvatarScreensTesting {
namespace {

using Tamsine::AvatarInfo;
using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::UI::Avatar::AvatarProfileEditView;
using Tamsine::UI::Avatar::AvatarProfileNameEditView;
using Tamsine::UI::Avatar::AvatarSelectListItem;
using Tamsine::UI::Avatar::AvatarSelectListView;

// The unit is repeated whole, so a character of several bytes is never split.
std::string RepeatOfScreens(const std::string& unit, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += unit;
    return text;
}

// The text dialogs need a platform text field; the loopback input registered here plays that part,
// and messages sent to the field's receiver name take the place of typing.
class AvatarScreensTest : public UiKitTest::UiKitFixture {
protected:
    AvatarScreensTest() { Tamsine::UI::Avatar::AvatarScreenTemplates::Register(); }

    // Waits for the screen to be added, then moves the clock on 0.3 seconds, so a test starts with
    // that much of the opening already played.
    template <class T>
    T* Open(SubLayerType kind) {
        T* screen = Keep(Await(layers->AddAsync<T>(LayerType::Front, kind)));
        clock.AdvanceSeconds(0.3);
        return screen;
    }
    // A record with a small picture and its own name property.
    std::shared_ptr<AvatarInfo> Record(std::int64_t id, const std::string& name) {
        // Properties are stored in the order of the calls, so an index into names counts Record
        // calls and is neither an id nor a list position. The shared pointers keep each property
        // at its address when the vector grows.
        names.push_back(std::make_shared<Engine::Rx::ReactiveProperty<std::string>>(name));
        return std::make_shared<AvatarInfo>(id, Engine::Texture2D::Create(8, 8), std::shared_ptr<Engine::Texture2D>{},
                                            *names.back());
    }

    // Must stay declared before nativeRegistrations, whose initializer calls it; the registrations
    // are then also destroyed first.
    std::shared_ptr<Engine::Platform::LoopbackNativeInput> native = Engine::Platform::LoopbackNativeInput::Create();
    std::vector<Engine::Platform::AndroidClassRegistration> nativeRegistrations = native->Register();
    std::vector<std::shared_ptr<Engine::Rx::ReactiveProperty<std::string>>> names;
};

// ---- the rename dialog

struct DoneCase {
    // The name becomes the test's suffix, text is what the field reports, and done is whether the
    // button should then accept clicks.
    std::string name;
    std::string text;
    bool done;
};

class RenameDialogTest : public AvatarScreensTest, public ::testing::WithParamInterface<DoneCase> {};

TEST_P(RenameDialogTest, DoneIsOpenOnlyForAChangedNameOfOneToThirtyUnits) {
    auto* dialog = Open<AvatarProfileNameEditView>(SubLayerType::AvatarProfileNameEditView);
    dialog->SetDefaultName("Aiko");
    // The native field is created some frames after opening. The message below is addressed to it,
    // so the test stops here if it does not exist yet.
    clock.AdvanceFrames(3);
    ASSERT_TRUE(dialog->editText->IsNativeUiCreated());
    EXPECT_FALSE(dialog->doneButton->interactable());

    // The edit arrives the way the platform reports it, by message, and one clock step passes
    // before the dialog's state is read.
    Engine::NativeMessages::Send(dialog->editText->ReceiverName(), "OnTextEdited", GetParam().text);
    clock.Advance();
    EXPECT_EQ(dialog->InputText(), GetParam().text);
    EXPECT_EQ(dialog->doneButton->interactable(), GetParam().done);
}

// Length is counted in UTF-16 units, not bytes or visible characters. Thirty kana take 90 bytes in
// UTF-8 but count as 30 and pass; an emoji counts as two, so 15 make 30 and pass while 16 make 32
// and are refused. The unchanged default name is refused although its length is fine.
INSTANTIATE_TEST_SUITE_P(
    Texts, RenameDialogTest,
    ::testing::Values(DoneCase{"TheDefaultName", "Aiko", false}, DoneCase{"Empty", "", false},
                      DoneCase{"ThirtyUnits", RepeatOfScreens("あ", 30), true},
                      DoneCase{"ThirtyOneUnits", RepeatOfScreens("a", 31), false},
                      DoneCase{"FifteenEmoji", RepeatOfScreens("😀", 15), true},
                      DoneCase{"SixteenEmoji", RepeatOfScreens("😀", 16), false},
                      DoneCase{"AChangedName", "Aiko2", true}),
    [](const ::testing::TestParamInfo<DoneCase>& info) { return Engine::Testing::CaseName(info.param.name); });

TEST_F(AvatarScreensTest, TheRenameDialogEmitsTheTextOnDoneAndClearEmptiesIt) {
    auto* dialog = Open<AvatarProfileNameEditView>(SubLayerType::AvatarProfileNameEditView);
    dialog->SetDefaultName("Aiko");
    clock.AdvanceFrames(3);
    std::vector<std::string> edited;
    // Subscribing before the edit and comparing the whole list shows that the edit alone emits
    // nothing and that Done emits once.
    auto subscription = dialog->NameEditedObs().Subscribe([&](const std::string& name) { edited.push_back(name); });
    Engine::NativeMessages::Send(dialog->editText->ReceiverName(), "OnTextEdited", "Lulu");
    clock.Advance();
    UiKitTest::Click(dialog->doneButton.Get());
    EXPECT_EQ(edited, std::vector<std::string>{"Lulu"});
    // The opener closes it, not the button.
    EXPECT_FALSE(dialog->Closed());

    // The click on Done would otherwise hold back the next one, since the buttons share this flag.
    Tamsine::UI::ExButton::SetAnyProcess(false);
    clock.AdvanceSeconds(0.5);
    UiKitTest::Click(dialog->clearButton.Get());
    EXPECT_EQ(dialog->InputText(), "");
    // Clearing has to reach both the dialog's text and the field itself, or the two would disagree
    // at the next edit.
    EXPECT_EQ(dialog->editText->Text(), "");
    EXPECT_FALSE(dialog->doneButton->interactable());
    subscription.Dispose();
}

// ---- the choose-avatar list

class SelectListTest : public AvatarScreensTest {
protected:
    // Avatars 11, 12, 13 and 14; element 1 has no record.
    AvatarSelectListView* OpenList(std::vector<std::int64_t> displayed) {
        // A braced list is evaluated from left to right, so names[0] belongs to 11, names[1] to 13
        // and names[2] to 14; the null element takes no entry.
        records = {Record(11, "Aiko"), nullptr, Record(13, ""), Record(14, "Ben")};
        auto* view = Open<AvatarSelectListView>(SubLayerType::AvatarSelectView);
        view->SetTitle("GLIMMを選択").SetSubTitle("").SetDisplayedBadges(std::move(displayed));
        // The count of 4 includes the element without a record, and the getter answers null both
        // for it and for an index out of range. It reads the fixture's records at each call rather
        // than a copy.
        view->Setup([this](int index) { return index >= 0 && index < 4 ? records[index] : nullptr; }, 4);
        // Cells appear over the following frames, and the tests ask for them as soon as this
        // returns.
        clock.AdvanceFrames(8);
        return view;
    }
    // Gives null when the index has no active cell, since a dynamic_cast of null is null.
    AvatarSelectListItem* Cell(AvatarSelectListView* view, int index) {
        return dynamic_cast<AvatarSelectListItem*>(view->LayoutGroup()->ActiveItem(index));
    }
    std::vector<std::shared_ptr<AvatarInfo>> records;
};

// Badge and button are opposites: 11 and 14 are placed, so elements 0 and 3 carry the badge and
// refuse clicks, while element 2 is free.
TEST_F(SelectListTest, PlacedAvatarsShowTheBadgeAndCannotBeChosen) {
    auto* view = OpenList({11, 14});
    EXPECT_TRUE(view->titleText->gameObject()->activeSelf());
    EXPECT_FALSE(view->subTitleText->gameObject()->activeSelf());
    // The template is only the pattern for the cells and must stay hidden, or it would show as an
    // extra one.
    EXPECT_FALSE(view->itemTemplate->gameObject()->activeSelf());
    EXPECT_FALSE(view->backButton->gameObject()->activeSelf());
    EXPECT_FALSE(view->optionArea->activeSelf());

    struct Expect {
        int index;
        bool badge;
        bool interactable;
        bool nameShown;
    };
    for (const auto& e : {Expect{0, true, false, true}, Expect{2, false, true, false}, Expect{3, true, false, true}}) {
        SCOPED_TRACE(e.index);
        AvatarSelectListItem* cell = Cell(view, e.index);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->displayedBadge->activeSelf(), e.badge);
        EXPECT_EQ(cell->button->interactable(), e.interactable);
        EXPECT_EQ(cell->nameArea->activeSelf(), e.nameShown);
        EXPECT_EQ(cell->thumbImage->texture(), records[e.index]->thumbTex.get());
    }
    // The record-less element has no shown cell.
    AvatarSelectListItem* missing = Cell(view, 1);
    EXPECT_TRUE(missing == nullptr || !missing->gameObject()->activeSelf());

    // Badges follow later changes, and names follow the model.
    view->SetDisplayedBadges({13});
    // The new set replaces the old one: 11 loses its badge and can be chosen again, and 13 is
    // blocked, with no new Setup call.
    EXPECT_FALSE(Cell(view, 0)->displayedBadge->activeSelf());
    EXPECT_TRUE(Cell(view, 0)->button->interactable());
    EXPECT_FALSE(Cell(view, 2)->button->interactable());
    names[0]->SetValue("<b>Aiko</b>");
    EXPECT_EQ(Cell(view, 0)->nameText->text(), "<b>Aiko</b>");
    // With rich text off, tags in a name are shown as characters and cannot style the label.
    EXPECT_FALSE(Cell(view, 0)->nameText->supportRichText());
}

TEST_F(SelectListTest, ThePointerMovesOverTheFirstFreeAvatarOrStays) {
    auto* view = OpenList({11});
    Engine::RectTransform* pointer = view->pointerRect.Get();
    // The pointer moves sideways only, so its starting height is kept for comparison.
    const float startY = pointer->anchoredPosition().y;
    ASSERT_EQ(view->GetFirstSelectableButtonTopRectTransform(), pointer);
    // Element 1 has no record and 11 is placed: element 2 is the first free one.
    const Engine::Rect element = view->LayoutGroup()->GetLocalPosition(2);
    // The pointer is centred on the element: its left edge plus half its width.
    EXPECT_FLOAT_EQ(pointer->anchoredPosition().x, element.x() + element.width() / 2);
    EXPECT_FLOAT_EQ(pointer->anchoredPosition().y, startY);
    // Guards the check above: if the elements all lay at one place, pointing at the wrong one
    // would pass too.
    EXPECT_GT(element.x(), view->LayoutGroup()->GetLocalPosition(0).x());

    // A made-up position, so that staying put can be told from being placed again. With 11, 13 and
    // 14 all placed no element is free, and the pointer must remain at -5.
    pointer->SetAnchoredPosition({-5, startY});
    view->SetDisplayedBadges({11, 13, 14});
    view->GetFirstSelectableButtonTopRectTransform();
    EXPECT_FLOAT_EQ(pointer->anchoredPosition().x, -5);
}

TEST_F(SelectListTest, ChoosingEmitsTheIdAndClosesAndTheStreamsEndWithTheScreen) {
    auto* view = OpenList({});
    std::vector<std::int64_t> chosen;
    int ended = 0;
    // The third handler counts completions; the stream has to end with the screen, so that
    // subscribers are not left waiting.
    auto subscription = view->SelectObservable().Subscribe([&](std::int64_t id) { chosen.push_back(id); },
                                                           [](std::exception_ptr) {}, [&] { ++ended; });
    UiKitTest::Click(Cell(view, 3)->button.Get());
    // The id is emitted during the click itself, while the screen is given half a second to close.
    EXPECT_EQ(chosen, std::vector<std::int64_t>{14});
    clock.AdvanceSeconds(0.5);
    EXPECT_TRUE(view->Closed());
    EXPECT_EQ(ended, 1);
}

TEST_F(SelectListTest, TheBackButtonAndTheCurtainEachHaveTheirStream) {
    auto* view = OpenList({});
    view->ShowBackButton(true);
    view->SetResetOption(true);
    EXPECT_TRUE(view->optionArea->activeSelf());
    std::vector<bool> resets;
    auto resetSubscription = view->ResetOptionObservable().Subscribe([&](bool on) { resets.push_back(on); });
    Engine::PointerEventData click;
    click.SetButton(Engine::PointerEventData::InputButton::Left);
    view->resetToggle->OnPointerClick(click);
    // The option was on, so one click reports false. The list holds nothing else, which shows that
    // the earlier value is not replayed to a new subscriber.
    EXPECT_EQ(resets, std::vector<bool>{false});

    int backs = 0;
    auto backSubscription = view->BackObservable().Subscribe([&](const Engine::Rx::Unit&) { ++backs; });
    Tamsine::UI::ExButton::SetAnyProcess(false);
    clock.AdvanceSeconds(0.5);
    UiKitTest::Click(view->backButton.Get());
    EXPECT_EQ(backs, 1);
    clock.AdvanceSeconds(0.5);
    EXPECT_TRUE(view->Closed());

    // The first view has closed, so the curtain is tried on a newly opened one.
    auto* again = OpenList({});
    int curtains = 0;
    auto curtainSubscription = again->CurtainCloseObservable().Subscribe([&](const Engine::Rx::Unit&) { ++curtains; });
    auto againBack = again->BackObservable().Subscribe([&](const Engine::Rx::Unit&) { ++backs; });
    again->OnBackInternal(true);
    EXPECT_EQ(curtains, 1);
    // Still 1 from the first view: closing by the curtain must not also count as the back button.
    EXPECT_EQ(backs, 1);
}

// A name the cell's label cuts ends in an ellipsis; one that fits is shown as it is.
void ExpectNameShown(Tamsine::UI::ExTmpText* label, const std::string& name, bool cut) {
    const std::string shown = label->text();
    const float boxHeight = static_cast<Engine::RectTransform*>(label->transform())->rect().height();
    // Fit is judged by height, since text too long for the label's width wraps onto further lines.
    EXPECT_LE(label->preferredHeight(), boxHeight) << shown;
    if (!cut) {
        EXPECT_EQ(shown, name);
        return;
    }
    const std::string ellipsis = "\u2026";
    ASSERT_TRUE(shown.ends_with(ellipsis)) << shown;
    // Sizes here are in bytes. The ellipsis takes three in UTF-8, so its own size is subtracted,
    // not one character.
    const std::string kept = shown.substr(0, shown.size() - ellipsis.size());
    // A lone ellipsis would satisfy the other checks, so at least part of the name must remain.
    EXPECT_FALSE(kept.empty()) << shown;
    EXPECT_TRUE(name.starts_with(kept)) << shown;
    EXPECT_LT(kept.size(), name.size());
}

TEST_F(SelectListTest, ANameTheCellCutsEndsInAnEllipsis) {
    auto* view = OpenList({});
    const std::string longName = "Cara with a very long name";
    // The name is set after the cell was bound, so the cut has to be worked out again on each
    // change of the model.
    names[0]->SetValue(longName);
    ExpectNameShown(Cell(view, 0)->nameText.Get(), longName, true);
    // A rename that fits shows whole again.
    names[0]->SetValue("Cara");
    ExpectNameShown(Cell(view, 0)->nameText.Get(), "Cara", false);
}

// ---- the profile's avatar row

TEST_F(AvatarScreensTest, AProfileCellIsAlwaysReboundAndShowsTheNameAsItIs) {
    using Tamsine::UI::Avatar::AvatarProfileListItem;
    auto* row = Open<Tamsine::UI::Avatar::AvatarProfileListView>(SubLayerType::AvatarProfileListView);
    EXPECT_FALSE(row->itemTemplate->gameObject()->activeSelf());
    std::vector<std::shared_ptr<AvatarInfo>> records = {Record(21, ""), Record(22, "Ben")};
    // Captures the local records by reference; they are declared in this test and stay alive
    // through every call below.
    row->getSource = [&](int index) { return index >= 0 && index < 2 ? records[index] : nullptr; };
    AvatarProfileListItem* cell = row->Create();
    ASSERT_NE(cell, nullptr);
    std::vector<std::int64_t> chosen;
    auto subscription = row->SelectObservable().Subscribe([&](std::int64_t id) { chosen.push_back(id); });

    // The result tells whether the index had a record: true for 0 and 1, false for 5 further down.
    ASSERT_TRUE(cell->UpdateData(0));
    EXPECT_EQ(cell->nameText->text(), "");
    // False even for the index just bound, so a caller that compares first will bind the cell
    // again.
    EXPECT_FALSE(cell->DataEquals(0));
    ASSERT_TRUE(cell->UpdateData(1));
    EXPECT_EQ(cell->nameText->text(), "Ben");
    names[1]->SetValue("Ben with a very long name indeed");
    ExpectNameShown(cell->nameText.Get(), "Ben with a very long name indeed", true);
    names[1]->SetValue("Ben");
    UiKitTest::Click(cell->button.Get());
    EXPECT_EQ(chosen, std::vector<std::int64_t>{22});
    EXPECT_FALSE(cell->UpdateData(5));

    cell->Release();
    EXPECT_EQ(cell->nameText->text(), "");
    EXPECT_FALSE(cell->thumbImage->gameObject()->activeSelf());
    // Clearing the shared flag matters here: the click must stay silent because the cell was
    // released, not because an earlier click still blocks it.
    Tamsine::UI::ExButton::SetAnyProcess(false);
    clock.AdvanceSeconds(0.5);
    UiKitTest::Click(cell->button.Get());
    EXPECT_EQ(chosen.size(), 1u);
}

// ---- the profile card

TEST_F(AvatarScreensTest, TheCardShortensTheHeaderOnlyAndKeepsNamesPlain) {
    auto* card = Open<AvatarProfileEditView>(SubLayerType::AvatarProfileEditView);
    card->SetName("Aiko");
    EXPECT_EQ(card->headerText->text(), "Aiko");
    EXPECT_EQ(card->nameText->text(), "Aiko");

    // Five kana six times make 30 characters, or 90 bytes, long enough for the header to be cut
    // while the name below it stays whole.
    const std::string longName = RepeatOfScreens("あいうえお", 6);
    card->SetName(longName);
    EXPECT_EQ(card->nameText->text(), longName);
    const std::string header = card->headerText->text();
    ASSERT_TRUE(header.ends_with("...")) << header;
    EXPECT_LT(header.size(), longName.size());
    // The header ends in three full stops, one byte each, unlike the single ellipsis character in
    // the list cells. What precedes them must be an unaltered start of the name.
    EXPECT_TRUE(longName.starts_with(header.substr(0, header.size() - 3)));
    EXPECT_FALSE(card->headerText->supportRichText());
}

}  // namespace
}  // namespace AvatarScreensTesting
