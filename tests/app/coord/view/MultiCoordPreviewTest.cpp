// The page overview on its built-in template: the counter with its colours and the buttons that
// follow the page count, the move buttons on the selected page only, the strip placed on the chosen
// page, the removals, copies and moves the presenter confirms, each page's picture following the
// page (a missing picture showing the no-picture image), the buttons' streams, and pictures of a
// full and an empty overview read back by OCR.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/coord/UiEvent.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordScreenTemplates.h"
#include "app/ui/coord/MultiCoordPreviewScrollItem.h"
#include "app/ui/coord/MultiCoordPreviewView.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/ColorPalette.h"
#include "engine/ui/ColorPaletteStore.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/NumberedPicture.h"
#include "tests/support/screen/ScreenText.h"

namespace MultiCoordPreviewTest {
namespace {

using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::Coord::UiEvent;
using Tamsine::UI::MultiCoordPreviewScrollItem;
using Tamsine::UI::MultiCoordPreviewView;
using TexturePtr = std::shared_ptr<Engine::Texture2D>;
using TextureProperty = Engine::Rx::ReactiveProperty<TexturePtr>;
using Move = std::pair<std::int32_t, std::int32_t>;

// The two colours differ in every one of red, green and blue, so the counter check cannot pass on
// the wrong palette entry.
constexpr Engine::Color Normal{0.1f, 0.1f, 0.1f, 1};
constexpr Engine::Color AtMax{0.9f, 0.2f, 0.3f, 1};

TexturePtr PictureOf(int number) { return ScreenText::NumberedPicture(number); }

// Plays the presenter for the view: it owns the page list, hands out pictures by index through
// Textures and records what each stream emits. A removal or a copy is made in pages first and only
// then told to the view, so that the indexes the view asks for already match the new order.
class PreviewFixture : public UiKitTest::UiKitFixture {
protected:
    PreviewFixture() {
        // The palette has to be active before Open, because the counter's colour is compared with
        // the two entries set here.
        auto palette = std::make_shared<Engine::ColorPalette>("Test");
        palette->SetColor("Text/Primary", Normal);
        palette->SetColor("Text/Accent", AtMax);
        Engine::ColorPaletteStore::SetActivePalette(palette);
        Tamsine::UI::CoordScreenTemplates::Register();
    }
    // The subscriptions end first, as their callbacks write into this object's members. The layers
    // are then disposed and released, and one clock step lets leftover work run while those
    // members still exist.
    ~PreviewFixture() override {
        subscriptions.Dispose();
        if (layers) layers->Dispose();
        layers.reset();
        clock.Advance();
    }

    // Opens the overview and starts recording its streams. It has to run before Setup, which uses
    // view without a check, and it returns null when no view came, so tests assert on the result
    // first.
    MultiCoordPreviewView* Open() {
        view = Keep(Await(layers->AddFirstAsync<MultiCoordPreviewView>(LayerType::Front, SubLayerType::CoordConnect)));
        clock.AdvanceSeconds(0.3);
        if (!view) return nullptr;
        subscriptions.Add(view->OnBackObservable().Subscribe([this](const Engine::Rx::Unit&) { ++backs; }));
        subscriptions.Add(view->EditObservable().Subscribe([this](const std::int32_t& i) { edits.push_back(i); }));
        subscriptions.Add(view->DeleteButtonObservable().Subscribe([this](const std::int32_t& i) { deletes.push_back(i); }));
        subscriptions.Add(
            view->DuplicateButtonObservable().Subscribe([this](const std::int32_t& i) { duplicates.push_back(i); }));
        // A move is recorded as from and to: the previous button of page 1 gives {1, 0}, its next
        // button {1, 2}.
        subscriptions.Add(view->MoveObservable().Subscribe([this](const Move& move) { moves.push_back(move); }));
        subscriptions.Add(view->SaveButtonObservable().Subscribe([this](const UiEvent& code) { saves.push_back(code); }));
        subscriptions.Add(
            view->SaveDraftButtonObservable().Subscribe([this](const UiEvent& code) { drafts.push_back(code); }));
        return view;
    }

