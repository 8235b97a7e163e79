/*
 * Takes a shop's rental offer from the tap to the coord scene: load the detail, ask about a stored
 * draft, show the new-post menu, have an avatar picked, then load the scene with a parameter built
 * from the detail. The steps are coroutines that receive the presenter as a plain pointer together
 * with a shared flag, because the presenter can go away while they wait. After each wait the flag
 * has to be tested before the presenter is touched. Views that outlive a wait are held through
 * references and resolved again at each use.
 */
#include <algorithm>
#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/coord/Define.h"
#include "app/coord/EditMode.h"
#include "app/coord/NewPostType.h"
#include "app/coord/presenter/CoordAvatarSelectPresenter.h"
#include "app/define/LayerType.h"
#include "app/define/SceneType.h"
#include "app/define/SubLayerType.h"
#include "app/itemshop/DetailData.h"
#include "app/itemshop/Model.h"
#include "app/itemshop/Presenter.h"
#include "app/itemshop/ShopItemListData.h"
#include "app/itemshop/ShopUserItemData.h"
#include "app/itemshop/ShopUserItemGroupData.h"
#include "app/master/ITagCampaignMaster.h"
#include "app/savedata/draft/ICoordDraftAccessor.h"
#include "app/savedata/draft/RentalPostTempDraftAccessor.h"
#include "app/scenes/ISceneHandler.h"
#include "app/tutorial/ShopTutorialModel.h"
#include "app/ui/avatar/AvatarSelectListView.h"
#include "app/ui/home/NewRentalPostView.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/user/UserItemData.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/DateTime.h"
#include "engine/core/Debug.h"
#include "engine/rx/Operators.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Tasks.h"

