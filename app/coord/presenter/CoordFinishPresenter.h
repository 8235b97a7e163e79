#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/avatar/AvatarInfo.h"
#include "app/coord/DecoItem.h"
#include "app/coord/TextSize.h"
#include "app/coord/UiEvent.h"
#include "app/coord/model/AvatarData.h"
#include "app/coord/model/history/DecoHistoryData.h"
#include "app/hashtag/HashTagService.h"
#include "engine/core/Color.h"
#include "framework/input/NativeEditText.h"
#include "engine/core/Object.h"
#include "engine/core/Vector3.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "engine/tween/Tween.h"
#include "proto/post.pb.h"
#include "proto/post_enum.pb.h"

namespace Engine {
class Texture2D;
class Transform;
}  // namespace Engine

namespace Tamsine {
class AssetHandler;
class Dragger;
class ISceneHandler;
class LayerHandler;
class TemporaryData;
namespace CoordUsingList {
class CoordUsingListModel;
}
namespace HashTag {
class HashTagService;
}
namespace InitialTrial {
struct ShopDetailDisplayModel;
}
namespace ItemDetail {
class ItemDetailService;
}
namespace Master {
class IItemMaster;
class ITagCampaignMaster;
}  // namespace Master
namespace Post {
class PostCameraManager;
}
namespace SaveData {
class TrackEventCountAccessor;
}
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
class AbstractSubLayer;
namespace UI {
class CoordConfirm;
struct CoordConfirmCallbacks;
class CoordFilter;
class CoordPostDialog;
class CoordText;
class CoordTextColor;
class CoordTextOption;
}
}  // namespace Tamsine

namespace Tamsine::Coord {

class CoordAvatarSelectPresenter;
class CoordUsingListReactions;
class Model;

// The finish screen's controller: it opens the finish screen, places the picture's avatars through
// their movers (dragging, scaling, turning, ordering, adding, replacing and removing them), applies
// layout templates, opens the items-used list, and passes every code it handles on. Main thread.
class CoordFinishPresenter {
public:
    using AvatarPtr = std::shared_ptr<AvatarData>;

    // Borrowed for the presenter's life; each may be null except the avatar chooser and the camera
    // rig, without which no avatar can be added or placed.
    struct Services {
        ISceneHandler* sceneHandler = nullptr;
        AssetHandler* assetHandler = nullptr;
        CoordAvatarSelectPresenter* avatarSelectPresenter = nullptr;
        Master::IItemMaster* itemMaster = nullptr;
        ItemDetail::ItemDetailService* itemDetailService = nullptr;
        Master::ITagCampaignMaster* tagCampaignMaster = nullptr;
        HashTag::HashTagService* hashTagService = nullptr;
        Stamp::Presenter* stampPresenter = nullptr;
        Stamp::Model* stampModel = nullptr;
        Tutorial::PostCreateTutorialPresenter* tutorialPresenter = nullptr;
        // Null outside the initial trial.
        std::shared_ptr<const InitialTrial::ShopDetailDisplayModel> initShopData;
        Post::PostCameraManager* cameraManager = nullptr;
        Engine::Transform* avatarRoot = nullptr;
        Engine::Transform* roomRoot = nullptr;
        SaveData::TrackEventCountAccessor* trackEventCountAccessor = nullptr;
        TemporaryData* temporaryData = nullptr;
        // The items-used list with its reactions (item detail, GIF, balloon toast, gestures).
        CoordUsingListReactions* usingListReactions = nullptr;
        CoordUsingList::CoordUsingListModel* usingListModel = nullptr;
        UserSearch::CoordHashtagSearchPresenter* coordHashtagSearchPresenter = nullptr;
        bool isSecondAvatarTutorial = false;
    };

    using HAlign = Brivel::Input::NativeEditText::HAlign;

