/*
 * Writes the outfit scene's current state as a draft with a thumbnail of page 0, and turns a
 * stored draft back into a reload of the same scene. Saving runs from SaveDraftAndShowSaved
 * through SaveDraft to the saved dialog; reopening runs from a selection in the draft list through
 * ApplyDraft to one of three loaders, which fill a CoordSceneParam and hand it to ReloadWith. The
 * coroutines can outlast the scene, so they hold a copy of the shared alive flag and test it after
 * a wait before touching members. The flags draftSaving, draftSavedOpening and reloadRequested
 * stop a second save, saved dialog or reload from overlapping the first.
 */
#include <algorithm>
#include <cstdint>
#include <optional>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/coord/Define.h"
#include "app/coord/draft/Model.h"
#include "app/coord/draft/Presenter.h"
#include "app/coord/model/Model.h"
#include "app/coord/scene/CoordModel.h"
#include "app/coord/scene/CoordScene.h"
#include "app/coord/scene/CoordSceneDialogs.h"
#include "app/define/LayerType.h"
#include "app/define/SceneType.h"
#include "app/define/SubLayerType.h"
#include "app/network/INetwork.h"
#include "app/post/OnePostModel.h"
#include "app/post/PostInfo.h"
#include "app/scenes/ISceneHandler.h"
#include "app/ui/coord/CoordDraftSavedDialog.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/user/ClientUserModel.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/DateTime.h"
#include "engine/core/TimeSpan.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Disposable.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "framework/net/IGrpcClient.h"
#include "framework/net/RequestArgs.h"
#include "framework/net/RpcResult.h"
#include "framework/net/ShopServiceRpcClient.h"

// Saving drafts, the saved dialog and reopening a saved draft.

