#pragma once

// socialprobe's scene on uikit-probe's harness: an in-process seeded local server, the app signed in
// as the seed's first account (its user model filled from the sign-in, so follow toggles and their
// toasts are the app's own), the app's layer facade with the user list layer, the follow lists'
// model and presenter, and the profile model, as the home scene builds them.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/config/ApplicationConfiguration.h"
#include "app/define/SubLayerType.h"
#include "app/post/Model.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"
#include "engine/core/TimeSpan.h"
#include "engine/platform/NativeTextPlugin.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveCollection.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Task.h"
#include "localserver/ServerClock.h"
#include "tools/UnaryCallCounter.h"
#include "tools/uikit-probe/ProbeHarness.h"
#include "tools/uikit-probe/SeededProbe.h"

namespace LocalServer {
class Server;
}
namespace Brivel::AsyncScrollListView {
class AsyncListItemData;
class AsyncScrollListView;
}  // namespace Brivel::AsyncScrollListView
namespace Tamsine {
class AbstractSubLayer;
class ApplicationOperator;
class LayerHandler;
class AvatarInfoService;
class MyAvatarProfileEditModel;
class ThumbTextureFactory;
namespace Profile {
class ProfilePostModel;
class ProfilePostThumbPresenter;
}  // namespace Profile
namespace Comment {
class Model;
}
namespace Fan {
class Model;
class Presenter;
}  // namespace Fan
class IToggleModel;
namespace ClientUser {
class ProfileBasicModel;
}
namespace TalkList {
class Model;
}
namespace UserSearch {
class CoordHashtagSearchPresenter;
class Model;
class UserSearchPresenter;
}  // namespace UserSearch
namespace UserBlock {
class BlockListPresenter;
class UserBlockModel;
}  // namespace UserBlock
namespace Report {
class Presenter;
}
namespace FollowList {
class Model;
class Presenter;
enum class TabStatus : std::int32_t;
}  // namespace FollowList
namespace UI {
class ExButton;
class DialogLayer;
class UserListView;
class ContentReportView;
class CoordHashtagSearchView;
namespace Block {
class UserBlockDialog;
}
namespace Profile {
class ProfileThumbEditView;
class ProfileView;
}
}  // namespace UI
}  // namespace Tamsine

namespace SocialProbe {

using ProfilePresenter = Tamsine::Profile::ProfilePostThumbPresenter;

struct Arguments : UikitProbe::SeededArguments {
    // Where each object-store upload is written; empty for nowhere.
    std::filesystem::path store;
    // The master tables the server serves and the app loads; empty for none.
    std::filesystem::path master;
};

class SocialScene final : public UikitProbe::Scene {
public:
    // The most frames an awaiting command runs.
    static constexpr int AwaitFrameLimit = 600;

    SocialScene(UikitProbe::Harness& harness, const Arguments& arguments);
    ~SocialScene() override;

    // The app's errors on stderr, the probe's name in front; warnings and the rest go unsaid.
    static void ReportFailure(Engine::LogType type, const std::string& message, const Engine::Object* context);

    std::optional<int> Command(const std::vector<std::string>& words) override;
    void Print() override;
    void OnBack() override;

private:
    struct OwnLayer;