    static constexpr const char* StampLimitToast = "スタンプは{0}個まで配置できます";
    static constexpr const char* StickerRefusedToast = "スタンプを配置できませんでした";
    static constexpr const char* GiphyHistoryToast = "Giphyを最近使ったリストへ登録しました";
    static constexpr const char* DecoClearDialogBody = "配置中のデコレーションを\nすべて削除しますか？";
    static constexpr const char* DecoRestoreDialogBody = "mix元のGLIMMのポジションと\nデコレーションを復元しますか？";
    static constexpr const char* CampaignHeaderText = "キャンペーン中";
    static constexpr const char* TextLimitToast = "テキストは{0}個まで配置できます";
    static constexpr const char* HashTagLimitToast = "タグは{0}個まで配置できます";
    static constexpr const char* AddAvatarTitle = "GLIMMを追加";
    static constexpr const char* AddAvatarSubTitle = "GLIMMは最大2人表示できます";
    static constexpr const char* ReplaceAvatarTitle = "GLIMMを入れ替え";
    static constexpr const char* ReplaceAvatarSubTitle = "switchで表示できるGLIMMは１人です";

    CoordFinishPresenter(Model& model, LayerHandler& layerHandler, Services services);
    ~CoordFinishPresenter();
    CoordFinishPresenter(const CoordFinishPresenter&) = delete;
    CoordFinishPresenter& operator=(const CoordFinishPresenter&) = delete;

    Engine::Rx::Observable<UiEventPair> UiEventObs() const { return uiEventSubject; }
    // Emits each time an avatar is added to the picture.
    Engine::Rx::Observable<Engine::Rx::Unit> OnAddShowAvatarObs() const { return onAddShowAvatarSubject; }
    // Handles the code, then publishes it (every code, handled or not).
    Engine::Task<void> OnUiEvent(UiEvent uiEvent, bool isInitialized);

    // Opens the finish screen on the Middle layer and sets it up; `onClose` runs when it goes.
    Engine::Task<void> OpenConfirm(std::function<void()> onClose);
    void CloseConfirmLayer();
    void CloseConfirmModeWindow();
    // The open finish screen, or null.
    UI::CoordConfirm* CoordConfirm() const;
    void OnNetworkError();
    void Dispose();
    // A top toast of 1.5 s, not waited for.
    void Toast(const std::string& message);

    // ---- avatars in the picture
    void InitializeAvatars();
    // Creates and wires the avatar's mover; the mover exists when the call returns, its icon follows.
    Engine::Task<void> InitializeAvatarDragger(const AvatarPtr& avatar);
    // The avatar position of a mover's picture-local position at that scale.
    Engine::Vector3 ConvertAvatarPos(Engine::Vector3 p, float scale) const;
    // Stores and returns how far the avatar's origin moves when it turns by `r` (degrees) about a
    // pivot 5 x its scale above it.
    Engine::Vector3 CalcAvatarRotationOffset(std::int64_t avatarId, Engine::Vector3 r, bool reverse);
    void SetAvatarAndDragger(const AvatarPtr& avatar, Engine::Vector3 position, Engine::Vector3 rotation, float scale);
    void OnTapAvatar(std::int64_t avatarId, const AvatarPtr& avatar, Dragger* mover);
    void OnAvatarTouchStart();
    void OnAvatarDragStart(const AvatarPtr& avatar, Dragger* mover);
    void OnAvatarDrag(const AvatarPtr& avatar, Engine::Vector3 p);
    void OnAvatarDragEnd(const AvatarPtr& avatar, Dragger* mover);
    void OnAvatarScale(const AvatarPtr& avatar, Dragger* mover, Engine::Vector3 s);
    void OnAvatarRotation(const AvatarPtr& avatar, Engine::Vector3 r);
    void OnAvatarOnRemover(std::int64_t avatarId, bool isOn);
    void UpdateAvatarPosAndRotate(const AvatarPtr& avatar, float scale);
    void ApplyAvatarOrder();
    void CheckSecondAvatarTutorialBtn();
    void DisableAllMyAvatar();
    void OnSelectCancel(bool isDeco);

    Engine::Task<void> AddAvatar(std::int64_t avatarId, bool ignoreHistory);
    void ReplaceAvatar(std::int64_t avatarId, bool ignoreHistory);
    void DeleteAvatar(std::int64_t avatarId, bool ignoreHistory);
    Engine::Task<void> OpenAddAvatarDialog();
    Engine::Task<void> OpenReplaceAvatarDialog();
    std::vector<AvatarInfoLoadParam> GetAvatarInfoLoadParam() const;
    // The ids of the user's avatars shown in the picture.
    std::vector<std::int64_t> GetDisplayedAvatarIndexes() const;