    // The presenter's pages: each one's picture as it is rendered, none until then.
    void MakePages(int count) {
        pages.clear();
        // Each page begins with a property that holds null, which the view treats as a page whose
        // picture is not there yet.
        for (int i = 0; i < count; ++i) pages.push_back(std::make_shared<TextureProperty>(TexturePtr()));
    }
    MultiCoordPreviewView::GetTexture Textures() {
        // The index is looked up in pages at the moment of the call, so after an insert or erase
        // the same index leads to another page's property. An empty optional means there is no
        // such page, while a property holding null means the page exists without a picture.
        return [this](std::int32_t index) -> std::optional<MultiCoordPreviewView::TextureValue> {
            if (index < 0 || index >= static_cast<std::int32_t>(pages.size())) return std::nullopt;
            // The property is handed over rather than its current value, so a later SetValue on a
            // page reaches the view.
            return *pages[static_cast<std::size_t>(index)];
        };
    }
    void Setup(int count, int selected, int max) {
        // The list is rebuilt before the view is set up, since the view gets its pictures from it
        // through Textures.
        MakePages(count);
        view->Setup(count, selected, max, Textures());
    }
    // A wrong index throws from at() instead of reading past the end of the list.
    MultiCoordPreviewScrollItem* Page(int i) const { return view->PostButtons().at(static_cast<std::size_t>(i)).Get(); }
    // The strip's active children in order: each page's place in the list, -1 for the add button.
    std::vector<int> StripOrder() const {
        std::vector<int> order;
        Engine::Transform* strip = view->postButtonRoot.Get();
        for (std::size_t c = 0; c < strip->childCount(); ++c) {
            Engine::Transform* child = strip->GetChild(c);
            // A hidden add button is skipped here, so a full list of three reads 0, 1, 2 with no
            // -1 at the end.
            if (!child->gameObject()->activeSelf()) continue;
            if (child == view->addPostButton->transform()) {
                order.push_back(-1);
                continue;
            }
            // The value -2 stays for an active child that is neither the add button nor one of the
            // view's present pages, such as an item left from an earlier setup. Ordered never
            // produces it, so the comparison then fails.
            int place = -2;
            for (int i = 0; i < view->PageCount(); ++i)
                if (Page(i)->transform() == child) place = i;
            order.push_back(place);
        }
        return order;
    }
    // The expected strip while the add button is shown: Ordered(2) gives 0, 1, -1 and Ordered(0)
    // gives only -1.
    std::vector<int> Ordered(int count) const {
        std::vector<int> order;
        for (int i = 0; i < count; ++i) order.push_back(i);
        order.push_back(-1);
        return order;
    }
    std::string IndexText(int i) const { return Page(i)->indexText->text(); }

