// socialprobe's follow list commands: the follower and following lists opened through the
// presenter as the home scene opens them, driven by taps, and blocks as the home scene removes them.

#include <string>
#include <vector>

#include "app/followlist/Model.h"
#include "app/followlist/Presenter.h"
#include "app/application/ApplicationOperator.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/OverlayMenu.h"
#include "app/ui/control/SortSelector.h"
#include "app/ui/followlist/FollowListItem.h"
#include "app/ui/parts/LabelTabSelector.h"
#include "app/ui/parts/TabItem.h"
#include "app/ui/userlist/UserListView.h"
#include "engine/input/InputEvents.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/scene/RectTransform.h"
#include "engine/ui/PointerEventData.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "tools/ButtonTaps.h"
#include "tools/ListDrags.h"
#include "tools/OpenScreens.h"
#include "tools/socialprobe/ShownCells.h"
#include "tools/socialprobe/SocialScene.h"
#include "tools/uikit-probe/ScriptWords.h"

namespace SocialProbe {

using UikitProbe::Arity;
using UikitProbe::Malformed;
using Tamsine::FollowList::Presenter;
using FollowItem = Tamsine::UI::FollowList::FollowListItem;

namespace {

// Relies on Malformed not returning: nothing follows it, so an unknown word never yields a tab.
Presenter::TabStatus TabOf(const std::string& word) {
    if (word == "follower") return Presenter::TabStatus::Follower;
    if (word == "following") return Presenter::TabStatus::Following;
    Malformed("a tab is follower or following: " + word);
}

// Drags of `scroll end`: at most this many, each over this many frames.
constexpr int MaxScrollDrags = 200;
// With 200 drags of 8 frames each, one scroll drags for at most 1600 frames.
constexpr int FramesPerDrag = 8;
constexpr int FramesAfterScroll = 10;

}  // namespace

// The button must not be null, since it is dereferenced at once; callers check it first. Any
// waiting that TapAfterTapLock asks for goes through AwaitFrames, which gets the condition to wait
// for as done.
template <class Button>
void SocialScene::Tap(Button* button) {
    Tools::TapAfterTapLock(*button, [this](auto done) { AwaitFrames("a tap", done); });
}

namespace {

// A name as a JSON string, or a bare word.
std::string NameOf(const std::string& word) {
    // The empty check has to come first, because front() on an empty string is undefined. A word
    // starting with a quote, such as "Ann", goes through ParseText, while a bare Ann is returned
    // as it is.
    return !word.empty() && word.front() == '"' ? UikitProbe::ParseText(word, "name") : word;
}

}  // namespace

bool SocialScene::FollowListsLoading() const { return followModel->IsLoading().Value(); }

// The presenter can still hold a view that has been closed, so a closed one is turned into null
// here. Callers then need a single null check for both cases.
Tamsine::UI::UserListView* SocialScene::FollowLayer() const {
    Tamsine::UI::UserListView* view = followPresenter->View();
    return view && !view->Closed() ? view : nullptr;
}

// The script's own layer wins over the follow lists, in the same order as ShownLayer, so that
// Print pairs a view with its own rows. The pointer refers to the live collection, not a copy, and
// is null when neither layer is open.
const Tamsine::UI::UserListView::RowCollection* SocialScene::ShownRows() const {
    if (ownLayer && ownLayer->view && !ownLayer->view->Closed()) return &ownLayer->rows;
    if (!FollowLayer()) return nullptr;
    return followModel->CurrentTab() == Presenter::TabStatus::Following ? &followModel->FollowingDisplayData()
                                                                        : &followModel->FollowerDisplayData();
}

// Returns nullopt when the first word is not one of its commands, and a number once a command has
// run. Arity counts the words after the command, so three arguments sit in words[1] to words[3].
// The words must not be empty, as words[0] is read unchecked.
std::optional<int> SocialScene::FollowCommand(const std::vector<std::string>& words) {
    const std::string& command = words[0];
    if (command == "follows") {
        Arity(words, 3, 3);
        // The arguments are evaluated before the call, so a wrong tab word is reported and no list
        // is opened.
        followPresenter->Open(words[1], NameOf(words[2]), TabOf(words[3]), {}, {}, {});
        AwaitQuiet("follows");
        return 0;
    }
    if (command == "tab") {
        Arity(words, 1, 1);
        PressTab(TabOf(words[1]));
        AwaitQuiet("tab");
        return 0;
    }
    if (command == "sort") {
        Arity(words, 1, 1);
        // The direction is checked before any lookup, so a misspelled word is reported as such
        // even when no list is open.
        if (words[1] != "asc" && words[1] != "desc") Malformed("sort takes asc or desc: " + words[1]);
        auto* view = FollowLayer();
        // Each lookup passes null on to the next, so the one check below covers a closed list, a
        // missing sort row and a missing button alike.
        auto* sort = view ? view->sortRow.Get() : nullptr;
        auto* button = sort ? (words[1] == "asc" ? sort->ascButton.Get() : sort->descButton.Get()) : nullptr;
        if (!button || !button->gameObject()->activeInHierarchy()) Malformed("sort: the follow lists show no sort row");
        Tap(button);
        AwaitQuiet("sort");
        return 0;
    }
    if (command == "press") {
        Arity(words, 2, 2);
        PressRow(words[1], words[2]);
        return 1;
    }
    if (command == "scroll") {
        Arity(words, 1, 1);
        if (words[1] != "end") Malformed("scroll takes end: " + words[1]);
        // ShownLayer, unlike the FollowLayer used by tab and sort, also finds a layer the script
        // opened itself, so either kind of list can be scrolled. A null view becomes a null list,
        // which ScrollListToEnd reports.
        Tamsine::UI::UserListView* view = ShownLayer();
        return ScrollListToEnd(view ? view->ScrollListView() : nullptr, "scroll end");
    }
    if (command == "menu") {
        Arity(words, 1, 1);
        if (words[1] != "press") Malformed("menu takes press: " + words[1]);
        PressMenu();
        return 1;
    }
    if (command == "close") {
        Arity(words, 0, 0);
        app->Layer()->OnBack();
        return 1;
    }
    if (command == "block") {
        Arity(words, 1, 1);
        // The user is taken from both lists whichever tab is current, as someone who follows back
        // can be in each.
        followModel->RemoveFollowingUser(words[1]);
        followModel->RemoveFollowerUser(words[1]);
        return 1;
    }
    return std::nullopt;
}

// Returns nullopt for a record that is not a follow row, which lets Print go on to the other row
// types. The user's own row ends in "mine" and carries no button label.
std::optional<std::string> SocialScene::FollowRowLine(const Tamsine::UI::UserListView& view,
                                                     const Brivel::AsyncScrollListView::AsyncListItemData& record) {
    const auto* row = dynamic_cast<const FollowItem::Data*>(&record);
    if (!row) return std::nullopt;
    std::string line = "row " + std::to_string(row->id) + " " + row->Mid + " name=" + UikitProbe::Text(row->UserName);
    if (row->IsMine) return line + " mine";
    if (auto* cell = CellOf<FollowItem>(view, row->id)) {
        // A laid-out cell is asked what it really shows, so the printed key is status= or follow=
        // according to the button on screen.
        const bool status = cell->ShowsStatusButton();
        return line + (status ? " status=" : " follow=") + UikitProbe::Text(cell->ShownFollowLabel());
    }
    // Not laid out: what the cell would show for the shared flags.
    const bool following = row->OnFollowing && row->OnFollowing->Value();
    // A missing flag counts as false. Both flags set give FriendText, only following gives
    // FollowingText, only followed gives FollowBackText, and neither gives FollowText.
    const bool followed = row->OnFollowed && row->OnFollowed->Value();
    if (following) return line + " status=" + UikitProbe::Text(followed ? FollowItem::FriendText : FollowItem::FollowingText);
    return line + " follow=" + UikitProbe::Text(followed ? FollowItem::FollowBackText : FollowItem::FollowText);
}

void SocialScene::PressTab(Presenter::TabStatus tab) {
    auto* view = FollowLayer();
    auto* tabs = view ? view->tabSelector.Get() : nullptr;
    if (!tabs || !tabs->gameObject()->activeInHierarchy()) Malformed("tab: the follow lists show no tab row");
    // The tab row follows the presenter's table, followers first.
    const auto& labels = Presenter::TabLabelDict();
    const auto& items = tabs->TabItems();
    // Labels and items are paired by position, so the tab at labels[1] is tapped through items[1].
    // The loop stops at the shorter of the two, and the first match ends the method.
    for (std::size_t i = 0; i < labels.size() && i < items.size(); ++i)
        if (labels[i].first == tab && items[i] && items[i]->button) return Tap(items[i]->button.Get());
    Malformed("tab: the tab row has no such tab");
}

void SocialScene::PressRow(const std::string& mid, const std::string& part) {
    if (part != "row" && part != "follow" && part != "status") Malformed("press takes MID row, follow or status: " + part);
    auto* view = FollowLayer();
    const auto* rows = view ? ShownRows() : nullptr;
    if (!rows) Malformed("press: the follow lists are not shown");
    int index = -1;
    std::uint64_t id = 0;
    for (int i = 0; i < rows->Count(); ++i) {
        // Rows of another type give null here and are skipped, yet they still count towards the
        // index. ToIndex needs that list position, whereas CellOf finds a cell by row id, so both
        // are kept.
        const auto* row = dynamic_cast<const FollowItem::Data*>((*rows)[i].get());
        if (row && row->Mid == mid) {
            index = i;
            id = row->id;
            break;
        }
    }
    if (index < 0) Malformed("press: the shown list has no row of " + mid);
    FollowItem* cell = CellOf<FollowItem>(*view, id);
    if (!cell) {
        // Brought into view first, as a user scrolls to it.
        view->ScrollListView()->ToIndex(index);
        // The list gets two frames to lay the row out after the jump, and only then is the cell
        // looked up again.
        harness.RunFrames(2);
        cell = CellOf<FollowItem>(*view, id);
    }
    if (!cell) throw Engine::InvalidOperationException("press: the row of " + mid + " was not laid out");
    // The part was checked on entry, so the last branch can only mean status.
    Tamsine::UI::ExButton* button = part == "row" ? cell->button.Get() : part == "follow" ? cell->followBtn.Get()
                                                                                          : cell->followStatusBtn.Get();
    if (!button || !button->gameObject()->activeInHierarchy())
        Malformed("press: the row of " + mid + " shows no " + part + " button");
    Tap(button);
}

int SocialScene::ScrollListToEnd(Brivel::AsyncScrollListView::AsyncScrollListView* list, const std::string& what) {
    if (!list) Malformed(what + ": no list is shown");
    // An empty list counts as scrolled to its end at once; with 30 rows the last visible index
    // must reach 29. The count is read afresh on each call, so rows loaded during the scroll move
    // the end further down.
    const auto lastLaidOut = [list] {
        const auto range = list->CurrentDisplayIndexRp().Value();
        return list->DataCount() == 0 || range.second >= list->DataCount() - 1;
    };
    Tools::DragUpUntil(lastLaidOut, [this] { harness.RunFrames(1); }, what, {MaxScrollDrags, FramesPerDrag});
    return FramesAfterScroll;
}

void SocialScene::PressMenu() {
    // Only the first active view that has a button is tapped, and the method returns straight
    // after it.
    for (auto* menu : Tools::OpenScreens<Tamsine::UI::OverlayMenu>(*app->Layer()))
        for (const auto& view : menu->views)
            if (view.view && view.view->activeSelf() && view.button) return Tap(view.button.Get());
    Malformed("menu press: no overlay menu with a button is open");
}

}  // namespace SocialProbe
