#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/coord/EditMode.h"
#include "app/coord/NewPostType.h"
#include "app/coord/UiEvent.h"
#include "app/coord/model/RecreateItemInfo.h"
#include "engine/core/Guid.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "proto/item_enum.pb.h"
#include "proto/post.pb.h"

namespace Brivel::Net {
class GrpcClientException;
}

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Tamsine {
namespace Filter {
class FilterPresenter;
}
class AssetHandler;
class LayerHandler;
class ISceneHandler;
class TemporaryData;
namespace HashTag {
class HashTagService;
}
namespace ItemDetail {
class ItemDetailService;
}
namespace InitialTrial {
struct ShopDetailDisplayModel;
}
namespace Master {
class IBannedGiphyMaster;
class IItemMaster;
class ISettingMaster;
class ITagCampaignMaster;
}  // namespace Master
namespace Post {
class PostCameraManager;
}
namespace SaveData {
class ICoordDraftAccessor;
class ItemSortAccessor;
class TrackEventCountAccessor;
}  // namespace SaveData
namespace Stamp {
class Model;
class Presenter;
}  // namespace Stamp
namespace Tutorial {
class PostCreateTutorialPresenter;
}
namespace UserSearch {
class CoordHashtagSearchPresenter;
}
namespace CoordUsingList {
class CoordUsingListModel;
}  // namespace CoordUsingList
namespace UI {
class CoordAdjust;
class CoordAI;
class CoordAvatar;
class CoordItemSetting;
class CoordList;
class CoordLog;
class CoordMenu;
class DialogLayer;
class EmptyLayer;
class MultiCoordPreviewView;
class NewPostView;
}  // namespace UI
}  // namespace Tamsine

namespace Tamsine::Coord {

class CoordAvatarSelectPresenter;
class CoordFinishPresenter;
class CoordUsingListReactions;
class Model;
struct AIData;

// The controller of the outfit editor, the first screen of the outfit scene: it owns the editor's
// views, builds and owns the finish presenter, drives the outfit model and routes every numbered
// event of the editor, then republishes it for the scene. Main thread.
class CoordPresenter final {
public:
    using Action = std::function<void()>;
    // Asks the user to end the current edit and runs the given action once the edit is ended.
    using CheckEditEnd = std::function<void(Action)>;

    // What the scene hands over. Pointers are borrowed and must outlive the presenter; those
    // marked optional may be null. The scene handler, stamp presenter and model, hashtag
    // service, item detail service, event-count accessor, temporary store and hashtag-search
    // presenter are only handed on to the finish presenter.
    struct Args {
        Engine::Guid id;
        Model* model = nullptr;
        Engine::Transform* avatarRoot = nullptr;
        Engine::Transform* roomRoot = nullptr;
        ISceneHandler* sceneHandler = nullptr;  // optional
        AssetHandler* assetHandler = nullptr;  // optional
        LayerHandler* layerHandler = nullptr;
        CoordAvatarSelectPresenter* avatarSelectPresenter = nullptr;
        Stamp::Presenter* stampPresenter = nullptr;                // optional
        Tutorial::PostCreateTutorialPresenter* tutorialPresenter = nullptr;  // optional
        HashTag::HashTagService* hashTagService = nullptr;         // optional
        ItemDetail::ItemDetailService* itemDetailService = nullptr;  // optional
        Master::IItemMaster* itemMaster = nullptr;                 // optional
        Master::ISettingMaster* settingMaster = nullptr;           // optional
        Stamp::Model* stampModel = nullptr;                        // optional
        Action returnToHome;
        Action leaveCoord;
        CheckEditEnd checkEditEnd;
        std::shared_ptr<const InitialTrial::ShopDetailDisplayModel> initShopData;  // null outside the initial trial
        SaveData::TrackEventCountAccessor* trackEventCountAccessor = nullptr;  // optional
        SaveData::ICoordDraftAccessor* draftAccessor = nullptr;              // optional: no saved drafts
        Master::IBannedGiphyMaster* bannedGiphyMaster = nullptr;             // optional
        Master::ITagCampaignMaster* tagCampaignMaster = nullptr;             // optional: no campaign
        SaveData::ItemSortAccessor* itemSortAccessor = nullptr;              // optional
        TemporaryData* temporaryData = nullptr;                              // optional
        // Opens the scene's items-used list and reacts to it; optional: no list.
        CoordUsingListReactions* usingListReactions = nullptr;
        CoordUsingList::CoordUsingListModel* usingListModel = nullptr;          // optional
        UserSearch::CoordHashtagSearchPresenter* coordHashtagSearchPresenter = nullptr;  // optional
        bool isSecondAvatarTutorial = false;
    };

