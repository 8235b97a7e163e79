/*
 * Drives grid presenters from command words, keeping none of its own. Run matches a line and, for
 * open, tap and the backs, acts on the presenter, lets the probe settle and then has the viewer
 * print what changed; the three queries print their own line and return at once. Open builds a
 * presenter, hands it to the viewer through Adopt, opens the list and lifts the grid to the front.
 * Later commands find that presenter again through Current, so a grid has to be opened first. Code
 * after a badLine call relies on that callback not returning.
 */
#include "tools/postprobe/GridCommands.h"

#include <iostream>
#include <memory>
#include <utility>

#include "app/post/FavoritePostModel.h"
#include "app/post/MixListPostModel.h"
#include "app/post/Model.h"
#include "app/post/presenter/FavoritePostThumbPresenter.h"
#include "app/post/presenter/MixListPostThumbPresenter.h"
#include "app/post/presenter/PostThumbPresenter.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/FollowButton.h"
#include "app/ui/parts/UserInfoItem.h"
#include "app/ui/post/PostMixListView.h"
#include "app/ui/post/PostThumbListLayoutItem.h"
#include "app/ui/post/PostThumbListView.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Guid.h"
#include "engine/scene/GameObject.h"
#include "framework/ui/LayoutGroup.h"
#include "framework/ui/LayoutGroupScrollRect.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type

