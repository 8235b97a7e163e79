/*
 * Runs the item reset from the button press to the stored result, and fills a picture with the
 * avatars and room items of the posts it is based on. A press opens either the two-way choice or
 * the settings panel; a pick there leads to OnItemResetCore, whose stored kind decides which layer
 * the next press opens. The work sits in coroutines that hold a copy of the alive flag and a raw
 * presenter pointer, so after an await *alive has to be read before self is touched.
 * resetLayerOpening keeps the two layers from opening together, and rebuildBusy makes a reset and
 * an outfit rebuild take turns.
 */
#include "app/coord/presenter/CoordPresenter.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/asset/AssetHelper.h"
#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarCreator.h"
#include "app/avatar/AvatarDef.h"
#include "app/coord/ClientEquippedItem.h"
#include "app/coord/FaceParam.h"
#include "app/coord/X100Rule.h"
#include "app/coord/model/Model.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/master/IItemMaster.h"
#include "app/network/proto/ItemTypeExtension.h"
#include "app/post/PostThumbAvatarInfo.h"
#include "app/ui/coord/CoordItemSetting.h"
#include "app/ui/coord/CoordList.h"
#include "app/ui/layer/EmptyLayer.h"
#include "app/ui/layer/LayerHandler.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"

namespace Tamsine::Coord {

// Every awaited task here is named first: g++ 12 destroys the temporaries of a co_await
// expression twice.

namespace {

using ResetType = SaveData::Coord::CoordResetStateAccessor::ResetType;

// These match the indexes SelectObservable hands over. SubscribeItemResetChoice closes the layer
// on any other index too, but then starts nothing.
constexpr std::int32_t QuickResetChoice = 0;
constexpr std::int32_t DetailResetChoice = 1;

// Lowers one of the presenter's flags when the frame that raised it ends, also by a failure.
struct ResetFlagLowered {
    // Read before the flag is written: flag points into the presenter, so once *alive is false the
    // pointer must not be followed.
    std::shared_ptr<bool> alive;
    bool* flag;
    // Stays false until the flag belongs to this frame. A run whose wait ended without a turn must
    // not lower a flag that another run raised.
    bool held = false;
    ~ResetFlagLowered() {
        if (held && *alive) *flag = false;
    }
};

// The face steps a source avatar's items carry, by each item's category in the item master; ids
// the master does not know carry none.
FaceParam SourceFaceStepsOf(FaceParam face, const std::vector<ClientEquippedItem>& items,
                          const std::function<Master::IItemMaster::ItemData(const std::string&)>& masterOf) {
    // Starts from the face passed in, so a category the items lack keeps its steps, and of two
    // items in one category the later wins. The category comes from the master row, not from
    // item.Category.
    for (const ClientEquippedItem& item : items) {
        const Master::IItemMaster::ItemData row = masterOf(item.Id);
        if (!row) continue;
        switch (row->Category()) {
            case pb::HAIR: face.HairBrightness = item.HairBrightness; break;
            case pb::EYE:
                // The scale goes through TruncateStep while offset and distance are taken as they
                // are; the face line's scale below is treated like this one.
                face.EyeOffset = {X100Rule::TruncateStep(item.Scale), item.Offset, item.EyeDistance};
                face.EyeColorTint = item.EyeColorTint;
                break;
            case pb::EYEBROW: face.EyebrowOffset = item.Offset; break;
            case pb::NOSE: face.NoseOffset = item.Offset; break;
            case pb::LIP: face.LipOffset = item.Offset; break;
            case pb::FACELINE: face.HeadScale = X100Rule::TruncateStep(item.Scale); break;
            default: break;
        }
    }
    return face;
}

}  // namespace

UI::EmptyLayer* CoordPresenter::ItemResetChoice() const { return OpenOrNull(itemResetChoice); }
UI::CoordItemSetting* CoordPresenter::ItemSettingPanel() const { return OpenOrNull(itemSettingPanel); }

// ---- the reset button, the choice layer and the settings panel

void CoordPresenter::OpenItemResetDialog() {
    if (disposed) return;
    // Simple stands when nothing can be read, so a failed read still opens the choice. Only a
    // stored Detail goes straight to the settings panel.
    ResetType type = ResetType::Simple;
    try {
        type = args.model->GetPrevCoordResetState().ResetType;
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("The last item reset kind could not be read: ") + error.what());
    }
    if (type == ResetType::Detail) OpenItemResetSetting();
    else OpenItemReset();
}

void CoordPresenter::OpenItemReset() {
    if (disposed) return;
    OpenItemResetCore(alive, this).Forget();
}

void CoordPresenter::OpenItemResetSetting() {
    if (disposed) return;
    OpenItemResetSettingCore(alive, this).Forget();
}