    // ArgumentNullException when the model, the layer handler, the avatar chooser or a root is
    // missing.
    explicit CoordPresenter(Args args);
    ~CoordPresenter();
    CoordPresenter(const CoordPresenter&) = delete;
    CoordPresenter& operator=(const CoordPresenter&) = delete;

    const Engine::Guid& Id() const { return args.id; }
    // One pair per handled event, after the presenter's own handling of it.
    Engine::Rx::Observable<UiEventPair> UiEventObs() const { return uiEventSubject; }

    // Builds the editor for the scene's start; false when no room was built (no view opens).
    Engine::Task<bool> Open(EditMode editMode);
    // Handles one event, then republishes it (also an event without a row). isInitialized is
    // true when the presenter raised the event itself while setting up an edit.
    Engine::Task<void> OnUiEvent(UiEvent uiEvent, bool isInitialized);
    // Opens the top menu; always true, also when one is open already.
    Engine::Task<bool> OpenMenu(bool isClose);
    // Opens the new-post menu for page `index` of a post of several pictures.
    Engine::Task<void> OpenNewPostMenu(std::int32_t index);
    // Lets the user choose one of their avatars: its id, or 0 when none was chosen.
    Engine::Task<std::int64_t> OpenMyAvatarSelectView(UI::NewPostType type);
    void CloseMenuLayer();
    void CloseAILayer();
    void CloseLogLayer();
    void CloseAllLayer();
    // The scene subscribes this to both error streams of the network handler.
    void OnNetworkError(const Brivel::Net::GrpcClientException& exception);
    void Dispose();

    // The open views; null when not open.
    UI::CoordList* CoordListView() const;
    UI::CoordAvatar* CoordAvatarView() const;
    UI::CoordMenu* CoordMenuView() const;
    UI::CoordAI* CoordAIView() const;
    UI::CoordLog* CoordLogView() const;
    UI::MultiCoordPreviewView* MultiCoordPreview() const;
    Post::PostCameraManager* CameraManager() const;
    CoordFinishPresenter& FinishPresenter() { return *coordFinishPresenter; }
    // The item list's sort and filter dialogs and their model.
    Tamsine::Filter::FilterPresenter& FilterPresenter() { return *filterPresenter; }
    bool IsLightBg() const { return isLightBg.Value(); }
    UI::CoordAdjust* CoordAdjustView() const;

    // ---- the item list: categories, taps, undo and redo, the adjust panel, the filter bar
    void ChangeCategory(std::int32_t category);
    // Shows the avatars and the room as the category needs them.
    void UpdateCoordPreview(pb::ItemCategory category);
    // The worn-item side list of the category.
    void UpdateCoordList(pb::ItemCategory category, bool isAnimation, const std::string& forceInAnimateId);
    // The header of the source post's worn items, in a mix or mash-up.
    void UpdateUsingItemList(pb::ItemCategory category);
    void ReloadUsingEquipItemList(pb::ItemCategory category);
    Engine::Task<void> OpenUsingItemList();
    // A tap on an item; starts the selection and returns at once. A tap on an item whose
    // selection still runs waits for it and is judged on what it left.
    void OnSelect(const std::string& itemId, bool isRentalItem);
    void OnThemeListScroll(std::int32_t index);
    void OnHistoryButton(std::pair<bool, bool> status);
    void OnDecoHistoryButton(std::pair<bool, bool> status);
    // Undo for HistoryPrev, redo otherwise; returns at once.
    void OnHistory(UiEvent uiEvent);
    // Opens the adjust panel; returns at once.
    void OnAdjust();
    void OnCoordListDelete(const std::string& itemId);
    void OpenSortDialog();
    void OpenRarityFilterDialog();
    void OpenSearchDialog();
    void ClearCondition();
    void ApplyFilter();
    void ChangeEquipListIndex(std::pair<std::int32_t, std::int32_t> fromTo);
    // The selections still running (their item ids, one entry per tap); for tests and probes.
    std::size_t PendingSelections() const { return selectingItems.size(); }
    // Ends when every selection, undo and redo started so far has ended.
    Engine::Task<void> WaitSelections();