namespace PostProbe {

namespace {

using Tamsine::Post::PostThumbPresenter;

// A null object counts as hidden, and so does an active object under an inactive parent.
bool ShownPart(const Engine::GameObject* object) { return object && object->activeInHierarchy(); }

const char* NameOfMode(PostThumbPresenter::ViewMode mode) {
    switch (mode) {
        case PostThumbPresenter::ViewMode::Full:
            return "Full";
        case PostThumbPresenter::ViewMode::List:
            return "List";
        case PostThumbPresenter::ViewMode::Post:
            return "Post";
    }
    // Reached when the value is none of the three modes, so the mode line still gets a word.
    return "?";
}

}  // namespace

GridCommands::GridCommands(Tamsine::LayerHandler& layers, ViewerCommands& viewer, ViewerCommands::FeedOf feedOf,
                           Tamsine::Post::FavoritePostModel& favorites, Tamsine::Post::MixListPostModel& collabs,
                           const Tamsine::IReadOnlyFollowModel& follows, Settle settle, BadLine badLine)
    : layers(layers),
      viewer(viewer),
      feedOf(std::move(feedOf)),
      favorites(favorites),
      collabs(collabs),
      follows(follows),
      settle(std::move(settle)),
      badLine(std::move(badLine)) {
    // Both templates are registered before Run can open a grid: the collab grid's view is a
    // PostMixListView, which Tap also finds through a cast from the plain list view.
    Tamsine::UI::PostThumbListView::RegisterTemplate();
    Tamsine::UI::PostMixListView::RegisterTemplate();
}

// Looks the presenter up anew on each call, because another open command can replace it and a kept
// reference would then dangle. The cast fails both when the viewer has no presenter and when it
// has one that is not a grid.
PostThumbPresenter& GridCommands::Current() const {
    auto* grid = dynamic_cast<PostThumbPresenter*>(viewer.Presenter());
    if (!grid) badLine("no grid presenter (grid open FEED first)");
    return *grid;
}

// Expects at least one word, since words[0] is read unchecked. A known command with the wrong
// number of words falls through to false, for example "grid tap" without an index; wrong words
// within "grid open FEED" are reported by Open instead.
bool GridCommands::Run(const std::vector<std::string>& words) {
    const std::string& command = words[0];
    const std::size_t count = words.size() - 1;
    if (command == "grid" && count >= 2 && words[1] == "open") {
        Open(words);
    } else if (command == "grid" && count == 2 && words[1] == "tap") {
        Tap(words[2]);
    } else if (command == "back" && count == 0) {
        Current().OnBackHeader();
    } else if (command == "back2" && count == 0) {
        // Both requests go to the same presenter with no settle between them, so the second
        // arrives before the probe has run anything the first one started.
        PostThumbPresenter& grid = Current();
        grid.OnBackHeader();
        grid.OnBackHeader();
    } else if (command == "mode" && count == 0) {
        std::cout << "mode " << NameOfMode(Current().CurrentViewMode().Value()) << '\n';
        return true;
    } else if (command == "gridcount" && count == 0) {
        PrintCount();
        return true;
    } else if (command == "mixheader" && count == 0) {
        PrintMixHeader();
        return true;
    } else {
        return false;
    }
    // Settling comes before printing, so screens that the action opens with a delay are already
    // there to be reported.
    settle();
    viewer.PrintScreens();
    return true;
}

void GridCommands::Open(const std::vector<std::string>& words) {
    const std::string& feed = words[2];
    const ViewerCommands::Parts& parts = viewer.PresenterParts();
    // Gives the presenter to the viewer and returns it under its concrete type, which
    // InitThumbList needs. The reference is taken before the move and stays good because the
    // object itself does not move; it ends when the viewer next replaces its presenter.
    const auto made = [&]<class Grid>(std::unique_ptr<Grid> grid) -> Grid& {
        Grid& kept = *grid;
        viewer.Adopt(std::move(grid), feed);
        return kept;
    };
    if (feed == "collab") {
        if (words.size() != 5) badLine("grid open collab takes POSTID FILTER");
        const std::string& filterText = words[4];
        if (filterText != "1" && filterText != "2") badLine("grid open collab takes FILTER 1 (mixes) or 2 (mash-ups)");
        const auto filter = filterText == "1" ? pb::GetCollabListRequest::MIX_ONLY : pb::GetCollabListRequest::MASH_UP_ONLY;
        // The first page is loaded before a presenter is made, so a load that does not finish
        // within one settle ends the command while the viewer still has its former presenter.
        Engine::Task<void> loading = collabs.LoadAsync(words[3], filter, true);
        settle();
        if (!loading.IsCompleted()) badLine("the collab feed's first page did not come");
        loading.Result();
        // The final grid presenters are driven as they are; only the general one prints its thumbnails.
        using Grid = Tamsine::Post::MixListPostThumbPresenter;
        auto& grid = made(std::make_unique<Grid>(Engine::Guid::NewGuid(), collabs, parts.scenes, layers, parts.master,
                                                 nullptr, follows, viewer.Factory(), parts.chooser,
                                                 parts.checkContinueDraft));
        // The type follows the filter chosen above: FILTER 1 gives MIX_ONLY and Mix, FILTER 2
        // gives MASH_UP_ONLY and Mashup. An unfinished init is no error here; its result is just
        // not read.
        Engine::Task<void> init = grid.InitThumbList(filter == pb::GetCollabListRequest::MIX_ONLY
                                                         ? Tamsine::Post::PostInfo::PostType::Mix
                                                         : Tamsine::Post::PostInfo::PostType::Mashup);
        settle();
        if (init.IsCompleted()) init.Result();
    } else {
        // "grid open home emph" has four words and sets the mark; a different fourth word, or a
        // fifth, is refused.
        const bool emphasize = words.size() == 4 && words[3] == "emph";
        if (words.size() > 4 || (words.size() == 4 && !emphasize)) badLine("grid open takes FEED [emph]");
        PostThumbPresenter* grid = nullptr;
        if (feed == "fav") {
            if (emphasize) badLine("the favourites grid marks no own posts");
            using Grid = Tamsine::Post::FavoritePostThumbPresenter;
            grid = &made(std::make_unique<Grid>(Engine::Guid::NewGuid(), favorites, parts.scenes, layers, parts.master,
                                                nullptr, follows, viewer.Factory(), parts.chooser,
                                                parts.checkContinueDraft));
        } else {
            Tamsine::Post::Model* model = feed == "collab" ? nullptr : feedOf(feed);
            // Checked before anything is built, so an unknown feed name leaves the viewer's
            // presenter as it was.
            if (!model) badLine("grid open takes home, fav, tag, new, trend, one or collab POSTID FILTER: " + feed);
            using Grid = PrintingPresenter<PostThumbPresenter>;
            grid = &made(std::make_unique<Grid>(Engine::Guid::NewGuid(), *model, parts.scenes, layers, parts.master,
                                                nullptr, follows, viewer.Factory(), parts.chooser,
                                                parts.checkContinueDraft, emphasize));
        }
        Engine::Task<void> changing = grid->ChangeView();
        settle();
        if (changing.IsCompleted()) changing.Result();
    }
    // The viewer opens behind the grid, as a hub opens a grid.
    PostThumbPresenter& grid = Current();
    // The callback prints "open viewer" or "open none", depending on whether it is given a view.
    Engine::Task<void> opening = grid.OpenListAsync(false, false, [](Tamsine::UI::PostView* view) {
        std::cout << "open " << (view ? "viewer" : "none") << '\n';
    });
    // Settles up to ten times, stopping early once the task is done and the viewer exists. Running
    // out of rounds is not reported, so the result is read only from a finished task.
    for (int i = 0; i < 10 && !(opening.IsCompleted() && grid.PostView()); ++i) settle();
    if (opening.IsCompleted()) opening.Result();
    // Has to come after the opening: the viewer opened just now would otherwise not be behind the
    // grid.
    if (Tamsine::UI::IPostThumbView* list = grid.ThumbListView()) list->MoveFront();
}

void GridCommands::Tap(const std::string& index) {
    auto* list = dynamic_cast<Tamsine::UI::PostThumbListView*>(Current().ThumbListView());
    if (!list) badLine("no grid is open");
    // Stays -1 unless the whole word is a number: "3" gives 3, "3x" is refused because one of its
    // two characters was used, and text without digits or a number too large for int throws and
    // leaves -1.
    int at = -1;
    try {
        std::size_t used = 0;
        at = std::stoi(index, &used);
        if (used != index.size()) at = -1;
    } catch (const std::exception&) {
    }
    if (at < 0) badLine("grid tap takes a cell index from 0: " + index);
    // The collab grid leaves the origin, the list's first post, out.
    const int listed = at + (dynamic_cast<Tamsine::UI::PostMixListView*>(list) ? 1 : 0);
    const auto& posts = Current().PostModel().PostInfos();
    if (listed >= posts.Count()) badLine("the grid has no cell " + index);
    const std::string& id = posts[listed]->postId;
    Brivel::UI::LayoutGroup* group = list->scrollGroup ? list->scrollGroup->LayoutGroup() : nullptr;
    // The active items are searched by post id, since an item's place among them need not be its
    // place in the list. The loop ends at the first item that is null or no thumbnail cell, and a
    // cell without a button is passed over.
    for (int i = 0; group; ++i) {
        auto* cell = dynamic_cast<Tamsine::UI::PostThumbListLayoutItem*>(group->ActiveItem(i));
        if (!cell) break;
        if (cell->CurrentId() == id && cell->button) {
            Click(cell->button.Get());
            return;
        }
    }
    badLine("grid cell " + index + " is not on screen");
}

// Having no grid is an answer here and prints "gridcount none", unlike Tap, which refuses the
// line. A list without a layout group counts as 0 cells.
void GridCommands::PrintCount() const {
    auto* list = dynamic_cast<Tamsine::UI::PostThumbListView*>(Current().ThumbListView());
    if (!list) {
        std::cout << "gridcount none\n";
        return;
    }
    Brivel::UI::LayoutGroup* group = list->scrollGroup ? list->scrollGroup->LayoutGroup() : nullptr;
    std::cout << "gridcount " << (group ? group->count() : 0) << " empty " << TextOfBool(list->IsEmptyShown()) << '\n';
}

void GridCommands::PrintMixHeader() const {
    auto* list = dynamic_cast<Tamsine::UI::PostMixListView*>(Current().ThumbListView());
    if (!list) badLine("no collab grid is open");
    // The owner's id is printed only while the owner block is on screen, so text left in a hidden
    // block shows as "-", as does an empty id.
    const bool live = ShownPart(list->userRootObj.Get());
    const Tamsine::UI::UserInfoItem* owner = list->userInfoItem.Get();
    const std::string mid = live && owner && owner->midText ? owner->midText->text() : std::string("-");
    // Generic because the header's parts have different pointer types; a part that is not set
    // counts as hidden.
    const auto shown = [](const auto& part) { return part && part->gameObject()->activeInHierarchy(); };
    // A collab button counts when it shows its allowed look.
    const bool mix = shown(list->mixBtn) && ShownPart(list->mixIconOn.Get());
    // A visible button whose "on" icon is hidden prints false, just as a hidden button does.
    const bool mashup = shown(list->mashupBtn) && ShownPart(list->mashupIconOn.Get());
    std::cout << "mixheader owner " << (mid.empty() ? std::string("-") : mid) << " follow "
              << TextOfBool(shown(list->followBtn)) << " mix " << TextOfBool(mix) << " mashup " << TextOfBool(mashup)
              << " count "
              << (list->postCountText ? OneLine(list->postCountText->text()) : std::string("-")) << '\n';
}

}  // namespace PostProbe
