// socialprobe's profile commands: a user's profile opened through the profile presenter as the
// home scene opens it, driven by taps on its rows, its link sheet and its option dialog, and its
// print lines.

#include <string>
#include <type_traits>
#include <vector>

#include "app/post/PostInfo.h"
#include "app/profile/ProfilePostModel.h"
#include "app/profile/ProfilePostThumbPresenter.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/OptionDialogView.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/parts/LabelTabSelector.h"
#include "app/ui/parts/TabItem.h"
#include "app/ui/post/IPostThumbView.h"
#include "app/ui/post/PostThumbListView.h"
#include "app/ui/post/PostView.h"
#include "app/ui/profile/ProfileContentListItem.h"
#include "app/ui/profile/ProfileEditListItem.h"
#include "app/ui/profile/ProfileFanListItem.h"
#include "app/ui/profile/ProfileLinkBottomLayer.h"
#include "app/ui/profile/ProfileLinkItem.h"
#include "app/ui/profile/ProfileLinkListItem.h"
#include "app/ui/profile/ProfileOtherUserButtonListItem.h"
#include "app/ui/profile/ProfilePostFilterItem.h"
#include "app/ui/profile/ProfilePostGroupListItem.h"
#include "app/ui/profile/ProfilePostItem.h"
#include "app/ui/profile/ProfilePostTabListItem.h"
#include "app/ui/profile/ProfileRows.h"
#include "app/ui/profile/ProfileView.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/ProfileBasicModel.h"
#include "engine/core/Time.h"
#include "engine/platform/Browser.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/scene/GameObject.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "framework/ui/NativeText.h"
#include "tools/OpenScreens.h"
#include "tools/socialprobe/SocialScene.h"
#include "tools/socialprobe/Words.h"
#include "tools/uikit-probe/ScriptWords.h"

