// The editor's item list: categories, the grid, theme and side lists, item taps, undo and redo,
// the adjust panel, the used-items view, accessory order and the filter bar.

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarItem.h"
#include "app/coord/Define.h"
#include "app/coord/model/Model.h"
#include "app/coord/presenter/CoordFinishPresenter.h"
#include "app/coord/presenter/CoordPresenter.h"
#include "app/coord/presenter/CoordUsingListModel.h"
#include "app/coord/presenter/CoordUsingListReactions.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/filter/FilterModel.h"
#include "app/filter/FilterPresenter.h"
#include "app/master/IItemMaster.h"
#include "app/network/proto/ItemTypeExtension.h"
#include "app/savedata/draft/ItemSortAccessor.h"
#include "app/ui/coord/CoordAdjust.h"
#include "app/ui/coord/CoordAvatar.h"
#include "app/ui/coord/CoordConfirm.h"
#include "app/ui/coord/CoordList.h"
#include "app/ui/layer/LayerHandler.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/Tasks.h"

namespace Tamsine::Coord {

// Every awaited task here is named first: g++ 12 destroys the temporaries of a co_await
// expression twice.

namespace {

constexpr const char* RentedToast = "レンタル済みのため使用できません";
constexpr const char* OwnedShortToast = "所持数が足りません";
constexpr const char* RentalShortToast = "レンタル数が足りません";
constexpr const char* WornByOtherLine = "他のGLIMMが着用しています";
constexpr float RefusalToastSeconds = 1.5f;

// A slider value as the whole step it stands for, toward zero; values beyond an int's reach stop
// at its ends and a value that is not a number is no step.
std::int32_t Step(float value) {
    // The NaN test comes first because every later comparison with NaN is false, which would let
    // it reach the cast, where converting it to an int is undefined.
    if (std::isnan(value)) return 0;
    const double truncated = std::trunc(static_cast<double>(value));
    // Both limits are exact in a double, so the comparisons lose nothing and the final cast only
    // sees values that fit. For example 2.9 gives 2, -2.9 gives -2, and 3000000000 stops at
    // 2147483647.
    if (truncated <= std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    if (truncated >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(truncated);
}

// A stored theme row: rounded, halves to even, kept within an int.
std::int32_t ThemeRow(float stored) {
    if (std::isnan(stored)) return 0;
    // Under the default rounding mode 2.5 becomes 2 and 3.5 becomes 4. The clamp then turns a
    // negative position into row 0, and a float of 2147483648 into the largest int, before the
    // cast.
    const double rounded = std::nearbyint(static_cast<double>(stored));
    return static_cast<std::int32_t>(std::clamp(rounded, 0.0, static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}

bool IsTheme(pb::ItemCategory category) { return ItemTypeExtension::IsThemeType(category); }

}  // namespace

UI::CoordAdjust* CoordPresenter::CoordAdjustView() const { return OpenOrNull(coordAdjust); }

// ---- categories

void CoordPresenter::ChangeCategory(std::int32_t value) {
    if (disposed) return;
    const auto category = static_cast<pb::ItemCategory>(value);
    Model& model = *args.model;
    Tamsine::Filter::FilterModel& filter = filterPresenter->Model();
    UI::CoordList* list = CoordListView();
    // The first write of a category stores the top, so a category opened twice in a row keeps
    // the top and a category left later keeps where the user was.
    if (list && !IsTheme(model.CurrentCategory())) model.SetScrollPos(model.CurrentCategory(), list->GetScrollPos());
    if (list)
        list->SetButtonEffect(category, ItemTypeExtension::GetItemType(category),
                              model.Avatar().IsCurrentMyAvatarFaceParamChanged(category));
    // The model moves to the new category only here, after the list's position was stored under
    // CurrentCategory(). Done earlier, the old grid's position would be filed under the new
    // category. The count and the item lists read further down depend on this call having been
    // made.
    model.ChangeCategory(category, filter);
    if (list) list->SetFilterInteractable(category);
    if (UI::CoordAvatar* picture = CoordAvatarView())
        picture->SetCategory(category, args.layerHandler->Exists(LayerType::Middle, SubLayerType::CoordAdjust));
    // The preview depends only on the category and the model, so it is updated before the early
    // return for a missing list.
    UpdateCoordPreview(category);
    if (!list) return;
    list->SetCategoryLabel(category == pb::THEME_ALL);
    if (!IsTheme(category)) {
        UpdateUsingItemList(category);
        // The rental row is rebuilt on each change of category. When nothing is rented for this
        // one the row has to be hidden explicitly, or the previous category's row would stay up.
        const auto rental = model.GetRentalSelectedList(category, filter);
        if (!rental.empty()) {
            // The callback is kept by the list, which may outlive the presenter. It therefore
            // holds its own share of the flag and reads it before using the captured this. The
            // same pattern guards the other callbacks handed out in this code.
            std::shared_ptr<bool> living = alive;
            list->SetRentalItem(rental, category, [this, living](const std::string& itemId, bool) {
                if (*living) OnSelect(itemId, true);
            });
        } else {
            list->HideRentalItem();
        }
        list->ShowThemeList(false);
        list->UpdateList(model.GetCount(), model.GetScrollPos(category));
        UpdateCoordList(category, false, {});
        return;
    }
    // Theme tabs take their row from OnThemeListScroll rather than from the grid position saved
    // above. A theme tab is also not an item category, so the label and the side list use the
    // category of the item last tapped on a theme tab, which SelectItem records.
    const std::int32_t row = ThemeRow(model.GetScrollPos(category));
    // A collaboration lists the avatar themes on the all-themes tab.
    const pb::ItemCategory source = model.IsMix() || model.IsMashup() ? pb::THEME_AVATAR : pb::THEME_ALL;
    // Passing true has the theme list rebuilt for the filter. ListRefresh and OnHistoryCore pass
    // false, as they only redraw after an outfit change.
    list->CreateThemeList(model.Theme().GetThemeInfoList(source, filter, true), row);
    SetCategoryName(model.LastThemeSelectCategory());
    UpdateCoordList(model.LastThemeSelectCategory(), false, {});
}

// Decides which of the two scene roots is visible. The model's ShowAvatar and ShowRoom can only
// add a root to what the category already asks for: THEME_ALL turns both on whatever the flags
// say, while THEME_AVATAR turns on the avatar and shows the room only if ShowRoom is set.
void CoordPresenter::UpdateCoordPreview(pb::ItemCategory category) {
    const Model& model = *args.model;
    const bool showAvatar = ItemTypeExtension::IsFashionType(category) || model.ShowAvatar ||
                            category == pb::THEME_AVATAR || category == pb::THEME_ALL;
    const bool showRoom = ItemTypeExtension::IsRoomType(category) || model.ShowRoom || category == pb::THEME_ALL ||
                          category == pb::THEME_SCENE;
    args.avatarRoot->gameObject()->SetActive(showAvatar);
    args.roomRoot->gameObject()->SetActive(showRoom);
}

// Fills the side list with what is in use for one category. The source differs by kind: worn
// accessories, attached room items, the single skin id, or the model's items for the category. The
// list is set even when no ids are found, so that it does not keep the entries of an earlier
// category. A non-empty forceInAnimateId names the item SelectItem wants animated in.
void CoordPresenter::UpdateCoordList(pb::ItemCategory category, bool isAnimation, const std::string& forceInAnimateId) {
    UI::CoordList* list = CoordListView();
    if (!list) return;
    Model& model = *args.model;
    std::shared_ptr<bool> living = alive;
    const UI::ICoordList::OnItemDelete deleteAction = [this, living](const std::string& itemId) {
        if (*living) OnCoordListDelete(itemId);
    };
    std::vector<std::string> ids;
    // Stays an empty function unless the category can hold several items at once, that is
    // accessories and layering room items. Only those entries get a delete action.
    UI::ICoordList::OnItemDelete onDelete;
    if (ItemTypeExtension::IsAccessoryType(category)) {
        if (const std::vector<std::string>* worn = model.GetCurrentAvatarAccessoryItems(category)) ids = *worn;
        onDelete = deleteAction;
    } else if (ItemTypeExtension::IsRoomType(category)) {
        ids = model.GetAttachRoomItemId(category);
        if (ItemTypeExtension::IsLayeringRoomType(category)) onDelete = deleteAction;
    } else if (category == pb::SKIN) {
        // The skin is read as an id from the avatar data instead of from the attached items, here
        // and in ReloadUsingEquipItemList. No data or an empty id leaves the list without entries.
        const auto& current = model.Avatar().CurrentMyAvatarData();
        if (current && !current->SkinItemId().empty()) ids.push_back(current->SkinItemId());
    } else {
        ids = model.GetCategoryItems({category});
    }
    list->SetItemList(ids, category, isAnimation, forceInAnimateId, std::move(onDelete));
}

void CoordPresenter::UpdateUsingItemList(pb::ItemCategory category) {
    UI::CoordList* list = CoordListView();
    if (!list) return;
    auto usingItems = args.model->GetUsingItemList(category, filterPresenter->Model());
    // With nothing to show the group is hidden and the worn marks are skipped, since there are no
    // entries to mark.
    if (usingItems.empty()) {
        list->HideUsingItem();
        return;
    }
    // Taps in this group select the owned copy, hence the false passed to OnSelect, whereas the
    // rental row passes true. The flag the list itself supplies is ignored in both.
    std::shared_ptr<bool> living = alive;
    list->SetUsingItem(usingItems, category, [this, living](const std::string& itemId, bool) {
        if (*living) OnSelect(itemId, false);
    });
    ReloadUsingEquipItemList(category);
}

// Collects the ids worn in this category so that the used-items group can mark them. It runs after
// SetUsingItem on a category change, and again after each selection or history step, because those
// change what is worn without refilling the group.
void CoordPresenter::ReloadUsingEquipItemList(pb::ItemCategory category) {
    UI::CoordList* list = CoordListView();
    if (!list) return;
    CoordAvatarModel& avatars = args.model->Avatar();
    std::vector<std::string> ids;
    if (category == pb::SKIN) {
        if (const auto& current = avatars.CurrentMyAvatarData(); current && !current->SkinItemId().empty())
            ids.push_back(current->SkinItemId());
    } else if (const Tamsine::Avatar* body = avatars.CurrentMyAvatar()) {
        for (const auto& item : body->AttachItemList())
            if (item && item->ItemCategory() == category) ids.push_back(item->ItemId());
    }
    list->UsingItemGroup().SetEquipItems(ids);
}

void CoordPresenter::ListRefresh() {
    UI::CoordList* list = CoordListView();
    if (!list) return;
    Model& model = *args.model;
    // Both branches pass -1 in place of a stored position. OnHistoryCore differs on purpose: it
    // passes the position kept in the model.
    if (!IsTheme(model.CurrentCategory())) {
        list->UpdateList(model.GetCount(), -1);
    } else {
        list->ReloadThemeList(model.Theme().GetThemeInfoList(model.CurrentCategory(), filterPresenter->Model(), false),
                              -1);
    }
}

void CoordPresenter::SetRentalItemFrame(pb::ItemCategory category) {
    UI::CoordList* list = CoordListView();
    if (!list) return;
    const auto rental = args.model->GetRentalSelectedList(category, filterPresenter->Model());
    // Only updates the frames of a row that has entries. Showing or hiding the row itself is left
    // to ChangeCategory, so an empty result changes nothing here.
    if (!rental.empty()) list->SetRentalItemFrame(rental);
}

void CoordPresenter::SetCategoryName(pb::ItemCategory category) {
    UI::CoordList* list = CoordListView();
    if (!list) return;
    // A category the table does not name keeps the label's text.
    if (const auto name = Define::FindCategoryName(category)) list->SetCategoryText(std::string(*name));
}

void CoordPresenter::OnThemeListScroll(std::int32_t index) {
    Model& model = *args.model;
    // A late scroll event can arrive after the user has left the theme tab. Without this check it
    // would overwrite the item category's position, which ChangeCategory stores itself. On a theme
    // tab, index 0 stores 0 and index 4 stores 5.0, which ThemeRow later reads back as row 5.
    if (!IsTheme(model.CurrentCategory())) return;
    // Row k reopens at row k + 1; in float, so that the last row of an int does not wrap.
    model.SetScrollPos(model.CurrentCategory(), index > 0 ? static_cast<float>(index) + 1.0f : 0.0f);
}

// ---- the used-items view

Engine::Task<void> CoordPresenter::OpenUsingItemList() { return OpenUsingItemListCore(alive, this); }

// The flag and the presenter are parameters because a coroutine copies its parameters into its
// frame, so the flag stays readable after a suspension even if the presenter is gone. Nothing on
// self is touched after the final await here.
Engine::Task<void> CoordPresenter::OpenUsingItemListCore(std::shared_ptr<bool> alive, CoordPresenter* self) {
    CoordUsingList::CoordUsingListModel* usingModel = self->args.usingListModel;
    CoordUsingListReactions* reactions = self->args.usingListReactions;
    // A repeated request must not refill the model under the list it is showing.
    if (!usingModel || !reactions || self->disposed || !reactions->CanOpen()) co_return;
    Model& model = *self->args.model;
    // Mine in id order, as the editor lists them.
    std::vector<CoordAvatarModel::AvatarDataPtr> mine = model.Avatar().MyAvatars();
    // Sorting works on local copies, so the model's own order is untouched. The comparison
    // dereferences both pointers, so the entries must not be null.
    std::stable_sort(mine.begin(), mine.end(), [](const auto& x, const auto& y) { return x->AvatarId < y->AvatarId; });
    std::vector<CoordAvatarModel::AvatarDataPtr> others = model.Avatar().ShowOtherAvatars();
    std::stable_sort(others.begin(), others.end(),
                     [](const auto& x, const auto& y) { return x->AvatarId < y->AvatarId; });
    usingModel->SetInfo(CoordUsingListReactions::AvatarRows(model, mine),
                        CoordUsingListReactions::AvatarRows(model, others), CoordUsingListReactions::RoomRows(model), {});
    // The reactions switch the gesture hub off for as long as the list is up.
    auto opening = reactions->OpenAsync(false, LayerType::Middle, self->tokenSource->Token());
    co_await opening;
}

// ---- item taps

void CoordPresenter::OnSelect(const std::string& itemId, bool isRentalItem) {
    if (disposed) return;
    // The task is started and not awaited, so OnSelectCore has to deal with its own exceptions.
    // The id is taken by value there because the caller's string need not live until the task
    // resumes.
    OnSelectCore(alive, this, itemId, isRentalItem).Forget();
}

// Completes once no selection and no undo or redo is running, or once the presenter is gone. The
// flag is tested first so that the members are not read after destruction.
Engine::Task<void> CoordPresenter::WaitSelections() {
    std::shared_ptr<bool> living = alive;
    return Engine::Tasks::WaitUntil(
        [this, living] { return !*living || (selectingItems.empty() && runningHistory == 0); });
}

Engine::Task<void> CoordPresenter::OnSelectCore(std::shared_ptr<bool> alive, CoordPresenter* self, std::string itemId,
                                                bool isRentalItem) {
    // A tap on an item whose selection still runs is judged on what that selection leaves, so
    // two quick taps never put one accessory on twice.
    while (self->selectingItems.contains(itemId)) {
        // The wait sits in a loop because several taps on one item can be released together. With
        // three quick taps, the end of the first frees both others; the one that resumes first
        // inserts the id again, and the last finds it there and waits once more.
        auto waiting = Engine::Tasks::WaitUntil(
            [alive, self, itemId] { return !*alive || self->disposed || !self->selectingItems.contains(itemId); });
        co_await waiting;
        if (!*alive || self->disposed) co_return;
    }
    // There is no suspension between the loop's last test and this insert, so another tap cannot
    // slip in between. Selections of different items may still run side by side.
    self->selectingItems.insert(itemId);
    // Frees the id on every way out of the coroutine, including exceptions and early returns.
    // Without it, later taps on the item and WaitSelections would wait forever. The flag is
    // checked first because the set belongs to the presenter.
    struct Release {
        std::shared_ptr<bool> alive;
        CoordPresenter* self;
        std::string itemId;
        ~Release() {
            if (!*alive) return;
            if (const auto entry = self->selectingItems.find(itemId); entry != self->selectingItems.end())
                self->selectingItems.erase(entry);
        }
    } release{alive, self, itemId};
    // Cancellation is an ordinary end and stays silent, while other failures are logged. The
    // handlers use only the coroutine's own data, so they also work when the presenter has been
    // destroyed during the await.
    try {
        auto selecting = SelectItem(alive, self, itemId, isRentalItem);
        co_await selecting;
    } catch (const Engine::OperationCanceledException&) {
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning("The item " + itemId + " could not be put on: " + error.what());
    }
}

// Returns true only when the tap was carried out and the lists were refreshed. False covers
// refusals, unknown items and a presenter that went away during an await, in which last case the
// model may already have changed.
Engine::Task<bool> CoordPresenter::SelectItem(std::shared_ptr<bool> alive, CoordPresenter* self, std::string itemId,
                                              bool isRentalItem) {
    Model& model = *self->args.model;
    if (model.IsSwipeProcessing) co_return false;
    LayerHandler& layers = *self->args.layerHandler;
    if (isRentalItem && model.GetHasRentedStatus(itemId)) {
        layers.AddTopToast(RentedToast, RefusalToastSeconds).Forget();
        co_return false;
    }
    // Without a master the lookup yields an empty result, which is handled like an unknown id.
    const Master::IItemMaster::ItemData master = self->args.itemMaster ? self->args.itemMaster->GetOrDefault(itemId)
                                                                         : Master::IItemMaster::ItemData{};
    if (!master) {
        // insert reports whether the id is new, so repeated taps on the same unknown item log one
        // warning.
        if (self->unknownItemsLogged.insert(itemId).second)
            Engine::Debug::LogWarning("A tap on an item the master does not know: " + itemId);
        co_return false;
    }
    if (!isRentalItem && model.GetInventoryItemCount(itemId) < 1) {
        layers.AddTopToast(OwnedShortToast, RefusalToastSeconds).Forget();
        co_return false;
    }
    // CanEquip also reports through this flag whether the copy now worn is the rented one. The
    // choice between switching copies and taking the item off rests on it.
    bool isRentalEquippedCurrent = false;
    if (!model.CanEquip(itemId, isRentalItem, isRentalEquippedCurrent)) {
        layers.AddTopToast(std::string(isRentalItem ? RentalShortToast : OwnedShortToast) + "\n" + WornByOtherLine,
                           RefusalToastSeconds)
            .Forget();
        co_return false;
    }
    const pb::ItemCategory category = master->Category();
    // A theme mixes items of several categories, so the tapped item's category becomes the one the
    // label and side list show. It is also what ChangeCategory and OnHistoryCore fall back on for
    // theme tabs.
    if (IsTheme(model.CurrentCategory())) {
        model.SetLastThemeSelectCategory(category);
        self->SetCategoryName(category);
    }

    // True when the tapped copy is not the kind the flag reports as worn. An owned tap while the
    // rented copy is on gives false != true, so the copies are exchanged; an owned tap while the
    // owned copy is on gives false, so a layered item simply comes off.
    const bool switchesCopy = isRentalItem != isRentalEquippedCurrent;
    bool forceInAnimate = false;
    if (master->Type() == pb::SCENE) {
        // Room items follow three paths. One not in place is attached. A layering item already in
        // place is removed, and attached again only if the other copy was tapped. A non-layering
        // item in place is never removed by a tap; only its status is changed.
        if (!model.IsEquippedRoom(itemId)) {
            auto attaching = model.AttachRoomItem(itemId, isRentalItem, false);
            co_await attaching;
        } else if (ItemTypeExtension::IsLayeringRoomType(category)) {
            model.DetachRoomItem(std::string_view(itemId));
            if (switchesCopy) {
                auto attaching = model.AttachRoomItem(itemId, isRentalItem, false);
                co_await attaching;
            }
        } else {
            model.ChangeStatusSameItem(itemId, isRentalItem);
            forceInAnimate = true;
        }
    } else {
        // The worn non-accessory case comes first, so a skin reported as worn does not reach
        // SetBodyColor. Accessories act as toggles: tapping the worn copy takes it off, tapping
        // the other copy takes it off and then puts the tapped one on.
        const bool worn = model.Avatar().IsCurrentMyAvatarEquipped(itemId);
        if (worn && !ItemTypeExtension::IsAccessoryType(category)) {
            model.ChangeStatusSameItem(itemId, isRentalItem);
            forceInAnimate = true;
        } else if (category == pb::SKIN) {
            model.SetBodyColor(itemId, false, true);
        } else if (worn) {
            model.DetachItem(itemId, false);
            if (switchesCopy) {
                auto attaching = model.AttachItem(itemId, isRentalItem, false);
                co_await attaching;
            }
        } else {
            auto attaching = model.AttachItem(itemId, isRentalItem, false);
            co_await attaching;
        }
    }
    // Any of the awaits above may have outlasted the presenter. Everything below reads self, so
    // this test must stay between the last await and the refresh.
    if (!*alive || self->disposed) co_return false;

    // The refresh runs after the model has settled, since each call reads the equipped state or
    // the remaining counts back from it.
    self->SetRentalItemFrame(category);
    self->ReloadUsingEquipItemList(category);
    if (UI::CoordList* list = self->CoordListView()) list->SetItemName(master->Name());
    self->ListRefresh();
    // The condition groups as (forceInAnimate || switchesCopy) ? itemId : empty. Tapping a skirt
    // that is already worn passes its id, because the set of ids alone would show no change;
    // putting on a new owned one passes an empty id.
    self->UpdateCoordList(category, true, forceInAnimate || switchesCopy ? itemId : std::string());
    co_return true;
}

void CoordPresenter::OnCoordListDelete(const std::string& itemId) {
    if (disposed) return;
    const Master::IItemMaster::ItemData master =
        args.itemMaster ? args.itemMaster->GetOrDefault(itemId) : Master::IItemMaster::ItemData{};
    if (!master) return;
    Model& model = *args.model;
    // Anything that is not of avatar type is detached as a room item, and the same flag later
    // picks the post type. An id the master does not know has already been dropped without a
    // message.
    const bool isAvatarItem = master->Type() == pb::AVATAR;
    if (isAvatarItem)
        model.DetachItem(itemId, false);
    else
        model.DetachRoomItem(std::string_view(itemId));
    ListRefresh();
    UpdateCoordList(master->Category(), true, {});
    SetRentalItemFrame(master->Category());
    model.UpdatePostType(isAvatarItem ? UI::NewPostType::Avatar : UI::NewPostType::Room);
    model.UpdateEditMode(EditMode::AvatarOrRoom);
}

void CoordPresenter::ChangeEquipListIndex(std::pair<std::int32_t, std::int32_t> fromTo) {
    UI::CoordList* list = CoordListView();
    if (!list) return;
    // The positions are turned into ids before anything is reordered, and both the model and the
    // list are then changed by id. If either position has no id the move is dropped, so the two
    // orders stay in step.
    const auto [first, second] = list->GetChangeItemIdPair(fromTo.first, fromTo.second);
    if (first.empty() || second.empty()) return;
    args.model->ChangeAttachOrder(first, second);
    list->ChangeItemListOrder(first, second);
}

// ---- undo and redo

void CoordPresenter::OnHistoryButton(std::pair<bool, bool> status) {
    if (UI::CoordList* list = CoordListView()) list->SetHistoryButton(status.first, status.second);
}

void CoordPresenter::OnDecoHistoryButton(std::pair<bool, bool> status) {
    // Only the first half of the pair is used, for the previous button; the second half has no
    // effect here.
    if (UI::CoordConfirm* confirm = coordFinishPresenter->CoordConfirm()) confirm->EnableDecoPrevButton(status.first);
}

void CoordPresenter::OnHistory(UiEvent uiEvent) {
    if (disposed) return;
    OnHistoryCore(alive, this, uiEvent).Forget();
}

Engine::Task<void> CoordPresenter::OnHistoryCore(std::shared_ptr<bool> alive, CoordPresenter* self, UiEvent uiEvent) {
    // Ties the loading display and the running count to the life of the coroutine. The loading
    // scope is released even when the presenter is gone, but the count is a member and is lowered
    // only while the flag still holds.
    struct Running {
        std::shared_ptr<bool> alive;
        CoordPresenter* self;
        Engine::Disposable loading;
        ~Running() {
            loading.Dispose();
            if (*alive) --self->runningHistory;
        }
    } running{alive, self, self->args.layerHandler->LoadingScope()};
    // Raised straight after the guard is built, with no suspension or early return between, so the
    // decrement in the destructor always has its match. WaitSelections watches this count.
    ++self->runningHistory;
    Model& model = *self->args.model;
    // Remains empty when the step fails. Cancellation leaves at once, but any other failure is
    // logged and still goes on to the refresh, so the lists show whatever state the model is in.
    std::optional<std::vector<CoordHistoryData>> changed;
    try {
        auto applying = model.ApplyHistory(uiEvent == UiEvent::HistoryPrev);
        changed = co_await applying;
    } catch (const Engine::OperationCanceledException&) {
        co_return;
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("An outfit step could not be undone or redone: ") + error.what());
    }
    if (!*alive || self->disposed) co_return;
    if (changed)
        for (const CoordHistoryData& entry : *changed)
            if (const auto master = self->args.itemMaster ? self->args.itemMaster->GetOrDefault(entry.itemId) : nullptr)
                self->SetRentalItemFrame(master->Category());
    const pb::ItemCategory current = model.CurrentCategory();
    Tamsine::Filter::FilterModel& filter = self->filterPresenter->Model();
    if (UI::CoordList* list = self->CoordListView()) {
        // The grid goes back to where the category was stored, not where it was scrolled since.
        if (!IsTheme(current))
            list->UpdateList(model.GetCount(), model.GetScrollPos(current));
        else
            list->ReloadThemeList(model.Theme().GetThemeInfoList(current, filter, false),
                                  ThemeRow(model.GetScrollPos(current)));
    }
    // On a theme tab the side list needs a real item category, so the last one tapped there stands
    // in, just as in ChangeCategory.
    const pb::ItemCategory key = IsTheme(current) ? model.LastThemeSelectCategory() : current;
    self->SetCategoryName(key);
    self->UpdateCoordList(key, true, {});
    self->ReloadUsingEquipItemList(key);
}

// ---- the adjust panel

void CoordPresenter::OnAdjust() {
    if (disposed) return;
    OnAdjustCore(alive, this).Forget();
}

Engine::Task<void> CoordPresenter::OnAdjustCore(std::shared_ptr<bool> alive, CoordPresenter* self) {
    auto adding = self->args.layerHandler->AddFirstAsync<UI::CoordAdjust>(LayerType::Middle, SubLayerType::CoordAdjust,
                                                                          self->disposable);
    UI::CoordAdjust* panel = co_await adding;
    // The panel may arrive after the presenter has ended, or not at all, so all three conditions
    // are tested before it is stored.
    if (!*alive || !panel || self->disposed) co_return;
    self->coordAdjust = Engine::ObjectRef<UI::CoordAdjust>(panel);
    Model& model = *self->args.model;
    const Tamsine::Avatar* body = model.Avatar().CurrentMyAvatar();
    Model* modelRef = &model;
    // The callbacks read the avatar when they are called, so they follow later changes, while the
    // slider values are taken once now. Without a current avatar those start at zero.
    panel->Setup(
        model.CurrentCategory(),
        [alive, self](pb::ItemCategory category) {
            if (!*alive || self->disposed) return;
            if (UI::CoordList* list = self->CoordListView()) list->SelectCategory(category);
            // SelectCategory only concerns the list, so the presenter's own change is made here,
            // even when there is no list.
            self->ChangeCategory(category);
        },
        [alive, modelRef](pb::ItemCategory category) {
            return *alive ? modelRef->Avatar().GetCurrentMyAvatarFacePartsOffset(category) : std::array<std::int32_t, 3>{};
        },
        body && body->IsEyebrowOnHair(),
        [alive, modelRef] {
            const Tamsine::Avatar* current = *alive ? modelRef->Avatar().CurrentMyAvatar() : nullptr;
            if (!current) return 0.0f;
            // Inverts the head rotation subscription in SubscribeAdjust. A slider value of 3 is
            // stored as 3 * -HEAD_ROTATE_ADJUST; negating and dividing gives 3 again, and rounding
            // removes the float error. Changing one formula requires changing the other.
            return static_cast<float>(std::nearbyint(-current->GetHeadRotateZ() / Define::HEAD_ROTATE_ADJUST));
        },
        body ? static_cast<float>(body->HairBrightness()) : 0.0f, body ? static_cast<float>(body->HeadScale()) : 0.0f,
        body ? static_cast<float>(body->ColorTint()) : 0.0f);
    // Nothing has suspended since the last check, so this covers what Setup itself may have set
    // off, such as the panel closing.
    if (!*alive || self->disposed || !OpenOrNull(self->coordAdjust)) co_return;
    self->SubscribeAdjust(*panel);
    if (UI::CoordList* list = self->CoordListView()) {
        const pb::ItemCategory current = model.CurrentCategory();
        // The side menu is switched off while the panel is up. The closing subscription switches
        // it back on.
        list->OnSideMenuEnable(false, current, model.Avatar().IsCurrentMyAvatarFaceParamChanged(current));
    }
}

void CoordPresenter::SubscribeAdjust(UI::CoordAdjust& panel) {
    // One shared group holds all the panel's subscriptions. It ends with the panel's closing or
    // with the presenter's disposal, whichever comes first.
    auto subscriptions = std::make_shared<Engine::CompositeDisposable>();
    disposable->Add(Engine::Disposable::Create([subscriptions] { subscriptions->Dispose(); }));
    Model* model = args.model;
    std::shared_ptr<bool> living = alive;
    // Each store takes a whole step the avatar has shown first.
    const auto stepStream = [&](Engine::Rx::Observable<float> stream, auto apply, auto store) {
        // Skip(1) drops the first value of each stream, so that value is neither applied nor
        // saved. The eyebrow option below has no Skip and saves its first value too.
        subscriptions->Add(stream.Skip(1).Subscribe([model, living, apply, store](const float& value) {
            if (!*living) return;
            // Looked up for each value instead of being captured, because the current avatar can
            // change or be missing while the panel is open.
            Tamsine::Avatar* body = model->Avatar().CurrentMyAvatar();
            if (!body) return;
            // The same whole number goes to the avatar and to the save, so the two cannot differ:
            // a slider at 2.9 applies 2 and saves 2.
            const std::int32_t step = Step(value);
            (body->*apply)(step);
            (model->*store)(step);
        }));
    };
    stepStream(panel.SizeObservable(), &Tamsine::Avatar::SetCustomEyeScale, &Model::SaveMyAvatarEyeScale);
    stepStream(panel.DistanceObservable(), &Tamsine::Avatar::SetCustomEyeDistance, &Model::SaveMyAvatarEyeDistance);
    stepStream(panel.HairBrightnessObservable(), &Tamsine::Avatar::SetCustomHairBrightness,
               &Model::SaveMyAvatarBrightness);
    stepStream(panel.HeadScaleObservable(), &Tamsine::Avatar::SetCustomHeadScale, &Model::SaveMyAvatarHeadScale);
    stepStream(panel.ColorTintObservable(), &Tamsine::Avatar::SetCustomColorTint, &Model::SaveMyAvatarEyeColorTint);
    // The category is read when the value arrives, since the panel can switch category while it is
    // open. The value is passed on without being cut to a whole step.
    subscriptions->Add(panel.PositionObservable().Skip(1).Subscribe([model, living](const float& value) {
        if (*living) model->SetFacePartsOffset(model->CurrentCategory(), value);
    }));
    subscriptions->Add(panel.HeadRotateObservable().Skip(1).Subscribe([model, living](const float& value) {
        if (!*living) return;
        Tamsine::Avatar* body = model->Avatar().CurrentMyAvatar();
        if (!body) return;
        // The save that follows is given no value, so the rotation is set on the avatar first.
        body->SetHeadRotateZ(value * -Define::HEAD_ROTATE_ADJUST);
        model->SaveHeadRotateTempDraftData();
    }));
    subscriptions->Add(panel.EyebrowOptionObservable().Subscribe([model, living](const bool& on) {
        if (*living) model->SaveEyebrowOnHair(on);
    }));
    // Held as an object reference and resolved at the press, so a panel that is no longer open is
    // not touched.
    Engine::ObjectRef<UI::CoordAdjust> panelRef(&panel);
    subscriptions->Add(panel.ButtonObservable().Subscribe([panelRef](const Engine::Rx::Unit&) {
        if (UI::CoordAdjust* open = OpenOrNull(panelRef)) open->Close(false);
    }));
    subscriptions->Add(panel.ClosingObservable().Subscribe([this, living, subscriptions](const bool& closing) {
        if (!closing || !*living) return;
        Model& current = *args.model;
        const pb::ItemCategory category = current.CurrentCategory();
        const bool changed = current.Avatar().IsCurrentMyAvatarFaceParamChanged(category);
        if (UI::CoordAvatar* picture = CoordAvatarView()) picture->SetCategory(category, false);
        if (UI::CoordList* list = CoordListView()) {
            list->OnSideMenuEnable(true, category, changed);
            list->SetButtonEffect(category, ItemTypeExtension::GetItemType(category), changed);
        }
        // Comes last because it also ends the subscription this handler is running in.
        subscriptions->Dispose();
    }));
}

// ---- the filter bar

void CoordPresenter::OpenSortDialog() {
    if (disposed) return;
    filterPresenter->OpenEditorSortDialog(args.itemSortAccessor, FilterApplied()).Forget();
}

void CoordPresenter::OpenRarityFilterDialog() {
    if (disposed) return;
    filterPresenter->OpenEditorRarityDialog(FilterApplied()).Forget();
}

void CoordPresenter::OpenSearchDialog() {
    if (disposed) return;
    filterPresenter->OpenEditorSearchDialog(FilterApplied()).Forget();
}

// The dialogs call this back at some later time. The flag is tested before disposed, because
// disposed is itself a member of the presenter.
std::function<void()> CoordPresenter::FilterApplied() {
    std::shared_ptr<bool> living = alive;
    return [this, living] {
        if (*living && !disposed) ApplyFilter();
    };
}

void CoordPresenter::ClearCondition() {
    if (disposed) return;
    filterPresenter->Model().ClearCondition();
    // The list is refreshed before the stored sort is cleared, so the user sees the result even if
    // the store fails.
    ApplyFilter();
    // A store that cannot forget the kept sort must not keep the list from clearing.
    if (args.itemSortAccessor) {
        try {
            args.itemSortAccessor->ClearData();
        } catch (const Engine::Exception& error) {
            Engine::Debug::LogWarning("The kept item sort could not be forgotten: " + error.Message());
        }
    }
    // Has to follow ApplyFilter, which reopens the category at its stored position and would
    // otherwise undo the scroll to the top.
    if (UI::CoordList* list = CoordListView()) list->ScrollTop();
}

void CoordPresenter::ApplyFilter() {
    if (disposed) return;
    Model& model = *args.model;
    const Tamsine::Filter::FilterModel& filter = filterPresenter->Model();
    // Rebuilds the tab's theme cache for the filter.
    model.Theme().GetThemeInfoList(model.CurrentCategory(), filter, true);
    if (UI::CoordList* list = CoordListView())
        list->SetupFilter(filter.IsChanged(), filter.GetSortText(), filter.GetRarityFilterText(), filter.SearchText());
    // Reopening the same category runs the whole refresh: counts, used items, rental row and side
    // list are all read again under the new filter. The filter bar is set first and needs only the
    // filter's own state.
    ChangeCategory(model.CurrentCategory());
}

}  // namespace Tamsine::Coord