    // ---- layout templates and the items-used list
    Engine::Task<void> OpenPositionList();
    Engine::Task<void> OnTemplateSelect(std::string itemId);
    Engine::Task<void> OpenItemListAsync();

    // ---- decorations and their undo
    // The sticker picker, unless 20 stickers and balloons are placed; each GIF confirmed there is
    // placed, the picker staying open. Addresses outside GifHosts are refused with a toast.
    Engine::Task<void> OpenGiphy();
    // A GIF tapped in the items-used list joins the picker's recently used list.
    void OnSelectGiphy(const std::string& url);
    Engine::Task<void> OpenBalloonList();
    // Makes the screen's element of every decoration of the model, in list order.
    void InitializeDeco();
    void OnAddDeco(const DecoItem& deco);
    void OnDecoDragStart(Dragger* mover);
    Engine::Task<void> OnTapDeco(Dragger* mover);
    // Only the id is read.
    void OnDecoRemove(const std::string& id);
    Engine::Task<void> OnDecoClear();
    std::vector<DecoHistoryData> CreateDecoClearHistory() const;
    Engine::Task<void> OnDecoRestore();
    // Takes the last decoration step back (a removal with the drag before it).
    void OnDecoPrev();

    // ---- the text maker
    // For the decoration (a copy is taken at once) or a new one; completes once it is open and
    // wired.
    Engine::Task<void> OpenTextMaker(const DecoItem* decoration, bool isHashTag);
    void OnTapTextField(const std::string& id);
    void OnTextChange(Dragger* mover, std::int32_t textType, const std::string& text, Engine::Color textColor,
                      Engine::Color textBgColor, TextSize textSize, HAlign textAlign, bool isFlip);
    // Null when the panel could not be opened or the maker went meanwhile.
    Engine::Task<UI::CoordTextColor*> OpenCoordTextColorView(UI::CoordText* view, bool isBalloon);
    Engine::Task<UI::CoordTextOption*> OpenCoordTextSizeView(UI::CoordText* view);
    Engine::Task<UI::CoordTextOption*> OpenCoordTextAlignView(UI::CoordText* view);
    // The panel takes the keyboard's place until the keyboard opens again or the colour option
    // is switched off.
    void AdjustTextKeyboard(AbstractSubLayer* panel, float height);
    // The open text maker, or null.
    UI::CoordText* CoordText() const;
    // Closes the text maker (and its panels) when open; with showTutorial the tutorial overlay
    // shows again.
    void CloseTextMaker(bool showTutorial);
    // The suggestion rows the text maker shows.
    const HashTag::HashTagService::Rows& HashTagList() const { return hashTagList; }

    // ---- the post side
    static constexpr const char* PostFailedText = "投稿に失敗しました";
    // The post preview over the camera's picture; nothing without an open finish screen.
    Engine::Task<void> OpenPostPreviewAsync();
    // The post dialog; not awaited by its callers.
    void OpenPostDialog();
    // Publishes; not awaited. A second call while one runs does nothing.
    void SaveCoord(bool shouldSaveAvatar, std::string captionBody, std::vector<std::string> captionTags);
    void ShowNotAllowedPublishOptionMashUp();
    void ShowNotAllowedPublishOptionMix();
    // The lines of a permission refusal: the heading, then who may mash up (or mix) the source.
    static std::string NotAllowedPublishOptionText(bool isMashup, pb::MixMashUpPublishOption::Enum option);
    // What the user is shown for a publish result; empty for SUCCESS. Results 10 and 11 are
    // answered by the two permission texts instead.
    static std::string PostResultText(std::int32_t result);
    // Re-reads the campaigns once the stored next-change time has passed.
    void ChangeTagCampaignStatus();
    // Asks, then takes the campaign hashtag out of the suggestions; not awaited.
    void OpenConfirmHideTagCampaign(std::int64_t hashTagId);
    bool IsCampaign() const { return isCampaign; }
    // The open post dialog, or null.
    UI::CoordPostDialog* PostDialog() const;
    // The filter and blur panel over the finish screen; nothing without an open finish screen or
    // when the panel is open already. Not awaited by its callers.
    void OpenPostFilter();
    // The open filter panel, or null.
    UI::CoordFilter* CoordFilterView() const;
    // The size of a filter's thumbnail on the panel.
    static constexpr int FilterThumbnailWidth = 150;
    static constexpr int FilterThumbnailHeight = 217;
    using FilterThumbnailRenderer = std::function<Engine::Task<std::shared_ptr<Engine::Texture2D>>(std::string filterId)>;
    // The renderer handed to the last filter panel (empty before the first): the finish screen's
    // picture without filter and blur, taken once per panel, through the filter's material at
    // FilterThumbnailWidth x FilterThumbnailHeight; the plain picture for the empty id; null for a
    // filter whose material is missing or fails, and once that panel or this presenter went.
    const FilterThumbnailRenderer& LastFilterThumbnailRenderer() const { return filterThumbnailRenderer; }
    // A publish is running.
    bool IsSavingCoord() const { return isSavingCoord; }
    // Back home after a publish the server took: the drafts go, the second-avatar hand-over is
    // stored, and home loads with the new post.
    void ReturnHome(const pb::NewPostResponse& response);