Engine::Task<void> CoordPresenter::OpenItemResetCore(std::shared_ptr<bool> alive, CoordPresenter* self) {
    ReuseRun run(alive, self);
    // One of the two is open or opening: a further press opens nothing.
    if (self->disposed || self->resetLayerOpening || self->ItemResetChoice() || self->ItemSettingPanel()) co_return;
    // The reference to the new layer exists only after the await. Until then this flag is what
    // makes a second press return at the guard above; it falls at the end of the frame, when
    // itemResetChoice is already set.
    self->resetLayerOpening = true;
    ResetFlagLowered opening{alive, &self->resetLayerOpening, true};
    UI::EmptyLayer* choice = nullptr;
    try {
        auto adding = self->args.layerHandler->AddAsync<UI::EmptyLayer>(LayerType::Middle,
                                                                         SubLayerType::CoordResetDialog, {},
                                                                         self->disposable);
        choice = co_await adding;
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("The item reset choice could not be opened: ") + error.what());
        co_return;
    }
    if (!*alive || self->disposed || !choice) co_return;
    self->itemResetChoice = Engine::ObjectRef<UI::EmptyLayer>(choice);
    choice->SetVisibleScene(self->args.model->IsSolo());
    self->SubscribeItemResetChoice(*choice);
}

void CoordPresenter::SubscribeItemResetChoice(UI::EmptyLayer& choice) {
    const Engine::ObjectRef<UI::EmptyLayer> choiceRef(&choice);
    std::shared_ptr<bool> living = alive;
    auto subscriptions = std::make_shared<Engine::CompositeDisposable>();
    disposable->Add(Engine::Disposable::Create([subscriptions] { subscriptions->Dispose(); }));
    subscriptions->Add(choice.SelectObservable().Subscribe([living, this, choiceRef, subscriptions](const std::int32_t& index) {
        // One choice per opening: the layer closes before what was chosen starts.
        subscriptions->Dispose();
        if (!*living) return;
        if (UI::EmptyLayer* open = OpenOrNull(choiceRef)) open->Close(false);
        // Forgotten only while it is still the remembered layer, so a newer one is not dropped.
        // This has to come before OpenItemResetSetting, whose core opens nothing while
        // ItemResetChoice() finds a layer.
        if (itemResetChoice.Get() == choiceRef.Get()) itemResetChoice = {};
        if (disposed) return;
        // Index 0 resets at once with isDefault true; index 1 resets nothing yet and only swaps
        // this layer for the settings panel.
        if (index == QuickResetChoice) OnItemReset(true);
        else if (index == DetailResetChoice) OpenItemResetSetting();
    }));
    subscriptions->Add(choice.ClosingObservable().Subscribe([subscriptions](const bool& closing) {
        if (closing) subscriptions->Dispose();
    }));
}

Engine::Task<void> CoordPresenter::OpenItemResetSettingCore(std::shared_ptr<bool> alive, CoordPresenter* self) {
    ReuseRun run(alive, self);
    // The flag is shared with OpenItemResetCore, so a choice layer that is still being opened
    // blocks the panel as well.
    if (self->disposed || self->resetLayerOpening || self->ItemResetChoice() || self->ItemSettingPanel()) co_return;
    self->resetLayerOpening = true;
    ResetFlagLowered opening{alive, &self->resetLayerOpening, true};
    Model& model = *self->args.model;
    // Read before the layer is added, so that a failure leaves no panel behind to close.
    Model::ResetStatus status;
    try {
        status = model.GetCoordResetSettingStatus();
    } catch (const std::exception& error) {
        // Switches that cannot be read cannot be shown or stored either: no panel.
        Engine::Debug::LogWarning(std::string("The item reset switches could not be read: ") + error.what());
        co_return;
    }
    UI::CoordItemSetting* panel = nullptr;
    try {
        auto adding = self->args.layerHandler->AddAsync<UI::CoordItemSetting>(
            LayerType::Middle, SubLayerType::CoordItemSetting, {}, self->disposable);
        panel = co_await adding;
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("The item reset settings could not be opened: ") + error.what());
        co_return;
    }
    if (!*alive || self->disposed || !panel) co_return;
    self->itemSettingPanel = Engine::ObjectRef<UI::CoordItemSetting>(panel);
    panel->Setup(status, model.IsSolo());
    self->SubscribeItemSettingPanel(*panel);
}