    std::optional<int> ServerCommand(const std::vector<std::string>& words);
    std::optional<int> LayerCommand(const std::vector<std::string>& words);
    std::optional<int> FollowCommand(const std::vector<std::string>& words);
    std::optional<int> EditCommand(const std::vector<std::string>& words);
    std::optional<int> ProfileCommand(const std::vector<std::string>& words);
    // Blocking and reporting: blocklist, report, blockdialog and relation.
    std::optional<int> BlockCommand(const std::vector<std::string>& words);
    void BlockListCommand(const std::vector<std::string>& words);
    void ReportCommand(const std::vector<std::string>& words);
    // The block model, the blocked-accounts list and the report presenter, and the clean-up after
    // a block, as the home model and the home scene build them.
    void BuildBlocking();
    void DisposeBlocking();
    // The caller's action after a block from a report or block flow.
    std::function<void()> BlockAction(const std::string& mid);
    Tamsine::UI::ContentReportView& FrontReportViewOrFail(const std::string& command) const;
    Tamsine::UI::Block::UserBlockDialog& FrontBlockDialogOrFail(const std::string& command) const;
    // The front-most blocked-accounts list, or null.
    Tamsine::UI::UserListView* BlockList() const;
    Tamsine::UI::UserListView& BlockListOrFail(const std::string& command) const;
    // Runs frames until the blocked-accounts list loads nothing and asks for no further page.
    void AwaitBlockListQuiet(const std::string& what);
    // A click on the unblock button of the row of `mid`.
    void PressUnblock(const std::string& mid);
    // Report views and block dialogs opened, their selections and closings.
    void PollBlockScreens(std::set<std::int32_t>& seen);
    // The open blocked-accounts list's lines; false when none is open.
    bool PrintBlockList() const;
    // Fan clubs: fan, fanoption, joindialog and fanstatus.
    std::optional<int> FanCommand(const std::vector<std::string>& words);
    // The fan presenter over the fan model BuildBlocking made, as the home scene builds it.
    void BuildFans();
    void DisposeFans();
    enum class FanScreen { None, MyClub, Joined };
    // The fan club list the presenter opened, or null once it closed.
    Tamsine::UI::UserListView* FanListLayer() const;
    Tamsine::UI::UserListView& FanListLayerOrFail(const std::string& command) const;
    // The rows the open fan club list shows: the current tab's or the joined clubs'.
    const Engine::Rx::ReactiveCollection<std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>>* FanRows() const;
    void TakeFanList(FanScreen screen, const std::string& what);
    // Runs frames until the fan model loads nothing and asks for no further page.
    void AwaitFanQuiet(const std::string& what);
    // A click on the accept, reject or menu button of that user's row in the shown fan list.
    void PressFanRow(const std::string& mid, const std::string& part);
    // The join dialog of that seeded user's club.
    void OpenJoinDialog(const std::string& mid, bool withFollow);
    // The open fan club list's and join dialog's lines; false when neither is open.
    bool PrintFanScreens() const;
    // Hashtags and search: search, picker, tags and hide.
    std::optional<int> SearchCommand(const std::vector<std::string>& words);
    std::optional<int> SearchScreenCommand(const std::vector<std::string>& words);
    std::optional<int> PickerCommand(const std::vector<std::string>& words);
    // The account search model and the search and picker presenters over the app's hashtag
    // service, as the home scene and the outfit finish screen build them.
    void BuildSearch();
    void DisposeSearch();
    // The open search screen or picker, or null.
    Tamsine::UI::UserListView* SearchScreen() const;
    Tamsine::UI::CoordHashtagSearchView* PickerScreen() const;
    // The rows the open search screen shows on its current tab.
    Engine::Rx::ReactiveCollection<std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>>& SearchRowsOrFail(
        const std::string& command) const;
    // The record of row `word` (from 0) of `rows` and its cell, brought into view when not laid out.
    template <class Cell, class View>
    std::pair<const typename Cell::Data*, Cell*> RowCellOrFail(
        View& view, const Engine::Rx::ReactiveCollection<std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>>& rows,
        const std::string& word, const std::string& command, const char* kind);
    void TapShown(Tamsine::UI::ExButton* button, const std::string& command, const std::string& what);
    // Prints "closed KIND" when the screen starts closing.
    void WatchSearchClosing(Tamsine::AbstractSubLayer& layer, const std::string& kind);
    // The calls the server keeps back for the script or for its clock.
    int SearchCallsWaiting() const;
    // Runs frames until the field change's or the tap's calls are answered (kept-back ones aside).
    void AwaitSearchQuiet(const std::string& what);
    // The open search screen's and picker's lines; false when neither is open.
    bool PrintSearchScreens() const;
    // The edit screens: editmenu, field, dialog, confirm, linklist, linkedit, delete, message,
    // gallery and crop.
    std::optional<int> EditScreenCommand(const std::vector<std::string>& words);
    std::optional<int> EditMenuCommand(const std::vector<std::string>& words);
    std::optional<int> FieldCommand(const std::vector<std::string>& words);
    std::optional<int> GalleryCommand(const std::vector<std::string>& words);
    std::optional<int> CropCommand(const std::vector<std::string>& words);
    // The edit menu and the screens it opens that are open and not closing, lowest first.
    std::vector<Tamsine::AbstractSubLayer*> OpenEditScreens() const;
    template <class Screen>
    Screen& FrontScreenOrFail(const std::string& command, const char* what) const;
    Tamsine::AbstractSubLayer& FrontEditDialogOrFail(const std::string& command) const;
    Tamsine::UI::DialogLayer& FrontDialogOrFail(const std::string& command) const;
    void BackOver(Tamsine::AbstractSubLayer& layer, const std::string& command);
    // Prints the crop's edit data each time its done button reports it.
    void WatchCrop(Tamsine::UI::Profile::ProfileThumbEditView& crop);
    // Notes when the screen starts closing.
    void WatchClosing(Tamsine::AbstractSubLayer& layer);
    // Bottom toasts, the edit screens' openings and closings and their fields shown or hidden.
    void PollEditScreens(std::set<std::int32_t>& seen);
    void PrintEditScreens() const;
    // `profile press PART [POSTID]`: a tap on that button of the shown profile.
    void PressProfile(const std::vector<std::string>& words);
    // The thumbnail button of that post in the shown profile, brought into view; null when its row
    // shows none.
    Tamsine::UI::ExButton* PostButton(const std::string& postId);
    // The open profile screen, or null.
    Tamsine::UI::Profile::ProfileView* ProfileScreen() const;
    Tamsine::UI::Profile::ProfileView& ProfileScreenOrFail(const std::string& command) const;
    // The shown profile's cell of that kind, brought into view when it is not laid out.
    template <class Cell>
    Cell& ProfileCellOrFail(const std::string& command);
    // Runs frames until no call is in flight and the profile loads nothing (held calls aside).
    void AwaitProfileQuiet(const std::string& what);
    void WatchProfileStreams();
    // `server answer METHOD JSON`.
    void ForceAnswer(const std::string& method, const std::string& json);
    // Drags the list upward until its last row is laid out; answers the frames to run after it.
    int ScrollListToEnd(Brivel::AsyncScrollListView::AsyncScrollListView* list, const std::string& what);
    void PressMenu();
    template <class Button>
    void Tap(Button* button);
    void PressTab(Tamsine::FollowList::TabStatus tab);
    // A click on `part` (row, follow, status) of the first row of `mid` in the shown follow list.
    void PressRow(const std::string& mid, const std::string& part);