namespace Tamsine::ItemShop {

namespace {

// A server time as a local date; times outside what a date can hold are clamped to its ends.
Engine::DateTime LocalRentalEnd(std::int64_t millis) {
    // Both ends go through the conversion to server time, so they are in the same unit as the
    // argument. A value such as the largest 64-bit integer therefore becomes max before it is
    // turned into a date.
    const std::int64_t min = TimeUtility::UtcDateTimeToServerTime(Engine::DateTime::MinValue);
    const std::int64_t max = TimeUtility::UtcDateTimeToServerTime(Engine::DateTime::MaxValue);
    return TimeUtility::ServerTimeToUtcDateTime(std::clamp(millis, min, max)).ToLocalTime();
}

// The button value that resumes the draft. The answer handler treats any other value as a discard.
constexpr std::int32_t ResumeAnswer = 0;

}  // namespace

// The flag is raised before the coroutine starts, so a second tap during the load already returns
// here. The coroutine takes its own copy of shopId, since the caller's string may be gone by the
// time the load ends.
void Presenter::OpenRentalPostDraftConfirm(const std::string& shopId) {
    Entry("OpenRentalPostDraftConfirm", shopId);
    if (disposed || rentalAsking) return;
    rentalAsking = true;
    OpenRentalPostDraftConfirmCore(alive, this, shopId).Forget();
}

Engine::Task<void> Presenter::OpenRentalPostDraftConfirmCore(std::shared_ptr<bool> live, Presenter* self,
                                                              std::string shopId) {
    std::shared_ptr<DetailData> detail;
    {
        auto loading = self->model.LoadGachaDetailAsync(shopId, false);
        auto loaded = co_await loading;
        detail = std::move(loaded.second);
    }
    // This test stands ahead of the guard below because a presenter that has gone has no flag left
    // to lower.
    if (!*live) co_return;
    // Until the question stands (and then until it is answered) further taps ask nothing.
    bool asked = false;
    // Lowers rentalAsking on whichever exit follows while asked is still false, including the one
    // that goes straight to the menu. It refers to asked by reference, so asked has to be declared
    // first and is destroyed after it.
    struct Release {
        std::shared_ptr<bool> live;
        Presenter* self;
        bool& asked;
        ~Release() {
            if (*live && !asked) self->rentalAsking = false;
        }
    } release{live, self, asked};
    if (self->disposed || !detail) co_return;

    std::optional<SaveData::RentalPostTempDraftData> draft;
    // Without a draft store the draft stays empty, and the user gets the menu with no question.
    if (self->draftStore) draft = self->draftStore->RentalPostTempDraftAccessor().GetOrDefault(shopId);
    if (!draft) {
        self->OpenNewRentalCoordMenu(detail);
        co_return;
    }
    if (!self->layer) co_return;

    UI::DialogLayer* dialog = nullptr;
    {
        Engine::Task<UI::DialogLayer*> adding = self->layer->AddDialog(LayerType::Front, self->disposable);
        dialog = co_await adding;
    }
    // The dialog may have been closed while it was being added. Leaving here with asked still
    // false lets the guard free the next tap.
    if (!*live || self->disposed || !dialog || dialog->Closed()) co_return;
    // From here on the guard leaves the flag alone; the answer handler or the disposal registered
    // next lowers it.
    asked = true;
    // Dropped registrations free the next tap as well.
    self->disposable->Add(Engine::Disposable::Create([live, self] {
        if (*live) self->rentalAsking = false;
    }));
    dialog->AddBody(RentalDraftQuestion).AddPositiveButton(RentalDraftResume).AddNegativeButton(RentalDraftDiscard);
    // The first drafted item decides the avatar: entries for avatars 7 and 9 resume with 7. A
    // draft with no items falls back to the user's current avatar. The id is worked out now so
    // that the handler need not hold the draft.
    const std::int64_t resumeAvatarId = draft->CoordItemDraftDataList.empty()
                                            ? self->model.GetCurrentUserAvatarId()
                                            : draft->CoordItemDraftDataList.front().AvatarId;
    // Only the first answer counts. The handler owns its copies of the detail and the shop id,
    // because this coroutine has finished by the time the user answers.
    self->disposable->Add(dialog->ButtonObs().Take(1).Subscribe([live, self, detail, shopId,
                                                                 resumeAvatarId](std::int32_t answer) {
        if (!*live) return;
        // Lowered before the disposed test and before either branch, so the flag is free whatever
        // the answer leads to.
        self->rentalAsking = false;
        if (self->disposed) return;
        if (answer == ResumeAnswer) {
            // Resuming skips both the menu and the avatar chooser, and leaves the stored draft in
            // place.
            self->GotoRentalCoord(detail, UI::NewPostType::Avatar, resumeAvatarId);
            return;
        }
        // Discarded, or dismissed without an answer: the interrupted outfit goes.
        if (self->draftStore) self->draftStore->RentalPostTempDraftAccessor().Clear(shopId);
        self->OpenNewRentalCoordMenu(detail);
    }));
}

void Presenter::OpenNewRentalCoordMenu(std::shared_ptr<DetailData> detailData) {
    if (disposed || !detailData) return;
    OpenNewRentalCoordMenuCore(alive, this, std::move(detailData)).Forget();
}

Engine::Task<void> Presenter::OpenNewRentalCoordMenuCore(std::shared_ptr<bool> live, Presenter* self,
                                                          std::shared_ptr<DetailData> detail) {
    if (!self->layer) co_return;
    UI::NewRentalPostView* menu = nullptr;
    {
        UI::NewRentalPostView::RegisterTemplate();
        Engine::Task<UI::NewRentalPostView*> adding = self->layer->AddFirstAsync<UI::NewRentalPostView>(
            LayerType::Middle, SubLayerType::RentalPostView, self->disposable);
        menu = co_await adding;
    }
    // The presenter or the menu may have gone during the wait; the flag is tested first because
    // the next test reads the presenter.
    if (!*live || self->disposed || !menu || menu->Closed()) co_return;
    menu->SetExpireText(detail->rentalEndTime);
    menu->SetCampaignObjectActive(self->tagCampaign && self->tagCampaign->IsExistValidCampaign());
    // The menu can be destroyed while an avatar is being chosen, so the later steps get a
    // reference to resolve and test, not the raw pointer.
    const Engine::ObjectRef<UI::NewRentalPostView> ref(menu);
    // The subscription ends with the menu or with the presenter's registrations, whichever goes
    // first. Each type the user taps starts its own run of the avatar choice.
    self->disposable->Add(
        Engine::TakeUntilDestroy(menu->TypeObservable(), *menu).Subscribe([live, self, detail, ref](UI::NewPostType type) {
            if (*live && !self->disposed) ChooseRentalAvatarCore(live, self, detail, ref, type).Forget();
        }));
}

// Opens the avatar chooser over the menu, ties the two views' closing together, then waits for one
// pick and moves on to the scene. Ending the chooser without a pick loads nothing.
Engine::Task<void> Presenter::ChooseRentalAvatarCore(std::shared_ptr<bool> live, Presenter* self,
                                                      std::shared_ptr<DetailData> detail,
                                                      Engine::ObjectRef<UI::NewRentalPostView> menu,
                                                      UI::NewPostType type) {
    if (!self->avatarSelect) co_return;
    UI::Avatar::AvatarSelectListView* chooser = nullptr;
    {
        auto opening = self->avatarSelect->OpenMyAvatarSelectView(type == UI::NewPostType::Avatar);
        chooser = co_await opening;
    }
    if (!*live || !chooser) co_return;
    const Engine::ObjectRef<UI::Avatar::AvatarSelectListView> chooserRef(chooser);
    UI::NewRentalPostView* open = menu.Get();
    // The menu or the presenter went while the chooser was opening. The chooser would be left on
    // screen with nobody waiting for its answer, so it is closed here.
    if (self->disposed || !open || open->Closed()) {
        chooser->Close(true);
        co_return;
    }
    chooser->ShowBackButton(true);
    Coord::CoordAvatarSelectPresenter* selector = self->avatarSelect;
    // The toggle's first value is the saved one; only the user's changes are stored.
    self->disposable->Add(Engine::TakeUntilDestroy(chooser->ResetOptionObservable(), *chooser)
                              .Skip(1)
                              .Subscribe([live, selector](bool isOn) {
                                  if (*live) selector->SaveCoordResetOption(isOn);
                              }));
    // This direction takes the menu down with the chooser; the two registrations after it take the
    // chooser down with the menu. The Closed tests keep one view from closing the other a second
    // time.
    self->disposable->Add(Engine::TakeUntilDestroy(chooser->CurtainCloseObservable(), *chooser)
                              .Subscribe([menu](const Engine::Rx::Unit&) {
                                  if (UI::NewRentalPostView* shown = menu.Get(); shown && !shown->Closed())
                                      shown->Close(false);
                              }));
    // The chooser goes with the menu.
    self->disposable->Add(Engine::TakeUntilDestroy(open->OnDestroyAsObservable(), *chooser)
                              .Subscribe([chooserRef](const Engine::Rx::Unit&) {
                                  if (auto* shown = chooserRef.Get(); shown && !shown->Closed()) shown->Close(true);
                              }));
    self->disposable->Add(Engine::TakeUntilDestroy(open->ClosingObservable(), *chooser).Subscribe([chooserRef](bool closing) {
        // The stream also carries false, which is not the start of a closing and is ignored.
        if (!closing) return;
        if (auto* shown = chooserRef.Get(); shown && !shown->Closed()) shown->Close(true);
    }));

    // Three states: empty while the user is choosing, 0 when the stream ended without a pick,
    // otherwise the avatar id. It is shared because the callbacks write it and the wait below
    // polls it. The first value stays: picking 42 and then 43 leaves 42, and a later completion
    // does not reset it to 0.
    auto picked = std::make_shared<std::optional<std::int64_t>>();
    Engine::Disposable picking = chooser->SelectObservable().Subscribe(
        [picked](std::int64_t avatarId) {
            if (!picked->has_value()) *picked = avatarId;
        },
        [picked] {
            if (!picked->has_value()) *picked = 0;
        });
    // The flag is part of the condition so that the wait also ends when the presenter goes and no
    // pick will come.
    auto waiting = Engine::Tasks::WaitUntil([live, picked] { return !*live || picked->has_value(); });
    co_await waiting;
    // This subscription is not registered with the presenter, so it is ended here, ahead of the
    // test that may leave the coroutine.
    picking.Dispose();
    if (!*live || self->disposed) co_return;
    const std::int64_t avatarId = picked->value_or(0);
    if (avatarId != 0) self->GotoRentalCoord(detail, type, avatarId);
}

// Lists each shop item once, avatar lists before room lists, in order of first appearance. The
// bool is true for an item that is not among rentalItemIds. With "a" to rent and the lists holding
// a, b, a, the result is (a, false), (b, true).
Coord::Define::CoordSceneParam Presenter::RentalCoordParam(const DetailData& detail, UI::NewPostType newPostType,
                                                           std::int64_t avatarId) {
    Coord::Define::CoordSceneParam param;
    param.postType = newPostType;
    param.startEditMode = Coord::EditMode::AvatarOrRoom;
    param.avatarId = avatarId;
    param.rentalShopId = detail.shopId;
    const std::set<std::string> toRent(detail.rentalItemIds.begin(), detail.rentalItemIds.end());
    std::set<std::pair<std::string, bool>> seen;
    const auto walk = [&](const std::vector<ShopItemListData>& lists) {
        for (const ShopItemListData& list : lists) {
            for (const ShopUserItemGroupData& group : list.itemGroupData) {
                for (const std::shared_ptr<ShopUserItemData>& item : group.UserItemData()) {
                    // A missing item, an item without a record and a record without a master all
                    // end in the same warning and are skipped; the rest of the list still goes
                    // through.
                    const std::shared_ptr<Tamsine::UserItemData> record = item ? item->UserItemData().Value() : nullptr;
                    if (!record || !record->Master) {
                        Engine::Debug::LogWarning("A rental shop item the item master does not know is left out.");
                        continue;
                    }
                    const std::string& itemId = record->Master->ItemId();
                    std::pair<std::string, bool> entry{itemId, !toRent.contains(itemId)};
                    // The insert copies the entry, which leaves it whole for the move. As the bool
                    // follows from the id alone, equal ids always make equal pairs.
                    if (seen.insert(entry).second) param.rentalShopItem.push_back(std::move(entry));
                }
            }
        }
    };
    walk(detail.avatarDataList);
    walk(detail.roomDataList);
    param.rentalEndTime = LocalRentalEnd(detail.rentalEndTime);
    return param;
}

void Presenter::GotoRentalCoord(std::shared_ptr<DetailData> detailData, UI::NewPostType newPostType,
                                std::int64_t avatarId) {
    if (disposed || !detailData || !scene) return;
    Coord::Define::CoordSceneParam param = RentalCoordParam(*detailData, newPostType, avatarId);
    SceneArgs args;
    // The parameter travels as std::any, so the reader has to cast to exactly CoordSceneParam; a
    // cast to another type fails.
    args.emplace_back(std::string(Coord::Define::SceneParamRentalShop), std::any(std::move(param)));
    scene->LoadScene(SceneType::Coord, std::move(args));
    if (Tutorial::ShopTutorialModel* tutorial = model.TutorialModel()) tutorial->SetOpenRentalPostCreateOnce();
}

}  // namespace Tamsine::ItemShop