void CoordPresenter::SubscribeItemSettingPanel(UI::CoordItemSetting& panel) {
    const Engine::ObjectRef<UI::CoordItemSetting> panelRef(&panel);
    std::shared_ptr<bool> living = alive;
    Model* model = args.model;
    auto subscriptions = std::make_shared<Engine::CompositeDisposable>();
    disposable->Add(Engine::Disposable::Create([subscriptions] { subscriptions->Dispose(); }));
    // Closes this panel and forgets it; false when the presenter is gone or going.
    auto closePanel = [living, this, panelRef, subscriptions] {
        // Disposed before Close, so that closing the panel does not run these handlers again.
        subscriptions->Dispose();
        if (!*living) return false;
        if (UI::CoordItemSetting* open = OpenOrNull(panelRef)) open->Close(false);
        // Cleared before the caller goes on: Back leads to OpenItemReset, whose core returns while
        // ItemSettingPanel() still finds a panel.
        if (itemSettingPanel.Get() == panelRef.Get()) itemSettingPanel = {};
        return !disposed;
    };
    // A switch is stored as it changes, not when the reset is pressed, so leaving by Back keeps
    // the changes. A failed store is logged and the panel stays open.
    subscriptions->Add(panel.ChangeObservable().Subscribe([living, model](const UI::ICoordItemSetting::Setting& change) {
        if (!*living) return;
        try {
            model->SetCoordSetting(change.first, change.second);
        } catch (const std::exception& error) {
            Engine::Debug::LogWarning(std::string("An item reset switch could not be stored: ") + error.what());
        }
    }));
    subscriptions->Add(panel.ResetObs().Subscribe([this, closePanel](const Engine::Rx::Unit&) {
        if (closePanel()) OnItemReset(false);
    }));
    subscriptions->Add(panel.BackObs().Subscribe([this, closePanel](const Engine::Rx::Unit&) {
        if (closePanel()) OpenItemReset();
    }));
    subscriptions->Add(panel.ClosingObservable().Subscribe([subscriptions](const bool& closing) {
        if (closing) subscriptions->Dispose();
    }));
}

// ---- resetting

void CoordPresenter::OnItemReset(bool isDefault) {
    if (disposed) return;
    OnItemResetCore(alive, this, isDefault).Forget();
}

Engine::Task<void> CoordPresenter::OnItemResetCore(std::shared_ptr<bool> alive, CoordPresenter* self, bool isDefault) {
    ReuseRun run(alive, self);
    // Taken before the wait for a turn, so the loading scope also covers the time another rebuild
    // still needs.
    Engine::Disposable loading = self->args.layerHandler->LoadingScope();
    ScopeRelease release{loading};
    // A reset writes the avatars and the room as a rebuild does: one after the other.
    ResetFlagLowered turn{alive, &self->rebuildBusy};
    {
        auto waiting = TakeTurn(alive, self, &CoordPresenter::rebuildBusy);
        // TakeTurn raises the flag and answers true, or answers false for a presenter that is gone
        // or disposed. Storing the answer in held makes turn lower the flag on every later way
        // out, and leave it alone otherwise.
        turn.held = co_await waiting;
    }
    if (!turn.held) co_return;
    Model& model = *self->args.model;
    try {
        auto resetting = model.ResetItems(isDefault, false);
        co_await resetting;
    } catch (const Engine::OperationCanceledException&) {
        co_return;
    } catch (const std::exception& error) {
        // The kind of the last reset stays as it was: this one did not happen.
        Engine::Debug::LogWarning(std::string("The items could not be reset: ") + error.what());
        co_return;
    }
    if (!*alive || self->disposed) co_return;
    self->ChangeCategory(model.CurrentCategory());
    try {
        // OpenItemResetDialog reads this at the next press: after OnItemReset(false) it holds
        // Detail, so the settings panel opens without the choice. A failed store does not undo the
        // reset.
        model.SaveCoordResetState(isDefault ? ResetType::Simple : ResetType::Detail);
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("The item reset kind could not be stored: ") + error.what());
    }
}

// ---- a mix's source avatars and a mix's or mash-up's source room

Engine::Task<void> CoordPresenter::CreateCollaboratorAsync() { return CreateCollaboratorCore(alive, this); }