namespace Tamsine::Coord {
namespace {

using SaveData::PostDraftData;

// Shop replies are outside input: a rentable list past this is cut.
constexpr std::size_t MaxRentableIds = 500;

// The millisecond of the calendar's last instant after the Unix epoch.
constexpr std::int64_t MaxUnixMilliseconds =
    (Engine::DateTime::MaxTicks - Engine::DateTime::UnixEpoch.Ticks()) / Engine::TimeSpan::TicksPerMillisecond;

EditMode StartEditModeOf(bool isCustom) { return isCustom ? EditMode::AvatarOrRoom : EditMode::Deco; }

// The first shown avatar of the draft's first picture; 0 when none is shown.
std::int64_t FirstShownAvatarId(const PostDraftData& draftData) {
    // front() on an empty list is undefined, so a draft without pictures answers 0 here.
    if (draftData.AtelierDraftDataList.empty()) return 0;
    for (const auto& entry : draftData.AtelierDraftDataList.front().CoordItemDraftDataList)
        if (entry.IsShow) return entry.AvatarId;
    return 0;
}

// A shop's rental end in local time, clamped to the calendar; none for a reply without one.
std::optional<Engine::DateTime> LocalRentalEnd(std::int64_t unixMilliseconds) {
    // Zero is what a protobuf integer reads as when the reply left it out, so it means no end
    // rather than 1970.
    if (unixMilliseconds <= 0) return std::nullopt;
    // The clamp comes before the multiplication: a huge value from the reply would otherwise
    // overflow the 64-bit tick count.
    const std::int64_t millis = std::min(unixMilliseconds, MaxUnixMilliseconds);
    return Engine::DateTime::UnixEpoch.AddTicks(millis * Engine::TimeSpan::TicksPerMillisecond).ToLocalTime();
}

// Now in local time, to the millisecond the server's times are given in.
Engine::DateTime LocalNowInMilliseconds() {
    const Engine::DateTime now = TimeUtility::LocalNow();
    // The remainder below one millisecond is cut off, so 12.3457 s becomes 12.345 s. Without this
    // a rental ending in the current millisecond would already compare as past.
    return Engine::DateTime(now.Ticks() - now.Ticks() % Engine::TimeSpan::TicksPerMillisecond, now.Kind());
}

// Every item of the shop's avatar prizes, then of its room prizes, in reply order.
std::vector<std::string> CollectShopItems(const pb::ShopDetail& shop) {
    // Duplicates are kept: an id listed under two prizes comes out twice.
    std::vector<std::string> items;
    for (const auto* list : {&shop.avatar_rarity_list(), &shop.room_rarity_list()})
        for (const pb::ItemRaritySummary& rarity : *list)
            for (const pb::ShopItemInfo& prize : rarity.shop_item_list())
                for (const std::string& id : prize.item_list()) items.push_back(id);
    return items;
}

// Page 0's picture as PNG; none when the render gives no texture or the texture does not encode.
Engine::Task<Draft::Model::Thumbnail> CreateDraftThumbnail(Coord::Model& coord) {
    // An empty result is not an error for the caller: SaveDraft passes it on and still writes the
    // draft, just without a picture.
    Engine::Task<Coord::Model::TexturePtr> rendering = coord.CreateDraftThumb(0, {});
    const Coord::Model::TexturePtr texture = co_await rendering;
    if (!texture) co_return std::nullopt;
    std::vector<std::uint8_t> png = texture->EncodeToPNG();
    if (png.empty()) co_return std::nullopt;
    co_return png;
}

// The screen is closed with the scene's disposables: none of the scene's dialogs outlives it.
void CloseWithScene(Engine::CompositeDisposable& disposables, AbstractSubLayer& screen) {
    Engine::ObjectRef<AbstractSubLayer> ref(&screen);
    // The reference does not own the screen. If the user closed it earlier, Get() gives null and
    // the clean-up does nothing.
    disposables.Add(Engine::Disposable::Create([ref] {
        if (AbstractSubLayer* open = ref.Get()) open->Dispose();
    }));
}

}  // namespace

// Result fields are saved, overwritten and the stored data. Refusal, cancellation and failure all
// come back as the same empty result, so a caller cannot tell them apart.
Engine::Task<CoordScene::SaveDraftResult> CoordScene::SaveDraft() {
    const SaveDraftResult nothing{false, false, std::nullopt};
    // One save at a time: a second request while the first asks or writes saves nothing.
    if (!model || *draftSaving) co_return nothing;
    const auto alive = this->alive;
    // A second owner of the flag, so that it can still be cleared when the scene is destroyed
    // during one of the waits below.
    const std::shared_ptr<bool> saving = draftSaving;
    *saving = true;
    // Clears the flag on every way out, early co_return and exception included. A path that left
    // it set would block all later saves of this scene.
    struct SavingScope {
        std::shared_ptr<bool> flag;
        ~SavingScope() { *flag = false; }
    } savingScope{saving};
    Coord::Model& coord = model->Coord();
    Draft::Model& draft = model->Draft();
    const std::string shopId = coord.RentalShopId();
    // A rental outfit is matched by its shop, any other by the current post draft id. The answer
    // decides both whether the limit applies and what the result reports as overwritten.
    const bool isNew = shopId.empty() ? !draft.HasPostDraftId() : !draft.HasRentalPostDraftId(shopId);
    const std::int32_t count = draft.GetDraftCount();
    // Overwriting does not add a draft, so only a new one can hit the limit. One below the maximum
    // still saves without asking; at the maximum the user must agree first.
    if (isNew && count >= Draft::Model::DraftMaxCount) {
        LayerHandler* layer = Layer();
        if (!layer) co_return nothing;
        Engine::Task<UI::DialogLayer*> opening = CoordSceneDialogs::OpenDraftLimit(*layer, count, Draft::Model::DraftMaxCount);
        UI::DialogLayer* dialog = co_await opening;
        if (!*alive || !dialog) co_return nothing;
        CloseWithScene(Disposable(), *dialog);
        // Tied to the scene's token, so leaving the scene while the question is open ends the wait
        // with the cancellation caught below instead of leaving the save pending.
        Engine::Task<std::int32_t> answer = dialog->ButtonObs().ToTask(CancellationToken(), true);
        std::int32_t index = -1;
        try {
            index = co_await answer;
        } catch (const Engine::OperationCanceledException&) {
            co_return nothing;
        }
        // Only button 0 goes on to the save; cancel (1) gives up. The model is tested again
        // because the wait may have outlasted it.
        if (!*alive || !model || index != CoordSceneDialogs::DraftLimitSave) co_return nothing;
    }
    // Taken only after the limit question, so the indicator does not lie over that dialog. Without
    // a layer an empty Disposable stands in and the Dispose below still works.
    Engine::Disposable loading = Layer() ? Layer()->LoadingScope() : Engine::Disposable();
    std::optional<SaveData::PostDraftData> saved;
    // A standard exception from the temp saves, the render or the write is logged and leaves saved
    // empty, so control still reaches the line that takes the indicator down.
    try {
        // The working state is stored before the thumbnail is rendered and the draft written. A
        // post of several pictures goes through its own model; the others store post, mover and
        // face options separately.
        if (coord.DefaultMenuType() == UI::NewPostType::Multi) {
            coord.MultiCoordModel().Save();
        } else {
            coord.SavePostTempDraftData();
            coord.SaveMoverTempDraftDataIfNoData();
            coord.SaveMyAvatarFaceOptionAll();
        }
        Engine::Task<Draft::Model::Thumbnail> rendering = CreateDraftThumbnail(coord);
        const Draft::Model::Thumbnail thumbnail = co_await rendering;
        // The scene ended during the render: its models are gone and nothing is saved.
        if (*alive && model) {
            Draft::Model& drafts = model->Draft();
            // A rental draft is written under its shop id together with the rental end, which an
            // ordinary draft does not have.
            saved = shopId.empty() ? drafts.SavePostDraft(thumbnail)
                                   : drafts.SaveRentalPostDraft(shopId, thumbnail, model->Coord().RentalEndTime());
        }
    } catch (const std::exception& error) {
        Engine::Debug::LogException(error);
    }
    loading.Dispose();
    if (!saved) co_return nothing;
    // isNew was worked out before the write, so it still tells whether a draft existed then,
    // whatever ids the write has set since.
    co_return SaveDraftResult{true, !isNew, std::move(saved)};
}

// Both subscriptions belong to the scene's disposables and test alive as well, since the handlers
// use the raw scene pointer.
void CoordScene::SubscribeDraftEvents() {
    const auto alive = this->alive;
    Draft::Presenter& drafts = DraftPresenter();
    Disposable().Add(drafts.DraftListViewBackObs().Subscribe([this, alive](const Engine::Rx::Unit&) {
        if (!*alive) return;
        // Leaving from the list drops the temporary drafts before the way home starts.
        if (model) model->Coord().DeleteTempDraftAll();
        ReturnToHome();
    }));
    Disposable().Add(drafts.SelectDraftObs().Subscribe([this, alive](const Draft::Presenter::Selection& selection) {
        // Runs detached. ApplyDraft takes the draft by value, so the selection may go away while
        // it waits for the network.
        if (*alive) ApplyDraft(selection.first, selection.second).Forget();
    }));
}

void CoordScene::OpenDraftList() {
    // The opening is started but not awaited, so the menu layer is closed without waiting for the
    // list to finish opening.
    DraftPresenter().OpenDraftMenu().Forget();
    CoordPresenter().CloseMenuLayer();
}

Engine::Task<void> CoordScene::SaveDraftAndShowSaved() {
    const auto alive = this->alive;
    Engine::Task<SaveDraftResult> saving = SaveDraft();
    auto [saved, overwritten, draftData] = co_await saving;
    // A cancelled or failed save ends quietly here: no dialog is shown for it.
    if (!*alive || !saved || !draftData) co_return;
    Engine::Task<void> opening = OpenDraftSavedDialog(std::move(*draftData), overwritten);
    co_await opening;
}

// Null before the first dialog has opened and again once that dialog is gone.
UI::CoordDraftSavedDialog* CoordScene::DraftSavedDialog() const { return draftSavedDialog.Get(); }

Engine::Task<void> CoordScene::OpenDraftSavedDialog(SaveData::PostDraftData draftData, bool isOverridden) {
    LayerHandler* layer = Layer();
    // draftSavedOpening covers only the time the dialog is loading; a second request in that time
    // is dropped.
    if (!layer || !model || draftSavedOpening) co_return;
    const auto alive = this->alive;
    draftSavedOpening = true;
    Engine::Task<UI::CoordDraftSavedDialog*> opening =
        layer->AddFirstAsync<UI::CoordDraftSavedDialog>(LayerType::Front, SubLayerType::CoordDraftSavedDialog);
    UI::CoordDraftSavedDialog* dialog = co_await opening;
    if (!*alive || !model) {
        // The scene ended while the dialog loaded: it must not stay over the next one.
        if (dialog) dialog->Dispose();
        // The flag is a member, so it may be reset only while the scene lives. This matters when
        // the scene is alive but has lost its model.
        if (*alive) draftSavedOpening = false;
        co_return;
    }
    // Reset before the null test, so a dialog that failed to load does not block the next attempt.
    draftSavedOpening = false;
    if (!dialog) co_return;
    draftSavedDialog = dialog;
    CloseWithScene(Disposable(), *dialog);
    Engine::ObjectRef<UI::CoordDraftSavedDialog> ref(dialog);
    dialog->Setup(draftData.ThumbnailBin, isOverridden, model->Draft().GetDraftCount(), Draft::Model::DraftMaxCount);
    // Shared by both buttons. It holds only a weak reference and tests Closed(), so a second tap
    // or a dialog already gone does nothing.
    const auto close = [ref] {
        if (UI::CoordDraftSavedDialog* open = ref.Get(); open && !open->Closed()) open->Close(false);
    };
    Disposable().Add(dialog->ContinueObservable().Subscribe([this, alive, close](const Engine::Rx::Unit&) {
        if (!*alive) return;
        close();
        CoordPresenter().CloseMenuLayer();
    }));
    // Unlike continuing, ending also drops the temporary drafts; that and Refresh come before
    // ReturnToHome starts leaving the scene.
    Disposable().Add(dialog->EndObservable().Subscribe([this, alive, close](const Engine::Rx::Unit&) {
        if (!*alive) return;
        close();
        if (model) model->Coord().DeleteTempDraftAll();
        Refresh();
        ReturnToHome();
    }));
}

Engine::Task<void> CoordScene::ApplyDraft(SaveData::PostDraftData draftData, bool isCustom) {
    LayerHandler* layer = Layer();
    // The indicator belongs to the app's layers, so it is taken down even when the scene is gone.
    struct LoadingScope {
        Engine::Disposable scope;
        ~LoadingScope() { scope.Dispose(); }
    } loading{layer ? layer->LoadingScope() : Engine::Disposable()};
    // The loaders need at least one picture, so an empty draft is ignored and the list stays as it
    // is.
    if (draftData.AtelierDraftDataList.empty()) co_return;
    const auto alive = this->alive;
    bool switched = false;
    // Collaboration is tested first: a draft marked as mash-up or mix takes this path even if it
    // also names a shop. A missing and an empty shop id both count as an ordinary draft.
    if (draftData.IsMashUp || draftData.IsMix) {
        Engine::Task<bool> loadingCollab = LoadCollabPostCoordDraft(draftData, isCustom);
        switched = co_await loadingCollab;
    } else if (draftData.RentalShopId.value_or(std::string()).empty()) {
        LoadOriginalPostCoordDraft(draftData, isCustom);
        switched = true;
    } else {
        Engine::Task<bool> loadingRental = LoadRentalPostCoordDraft(draftData, isCustom);
        switched = co_await loadingRental;
    }
    // The list closes only when a reload was asked for. After a failure it stays, so another draft
    // can be chosen.
    if (switched && *alive && model) DraftPresenter().CloseDraftListView();
}

void CoordScene::LoadOriginalPostCoordDraft(const SaveData::PostDraftData& draftData, bool isCustom) {
    Define::CoordSceneParam param;
    param.avatarId = FirstShownAvatarId(draftData);
    // Every type other than Multi reopens as Avatar.
    param.postType = draftData.CurrentType == UI::NewPostType::Multi ? UI::NewPostType::Multi : UI::NewPostType::Avatar;
    param.startEditMode = StartEditModeOf(isCustom);
    param.isFromDraft = true;
    ReloadWith(std::string(Define::SceneParamNewPost), std::move(param));
}

Engine::Task<bool> CoordScene::LoadCollabPostCoordDraft(SaveData::PostDraftData draftData, bool isCustom) {
    if (!postModel || reloadRequested) co_return false;
    const auto alive = this->alive;
    Engine::Task<std::pair<std::shared_ptr<pb::PostInfo>, pb::GetPostResponse::ResultType>> fetching =
        postModel->GetPostAsync(draftData.CollabPostId.value_or(std::string()));
    const auto [wirePost, result] = co_await fetching;
    // Another selection may have won while the post was being fetched; this one then stops without
    // a dialog.
    if (!*alive || reloadRequested) co_return false;

    // A post that is gone comes back as a placeholder without pictures; the source picture is
    // what the reopened coordinate is built on, so without one it cannot be rebuilt either.
    Post::Model::PostInfoPtr post;
    if (wirePost && result == pb::GetPostResponse::SUCCESS && postModel) post = postModel->GetPostInfo(*wirePost);
    // The thumbCount test admits only single-picture posts: 1 passes, 2 fails. The first entry
    // must also be non-null, because it becomes param.info below.
    const bool usable = post && post->postType != Post::PostInfo::PostType::DeletedPost &&
                        post->postType != Post::PostInfo::PostType::None && post->thumbCount < 2 &&
                        !post->thumbInfos.Value().empty() && post->thumbInfos.Value().front();
    if (usable) {
        Define::CoordSceneParam param;
        param.info = post->thumbInfos.Value().front();
        param.postId = post->postId;
        // Without owner data targetMid keeps its default.
        if (post->ownerUserInfo) param.targetMid = post->ownerUserInfo->Basic().Mid();
        param.targetMashupOption = post->mashupOption;
        param.targetMixOption = post->mixOption;
        param.postType = UI::NewPostType::Avatar;
        param.isFromDraft = true;
        param.startEditMode = StartEditModeOf(isCustom);
        // Mash-up wins if both marks are set.
        const std::string key(draftData.IsMashUp ? Define::SceneParamMashup : Define::SceneParamMix);
        ReloadWith(key, std::move(param));
        co_return true;
    }

    // The draft goes whatever the answer: closing the dialog without a button deletes it too.
    const std::int32_t draftId = draftData.Id;
    // The callback ignores the button index and captures the raw scene pointer;
    // OpenReopenFailedDialog tests alive before calling it.
    Engine::Task<void> asking = OpenReopenFailedDialog("", CoordSceneDialogs::CollabFailedBody, [this, draftId](std::int32_t) {
        if (model) model->Draft().DeleteDraft(draftId);
    });
    // This waits only until the dialog is up, not for an answer. ApplyDraft therefore ends, and
    // takes its loading indicator down, while the dialog is still open.
    co_await asking;
    co_return false;
}

Engine::Task<bool> CoordScene::LoadRentalPostCoordDraft(SaveData::PostDraftData draftData, bool isCustom) {
    if (reloadRequested) co_return false;
    const auto alive = this->alive;
    // Copied before the request, so it can still be read after the wait.
    const Engine::CancellationToken token = CancellationToken();
    INetwork* network = Network();
    const std::shared_ptr<Brivel::Net::IGrpcClient> client = network ? network->Client() : nullptr;
    Brivel::Net::RpcResult<pb::GetShopDetailResponse> reply;
    // Without a client nothing is sent, and the default reply goes through the same checks below.
    if (client) {
        pb::GetShopDetailRequest request;
        request.set_shop_id(draftData.RentalShopId.value_or(std::string()));
        // The scene says what went wrong itself: no app-wide error dialog.
        Engine::Task<Brivel::Net::RpcResult<pb::GetShopDetailResponse>> sending = client->ShopService().GetShopDetailAsync(
            std::move(request), std::make_shared<const Brivel::Net::RequestArgs>(
                                    Brivel::Net::RequestFlag::Default, Brivel::Net::ErrorNotifyRule::Ignore, token));
        reply = co_await sending;
    }
    // Cancelled with the scene's own token: the scene is being left.
    if (!*alive || token.IsCancellationRequested() || reloadRequested) co_return false;

    const std::int32_t draftId = draftData.Id;
    // Deletes on OK only, unlike the collaboration case. The id is copied because the callback
    // outlives this coroutine.
    const auto deleteOnOk = [this, draftId](std::int32_t index) {
        if (index == CoordSceneDialogs::ReopenFailedOk && model) model->Draft().DeleteDraft(draftId);
    };
    // A failed call says nothing about the shop itself, so no callback is passed and the draft is
    // kept for another try.
    if (reply.HasError() || !reply.Result) {
        Engine::Task<void> asking = OpenReopenFailedDialog(CoordSceneDialogs::ErrorTitle,
                                                           CoordSceneDialogs::ShopUnreachableBody, {});
        co_await asking;
        co_return false;
    }
    const pb::GetShopDetailResponse& response = *reply.Result;
    // Here the shop did answer and refused, so the draft is offered for deletion.
    if (response.result() != pb::GetShopDetailResponse::SUCCESS) {
        Engine::Task<void> asking = OpenReopenFailedDialog(CoordSceneDialogs::ErrorTitle,
                                                           CoordSceneDialogs::ShopUnavailableBody, deleteOnOk);
        co_await asking;
        co_return false;
    }
    const pb::ShopDetail& shop = response.shop();
    // A reply without an end counts as ended, as any past one does; the end itself passes.
    const std::optional<Engine::DateTime> rentalEnd = LocalRentalEnd(shop.rental_end_time());
    if (!rentalEnd || *rentalEnd < LocalNowInMilliseconds()) {
        Engine::Task<void> asking = OpenReopenFailedDialog(CoordSceneDialogs::ErrorTitle,
                                                           CoordSceneDialogs::RentalExpiredBody, deleteOnOk);
        co_await asking;
        co_return false;
    }
    if (!model) co_return false;

    const auto& listed = shop.rental_item_id_list();
    // Of 620 listed ids the first 500 are kept. The cut ones then count as not rentable, both in
    // the trimming and in the item flags below.
    const std::vector<std::string> rentableIds(
        listed.begin(), listed.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(listed.size(), MaxRentableIds)));
    const std::unordered_set<std::string> rentable(rentableIds.begin(), rentableIds.end());
    const std::vector<std::string> shopItems = CollectShopItems(shop);