    MultiCoordPreviewView* view = nullptr;
    // Shared pointers let a test keep a page's property after the list has dropped it and still
    // ask whether anything observes it.
    std::vector<std::shared_ptr<TextureProperty>> pages;
    int backs = 0;
    std::vector<std::int32_t> edits, deletes, duplicates;
    std::vector<Move> moves;
    std::vector<UiEvent> saves, drafts;
    Engine::CompositeDisposable subscriptions;
};

using MultiCoordPreviewViewTest = PreviewFixture;

TEST_F(MultiCoordPreviewViewTest, TheCounterAndTheButtonsFollowThePageCountAgainstTheMaximum) {
    ASSERT_NE(Open(), nullptr);
    struct Case {
        int pages, max;
        const char* counter;
        bool atMax, add, duplicate, save, draft, empty;
    };
    // Saving needs two pages and a draft needs one, while adding and duplicating stop once the
    // count reaches the maximum. One page of one is therefore at its limit like ten of ten, yet
    // still cannot be saved.
    for (const Case& c : {Case{0, 3, "0/3", false, true, true, false, false, true},
                          Case{1, 3, "1/3", false, true, true, false, true, false},
                          Case{2, 3, "2/3", false, true, true, true, true, false},
                          Case{3, 3, "3/3", true, false, false, true, true, false},
                          Case{1, 1, "1/1", true, false, false, false, true, false},
                          Case{10, 10, "10/10", true, false, false, true, true, false}}) {
        // The same view is set up again for each row without being closed, so anything left over
        // from the row before would show in these checks.
        Setup(c.pages, 0, c.max);
        const std::string what = std::to_string(c.pages) + " of " + std::to_string(c.max);
        EXPECT_EQ(view->PageCount(), c.pages) << what;
        EXPECT_EQ(view->CounterText(), c.counter) << what;
        EXPECT_EQ(view->countText->color(), c.atMax ? AtMax : Normal) << what;
        EXPECT_EQ(view->IsCounterAtMax(), c.atMax) << what;
        EXPECT_EQ(view->IsAddShown(), c.add) << what;
        EXPECT_EQ(view->IsDuplicateEnabled(), c.duplicate) << what;
        EXPECT_EQ(view->IsSaveEnabled(), c.save) << what;
        EXPECT_EQ(view->IsSaveDraftEnabled(), c.draft) << what;
        EXPECT_EQ(view->IsEmptyShown(), c.empty) << what;
        EXPECT_EQ(view->buttonRoot->activeSelf(), !c.empty) << what;
        EXPECT_EQ(view->postPreviewImage->gameObject()->activeSelf(), !c.empty) << what;
        // With no pages the selection becomes -1, although Setup was given 0.
        EXPECT_EQ(view->SelectedIndex(), c.pages == 0 ? -1 : 0) << what;
        std::vector<int> strip = Ordered(c.pages);
        // Ordered puts the add button last, so dropping the last entry gives the strip without it.
        if (!c.add) strip.pop_back();
        EXPECT_EQ(StripOrder(), strip) << what << ": the add button after the last page";

        // Disabled or hidden buttons send nothing.
        const auto sent = std::make_tuple(saves.size(), drafts.size(), duplicates.size(), edits.size());
        // The recorded vectors keep growing from row to row, so this row's presses are measured
        // against the sizes taken above.
        clock.AdvanceSeconds(0.3);
        view->PressSave();
        view->PressSaveDraft();
        view->PressDuplicate();
        view->PressAdd();
        EXPECT_EQ(saves.size(), std::get<0>(sent) + (c.save ? 1 : 0)) << what;
        EXPECT_EQ(drafts.size(), std::get<1>(sent) + (c.draft ? 1 : 0)) << what;
        // With no page the page buttons are hidden.
        EXPECT_EQ(duplicates.size(), std::get<2>(sent) + (c.duplicate && !c.empty ? 1 : 0)) << what;
        // The add button reports through the edit stream, so its press is counted in edits.
        EXPECT_EQ(edits.size(), std::get<3>(sent) + (c.add ? 1 : 0)) << what;
    }
    // The expected vectors take their length from the recorded ones, so only the codes are
    // compared here. The numbers of presses were checked row by row.
    EXPECT_EQ(saves, std::vector<UiEvent>(saves.size(), UiEvent::SaveMulti));
    EXPECT_EQ(drafts, std::vector<UiEvent>(drafts.size(), UiEvent::SaveDraftInMultiEdit));
}

TEST_F(MultiCoordPreviewViewTest, OnlyTheSelectedPageShowsItsFrameAndTheMovesItCanMake) {
    ASSERT_NE(Open(), nullptr);
    Setup(4, 0, 5);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(IndexText(i), std::to_string(i + 1));
    // The order covers both ends and the middle: page 0 can only move on, page 3 only back, pages
    // 2 and 1 both ways.
    for (int selected : {0, 2, 3, 1}) {
        clock.AdvanceSeconds(0.3);
        // Setup has already selected page 0, so the first round makes no press.
        if (selected != view->SelectedIndex()) {
            ASSERT_TRUE(view->PressSelect(selected));
        }
        EXPECT_EQ(view->SelectedIndex(), selected);
        for (int i = 0; i < 4; ++i) {
            const std::string what = "selected " + std::to_string(selected) + ", page " + std::to_string(i);
            EXPECT_EQ(Page(i)->IsSelectFrameShown(), i == selected) << what;
            EXPECT_EQ(Page(i)->IsPrevShown(), i == selected && i > 0) << what;
            EXPECT_EQ(Page(i)->IsNextShown(), i == selected && i < 3) << what;
        }
    }
    // A lone page can move nowhere.
    Setup(1, 0, 5);
    EXPECT_TRUE(Page(0)->IsSelectFrameShown());
    EXPECT_FALSE(Page(0)->IsPrevShown());
    EXPECT_FALSE(Page(0)->IsNextShown());
}

TEST_F(MultiCoordPreviewViewTest, TheButtonsReportTheSelectedPageTheSlotAfterTheLastAndTheBackKeyKeepsTheViewOpen) {
    ASSERT_NE(Open(), nullptr);
    Setup(3, 1, 5);
    clock.AdvanceSeconds(0.3);
    view->PressEdit();
    view->PressDelete();
    view->PressDuplicate();
    view->PressAdd();
    // Two buttons feed this list. Edit sends the selected page 1, and add sends 3, the index just
    // past the last of three pages.
    EXPECT_EQ(edits, (std::vector<std::int32_t>{1, 3}));
    EXPECT_EQ(deletes, std::vector<std::int32_t>{1});
    EXPECT_EQ(duplicates, std::vector<std::int32_t>{1});
    EXPECT_FALSE(view->PressPrev(0)) << "not selected";
    // Both presses name page 1. The first only reports a move, so the page keeps its place and its
    // selection, and the second press still finds its button shown.
    EXPECT_TRUE(view->PressPrev(1));
    EXPECT_TRUE(view->PressNext(1));
    EXPECT_EQ(moves, (std::vector<Move>{{1, 0}, {1, 2}}));
    EXPECT_EQ(view->SelectedIndex(), 1) << "the presenter confirms moves";

    view->PressClose();
    EXPECT_TRUE(layers->OnBack());
    // The close button and the back key feed the same stream, one entry each.
    EXPECT_EQ(backs, 2);
    // A close that had begun would have half a second to finish before the check.
    clock.AdvanceSeconds(0.5);
    EXPECT_FALSE(view->Closed()) << "the presenter closes the overview";
}

TEST_F(MultiCoordPreviewViewTest, RemovingSelectsTheSameIndexOrTheNewLastPageAndEmptiesToTheNote) {
    ASSERT_NE(Open(), nullptr);
    // Starts full with the last page selected. The steps below leave three, two, one and no pages,
    // with 2, 1, 0 and -1 selected, so the add button is back from the first removal on.
    Setup(4, 3, 4);
    // The index in remove counts in the list as it stands at that step, while selected and add
    // describe the state after it.
    struct Step {
        int remove, selected;
        bool add;
    };
    // Removing the last page selects the new last; a middle one keeps the index.
    for (const Step& step : {Step{3, 2, true}, Step{1, 1, true}, Step{0, 0, true}, Step{0, -1, true}}) {
        const TexturePtr kept = view->PageCount() > 1 ? PictureOf(step.remove) : nullptr;
        // The list changes before the view is told, so an index the view looks up during OnRemove
        // already means the new order.
        pages.erase(pages.begin() + step.remove);
        view->OnRemove(step.remove);
        const int count = view->PageCount();
        const std::string what = "remove " + std::to_string(step.remove);
        EXPECT_EQ(view->SelectedIndex(), step.selected) << what;
        EXPECT_EQ(view->CounterText(), std::to_string(count) + "/4") << what;
        EXPECT_EQ(view->IsAddShown(), step.add) << what;
        EXPECT_EQ(StripOrder(), Ordered(count)) << what;
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(IndexText(i), std::to_string(i + 1)) << what;
            EXPECT_EQ(Page(i)->IsSelectFrameShown(), i == step.selected) << what;
            EXPECT_EQ(Page(i)->IsNextShown(), i == step.selected && i < count - 1) << what;
        }
    }
    EXPECT_TRUE(view->IsEmptyShown());
    EXPECT_FALSE(view->IsSaveDraftEnabled());
    // Out of range is ignored.
    view->OnRemove(0);
    // With no pages left even index 0 is out of range, and the selection stays at -1.
    EXPECT_EQ(view->SelectedIndex(), -1);
    EXPECT_EQ(view->LastCall("OnRemove"), "OnRemove(0)");
}

TEST_F(MultiCoordPreviewViewTest, ACopyLandsAfterItsPageAndAMoveCarriesThePagesPicture) {
    ASSERT_NE(Open(), nullptr);
    Setup(3, 0, 4);
    for (int i = 0; i < 3; ++i) pages[static_cast<std::size_t>(i)]->SetValue(PictureOf(i));
    // The shared pointers keep the textures alive, so the raw pointers compared further down stay
    // valid whatever happens to pages.
    const TexturePtr first = pages[0]->Value();
    const TexturePtr second = pages[1]->Value();
    const TexturePtr third = pages[2]->Value();

    // The presenter inserts the copy after page 0, then tells the view.
    const TexturePtr copy = PictureOf(5);
    // The copy enters the list at index 1 without a picture, so its new item shows the no-picture
    // image until SetValue below.
    pages.insert(pages.begin() + 1, std::make_shared<TextureProperty>(TexturePtr()));
    view->OnDuplicate(0);
    // The copied page stays selected, not its copy. The fourth page also fills the list, which
    // turns adding and duplicating off.
    EXPECT_EQ(view->SelectedIndex(), 0);
    EXPECT_EQ(view->CounterText(), "4/4");
    EXPECT_FALSE(view->IsAddShown());
    EXPECT_FALSE(view->IsDuplicateEnabled());
    EXPECT_EQ(StripOrder(), std::vector<int>({0, 1, 2, 3}));
    EXPECT_TRUE(Page(1)->IsNoneShown()) << "the copy's picture is not rendered yet";
    pages[1]->SetValue(copy);
    const std::vector<const Engine::Texture2D*> afterCopy{first.get(), copy.get(), second.get(), third.get()};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Page(i)->ShownTexture(), afterCopy[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(IndexText(i), std::to_string(i + 1)) << i;
    }

    // Page 2 one place left: it takes page 1's place in the strip, the pictures travel.
    view->OnMove(2, 1);
    // The moved page becomes the selected one, although page 0 was selected before. The list in
    // pages is left alone by these moves, so each picture has to travel with its item: first,
    // copy, second, third becomes first, second, copy, third.
    EXPECT_EQ(view->SelectedIndex(), 1);
    EXPECT_EQ(Page(1)->ShownTexture(), second.get());
    EXPECT_EQ(Page(2)->ShownTexture(), copy.get());
    EXPECT_EQ(IndexText(1), "2");
    EXPECT_EQ(IndexText(2), "3");
    // These two moves carry the second picture back to index 2 and then to the end, giving first,
    // copy, third, second.
    view->OnMove(1, 2);
    view->OnMove(2, 3);
    EXPECT_EQ(view->SelectedIndex(), 3);
    const std::vector<const Engine::Texture2D*> afterMoves{first.get(), copy.get(), third.get(), second.get()};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Page(i)->ShownTexture(), afterMoves[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(StripOrder(), std::vector<int>({0, 1, 2, 3}));
    EXPECT_TRUE(Page(3)->IsPrevShown());
    EXPECT_FALSE(Page(3)->IsNextShown());
    // Nonsense from the presenter changes nothing.
    view->OnMove(3, 4);
    // Four pages have the indexes 0 to 3, so target 4 above, source -1 here and page 7 below all
    // lie outside.
    view->OnMove(-1, 0);
    view->OnDuplicate(7);
    EXPECT_EQ(view->PageCount(), 4);
    EXPECT_EQ(view->SelectedIndex(), 3);
}

TEST_F(MultiCoordPreviewViewTest, SetupPlacesTheStripOnTheChosenPage) {
    ASSERT_NE(Open(), nullptr);
    // An item's width plus 20 is the distance from one page to the next in the strip.
    const float step = view->previewPostButtonPrefab->RectTransform()->rect().width() + 20;
    // Guards the formula below: a prefab without a width would give expected positions that say
    // nothing.
    ASSERT_GT(step, 20);
    Engine::RectTransform* viewport = static_cast<Engine::RectTransform*>(view->postButtonRoot->transform()->parent());
    for (const auto& [count, selected] : {std::pair{5, 3}, std::pair{5, 0}, std::pair{2, 1}}) {
        Setup(count, selected, 10);
        const std::string what = std::to_string(count) + " pages, " + std::to_string(selected);
        // Read again after each Setup, because the strip then holds a different number of items.
        // The expected x is half this width less one step for each page before the chosen one:
        // three steps for page 3, none for page 0.
        const float width = view->postButtonRoot->rect().width();
        EXPECT_FLOAT_EQ(view->StripX(), width / 2 - step * static_cast<float>(selected)) << what;
        // The scroll view leaves it there, and the chosen page stands in the middle.
        clock.AdvanceFrames(5);
        // Checked a second time after five frames, so a layout or scroll pass that pulls the strip
        // away is noticed.
        EXPECT_FLOAT_EQ(view->StripX(), width / 2 - step * static_cast<float>(selected)) << what;
        // World positions confirm the centring without the step formula, within one unit.
        EXPECT_NEAR(Page(selected)->transform()->position().x, viewport->position().x, 1.0f) << what;
    }
}

TEST_F(MultiCoordPreviewViewTest, ASecondSetupReplacesThePagesAndEndsTheEarlierOnesSubscriptions) {
    ASSERT_NE(Open(), nullptr);
    Setup(3, 2, 5);
    // The copied vector keeps the first three properties alive, so their observers can still be
    // asked about after the second Setup has replaced the list.
    const auto earlier = pages;
    Setup(2, 5, 5);
    EXPECT_EQ(view->SelectedIndex(), 1) << "limited to the last page";
    // Items removed by the second Setup get two frames to leave the strip before its children are
    // read.
    clock.AdvanceFrames(2);
    EXPECT_EQ(StripOrder(), Ordered(2)) << "the earlier page items are gone";
    for (const auto& page : earlier) EXPECT_FALSE(page->HasObservers());
    EXPECT_TRUE(pages[1]->HasObservers());
    // The call is recorded with its arguments as passed, so the selection reads 5 and not the
    // limited 1.
    EXPECT_EQ(view->LastCall("Setup"), "Setup(2, 5, 5)");
}

TEST_F(MultiCoordPreviewViewTest, EachPageAndTheLargePreviewShowThePagesOwnPictureAndTheNoneImageWithoutOne) {
    ASSERT_NE(Open(), nullptr);
    Setup(3, 0, 5);
    // Nothing rendered yet.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Page(i)->IsNoneShown()) << i;
    EXPECT_TRUE(view->IsPreviewNoneShown());

    const TexturePtr a = PictureOf(0), b = PictureOf(1);
    pages[0]->SetValue(a);
    // Page 2 is left without a picture on purpose, since it is selected further down to show an
    // empty preview.
    pages[1]->SetValue(b);
    EXPECT_EQ(Page(0)->ShownTexture(), a.get());
    EXPECT_FALSE(Page(0)->IsNoneShown());
    EXPECT_EQ(Page(1)->ShownTexture(), b.get());
    EXPECT_EQ(view->PreviewTexture(), a.get());
    EXPECT_FALSE(view->IsPreviewNoneShown());

    // A page without a picture never shows the one selected before.
    clock.AdvanceSeconds(0.3);
    ASSERT_TRUE(view->PressSelect(2));
    EXPECT_EQ(view->PreviewTexture(), nullptr);
    EXPECT_TRUE(view->IsPreviewNoneShown());
    EXPECT_TRUE(Page(2)->IsNoneShown());
    EXPECT_EQ(Page(2)->ShownTexture(), nullptr);

    // A render that fails clears the page's picture; the preview of another page is unmoved.
    clock.AdvanceSeconds(0.3);
    ASSERT_TRUE(view->PressSelect(1));
    EXPECT_EQ(view->PreviewTexture(), b.get());
    // Page 1 is selected, so this one change has to reach two places, its item in the strip and
    // the large preview.
    pages[1]->SetValue(nullptr);
    EXPECT_TRUE(Page(1)->IsNoneShown());
    EXPECT_EQ(Page(1)->ShownTexture(), nullptr);
    EXPECT_TRUE(view->IsPreviewNoneShown());
    pages[0]->SetValue(PictureOf(3));
    EXPECT_TRUE(view->IsPreviewNoneShown()) << "the preview follows only the selected page";
    // The unselected page's own item still takes the new picture, even though the preview ignores
    // it.
    EXPECT_EQ(Page(0)->ShownTexture(), pages[0]->Value().get());
}

TEST_F(MultiCoordPreviewViewTest, APresenterThatChangesTheStripFromInsideAClickIsSafe) {
    ASSERT_NE(Open(), nullptr);
    Setup(3, 2, 5);
    // The presenter answers synchronously, from inside the click.
    subscriptions.Add(view->DeleteButtonObservable().Subscribe([this](const std::int32_t& i) {
        // The list shrinks first, then the view changes its strip while the click that caused it
        // is still being handled.
        pages.erase(pages.begin() + i);
        view->OnRemove(i);
    }));
    subscriptions.Add(view->MoveObservable().Subscribe([this](const Move& move) {
        // Both move buttons go to a neighbouring place, so swapping the two entries equals the
        // move.
        std::swap(pages[static_cast<std::size_t>(move.first)], pages[static_cast<std::size_t>(move.second)]);
        view->OnMove(move.first, move.second);
    }));
    clock.AdvanceSeconds(0.3);
    view->PressDelete();
    EXPECT_EQ(view->PageCount(), 2);
    // Deleting page 2 of three leaves pages 0 and 1 and selects 1, which has a previous button for
    // the next press.
    EXPECT_EQ(view->SelectedIndex(), 1);
    clock.AdvanceSeconds(0.3);
    ASSERT_TRUE(view->PressPrev(1));
    // The move from 1 to 0 is confirmed inside the press, so the selection has already followed
    // when PressPrev returns.
    EXPECT_EQ(view->SelectedIndex(), 0);
    EXPECT_TRUE(Page(0)->IsNextShown());
    clock.AdvanceFrames(2);
    EXPECT_EQ(StripOrder(), Ordered(2));
}

TEST_F(MultiCoordPreviewViewTest, ClosingEndsEverySubscriptionAndCompletesTheStreams) {
    ASSERT_NE(Open(), nullptr);
    Setup(2, 0, 5);
    bool completed = false;
    // The value and error handlers are empty because only the completion callback matters here.
    subscriptions.Add(view->EditObservable().Subscribe([](const std::int32_t&) {}, [](std::exception_ptr) {},
                                                      [&completed] { completed = true; }));
    view->Close(true);
    clock.AdvanceSeconds(0.5);
    EXPECT_TRUE(completed);
    // The list keeps the properties alive beyond the view, so a subscription left behind would
    // still show up as an observer.
    for (const auto& page : pages) EXPECT_FALSE(page->HasObservers());
    // A late render reaches nothing.
    pages[0]->SetValue(PictureOf(1));
}

// ---- pictures

class MultiCoordPreviewPictureTest : public ScreenText::ViewPictures<PreviewFixture> {
protected:
    MultiCoordPreviewPictureTest() : ViewPictures("coord_connect_") {}
    void SetUp() override {
        ViewPictures::SetUp();
        // The base set-up runs first because it may skip the test. The palette named Default then
        // replaces the two test colours that the fixture's constructor made active.
        if (!IsSkipped()) Engine::ColorPaletteStore::SetActivePalette("Default");
    }
};

TEST_F(MultiCoordPreviewPictureTest, TheOverviewWithPagesAndEmptyShowsItsCounterAndButtons) {
    ASSERT_NE(Open(), nullptr);
    Setup(3, 1, 5);
    pages[0]->SetValue(PictureOf(0));
    pages[1]->SetValue(PictureOf(2));
    // Page 3's render failed.
    EXPECT_TRUE(ScreenText::Shows(Shot("pages"), {"3/5", "編集", "複製", "削除", "投稿する", "下書き保存", "閉じる"}));

    // The only page never gets a picture, which is why the NO IMAGE text is expected.
    Setup(1, 0, 5);
    EXPECT_TRUE(ScreenText::Shows(Shot("one_page"), {"1/5", "NO IMAGE", "投稿する", "下書き保存"}));

    // Both save texts are still expected in the empty overview, because without pages those
    // buttons are disabled and not hidden.
    Setup(0, -1, 5);
    EXPECT_TRUE(ScreenText::Shows(Shot("empty"), {"0/5", "コーデがありません", "投稿する", "下書き保存", "閉じる"}));
}

}  // namespace
}  // namespace MultiCoordPreviewTest