// Builds the source avatars one after another. A source that cannot be built is skipped and the
// rest go on, while a cancellation ends the whole run.
Engine::Task<void> CoordPresenter::CreateCollaboratorCore(std::shared_ptr<bool> alive, CoordPresenter* self) {
    if (self->disposed) co_return;
    Model& model = *self->args.model;
    // Copied: the awaits below may outlive the model's list.
    const std::vector<Post::PostThumbAvatarInfo> sources = model.MixPostThumbAvatarInfos();
    Master::IItemMaster* master = self->args.itemMaster;
    // Falls back to AvatarCreator's lookup when the presenter has no item master.
    // ChangeCollabModeCore has no such fallback and uses the item's own category instead.
    const auto masterOf = [master](const std::string& id) -> Master::IItemMaster::ItemData {
        return master ? master->GetOrDefault(id) : AvatarCreator::GetMaster(id);
    };
    const Engine::CancellationToken token = self->tokenSource->Token();
    for (const Post::PostThumbAvatarInfo& source : sources) {
        CoordAvatarModel& avatars = model.Avatar();
        // Adding an id again would replace its entry and leave the earlier avatar standing unlisted.
        if (avatars.GetAvatar(source.avatarId)) {
            Engine::Debug::LogWarning("A mix source avatar whose id is in the picture already is left out: " +
                                      std::to_string(source.avatarId));
            continue;
        }
        std::vector<std::string> ids;
        ids.reserve(source.fashionItems.size());
        for (const ClientEquippedItem& item : source.fashionItems) ids.push_back(item.Id);
        Tamsine::Avatar* body = nullptr;
        try {
            auto creating = AvatarCreator::CreateAsync(self->args.avatarRoot, std::move(ids), true, false, false, token);
            body = co_await creating;
        } catch (const Engine::OperationCanceledException&) {
            co_return;
        } catch (const std::exception& error) {
            Engine::Debug::LogWarning(std::string("A mix source avatar could not be built: ") + error.what());
            continue;
        }
        if (!*alive || self->disposed) {
            // The avatar is not in the model's list yet, so it has to be destroyed here.
            if (body) Engine::Object::Destroy(body->gameObject());
            co_return;
        }
        if (!body) continue;
        const auto data = avatars.AddAvatar(source.avatarId, body, false, source.avatarName.Value(), true);
        if (!data) continue;
        // The first item marked SKIN decides, and the search stops there even when its id is
        // empty; the default skin then stays, whatever a later SKIN item holds.
        std::string skin(AvatarDef::DEFAULT_SKIN_ITEM_ID);
        for (const ClientEquippedItem& item : source.fashionItems) {
            if (item.Category != pb::SKIN) continue;
            if (!item.Id.empty()) skin = item.Id;
            break;
        }
        data->SetSkin(skin);
        avatars.ChangeAvatar(source.avatarId, true);
        body->ApplyReverseItems(false);
        // One item with the eyebrow flag is enough for the whole avatar, whichever item carries
        // it.
        bool onHair = false;
        for (const ClientEquippedItem& item : source.fashionItems) onHair = onHair || item.IsEyebrowOnHair;
        // Applied as one record so that steps from someone else's post are held to the editor's
        // range; the record only stores the eyebrow flag, the call after it draws it.
        FaceParam face = SourceFaceStepsOf(body->GetFaceParam(), source.fashionItems, masterOf);
        face.IsEyebrowOnHair = face.IsEyebrowOnHair || onHair;
        body->SetFaceParam(&face);
        if (onHair) body->SetEyebrowOnHair(true);
        // Here the master's category finds the skin, not the one stored with the item. Without a
        // match the body gets no colour id from this loop.
        for (const ClientEquippedItem& item : source.fashionItems) {
            const Master::IItemMaster::ItemData row = masterOf(item.Id);
            if (!row || row->Category() != pb::SKIN) continue;
            body->SetSkin(AssetHelper::GetColorId(item.Id));
            break;
        }
        const ClientAvatarPosition& at = source.clientAvatarPosition;
        avatars.SetAvatarPosition(source.avatarId, at);
        body->SetHeadRotateZ(at.HeadRotateZ);
    }
}

Engine::Task<void> CoordPresenter::ChangeCollabMode() { return ChangeCollabModeCore(alive, this); }

Engine::Task<void> CoordPresenter::ChangeCollabModeCore(std::shared_ptr<bool> alive, CoordPresenter* self) {
    if (self->disposed) co_return;
    Model& model = *self->args.model;
    // Runs even when there is no source room: null becomes an empty list below, the loop does
    // nothing and only the item list changes its category.
    model.ResetRoomItem();
    const std::vector<ClientEquippedItem>* room = model.GetCollaboratorRoomItems();
    // Copied: the awaits below may outlive the model's list.
    const std::vector<ClientEquippedItem> items = room ? *room : std::vector<ClientEquippedItem>{};
    Master::IItemMaster* master = self->args.itemMaster;
    for (const ClientEquippedItem& item : items) {
        const Master::IItemMaster::ItemData row = master ? master->GetOrDefault(item.Id) : nullptr;
        // Items of a place type are skipped. The master's category decides where there is a row,
        // otherwise the one stored with the item.
        if (ItemTypeExtension::IsPlaceType(row ? row->Category() : item.Category)) continue;
        try {
            auto attaching = model.AttachRoomItem(item.Id, false, true);
            co_await attaching;
        } catch (const Engine::OperationCanceledException&) {
            co_return;
        } catch (const std::exception& error) {
            Engine::Debug::LogWarning("A source room item could not be placed: " + item.Id + ": " + error.what());
        }
        // Checked after each item, failed ones included, because the next pass uses the model
        // again.
        if (!*alive || self->disposed) co_return;
    }
    if (UI::CoordList* list = self->CoordListView()) list->ChangeCategory(pb::AVATAR, pb::DRESS);
}

}  // namespace Tamsine::Coord