namespace SocialProbe {

using UikitProbe::Arity;
using UikitProbe::Malformed;
namespace ProfileUi = Tamsine::UI::Profile;
using Tamsine::UI::ExButton;
using OptionType = Tamsine::Comment::OptionDialogView::OptionType;

namespace {

// A profile that loads more than this many pages by itself, page after page, is a fault.
constexpr int MaxQuietRounds = 40;
// Frames for a page to be laid out and the list to ask for the next.
constexpr int LayoutFrames = 3;
// The link row's maxUrlCount, as its template leaves it.
constexpr int LinkRowUrlCount = 25;

// The cell of type Cell the profile list shows now: the one bound to `id`, or any with no id.
template <class Cell>
Cell* ShownCell(const ProfileUi::ProfileView& view, std::optional<std::uint64_t> id = std::nullopt) {
    // The dynamic_cast does the filtering: it gives null for a cell of another type and for an
    // empty slot, so both are passed over. With no id the first match in the list's order wins;
    // with one, dataId has to match too. Null means that nothing suitable is laid out now, not
    // that the profile lacks such a row.
    auto* list = view.ScrollListView();
    if (!list) return nullptr;
    for (auto* cell : list->ActiveCells())
        if (auto* typed = dynamic_cast<Cell*>(cell); typed && (!id || typed->dataId == *id)) return typed;
    return nullptr;
}

bool OnScreen(const Engine::Component* part) { return part && part->gameObject()->activeInHierarchy(); }

template <class Part>
bool OnScreen(const Engine::ObjectRef<Part>& part) {
    if constexpr (std::is_same_v<Part, Engine::GameObject>)
        return part && part->activeInHierarchy();
    else
        return part && part->gameObject()->activeInHierarchy();
}

std::string FilterName(pb::GetPostListRequest::FilterType filter) {
    return pb::GetPostListRequest::FilterType_Name(filter);
}

pb::GetPostListRequest::FilterType FilterOf(const std::string& word) {
    // Only the filters the toggles offer.
    for (auto filter : {pb::GetPostListRequest::ALL, pb::GetPostListRequest::SOLO, pb::GetPostListRequest::MIX,
                        pb::GetPostListRequest::MASH_UP})
        if (word == FilterName(filter)) return filter;
    Malformed("profile filter takes ALL, SOLO, MIX or MASH_UP: " + word);
}

const char* OptionName(OptionType type) {
    switch (type) {
        case OptionType::Delete:
            return "Delete";
        case OptionType::Report:
            return "Report";
        case OptionType::Block:
            return "Block";
        case OptionType::AddPin:
            return "AddPin";
        case OptionType::RemovePin:
            return "RemovePin";
        case OptionType::None:
            break;
    }
    return "None";
}

}  // namespace

// Null stands for three states: no presenter yet, a presenter with no profile view, and a view the
// presenter still holds after it closed. Callers need not test Closed themselves.
ProfileUi::ProfileView* SocialScene::ProfileScreen() const {
    ProfileUi::ProfileView* view = profilePresenter ? profilePresenter->CurrentProfileView() : nullptr;
    return view && !view->Closed() ? view : nullptr;
}

ProfileUi::ProfileView& SocialScene::ProfileScreenOrFail(const std::string& command) const {
    ProfileUi::ProfileView* view = ProfileScreen();
    if (!view) Malformed(command + ": no profile is open (profile MID)");
    return *view;
}

// Brought into view first, as a user scrolls to it, when it is not laid out.
template <class Cell>
Cell& SocialScene::ProfileCellOrFail(const std::string& command) {
    ProfileUi::ProfileView& view = ProfileScreenOrFail(command);
    // A cell already laid out is used as it is, which leaves the scroll position alone. Only when
    // there is none does the search go through the model's records, so a press on a far row moves
    // the list.
    if (Cell* cell = ShownCell<Cell>(view)) return *cell;
    const auto& rows = profileModel->DisplayListData();
    for (int i = 0; i < rows.Count(); ++i) {
        if (!dynamic_cast<const typename Cell::Data*>(rows[i].get())) continue;
        view.ScrollToIndex(i);
        // The cell is looked up again after two frames, as the list lays out rows while frames
        // run. Matching by id makes sure it is this record's cell and not another of the same
        // type; if it is still missing, the loop tries the next record of that type.
        harness.RunFrames(2);
        if (Cell* cell = ShownCell<Cell>(view, rows[i]->id)) return *cell;
    }
    Malformed(command + ": the profile shows no such row");
}

// Returns nothing for a command other than linksheet, option and profile, so the caller can offer
// the words elsewhere. Branches that wait for the profile to settle return 0, the plain taps
// return 1, and scroll passes on what ScrollListToEnd gives.
std::optional<int> SocialScene::ProfileCommand(const std::vector<std::string>& words) {
    const std::string& command = words[0];
    if (command == "linksheet") {
        // Arity counts the words after the command: 2, 2 means that words[1] and words[2] exist
        // and nothing follows. The reads of words[n] below rest on these calls having come first.
        Arity(words, 2, 2);
        if (words[1] != "press") Malformed("linksheet takes press N: " + words[1]);
        const auto sheets = Tools::OpenScreens<ProfileUi::ProfileLinkBottomLayer>(*app->Layer());
        if (sheets.empty()) Malformed("linksheet press: no link sheet is open");
        const auto& items = sheets.back()->Items();
        const int n = UikitProbe::ParseInt(words[2], "link", 1, static_cast<long long>(items.size()) + 1);
        // The order of the tests matters: the number is compared with the count before items[n -
        // 1] is read, and the item is checked before its button. With three links, 4 stops at the
        // first test.
        if (n > static_cast<int>(items.size()) || !items[n - 1] || !OnScreen(items[n - 1]->linkButton))
            Malformed("linksheet press: the sheet has no link " + words[2]);
        const ProfileUi::ProfileLinkItem& item = *items[n - 1];
        pressedLink = item.CurrentUrl();
        Tap(item.linkButton.Get());
        return 1;
    }
    if (command == "option") {
        Arity(words, 1, 1);
        // None doubles as the mark for an unknown word, which the check below turns into an error.
        // Other option types the dialog may show cannot be tapped from a script, though OptionName
        // prints them.
        const OptionType wanted = words[1] == "report" ? OptionType::Report
                            : words[1] == "block" ? OptionType::Block
                                                  : OptionType::None;
        if (wanted == OptionType::None) Malformed("option takes report or block: " + words[1]);
        const auto menus = Tools::OpenScreens<Tamsine::Comment::OptionDialogView>(*app->Layer());
        if (menus.empty()) Malformed("option: no option dialog is open");
        for (const auto& option : menus.back()->buttons)
            if (option.type == wanted && OnScreen(option.button)) {
                Tap(option.button.Get());
                return 1;
            }
        Malformed("option: the dialog shows no " + words[1] + " button");
    }
    if (command != "profile") return std::nullopt;
    if (words.size() < 2) Malformed("profile takes MID [select], scroll end, fold, tab, filter, press or back");
    // The fixed words are tried first and anything else is taken as a MID. A misspelt subcommand
    // such as "profile flod" therefore tries to open the profile of MID flod, and a MID equal to a
    // fixed word cannot be opened from here.
    const std::string& what = words[1];
    if (what == "scroll") {
        Arity(words, 2, 2);
        if (words[2] != "end") Malformed("profile scroll takes end: " + words[2]);
        return ScrollListToEnd(ProfileScreenOrFail("profile scroll").ScrollListView(), "profile scroll end");
    }
    if (what == "fold") {
        Arity(words, 1, 1);
        auto& card = ProfileCellOrFail<ProfileUi::ProfileContentListItem>("profile fold");
        if (!OnScreen(card.commentFoldButton)) Malformed("profile fold: the introduction is not folded or unfolded");
        Tap(card.commentFoldButton.Get());
        return 1;
    }
    if (what == "tab") {
        Arity(words, 2, 2);
        using MainTab = ProfileUi::ProfilePostTabListItem::MainTabType;
        // The comma expression runs Malformed, which ends the command; the MyPost after it is
        // there to give the conditional its type and is not used as a fallback.
        const MainTab tab = words[2] == "mypost"  ? MainTab::MyPost
                            : words[2] == "mixed" ? MainTab::Mixed
                                                  : (Malformed("profile tab takes mypost or mixed: " + words[2]), MainTab::MyPost);
        auto& row = ProfileCellOrFail<ProfileUi::ProfilePostTabListItem>("profile tab");
        const auto* tabs = row.tabSelector.Get();
        if (!OnScreen(tabs)) Malformed("profile tab: the tab row shows no tabs");
        const auto& items = tabs->TabItems();
        // The pairs and the tab items run side by side: pair i tells which tab item i stands for.
        // The loop ends with the shorter of the two, so with two pairs and one item only index 0
        // is read.
        for (std::size_t i = 0; i < row.tabTypePairs.size() && i < items.size(); ++i)
            if (row.tabTypePairs[i].first == tab && items[i] && items[i]->button) {
                Tap(items[i]->button.Get());
                AwaitProfileQuiet("profile tab");
                return 0;
            }
        Malformed("profile tab: the tab row has no " + words[2] + " tab");
    }
    if (what == "filter") {
        Arity(words, 2, 2);
        // The word is read before the row is looked up, so a wrong filter fails without scrolling
        // the profile.
        const auto filter = FilterOf(words[2]);
        auto& row = ProfileCellOrFail<ProfileUi::ProfilePostTabListItem>("profile filter");
        const auto* filters = row.filterItem.Get();
        if (!OnScreen(filters)) Malformed("profile filter: the tab row shows no filters");
        for (const auto& toggle : filters->toggles)
            if (toggle.postType == filter && OnScreen(toggle.toggle)) {
                // Toggles hold a lock of their own after a tap, as a user's next tap comes after it.
                AwaitFrames("a toggle tap", [this] {
                    return Engine::Time::timeAsDouble() - lastToggleTap >= Tamsine::UI::ExToggle::LockSeconds;
                });
                Tap(toggle.toggle.Get());
                lastToggleTap = Engine::Time::timeAsDouble();
                AwaitProfileQuiet("profile filter");
                return 0;
            }
        Malformed("profile filter: the tab row shows no " + words[2] + " toggle");
    }
    if (what == "press") {
        Arity(words, 2, 3);
        PressProfile(words);
        return 1;
    }
    if (what == "back") {
        Arity(words, 1, 1);
        auto& view = ProfileScreenOrFail("profile back");
        if (!view.header || !OnScreen(view.header->backButton)) Malformed("profile back: the profile shows no back button");
        Tap(view.header->backButton.Get());
        return 1;
    }
    // profile MID [select]
    Arity(words, 1, 2);
    if (words.size() == 3 && words[2] != "select") Malformed("profile MID takes nothing or select after it: " + words[2]);
    ProfilePresenter::SelectAction onSelect;
    // It runs when the presenter calls it, which can be after this command has returned, so it
    // captures the scene and none of the locals here.
    if (words.size() == 3) onSelect = [this] { harness.Event("selected"); };
    Engine::Task<void> opening = profilePresenter->OpenProfile(words[1], std::move(onSelect));
    // A held call waits for the script: the opening goes on by itself meanwhile.
    AwaitFrames("profile " + words[1], [&] { return opening.IsCompleted() || server->rpcScript().HeldCount() > 0; });
    // On this path the posts' grid and viewer are not opened, as the return comes before
    // OpenListAsync. AwaitProfileQuiet accepts a held call as quiet, so it does not wait for the
    // release either.
    if (!opening.IsCompleted()) {
        opening.Forget();
        AwaitProfileQuiet("profile " + words[1]);
        return 0;
    }
    opening.Result();
    if (profilePresenter->HasProfileView()) {
        // As the home scene does next: the posts' grid and viewer open behind the profile, the grid
        // in front each time the viewer opens.
        ProfilePresenter* presenter = profilePresenter.get();
        // The callback captures the presenter pointer by value: a listing left to itself below can
        // call it after this command has returned, so the presenter has to live at least as long
        // as the listing. ThumbListView may be null, and then nothing is moved.
        Engine::Task<void> listing = presenter->OpenListAsync(false, false, [presenter](Tamsine::UI::PostView*) {
            if (Tamsine::UI::IPostThumbView* grid = presenter->ThumbListView()) grid->MoveFront();
        });
        AwaitFrames("profile " + words[1], [&] { return listing.IsCompleted() || server->rpcScript().HeldCount() > 0; });
        if (listing.IsCompleted())
            listing.Result();
        else
            listing.Forget();
    }
    AwaitProfileQuiet("profile " + words[1]);
    return 0;
}

// Finds the button for the named part, then checks and taps it in one place at the end. Parts that
// sit on a row go through ProfileCellOrFail, which may scroll the list; option, achievement and
// select belong to the screen itself and do not.
void SocialScene::PressProfile(const std::vector<std::string>& words) {
    const std::string& part = words[2];
    const std::string command = "profile press " + part;
    if (part != "post" && words.size() != 3) Malformed(command + " takes nothing after it");
    ExButton* button = nullptr;
    if (part == "follow" || part == "unfollow" || part == "message" || part == "present") {
        auto& row = ProfileCellOrFail<ProfileUi::ProfileOtherUserButtonListItem>(command);
        button = part == "follow"     ? row.followButton.Get()
                 : part == "unfollow" ? row.unfollowButton.Get()
                 : part == "message"  ? row.messageButton.Get()
                                      : row.presentButton.Get();
    } else if (part == "fanjoin") {
        button = ProfileCellOrFail<ProfileUi::ProfileFanListItem>(command).joinButton.Get();
    } else if (part == "link") {
        auto& row = ProfileCellOrFail<ProfileUi::ProfileLinkListItem>(command);
        pressedLink = row.CurrentUrl();
        button = row.linkButton.Get();
    } else if (part == "option" || part == "achievement" || part == "select") {
        auto& view = ProfileScreenOrFail(command);
        button = part == "option" ? view.optionButton.Get() : part == "achievement" ? view.achievementButton.Get()
                                                                                   : view.selectButton.Get();
    } else if (part == "followers" || part == "following") {
        auto& card = ProfileCellOrFail<ProfileUi::ProfileContentListItem>(command);
        button = part == "followers" ? card.followerListButton.Get() : card.followingListButton.Get();
    } else if (part == "edit" || part == "download") {
        auto& row = ProfileCellOrFail<ProfileUi::ProfileEditListItem>(command);
        button = part == "edit" ? row.editButton.Get() : row.openDownloadThumbnailsButton.Get();
    } else if (part == "post") {
        if (words.size() != 4) Malformed("profile press post takes POSTID");
        button = PostButton(words[3]);
    } else {
        Malformed("profile press takes follow, unfollow, message, present, fanjoin, link, option, achievement, "
                  "followers, following, edit, download, select or post POSTID: " + part);
    }
    // A row can hold a button it is not showing, such as follow beside unfollow, so being non-null
    // is not enough.
    if (!button || !OnScreen(button)) Malformed(command + ": the profile shows no such button");
    Tap(button);
}

// Walks the model's records, not the cells, so a post is found by id even when its row is scrolled
// away.
ExButton* SocialScene::PostButton(const std::string& postId) {
    ProfileUi::ProfileView& view = ProfileScreenOrFail("profile press post");
    const auto& rows = profileModel->DisplayListData();
    for (int i = 0; i < rows.Count(); ++i) {
        const auto* group = dynamic_cast<const ProfileUi::ProfilePostGroupListItemData*>(rows[i].get());
        if (!group) continue;
        for (std::size_t k = 0; k < group->postInfos.size(); ++k) {
            if (!group->postInfos[k].postInfo || group->postInfos[k].postInfo->postId != postId) continue;
            auto* cell = ShownCell<ProfileUi::ProfilePostGroupListItem>(view, group->id);
            if (!cell) {
                view.ScrollToIndex(i);
                harness.RunFrames(2);
                cell = ShownCell<ProfileUi::ProfilePostGroupListItem>(view, group->id);
            }
            // Here the post is known but has no item to press: the row did not come into view, or
            // its cell has fewer items than the record has posts. With k = 2 and two items, the
            // size test stops the read of items[2].
            if (!cell || k >= cell->items.size() || !cell->items[k]) return nullptr;
            return cell->items[k]->postButton.Get();
        }
    }
    Malformed("profile press post: the profile lists no post " + postId);
}

void SocialScene::AwaitProfileQuiet(const std::string& what) {
    // A call in flight is never quiet. After that, a held call counts as quiet even while the
    // model is still loading, since its answer comes when the script lets it go; without a held
    // call the model must have finished loading.
    const auto quiet = [this] {
        if (CallsInFlight()) return false;
        return server->rpcScript().HeldCount() > 0 || !profileModel->IsLoading().Value();
    };
    // The list asks for its next page once a page is laid out: quiet means no call came meanwhile.
    for (int round = 0; round < MaxQuietRounds; ++round) {
        // One frame first, so that what the command just did, such as a tap, has a chance to start
        // its call before the first check.
        harness.RunFrames(1);
        AwaitFrames(what, quiet);
        // The count is noted once things settle, LayoutFrames frames run, and it is compared. If
        // it goes from 5 to 6, the list asked for another page and the next round waits for that
        // one; if it stays 5 and the state is still quiet, the wait is over.
        const std::size_t calls = server->rpcScript().CallCount();
        harness.RunFrames(LayoutFrames);
        if (server->rpcScript().CallCount() == calls && quiet()) return;
    }
    throw Engine::InvalidOperationException(what + " kept asking for pages");
}

// Reports what has newly opened since the last poll. The ids of the dialogs and option menus open
// now go into seen, reported or not, while shownScreens is only read here: an id missing from it
// is what makes a screen new, so the caller has to carry the ids over between polls.
void SocialScene::PollProfileScreens(std::set<std::int32_t>& seen) {
    Tamsine::LayerHandler& layers = *app->Layer();
    for (auto* dialog : Tools::OpenScreens<Tamsine::UI::DialogLayer>(layers)) {
        seen.insert(dialog->GetInstanceID());
        if (!shownScreens.contains(dialog->GetInstanceID()))
            harness.Event("dialog " + UikitProbe::Text(dialog->message ? dialog->message->text() : std::string()));
    }
    for (auto* menu : Tools::OpenScreens<Tamsine::Comment::OptionDialogView>(layers)) {
        std::string names;
        for (const auto& option : menu->buttons)
            if (OnScreen(option.button)) names += (names.empty() ? "" : ",") + std::string(OptionName(option.type));
        seen.insert(menu->GetInstanceID());
        if (!shownScreens.contains(menu->GetInstanceID())) harness.Event("options " + (names.empty() ? "-" : names));
    }
    const auto& opened = Engine::Platform::Browser::Instance().Opened();
    // browserOpened is a cursor into the list of opened addresses and is kept between polls. With
    // three opened and the cursor at 2, index 2 is printed and the cursor ends at 3, so an address
    // is printed once.
    for (; browserOpened < opened.size(); ++browserOpened) harness.Event("browser " + Word(opened[browserOpened]));
}

// Subscribes to the presenter's streams so that a request to open another screen becomes a printed
// line. The handlers hold this scene, so the subscriptions they are added to have to be disposed
// while it still exists. Calling this twice would print the lines twice.
void SocialScene::WatchProfileStreams() {
    using Presenter = ProfilePresenter;
    const auto nameOf = [](const Presenter::BasicProfile& profile) {
        return profile ? Word(profile->Mid()) + " " + UikitProbe::Text(profile->Name().Value()) : std::string("-");
    };
    const auto event = [this](const std::string& line) { harness.Event("stream " + line); };
    Presenter& presenter = *profilePresenter;
    presenter.OpenPresentObs()
        .Subscribe([event, nameOf](const Presenter::PresentRequest& request) {
            event(std::string("OpenPresent ") + nameOf(request.owner) + " maySend=" + UikitProbe::Bool(request.maySend) +
                  " joinedFan=" + UikitProbe::Bool(request.isJoinedFan));
        })
        .AddTo(subscriptions);
    presenter.OpenMessageObs()
        .Subscribe([event](const std::string& mid) { event("OpenMessage " + Word(mid)); })
        .AddTo(subscriptions);
    presenter.OpenFollowSubject()
        .Subscribe([event](const Presenter::FollowRequest& request) {
            event("OpenFollow " + Word(request.mid) + " " + UikitProbe::Text(request.userName) +
                  (request.isFollower ? " follower" : " following"));
        })
        .AddTo(subscriptions);
    presenter.OpenFanJoinDialogObs()
        .Subscribe([event, nameOf](const Presenter::BasicProfile& host) { event("OpenFanJoinDialog " + nameOf(host)); })
        .AddTo(subscriptions);
    presenter.OpenFanListObs().Subscribe([event](Engine::Rx::Unit) { event("OpenFanList"); }).AddTo(subscriptions);
    presenter.OpenDlThumbObs().Subscribe([event](Engine::Rx::Unit) { event("OpenDlThumb"); }).AddTo(subscriptions);
    presenter.OpenAchievementObs()
        .Subscribe([event](const std::string& mid) { event("OpenAchievement " + Word(mid)); })
        .AddTo(subscriptions);
    presenter.EditResultObs()
        .Subscribe([this](const std::string& result) { harness.Event("result " + result); })
        .AddTo(subscriptions);
    presenter.OpenReportObs()
        .Subscribe([event](const Presenter::UserTarget& target) {
            event("OpenReport " + Word(target.first) + " " + UikitProbe::Text(target.second));
        })
        .AddTo(subscriptions);
    presenter.OpenBlockObs()
        .Subscribe([event](const Presenter::UserTarget& target) {
            event("OpenBlock " + Word(target.first) + " " + UikitProbe::Text(target.second));
        })
        .AddTo(subscriptions);
}

// --- print

// The link row's text as drawn, or as the row would draw its record while it is not laid out.
std::string SocialScene::LinkRowText(const ProfileUi::ProfileView& view) const {
    for (const auto& record : profileModel->DisplayListData()) {
        const auto* row = dynamic_cast<const ProfileUi::ProfileLinkListItemData*>(record.get());
        if (!row) continue;
        if (const auto* link = ShownCell<ProfileUi::ProfileLinkListItem>(view, row->id)) {
            const bool shown = OnScreen(link->rootObj) && link->linkText;
            return shown ? UikitProbe::Text(link->linkText->text()) : std::string("hidden");
        }
        // This text matches the drawn one as long as LinkRowUrlCount agrees with the count the
        // row's template holds, so the two have to change together.
        const std::string text = ProfileUi::ProfileLinkListItem::LinkTextOf(
            row->firstLink.Value(), row->linkCount.Value(), LinkRowUrlCount);
        return text.empty() ? std::string("hidden") : UikitProbe::Text(text);
    }
    return "hidden";
}

// Writes one summary line, then one line per record. Numbers and ids come from the model, drawn
// texts from the card or from cells where they are laid out. Nothing is tapped or scrolled and no
// frame is run, so printing does not move the screen on.
void SocialScene::PrintProfile(const ProfileUi::ProfileView& view) const {
    const Tamsine::Profile::ProfilePostModel& model = *profileModel;
    std::string line = "profile mid=" + (model.CurrentMid().empty() ? std::string("-") : Word(model.CurrentMid()));
    line += std::string(" self=") + UikitProbe::Bool(model.IsSelf());
    line += " followers=" + std::to_string(model.FollowerCountRp().Value());
    line += " following=" + std::to_string(model.FollowingCountRp().Value());
    line += " filter=" + FilterName(model.CurrentPostType());
    // The screen keeps its header card while it is scrolled away.
    const auto* card = view.ContentListItem();
    const bool foldable = card && card->IsFoldButtonShown();
    line += std::string(" fold=") + (!foldable ? "none" : card->IsCommentFolded().Value() ? "folded" : "unfolded");
    line += " comment=" + UikitProbe::Text(card && card->commentText ? card->commentText->text() : std::string());
    line += " link=" + LinkRowText(view);
    std::string thumb = "\"\"";
    if (const auto* profile = model.CurrentProfileModel()) {
        const auto& shown = profile->ThumbUrl().Value();
        thumb = shown.second ? "texture" : Word(shown.first);
    }
    line += " thumb=" + thumb;
    // The card's name and id as drawn; empty while the card is not built.
    line += " name=" + UikitProbe::Text(card && card->userNameText ? card->userNameText->text() : std::string());
    harness.Answer(line + " id=" + UikitProbe::Text(card && card->userIdText ? card->userIdText->text() : std::string()));

    for (const auto& record : model.DisplayListData()) {
        if (!record) continue;
        const std::string head = "prow " + std::to_string(record->id) + " ";
        const auto* row = record.get();
        if (const auto* group = dynamic_cast<const ProfileUi::ProfilePostGroupListItemData*>(row)) {
            std::string ids;
            // Posts are joined by commas in the group's order, with "?" for one without info: two
            // posts a and b give "prow 7 group a,b" for the record with id 7.
            for (const auto& post : group->postInfos) ids += (ids.empty() ? "" : ",") + (post.postInfo ? post.postInfo->postId : "?");
            harness.Answer(head + "group " + ids);
        } else if (const auto* buttons = dynamic_cast<const ProfileUi::ProfileOtherUserButtonListItemData*>(row)) {
            // The label the cell shows, or the one it would for the shared follow state.
            const auto* cell = ShownCell<ProfileUi::ProfileOtherUserButtonListItem>(view, row->id);
            std::string label;
            if (cell) {
                const bool follow = OnScreen(cell->followButton);
                const auto* text = follow ? cell->followButtonText.Get() : cell->unfollowButtonText.Get();
                label = text ? text->text() : std::string();
            } else {
                // With no cell the label is computed by StateOf from the record's two flags. The
                // order of the arguments matters: both are bools, so swapping them would compile
                // and give the wrong label.
                const bool following = buttons->following.Value();
                const bool followed = buttons->followed.Value();
                label = ProfileUi::ProfileOtherUserButtonListItem::StateOf(following, followed).label;
            }
            harness.Answer(head + "buttons " + UikitProbe::Text(label));
        } else {
            // Tested in order, and the first match wins. A row type added to the profile prints as
            // "other" until it gets an entry here.
            const char* kind = dynamic_cast<const ProfileUi::ProfileContentListItemData*>(row)           ? "content"
                               : dynamic_cast<const ProfileUi::ProfileLinkListItemData*>(row)            ? "link"
                               : dynamic_cast<const ProfileUi::ProfileEditListItemData*>(row)            ? "edit"
                               : dynamic_cast<const ProfileUi::ProfileFanListItemData*>(row)             ? "fan"
                               : dynamic_cast<const ProfileUi::ProfilePostTabListItemData*>(row)         ? "tab"
                               : dynamic_cast<const ProfileUi::ProfilePostNoneListItemData*>(row)        ? "none"
                               : dynamic_cast<const ProfileUi::ProfileLoadingListItemData*>(row)         ? "loading"
                               : dynamic_cast<const ProfileUi::ProfilePostInitLoadingListItemData*>(row) ? "initloading"
                                                                                                          : "other";
            harness.Answer(head + kind);
        }
    }
}

}  // namespace SocialProbe