    // The avatar's placement without and with its turn; none for an avatar without a mover.
    const std::map<std::int64_t, Engine::Vector3>& AvatarPositions() const { return avatarPosDic; }
    const std::map<std::int64_t, Engine::Vector3>& AvatarRotateOffsets() const { return avatarRotateOffsetDic; }
    // The remover's scale animation runs.
    bool IsRemoverTweenActive() const;

    // One line per request: "OpenConfirm", "CloseConfirmLayer", "OnNetworkError", "OnUiEvent(CODE, B)".
    const std::vector<std::string>& Calls() const { return calls; }

private:
    static Engine::Task<void> OnUiEventCore(std::shared_ptr<bool> alive, CoordFinishPresenter* self, UiEvent uiEvent,
                                            bool isInitialized);
    static Engine::Task<void> OpenConfirmCore(std::shared_ptr<bool> alive, CoordFinishPresenter* self,
                                              std::function<void()> onClose);
    static Engine::Task<void> InitializeAvatarDraggerCore(std::shared_ptr<bool> alive, CoordFinishPresenter* self,
                                                          AvatarPtr avatar);
    static Engine::Task<void> AddAvatarCore(std::shared_ptr<bool> alive, CoordFinishPresenter* self,
                                            std::int64_t avatarId, bool ignoreHistory);
    // The chooser's pick: 0 when none could be opened or it closed without one.
    static Engine::Task<std::int64_t> ChooseAvatar(std::shared_ptr<bool> alive, CoordFinishPresenter* self,
                                                   bool isAdd);
    static Engine::Task<void> OpenAddAvatarDialogCore(std::shared_ptr<bool> alive, CoordFinishPresenter* self);
    static Engine::Task<void> OpenReplaceAvatarDialogCore(std::shared_ptr<bool> alive, CoordFinishPresenter* self);
    static Engine::Task<void> OpenPositionListCore(std::shared_ptr<bool> alive, CoordFinishPresenter* self);
    static Engine::Task<void> OnTemplateSelectCore(std::shared_ptr<bool> alive, CoordFinishPresenter* self,
                                                   std::string itemId);
    static Engine::Task<void> OpenItemListCore(std::shared_ptr<bool> alive, CoordFinishPresenter* self);
    static Engine::Task<void> OpenPostDialogCore(std::shared_ptr<bool> alive, CoordFinishPresenter* self);
    static Engine::Task<void> SaveCoordCore(std::shared_ptr<bool> alive, CoordFinishPresenter* self,
                                            bool shouldSaveAvatar, std::string captionBody,
                                            std::vector<std::string> captionTags);
    static Engine::Task<void> OpenPostPreviewCore(std::shared_ptr<bool> alive, CoordFinishPresenter* self);
    // ---- the filter panel (CoordFinishPresenterFilter.cpp)
    static Engine::Task<void> OpenPostFilterCore(std::shared_ptr<bool> alive, CoordFinishPresenter* self);
    // The finish screen's post side when it opens: the filter badge, the live blur and filter,
    // the minute subscription of the campaign badge, the tutorials, the edit mode and the draft.
    void SetupPostSide(UI::CoordConfirm& view, const std::shared_ptr<Engine::CompositeDisposable>& screen);
    // The opening's last steps: decorating mode, the working draft, the once-only start event.
    void FinishConfirmOpening();
    // One opening of the post dialog: its flags, caption and tags, and what ends with it.
    struct PostDialogState;
    // Sets the open dialog up with the stored settings and the state's flags.
    void SetupPostDialog(const PostDialogState& state);
    void WirePostDialog(const std::shared_ptr<PostDialogState>& state);
    Engine::Task<void> OpenCaptionEditor(std::shared_ptr<PostDialogState> state);
    Engine::Task<void> PickCaptionTag(std::shared_ptr<PostDialogState> state);
    Engine::Task<void> OpenPostSetting(std::shared_ptr<PostDialogState> state);
    void SetDisplayedPosition(const AvatarData& avatar);
    void SetAvatarFrame(const AvatarData& avatar);
    // The screen's callbacks of decorations and the text maker.
    void AddDecoCallbacks(UI::CoordConfirmCallbacks& callbacks);
    void OnTagDataList(const HashTag::HashTagService::TagData& data);
    // The size or the alignment panel.
    Engine::Task<UI::CoordTextOption*> OpenCoordTextOptionView(UI::CoordText* view, bool isSize);
    // The hashtag's top page (empty keyword) or its completions, then the rows into the maker.
    Engine::Task<void> SearchHashTagForMaker(std::string keyword);