    // ---- reusing outfits: suggestions, past posts and rebuilding the picture
    // (CoordPresenterReuse.cpp)
    // Dresses the editor's avatars and room from an outfit description, keeps the page's stored
    // filter, writes the page's working draft and goes on with uiEvent (nothing for None).
    Engine::Task<void> RecreatePost(UiEvent uiEvent, EditMode editMode, bool isCustom,
                                    std::vector<CoordRecreateAvatarParam> recreateAvatarParams,
                                    CoordRecreateRoomParam recreateRoomParam);
    // The lacking items that were replaced.
    Engine::Task<std::vector<RecreateItemInfo>> RecreateCurrentMyAvatar(CoordRecreateAvatarParam avatarParam);
    // The suggestion panel: fill it, draw again, apply a suggestion; each returns at once.
    void LoadAIData();
    void OnAIReload();
    void OnAISelect(std::int32_t index, bool isCustom);
    // The past-posts panel: a tab's first page, re-wearing the selected post, a bookmark toggle;
    // each returns at once.
    void ChangeLogCategory(UiEvent tab);
    void OnLogCustom(bool isCustom);
    void OnBookmark(const std::string& postId, bool isOn);
    // The chooser over one past post's avatars: the chosen position counted from 1, or 0.
    Engine::Task<std::int64_t> OpenLogAvatarSelectView(std::vector<std::vector<pb::EquippedItem>> avatarItemList);
    // Ends when every load, reload, rebuild, more-load and bookmark started so far has ended;
    // for tests and probes.
    Engine::Task<void> WaitReuse();

    // ---- item reset, the mix partner and the source room (CoordPresenterReset.cpp)
    // The reset button: the settings panel after a detailed reset, the choice dialog otherwise.
    // These four return at once; WaitReuse waits for them.
    void OpenItemResetDialog();
    void OpenItemReset();
    void OpenItemResetSetting();
    // The quick reset by the fixed table when isDefault, else the reset by the user's switches.
    void OnItemReset(bool isDefault);
    // Puts the mix source's avatars into the picture, placed as in the source post.
    Engine::Task<void> CreateCollaboratorAsync();
    // Gives the picture the source post's room and shows the Dress tab.
    Engine::Task<void> ChangeCollabMode();
    // The open reset choice layer and settings panel; null when not open.
    UI::EmptyLayer* ItemResetChoice() const;
    UI::CoordItemSetting* ItemSettingPanel() const;