    // The layer the script opened with `layer open`, or the one the follow lists show; null when
    // none is open.
    Tamsine::UI::UserListView* ShownLayer() const;
    Tamsine::UI::UserListView& OwnLayerOrFail(const std::string& command) const;
    // The layer the follow lists show, or null.
    Tamsine::UI::UserListView* FollowLayer() const;
    void WatchLayer(Tamsine::UI::UserListView& view);
    void PrintLayer(const Tamsine::UI::UserListView& view) const;
    // The collection of the shown layer: the owned one's, else the follow lists' shown tab.
    const Engine::Rx::ReactiveCollection<std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>>* ShownRows() const;
    // The line of a follow row; nothing for a row of another kind.
    static std::optional<std::string> FollowRowLine(const Tamsine::UI::UserListView& view,
                                                    const Brivel::AsyncScrollListView::AsyncListItemData& row);
    // One account row of the seeded user `mid`, appended to the owned layer's rows.
    void AddAccountRow(const std::string& mid);

    // Runs frames until `done` holds (AwaitFrameLimit at most); InvalidOperationException when it
    // never does.
    template <class Done>
    void AwaitFrames(const std::string& what, Done done);
    template <class T>
    T Await(const std::string& what, Engine::Task<T> task);
    template <class Result>
    Result AwaitEdit(const std::string& what, Engine::Task<Result> task);
    // Runs frames until no call is in flight and the follow lists load nothing (held calls aside).
    void AwaitQuiet(const std::string& what);
    bool FollowListsLoading() const;

    // After each frame's clock step: what is in flight settles, then the screens are read.
    void AfterFrame();
    void Settle();
    bool CallsInFlight() const;
    void PrintUnaryCalls();
    // Writes the uploads the object store took since the last frame to the store folder.
    void StoreUploads();
    void PollScreens();
    // The dialogs, option dialogs and browser openings since the last frame; the screens seen are
    // added to `seen`.
    void PollProfileScreens(std::set<std::int32_t>& seen);
    void PrintProfile(const Tamsine::UI::Profile::ProfileView& view) const;
    std::string LinkRowText(const Tamsine::UI::Profile::ProfileView& view) const;