    Model& model;
    LayerHandler& layerHandler;
    Services services;
    Engine::Rx::Subject<UiEventPair> uiEventSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> onAddShowAvatarSubject;
    Engine::ObjectRef<UI::CoordConfirm> coordConfirm;
    std::shared_ptr<Engine::CompositeDisposable> disposable = std::make_shared<Engine::CompositeDisposable>();
    // The subscriptions that end with the open finish screen.
    std::shared_ptr<Engine::CompositeDisposable> screenDisposable;
    Engine::CancellationTokenSource tokenSource;
    Engine::Tween sequence;
    std::map<std::int64_t, Engine::Vector3> avatarPosDic;
    std::map<std::int64_t, Engine::Vector3> avatarRotateOffsetDic;
    bool positionListOpening = false;
    // The text maker and its option panels while open.
    Engine::ObjectRef<UI::CoordText> coordText;
    Engine::ObjectRef<UI::CoordTextColor> coordTextColor;
    Engine::ObjectRef<UI::CoordTextOption> coordTextSize;
    Engine::ObjectRef<UI::CoordTextOption> coordTextAlign;
    // Subscriptions that end with the open text maker.
    std::shared_ptr<Engine::CompositeDisposable> textMakerDisposable;
    // The panel in the keyboard's place, while one is.
    struct KeyboardTurn;
    std::shared_ptr<KeyboardTurn> keyboardTurn;
    // With restoreKeyboard the panel hides and the keyboard comes back; otherwise the turn only stops.
    void EndKeyboardTurn(bool restoreKeyboard);
    // The maker started closing or is being replaced: gestures on, panels closed, its subscriptions ended.
    void ReleaseTextMaker();
    HashTag::HashTagService::Rows hashTagList;
    std::shared_ptr<Engine::CompositeDisposable> hashTagDisposable = std::make_shared<Engine::CompositeDisposable>();
    Engine::CancellationTokenSource hashTagTokenSource;
    // The post side.
    Engine::ObjectRef<UI::CoordPostDialog> postDialog;
    Engine::ObjectRef<UI::CoordFilter> coordFilter;
    bool postFilterOpening = false;
    FilterThumbnailRenderer filterThumbnailRenderer;
    // The last opening's state, kept until the next opening; its subscriptions end with its dialog.
    std::shared_ptr<PostDialogState> postDialogState;
    bool postDialogOpening = false;
    // The finish screen is being opened.
    bool confirmOpening = false;
    bool isSavingCoord = false;
    bool isCampaign = false;
    std::int64_t nextTagCampaignChangeTime = 0;
    std::vector<std::string> calls;
    bool disposed = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::Coord