    // ---- the pages of a post of several pictures (CoordPresenterMulti.cpp)
    // The page overview, once; nothing when it is open already.
    Engine::Task<void> OpenMultiPostPreviewAsync();
    // Stores every page and loads page `index` (a new page at or past the page count) into the
    // editor.
    Engine::Task<void> PrepareMultiPostEdit(UI::NewPostType postType, std::int32_t index);

private:
    void CreateAvatarCamera();
    static Engine::Task<bool> OpenCore(std::shared_ptr<bool> alive, CoordPresenter* self, EditMode editMode);
    static Engine::Task<void> OnUiEventCore(std::shared_ptr<bool> alive, CoordPresenter* self, UiEvent uiEvent,
                                            bool isInitialized);
    static Engine::Task<bool> OpenMenuCore(std::shared_ptr<bool> alive, CoordPresenter* self, bool isClose);
    static Engine::Task<void> OpenNewPostMenuCore(std::shared_ptr<bool> alive, CoordPresenter* self,
                                                  std::int32_t index);
    static Engine::Task<void> OnNewPostType(std::shared_ptr<bool> alive, CoordPresenter* self, UI::NewPostType type,
                                            std::int32_t index);
    static Engine::Task<std::int64_t> OpenMyAvatarSelectViewCore(std::shared_ptr<bool> alive, CoordPresenter* self,
                                                                 UI::NewPostType type);
    static Engine::Task<void> OpenAIPanel(std::shared_ptr<bool> alive, CoordPresenter* self);
    static Engine::Task<void> OpenLogPanel(std::shared_ptr<bool> alive, CoordPresenter* self, bool askAvatar);
    static Engine::Task<bool> OpenCoordAI(std::shared_ptr<bool> alive, CoordPresenter* self);
    static Engine::Task<bool> OpenCoordLog(std::shared_ptr<bool> alive, CoordPresenter* self);
    // ---- reusing outfits (CoordPresenterReuse.cpp)
    // Counts one fire-and-forget reuse task for WaitReuse while it lives.
    struct ReuseRun {
        std::shared_ptr<bool> alive;
        CoordPresenter* self;
        ReuseRun(std::shared_ptr<bool> living, CoordPresenter* presenter) : alive(std::move(living)), self(presenter) {
            ++self->runningReuse;
        }
        ~ReuseRun() {
            if (*alive) --self->runningReuse;
        }
        ReuseRun(const ReuseRun&) = delete;
        ReuseRun& operator=(const ReuseRun&) = delete;
    };
    // A loading scope released when the frame that holds it ends, also by a failure.
    struct ScopeRelease {
        Engine::Disposable& scope;
        ~ScopeRelease() { scope.Dispose(); }
    };
    // Holds one of the presenter's flags raised while it lives, so that requests of one kind run
    // one after another; false when the presenter went while waiting.
    struct Turn;
    static Engine::Task<bool> TakeTurn(std::shared_ptr<bool> alive, CoordPresenter* self, bool CoordPresenter::*flag);
    static Engine::Task<void> RecreatePostCore(std::shared_ptr<bool> alive, CoordPresenter* self, UiEvent uiEvent,
                                               EditMode editMode, bool isCustom,
                                               std::vector<CoordRecreateAvatarParam> recreateAvatarParams,
                                               CoordRecreateRoomParam recreateRoomParam);
    static Engine::Task<std::vector<RecreateItemInfo>> RecreateCurrentMyAvatarCore(std::shared_ptr<bool> alive,
                                                                                   CoordPresenter* self,
                                                                                   CoordRecreateAvatarParam avatarParam);
    // Loads the filter's material when the id names one; fails when the load fails.
    static Engine::Task<void> LoadFilterMaterial(std::shared_ptr<bool> alive, CoordPresenter* self, std::string filterId);
    static Engine::Task<void> LoadAIDataCore(std::shared_ptr<bool> alive, CoordPresenter* self, bool isReload);
    static Engine::Task<void> OnAISelectCore(std::shared_ptr<bool> alive, CoordPresenter* self,
                                             std::shared_ptr<AIData> data, bool isCustom);
    void SubscribeCoordAI(UI::CoordAI& panel);
    void SubscribeCoordLog(UI::CoordLog& panel);
    static Engine::Task<void> ChangeLogCategoryCore(std::shared_ptr<bool> alive, CoordPresenter* self, UiEvent tab,
                                                    bool isMoreLoad);
    static Engine::Task<void> OnLogCustomCore(std::shared_ptr<bool> alive, CoordPresenter* self, bool isCustom);
    static Engine::Task<void> OnBookmarkCore(std::shared_ptr<bool> alive, CoordPresenter* self, std::string postId,
                                             bool isOn);
    static Engine::Task<std::int32_t> AskBookmarkLimit(std::shared_ptr<bool> alive, CoordPresenter* self);
    static Engine::Task<std::int64_t> OpenLogAvatarSelectViewCore(std::shared_ptr<bool> alive, CoordPresenter* self,
                                                                  std::vector<std::vector<pb::EquippedItem>> lists);
    // The open log panel's server calls; cancelled when that panel starts closing.
    Engine::CancellationToken LogToken() const;
    // ---- item reset, the mix partner and the source room (CoordPresenterReset.cpp)
    static Engine::Task<void> OpenItemResetCore(std::shared_ptr<bool> alive, CoordPresenter* self);
    static Engine::Task<void> OpenItemResetSettingCore(std::shared_ptr<bool> alive, CoordPresenter* self);
    static Engine::Task<void> OnItemResetCore(std::shared_ptr<bool> alive, CoordPresenter* self, bool isDefault);
    static Engine::Task<void> CreateCollaboratorCore(std::shared_ptr<bool> alive, CoordPresenter* self);
    static Engine::Task<void> ChangeCollabModeCore(std::shared_ptr<bool> alive, CoordPresenter* self);
    void SubscribeItemResetChoice(UI::EmptyLayer& choice);
    void SubscribeItemSettingPanel(UI::CoordItemSetting& panel);
    static Engine::Task<void> OpenMultiPostPreviewAsync(std::shared_ptr<bool> alive, CoordPresenter* self);
    // ---- the page overview's handlers (CoordPresenterMulti.cpp); each ignores a page index the
    // list does not have and does nothing once that overview has gone.
    void SubscribeMultiPreview(UI::MultiCoordPreviewView& preview);
    // Renders page `index`'s picture into that page's own texture, not awaited.
    void StartPageThumb(std::int32_t index, Engine::CancellationToken token);
    static Engine::Task<void> OnMultiEdit(std::shared_ptr<bool> alive, CoordPresenter* self,
                                          Engine::ObjectRef<UI::MultiCoordPreviewView> preview, std::int32_t index);
    static Engine::Task<void> OpenMultiDeleteDialog(std::shared_ptr<bool> alive, CoordPresenter* self,
                                                    Engine::ObjectRef<UI::MultiCoordPreviewView> preview,
                                                    std::int32_t index);
    void OnMultiDuplicate(UI::MultiCoordPreviewView& preview, std::int32_t index);
    void OnMultiMove(UI::MultiCoordPreviewView& preview, std::int32_t from, std::int32_t to);
    static Engine::Task<void> PrepareMultiPostEditCore(std::shared_ptr<bool> alive, CoordPresenter* self,
                                                       UI::NewPostType postType, std::int32_t index);
    static Engine::Task<void> ShowMultiCancelDialog(std::shared_ptr<bool> alive, CoordPresenter* self);
    static Engine::Task<void> OpenCoordList(std::shared_ptr<bool> alive, CoordPresenter* self);
    static Engine::Task<void> OpenCoordAvatar(std::shared_ptr<bool> alive, CoordPresenter* self);
    static Engine::Task<void> OpenConfirm(std::shared_ptr<bool> alive, CoordPresenter* self);
    void OrderAvatars();
    void SubscribeCoordList(UI::CoordList& list);
    // What the filter bar's dialogs run once their result is in the filter model.
    std::function<void()> FilterApplied();
    void StartTutorialWait();
    static Engine::Task<void> TutorialWait(std::shared_ptr<bool> alive, CoordPresenter* self,
                                           Engine::CancellationToken token);
    void ChangeAvatarRow();
    void CategoryRow(UiEvent uiEvent);
    void PrepareCustomRow();
    void CategoryRefresh();
    // The list's grid or theme list follows the model, keeping its place.
    void ListRefresh();
    void SetRentalItemFrame(pb::ItemCategory category);
    void SetCategoryName(pb::ItemCategory category);
    static Engine::Task<void> OnSelectCore(std::shared_ptr<bool> alive, CoordPresenter* self, std::string itemId,
                                           bool isRentalItem);
    static Engine::Task<bool> SelectItem(std::shared_ptr<bool> alive, CoordPresenter* self, std::string itemId,
                                         bool isRentalItem);
    static Engine::Task<void> OnHistoryCore(std::shared_ptr<bool> alive, CoordPresenter* self, UiEvent uiEvent);
    static Engine::Task<void> OnAdjustCore(std::shared_ptr<bool> alive, CoordPresenter* self);
    static Engine::Task<void> OpenUsingItemListCore(std::shared_ptr<bool> alive, CoordPresenter* self);
    void SubscribeAdjust(UI::CoordAdjust& panel);
    // A view of the presenter's while it is open; null once it is gone or closing.
    template <class T>
    static T* OpenOrNull(const Engine::ObjectRef<T>& view) {
        T* open = view.Get();
        return open && !open->Closed() ? open : nullptr;
    }
    // Closes a view of the presenter's when it is still open.
    template <class T>
    static void CloseView(Engine::ObjectRef<T>& view, bool force) {
        if (T* open = OpenOrNull(view)) open->Close(force);
        view = {};
    }