    UikitProbe::Harness& harness;
    // Native texts are drawn, so a shot shows them as the app does.
    std::shared_ptr<Engine::Platform::NativeTextPlugin> nativeText = std::make_shared<Engine::Platform::NativeTextPlugin>();
    Engine::Platform::AndroidClassRegistration nativeTextRegistration = nativeText->Register();
    std::shared_ptr<LocalServer::ManualServerClock> serverClock = std::make_shared<LocalServer::ManualServerClock>();
    std::unique_ptr<LocalServer::Server> server;
    Tools::UnaryCallCounter unaryCalls;
    Tamsine::ApplicationConfiguration configuration;
    Engine::ObjectRef<Engine::GameObject> root;
    std::unique_ptr<Tamsine::ApplicationOperator> app;
    std::string selfUid;
    std::string selfMid;
    std::unique_ptr<Tamsine::FollowList::Model> followModel;
    std::unique_ptr<Tamsine::FollowList::Presenter> followPresenter;
    std::unique_ptr<OwnLayer> ownLayer;
    std::unique_ptr<Tamsine::Profile::ProfilePostModel> profileModel;
    std::unique_ptr<Tamsine::ThumbTextureFactory> thumbs;
    std::unique_ptr<Tamsine::AvatarInfoService> avatarService;
    std::unique_ptr<Tamsine::MyAvatarProfileEditModel> avatarEdit;
    std::unique_ptr<Tamsine::Profile::ProfilePostThumbPresenter> profilePresenter;
    // The post events the profile's lists share, as the home model's stream.
    Engine::Rx::Subject<Tamsine::Post::Model::PostEvent> postEvents;
    std::unique_ptr<Tamsine::UserBlock::UserBlockModel> blockModel;
    std::unique_ptr<Tamsine::Comment::Model> commentModel;
    std::unique_ptr<Tamsine::Fan::Model> fanModel;
    std::unique_ptr<Tamsine::TalkList::Model> talkListModel;
    std::unique_ptr<Tamsine::UserBlock::BlockListPresenter> blockListPresenter;
    std::unique_ptr<Tamsine::Report::Presenter> reportPresenter;
    std::unique_ptr<Tamsine::Fan::Presenter> fanPresenter;
    std::unique_ptr<Tamsine::UserSearch::Model> searchModel;
    std::unique_ptr<Tamsine::UserSearch::UserSearchPresenter> searchPresenter;
    std::unique_ptr<Tamsine::UserSearch::CoordHashtagSearchPresenter> pickerPresenter;
    // The last openings, kept while they may still run.
    std::shared_ptr<Engine::Task<void>> pendingSearchOpening;
    std::shared_ptr<Engine::Task<void>> pendingPickerOpening;
    // The search screens whose closing prints, by instance id.
    std::set<std::int32_t> watchedSearchScreens;
    Engine::ObjectRef<Tamsine::UI::UserListView> fanView;
    FanScreen fanScreen = FanScreen::None;
    // The last own-club opening, whatever its result type, kept while it may still run.
    std::shared_ptr<void> pendingFanOpening;
    // The profiles join dialogs were opened for and their follow marks, kept to the end.
    std::vector<std::shared_ptr<Tamsine::ClientUser::ProfileBasicModel>> joinProfiles;
    std::vector<std::shared_ptr<Tamsine::IToggleModel>> joinToggles;
    // The report views open after the last frame, by instance id, with the reason shown selected.
    std::map<std::int32_t, std::string> reportViews;
    // The block dialogs open after the last frame, by instance id.
    std::set<std::int32_t> blockDialogs;
    // The address of the link the script pressed last, for a refusal's line.
    std::string pressedLink;
    // Game time of the last toggle tap; toggles lock for a moment after one.
    double lastToggleTap = -1e9;
    // The browser's openings printed.
    std::size_t browserOpened = 0;
    std::filesystem::path storeFolder;
    // The object store's PUTs, from its serving threads.
    std::mutex putMutex;
    std::vector<std::string> takenPuts;
    int putsStored = 0;
    Engine::CompositeDisposable subscriptions;
    // An edit screen as the last frame saw it.
    struct EditScreenSeen {
        Tamsine::SubLayerType kind;
        // Whether its text fields are shown; nothing before they are created.
        std::optional<bool> fieldsShown;
        bool closing = false;
    };
    // The edit screens open after the last frame, by instance id.
    std::map<std::int32_t, EditScreenSeen> editScreens;
    // The screens of the edit kinds that started closing, by instance id.
    std::set<std::int32_t> closingScreens;
    // The crop frames whose edit data prints, by instance id.
    std::set<std::int32_t> watchedCrops;
    // Toasts and menus already printed, by instance id; one that closed is forgotten.
    std::set<std::int32_t> shownScreens;
    std::size_t printedCalls = 0;
    // Off while the scene is built: the start-up's calls are not the script's.
    bool printing = false;
    // A command ran since the last settle.
    bool stirred = false;
};

template <class Done>
void SocialScene::AwaitFrames(const std::string& what, Done done) {
    for (int i = 0; !done() && i < AwaitFrameLimit; ++i) harness.RunFrames(1);
    if (!done()) throw Engine::InvalidOperationException(what + " did not end within " + std::to_string(AwaitFrameLimit) + " frames");
}

template <class T>
T SocialScene::Await(const std::string& what, Engine::Task<T> task) {
    AwaitFrames(what, [&] { return task.IsCompleted(); });
    return task.Result();
}

}  // namespace SocialProbe