    std::optional<SaveData::PostDraftData> trimmed;
    // On true the trimmed draft replaces the temporary one before the reload is asked for. The
    // toast is not tied to this scene, so it survives the switch.
    if (model->Draft().RemoveRentedItemsFromRentalPostDraft(draftData.Id, rentableIds, trimmed)) {
        if (LayerHandler* layer = Layer()) CoordSceneDialogs::ShowRentedItemsToastLater(*layer);
        model->Draft().ApplyDraftToTempDraft(trimmed);
    }

    Define::CoordSceneParam param;
    param.postType = UI::NewPostType::Avatar;
    param.startEditMode = StartEditModeOf(isCustom);
    param.rentalShopId = shop.shop_id();
    param.rentalEndTime = *rentalEnd;
    param.rentalShopItem.reserve(shopItems.size());
    // The flag is true for an item that is not rentable: with items A and B and only A rentable,
    // the list is (A, false), (B, true).
    for (const std::string& id : shopItems) param.rentalShopItem.emplace_back(id, rentable.count(id) == 0);
    param.isFromDraft = true;
    ReloadWith(std::string(Define::SceneParamRentalShop), std::move(param));
    co_return true;
}

void CoordScene::ReloadWith(std::string key, Define::CoordSceneParam param) {
    // Later selections that were already on their way find the switch asked for and stop.
    if (reloadRequested) return;
    // Set before Refresh and LoadScene, so anything these set off already finds the reload
    // claimed.
    reloadRequested = true;
    Refresh();
    if (ISceneHandler* scene = Scene()) scene->LoadScene(SceneType::Coord, {{std::move(key), std::move(param)}});
}

// Completes once the dialog is open and its handler attached; the answer arrives later through
// onButton. An empty onButton makes the dialog a plain notice.
Engine::Task<void> CoordScene::OpenReopenFailedDialog(std::string title, std::string body,
                                                      std::function<void(std::int32_t)> onButton) {
    LayerHandler* layer = Layer();
    if (!layer) co_return;
    const auto alive = this->alive;
    Engine::Task<UI::DialogLayer*> opening = CoordSceneDialogs::OpenReopenFailed(*layer, title, body);
    UI::DialogLayer* dialog = co_await opening;
    if (!dialog) co_return;
    // The scene ended while the dialog was opening. Its disposables can no longer close it, so it
    // is disposed here.
    if (!*alive) {
        dialog->Dispose();
        co_return;
    }
    CloseWithScene(Disposable(), *dialog);
    if (!onButton) co_return;
    // The subscription owns the handler, and the alive test guards the scene pointer that the
    // handlers capture.
    Disposable().Add(dialog->ButtonObs().Subscribe([alive, onButton = std::move(onButton)](std::int32_t index) {
        if (*alive) onButton(index);
    }));
}

}  // namespace Tamsine::Coord