    Args args;
    Engine::Rx::ReactiveProperty<bool> isLightBg{true};
    Engine::Rx::Subject<UiEventPair> uiEventSubject;
    std::shared_ptr<Engine::CompositeDisposable> disposable;
    std::unique_ptr<Engine::CancellationTokenSource> tokenSource;
    Engine::ObjectRef<Engine::GameObject> cameraObject;
    Engine::ObjectRef<Post::PostCameraManager> cameraManager;
    std::unique_ptr<Tamsine::Filter::FilterPresenter> filterPresenter;
    std::unique_ptr<CoordFinishPresenter> coordFinishPresenter;
    Engine::ObjectRef<UI::CoordList> coordList;
    Engine::ObjectRef<UI::CoordAvatar> coordAvatar;
    Engine::ObjectRef<UI::CoordAdjust> coordAdjust;
    Engine::ObjectRef<UI::CoordLog> coordLog;
    // The past-posts panel once its first page was read; until then only its close is wired.
    Engine::ObjectRef<UI::CoordLog> listedCoordLog;
    Engine::ObjectRef<UI::CoordAI> coordAI;
    Engine::ObjectRef<UI::CoordMenu> coordMenu;
    Engine::ObjectRef<UI::MultiCoordPreviewView> multiCoordPreviewView;
    // ---- item reset (CoordPresenterReset.cpp)
    Engine::ObjectRef<UI::EmptyLayer> itemResetChoice;
    Engine::ObjectRef<UI::CoordItemSetting> itemSettingPanel;
    // Raised while the choice layer or the settings panel is being opened: a press meanwhile
    // opens nothing more.
    bool resetLayerOpening = false;
    // ---- pages (CoordPresenterMulti.cpp)
    // The overview is being opened; a second request meanwhile finishes at once.
    bool multiPreviewOpening = false;
    // A page is being loaded from the overview: its other page handlers wait for nothing and are
    // ignored, since the overview closes when the load ends.
    bool multiEditBusy = false;
    bool multiDeleteOpening = false;
    Engine::ObjectRef<UI::DialogLayer> multiDeleteDialog;
    // The open overview's handlers, ended with it.
    std::shared_ptr<Engine::CompositeDisposable> multiPreviewSubscriptions;
    // Ends the item list's subscriptions and its tutorial wait with it.
    std::unique_ptr<Engine::CancellationTokenSource> listTokenSource;
    std::int32_t lastNetworkErrorFrame = -1;
    // One entry per selection that still runs; a tap on an item listed here waits.
    std::multiset<std::string> selectingItems;
    std::int32_t runningHistory = 0;
    // Ids without a master row, logged once each.
    std::set<std::string> unknownItemsLogged;
    // Reuse tasks still running (WaitReuse), and the flags that queue requests of one kind.
    std::int32_t runningReuse = 0;
    bool aiOpening = false;
    bool logOpening = false;
    bool aiRequestBusy = false;
    bool logRequestBusy = false;
    bool rebuildBusy = false;
    std::shared_ptr<Engine::CancellationTokenSource> logTokenSource;
    bool disposed = false;
    static constexpr const char* ShortItemsToast = "所持数が足りないアイテムはコーデに反映できませんでした";
    // Read by awaits that may resume after the presenter is gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::Coord
