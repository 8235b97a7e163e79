// The finish presenter's decorations: stickers, balloons, taps, removal, clear, restore and undo.
#include <cmath>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/asset/GifHosts.h"
#include "app/avatar/Avatar.h"
#include "app/coord/ClientAvatarPosition.h"
#include "app/coord/Define.h"
#include "app/coord/DecoHistoryAction.h"
#include "app/coord/model/CoordAvatarModel.h"
#include "app/coord/model/Model.h"
#include "app/coord/model/history/DecoHistoryData.h"
#include "app/coord/presenter/CoordFinishPresenter.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/hashtag/HashTagService.h"
#include "app/stamp/Model.h"
#include "app/stamp/Presenter.h"
#include "app/ui/coord/CoordBalloon.h"
#include "app/ui/coord/CoordConfirm.h"
#include "app/ui/deco/Balloon.h"
#include "app/ui/deco/Dragger.h"
#include "app/ui/deco/TextStamp.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/widget/UIFlip.h"
#include "app/utility/input/ScreenInput.h"
#include "engine/core/CultureInfo.h"
#include "engine/core/Format.h"
#include "engine/core/Quaternion.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Tamsine::Coord {

namespace {

// std::fmod keeps the sign of its input, so negative remainders are lifted by one turn: -90
// becomes 270, while 450 becomes 90. The finite check comes first because fmod of an infinity or
// NaN is NaN, which would then spread into the transforms the undo writes.
float PositiveDegreesOfDeco(float degrees) {
    if (!std::isfinite(degrees)) return 0;
    const float r = std::fmod(degrees, 360.0f);
    return r < 0 ? r + 360.0f : r;
}

// A stored rotation as the undo applies it: Euler angles in degrees, each in 0..360.
Engine::Vector3 EulerOfDeco(const Engine::Quaternion& rotation) {
    const Engine::Vector3 e = rotation.eulerAngles();
    return {PositiveDegreesOfDeco(e.x), PositiveDegreesOfDeco(e.y), PositiveDegreesOfDeco(e.z)};
}

// Takes a null object, so the result of an ObjectRef's Get() can go straight in. The caller has
// one null test for both cases: no object, or an object without a Dragger.
Dragger* MoverOfDeco(Engine::GameObject* object) { return object ? object->GetComponent<Dragger>() : nullptr; }

// A stored number outside the four styles draws the plain white one.
TextStampType StampTypeOfDeco(std::int32_t type) {
    return type >= 0 && type <= 3 ? static_cast<TextStampType>(type) : TextStampType::White;
}

// Stickers and balloons share one budget; text and hashtags do not count. With 3 stickers and 2
// balloons the number compared is 5. The test is for "no room for one more", so it has to run
// before an add, not after it.
bool IsStickerOrBalloonLimitReached(DecoModel& decos) {
    return decos.GetCount(DecoType::Giphy) + decos.GetCount(DecoType::Balloon) >= Define::MaxDecoGiphyNum;
}

// The number in the message is the same constant the limit check compares with, so the two cannot
// drift apart. The invariant culture keeps the digits the same under any device locale.
std::string StampLimitText() {
    return Engine::Format(Engine::CultureInfo::InvariantCulture(), CoordFinishPresenter::StampLimitToast,
                          Define::MaxDecoGiphyNum);
}

// Runs as a disposal action, possibly long after the user answered the dialog. By then the
// reference may be empty or the dialog closed, and both cases do nothing.
void CloseDialogOfDeco(const Engine::ObjectRef<UI::DialogLayer>& ref) {
    if (UI::DialogLayer* open = ref.Get())
        if (!open->Closed()) open->Close(true);
}

}  // namespace

// ---- the screen's callbacks

void CoordFinishPresenter::AddDecoCallbacks(UI::CoordConfirmCallbacks& callbacks) {
    // Each callback copies this shared flag, so the flag can still be read after the presenter is
    // gone. The raw self pointer may be followed only after the flag has read true; a new callback
    // must keep that order.
    std::shared_ptr<bool> living = alive;
    CoordFinishPresenter* self = this;
    callbacks.onAddDeco = [living, self](const DecoItem& deco) {
        if (*living) self->OnAddDeco(deco);
    };
    callbacks.onDragStart = [living, self](Dragger* mover) {
        if (*living) self->OnDecoDragStart(mover);
    };
    callbacks.onTapDeco = [living, self](Dragger* mover) {
        // A callback cannot await, so the tap's task is let go here and does its own checks after
        // each suspension.
        if (*living) self->OnTapDeco(mover).Forget();
    };
    // Only the id is used. OnDecoRemove builds its history entry from the record the model hands
    // back, not from the text and colours passed here.
    callbacks.onRemove = [living, self](const std::string& id, const std::string&, std::int32_t, Engine::Color,
                                        Engine::Color) {
        if (*living) self->OnDecoRemove(id);
    };
    callbacks.onDecoUpdate = [living, self](Dragger* mover) {
        if (*living && mover) self->model.DecoUpdate(*mover);
    };
    // The model saves a reorder itself.
    callbacks.onDecoReorder = [living, self](std::int32_t from, std::int32_t to) {
        if (*living) self->model.DecoModel().Reorder(from, to);
    };
    callbacks.onTextChange = [living, self](Dragger* mover, std::int32_t textType, const std::string& text,
                                            Engine::Color textColor, Engine::Color textBgColor, TextSize textSize,
                                            HAlign textAlign, bool isFlip) {
        if (*living) self->OnTextChange(mover, textType, text, textColor, textBgColor, textSize, textAlign, isFlip);
    };
}

// ---- GIF stickers

Engine::Task<void> CoordFinishPresenter::OpenGiphy() {
    // The flag and self are parameters, not captures. A coroutine copies its parameters into its
    // frame, but captures stay in the lambda object, which is destroyed at the end of this
    // statement. With captures, the code after the first co_await would read freed memory.
    return [](std::shared_ptr<bool> alive, CoordFinishPresenter* self) -> Engine::Task<void> {
        Model& model = self->model;
        if (self->disposed) co_return;
        if (IsStickerOrBalloonLimitReached(model.DecoModel())) {
            self->Toast(StampLimitText());
            co_return;
        }
        Stamp::Presenter* picker = self->services.stampPresenter;
        // A second press while the picker is up would place every pick twice.
        if (!picker || picker->IsOpen() || !self->CoordConfirm()) co_return;
        // Gestures go off before the picker starts to open, so nothing on the screen is dragged
        // behind it. Once it is up, either its closing stream or the disposable added to the
        // screen below turns them on again.
        Input::ScreenInput::Enable = false;
        picker->SetUsingStickerUrls(model.DecoModel().GetDistinctGiphyAllUrls());
        Stamp::Presenter::StampViewObs streams;
        try {
            auto opening = picker->OpenStampView(true, {Stamp::StampTab::Sticker});
            streams = co_await opening;
        } catch (const std::exception&) {
            // A picker that does not open leaves the screen as it was.
            if (*alive) Input::ScreenInput::Enable = true;
            co_return;
        }
        if (!*alive || !streams.layer || self->disposed || !self->CoordConfirm()) {
            // No picker opened (one is up already), or the screen went while it opened.
            Input::ScreenInput::Enable = true;
            // A null layer means this call opened nothing, and a picker that is up then belongs to
            // an earlier call. So the picker is closed only when this call got a layer.
            if (streams.layer && picker->IsOpen()) picker->CloseStampView();
            co_return;
        }
        // Both subscriptions live in one group, shared by the closing handler and the screen's
        // teardown. Whichever comes first disposes it, and IsDisposed tells the teardown that the
        // picker has already finished.
        auto subscriptions = std::make_shared<Engine::CompositeDisposable>();
        subscriptions->Add(streams.SelectedGifObs.Subscribe([alive, self](const std::string& url) {
            if (!*alive || self->disposed) return;
            UI::CoordConfirm* view = self->CoordConfirm();
            if (!view) return;
            // The limit may have been reached since the picker opened.
            if (IsStickerOrBalloonLimitReached(self->model.DecoModel())) {
                self->Toast(StampLimitText());
                return;
            }
            // The address is checked before the view gets it, because a sticker's address is also
            // saved with the decoration and loaded again by InitializeDeco and the undo.
            if (!GifHosts::IsAllowed(url)) {
                self->Toast(StickerRefusedToast);
                return;
            }
            // A pick starts at 0, 0 with scale 1 and no rotation. The last false stands where
            // InitializeDeco passes IsInit: the sticker counts as the user's own, so a clear
            // removes it even on a mashup.
            view->AddSticker(url, 0, 0, 1, 0, false, false, false);
        }));
        // The stream is read in two phases. True gives the gestures back while picks are still
        // listened to; false ends both subscriptions.
        subscriptions->Add(streams.ClosingObs.Subscribe([subscriptions](const bool& closing) {
            if (closing)
                Input::ScreenInput::Enable = true;
            else
                subscriptions->Dispose();
        }));
        // The picker goes with the finish screen, and gives the gestures back.
        self->screenDisposable->Add(Engine::Disposable::Create([picker, subscriptions] {
            // If the picker has already closed by itself, this must not touch the gesture switch
            // or close a picker that was opened later by someone else.
            if (subscriptions->IsDisposed()) return;
            subscriptions->Dispose();
            Input::ScreenInput::Enable = true;
            if (picker->IsOpen()) picker->CloseStampView();
        }));
        self->CloseConfirmModeWindow();
    }(alive, this);
}

void CoordFinishPresenter::OnSelectGiphy(const std::string& url) {
    // The recently used list would show, and so fetch, an address outside the GIF hosts.
    if (!GifHosts::IsAllowed(url)) {
        Toast(StickerRefusedToast);
        return;
    }
    if (services.stampModel) services.stampModel->SaveStickerHistory(url);
    Toast(GiphyHistoryToast);
}

// ---- balloons

Engine::Task<void> CoordFinishPresenter::OpenBalloonList() {
    return [](std::shared_ptr<bool> alive, CoordFinishPresenter* self) -> Engine::Task<void> {
        if (self->disposed) co_return;
        if (IsStickerOrBalloonLimitReached(self->model.DecoModel())) {
            self->Toast(StampLimitText());
            co_return;
        }
        if (!self->CoordConfirm()) co_return;
        // Only a new picker: one already open is being handled.
        auto opening = self->layerHandler.AddFirstAsync<UI::CoordBalloon>(LayerType::Middle, SubLayerType::CoordBalloon,
                                                                          self->disposable);
        // The result is null when the layer handler made no new picker, and the check below then
        // leaves without touching the one already open.
        UI::CoordBalloon* picker = co_await opening;
        if (!*alive || !picker || self->disposed) co_return;
        UI::CoordConfirm* screen = self->CoordConfirm();
        if (!screen) {
            picker->Close(true);
            co_return;
        }
        // The hidden state of the screen's UI is shared by three ways out: a pick, the picker's
        // closing and the screen's teardown. A pick followed by the closing disposes it twice, so
        // the handle is shared and not owned by one handler.
        auto hide = std::make_shared<Engine::Disposable>(screen->UiHideScope());
        auto subscriptions = std::make_shared<Engine::CompositeDisposable>();
        subscriptions->Add(picker->ClosingObservable().Subscribe([hide, subscriptions](const bool&) {
            hide->Dispose();
            subscriptions->Dispose();
        }));
        subscriptions->Add(picker->SelectedObs().Subscribe([alive, self, hide](const std::string& key) {
            // Comes before the liveness check, so the hidden UI is released even when the
            // presenter can no longer handle the pick.
            hide->Dispose();
            if (!*alive || self->disposed) return;
            // The key is a parameter by value because the stream's reference need not outlive the
            // handler, while this coroutine goes on after its first co_await.
            [](std::shared_ptr<bool> alive, CoordFinishPresenter* self, std::string key) -> Engine::Task<void> {
                UI::CoordConfirm* view = self->CoordConfirm();
                if (!view) co_return;
                if (IsStickerOrBalloonLimitReached(self->model.DecoModel())) {
                    self->Toast(StampLimitText());
                    co_return;
                }
                // The balloon is placed with empty text and a fully transparent colour, and the
                // text maker opens on it straight away. The tap handler is kept by the balloon, so
                // it carries the liveness flag with it.
                Dragger* mover = view->AddBalloon(
                    [alive, self](const std::string& id) {
                        if (*alive) self->OnTapTextField(id);
                    },
                    key, std::string(), Engine::Color(0, 0, 0, 0), TextSize::S, HAlign::Center, 0, 0, 1, 0, false,
                    false, false, false);
                if (!mover) co_return;
                // The text maker works on the model's record, not on the element. The record is
                // looked up by the mover's id, and without one there is nothing to edit.
                const DecoItem* added = self->model.DecoModel().Get(mover->Id());
                if (!added) co_return;
                auto making = self->OpenTextMaker(added, false);
                co_await making;
            }(alive, self, key)
                .Forget();
        }));
        Engine::ObjectRef<UI::CoordBalloon> pickerRef(picker);
        // The subscriptions go first, so closing the picker here no longer reaches the closing
        // handler. That is why the hide scope is disposed by hand before the close.
        self->screenDisposable->Add(Engine::Disposable::Create([pickerRef, hide, subscriptions] {
            subscriptions->Dispose();
            hide->Dispose();
            if (UI::CoordBalloon* open = pickerRef.Get())
                if (!open->Closed()) open->Close(true);
        }));
    }(alive, this);
}

// ---- the elements of the decorations

void CoordFinishPresenter::InitializeDeco() {
    // Builds a screen element for each stored decoration and ties the two together by id and
    // object reference. Records are read, not added, so the caller must have loaded the model
    // first, as OnDecoRestore does with PreparingDeco.
    UI::CoordConfirm* view = CoordConfirm();
    if (!view) return;
    DecoModel& decos = model.DecoModel();
    // By id: an add call may reach back into the model.
    std::vector<std::string> ids;
    for (const DecoItem& deco : decos.DecoItems()) ids.push_back(deco.Id);
    std::shared_ptr<bool> living = alive;
    for (const std::string& id : ids) {
        // Looked up afresh on each pass, since an earlier add call may have changed the list and
        // left an old pointer dangling. An id that has gone is skipped.
        DecoItem* d = decos.Get(id);
        if (!d) continue;
        const std::string value = d->Value.value_or(std::string());
        const float x = d->Position.x, y = d->Position.y;
        const auto type = static_cast<std::int32_t>(d->TextStampType);
        Dragger* element = nullptr;
        switch (d->DecoType) {
            case DecoType::Giphy:
                element = view->AddSticker(value, x, y, d->Scale, d->Rotate, true, true, d->IsInit);
                break;
            case DecoType::Text:
                element = view->AddText(type, value, d->TextColor, d->TextBgColor, x, y, d->Scale, d->Rotate, true,
                                        true, d->IsInit);
                break;
            case DecoType::HashTag:
                element = view->AddHashTag(type, value, d->TextColor, d->TextBgColor, x, y, d->Scale, d->Rotate, true,
                                           true, d->IsInit);
                break;
            case DecoType::Balloon:
                element = view->AddBalloon(
                    [living, this](const std::string& tapped) {
                        if (*living) OnTapTextField(tapped);
                    },
                    d->BalloonKey.value_or(std::string()), value, d->TextColor, d->TextSize, d->TextAlign, x, y,
                    d->Scale, d->Rotate, d->IsFlip, true, true, d->IsInit);
                break;
            default:
                break;
        }
        if (!element) continue;
        // The add call above may have moved or dropped the record, so the pointer from before it
        // must not be used any more.
        d = decos.Get(id);
        if (!d) continue;
        const Engine::ObjectRef<Engine::GameObject> made(element->gameObject());
        // The history outlives the screen's elements: its entries follow the new one.
        model.ReplaceDecoHistory(d->Id, d->SceneObject, made);
        // Must follow ReplaceDecoHistory, which needs the old reference to find the entries that
        // point at the previous element.
        d->SceneObject = made;
        // Gives the new element the record's id. Taps, drags and removals report a mover, and its
        // id is what leads back to the record.
        element->SetId(d->Id);
    }
}

void CoordFinishPresenter::OnAddDeco(const DecoItem& deco) {
    // A decoration marked IgnoreHistory still gets its record, but no undo step, so undo will not
    // take it away again. The re-made and reloaded ones must not become steps of their own.
    model.DecoModel().Add({deco});
    if (!deco.IgnoreHistory) model.PushDecoHistory({DecoHistoryData(DecoHistoryAction::Add, deco)});
}

void CoordFinishPresenter::OnDecoDragStart(Dragger* mover) {
    // Saves the pose before the drag changes it. The undo treats this entry as a Move and puts
    // that pose back.
    if (mover) model.PushDecoHistory({DecoHistoryData(*mover)});
}

// ---- taps

Engine::Task<void> CoordFinishPresenter::OnTapDeco(Dragger* mover) {
    return [](std::shared_ptr<bool> alive, CoordFinishPresenter* self,
              Engine::ObjectRef<Dragger> moverRef) -> Engine::Task<void> {
        Dragger* tapped = moverRef.Get();
        if (!tapped || self->disposed) co_return;
        // A mover reports its tap before it makes itself current.
        const bool wasCurrent = Dragger::Current() == tapped;
        const std::string id = tapped->Id();
        self->CloseConfirmModeWindow();
        DecoModel& decos = self->model.DecoModel();
        // With fixed siblings the tap does not go to the model. Instead the tapped decoration
        // alone stays enabled and the others are switched off, which leaves the order of the
        // elements as it is.
        if (Dragger::IsFixSibling()) {
            for (const DecoItem& deco : decos.DecoItems())
                if (Dragger* other = MoverOfDeco(deco.SceneObject.Get())) other->SetEnable(deco.Id == id);
        } else {
            decos.Tap(*tapped);
        }
        // The first tap on a decoration only selects it; a tap on the one already current goes on.
        // Text and hashtags then open the text maker, balloons are mirrored, and stickers do
        // nothing more.
        DecoItem* d = decos.Get(id);
        if (!d || !wasCurrent) co_return;
        switch (d->DecoType) {
            case DecoType::Text:
            case DecoType::HashTag: {
                const bool isHashTag = d->DecoType == DecoType::HashTag;
                // Copied before the text maker opens, because the record may be changed or gone
                // after the co_await. The search below therefore uses the text as it was when
                // tapped.
                std::string keyword = d->Value.value_or(std::string());
                auto opening = self->OpenTextMaker(d, isHashTag);
                co_await opening;
                if (!*alive || self->disposed || !isHashTag) co_return;
                if (HashTag::HashTagService* tags = self->services.hashTagService) tags->Clear();
                // The stored text may begin with the sign but the search wants the bare word:
                // "#cat" is searched as "cat". One sign is cut, so "##cat" becomes "#cat".
                if (!keyword.empty() && keyword.front() == '#') keyword.erase(0, 1);
                auto searching = self->SearchHashTagForMaker(std::move(keyword));
                co_await searching;
                break;
            }
            case DecoType::Balloon: {
                Engine::GameObject* object = d->SceneObject.Get();
                if (!object) co_return;
                // Pushed before IsFlip is written, so that the entry holds the old side and the
                // undo can return to it.
                self->model.PushDecoHistory({DecoHistoryData(DecoHistoryAction::Change, *d)});
                UI::UIFlip* flip = nullptr;
                if (auto* balloon = object->GetComponent<Balloon>()) flip = balloon->uiFlip.Get();
                if (!flip) flip = object->GetComponentInChildren<UI::UIFlip>(true);
                // What is on the screen wins over the record: if the element shows mirrored while
                // the record says false, the result is false. The record's own value is used only
                // when the element has no UIFlip.
                const bool mirrored = !(flip ? flip->Horizontal() : d->IsFlip);
                if (flip) flip->SetHorizontal(mirrored);
                d->IsFlip = mirrored;
                // Kept at once: a flip only waiting for the next save is lost if the app goes first.
                decos.SaveDecoDraftData();
                break;
            }
            default:
                break;
        }
    }(alive, this, Engine::ObjectRef<Dragger>(mover));
}

// ---- removing, clearing and restoring

void CoordFinishPresenter::OnDecoRemove(const std::string& id) {
    // An id the model does not hold changes nothing: no history step, no button update. Otherwise
    // the returned copy goes into the history, with the old object reference that the undo later
    // uses to relink older entries.
    std::optional<DecoItem> removed = model.DecoModel().Remove(id);
    if (!removed) return;
    if (UI::CoordConfirm* view = CoordConfirm())
        view->EnableDecoClearBtn(model.DecoModel().GetCountWithoutInit(DecoType::None) > 0);
    model.PushDecoHistory({DecoHistoryData(DecoHistoryAction::Remove, *removed)});
}

std::vector<DecoHistoryData> CoordFinishPresenter::CreateDecoClearHistory() const {
    // All entries go into one step, so a single undo press brings everything back. On a mashup the
    // initial decorations are left out: with 2 initial and 3 added there are 3 entries, elsewhere
    // 5. OnDecoClear must skip the same ones, or the undo would double those that stayed.
    const bool isMashup = model.IsMashup();
    std::vector<DecoHistoryData> step;
    for (const DecoItem& deco : const_cast<Model&>(model).DecoModel().DecoItems())
        if (!(isMashup && deco.IsInit)) step.emplace_back(DecoHistoryAction::Clear, deco);
    return step;
}

Engine::Task<void> CoordFinishPresenter::OnDecoClear() {
    return [](std::shared_ptr<bool> alive, CoordFinishPresenter* self) -> Engine::Task<void> {
        if (self->disposed) co_return;
        self->CloseConfirmModeWindow();
        auto opening = self->layerHandler.AddDialog(LayerType::Front);
        UI::DialogLayer* dialog = co_await opening;
        if (!*alive || !dialog) co_return;
        const Engine::ObjectRef<UI::DialogLayer> dialogRef(dialog);
        // Ties the dialog to the presenter, so it does not stay open with buttons that no longer
        // do anything.
        self->disposable->Add(Engine::Disposable::Create([dialogRef] { CloseDialogOfDeco(dialogRef); }));
        dialog->AddBody(DecoClearDialogBody).AddNegativeButton("削除").AddPositiveButton("キャンセル");
        self->disposable->Add(dialog->ButtonObs().Subscribe([alive, self](const std::int32_t& index) {
            // Index 0 is the delete button, added first above. Any other answer leaves the
            // decorations alone.
            if (!*alive || self->disposed || index != 0) return;
            Model& model = self->model;
            const bool isMashup = model.IsMashup();
            // Built while the records still exist; after the model's Clear there would be nothing
            // left to copy.
            std::vector<DecoHistoryData> step = self->CreateDecoClearHistory();
            // Nothing cleared leaves no empty step for the undo button to spend a press on.
            if (!step.empty()) model.PushDecoHistory(std::move(step));
            UI::CoordConfirm* view = self->CoordConfirm();
            if (view)
                for (const DecoItem& deco : model.DecoModel().DecoItems())
                    if (!(isMashup && deco.IsInit)) view->OnRemoveDeco(deco.Id);
            // Follows the loop above, which reads the ids from these records to remove their rows.
            // The flag keeps a mashup's initial decorations, matching the test in that loop and in
            // the history step.
            model.DecoModel().Clear(isMashup);
            if (view) view->EnableDecoClearBtn(false);
            model.DecoModel().SaveDecoDraftData();
        }));
    }(alive, this);
}

Engine::Task<void> CoordFinishPresenter::OnDecoRestore() {
    return [](std::shared_ptr<bool> alive, CoordFinishPresenter* self) -> Engine::Task<void> {
        if (self->disposed) co_return;
        self->CloseConfirmModeWindow();
        // Only a mix has a host's arrangement to go back to. The mode window is closed in any
        // case.
        if (!self->model.IsMix()) co_return;
        auto opening = self->layerHandler.AddDialog(LayerType::Front);
        UI::DialogLayer* dialog = co_await opening;
        if (!*alive || !dialog) co_return;
        const Engine::ObjectRef<UI::DialogLayer> dialogRef(dialog);
        self->disposable->Add(Engine::Disposable::Create([dialogRef] { CloseDialogOfDeco(dialogRef); }));
        dialog->AddBody(DecoRestoreDialogBody).SetupTwoButton("復元", "キャンセル");
        self->disposable->Add(dialog->ButtonObs().Subscribe([alive, self](const std::int32_t& index) {
            if (!*alive || self->disposed || index != 0) return;
            Model& model = self->model;
            UI::CoordConfirm* view = self->CoordConfirm();
            // The rows point at records the model is about to drop.
            if (view)
                for (const DecoItem& deco : model.DecoModel().DecoItems()) view->OnRemoveDeco(deco.Id);
            // The draft has to go before PreparingDeco loads, or the load could find the edits
            // that are being thrown away. InitializeDeco comes third because it draws what was
            // loaded.
            model.DeleteDecoTempDraft(model.CurrentPostIndex());
            const std::int32_t loaded = model.PreparingDeco();
            self->InitializeDeco();
            view = self->CoordConfirm();
            if (view) {
                view->EnableDecoClearBtn(loaded > 0);
                view->OnLayerModeChange(model.IsLayerModeCustom);
            }
            for (const AvatarPtr& avatar : model.Avatar().ShowAvatars()) {
                // The user's own avatar stays where it is. The others return to the host's place,
                // and one without a stored position is left as it stands.
                if (!avatar || avatar->IsMyAvatar) continue;
                const std::optional<ClientAvatarPosition> p = model.MixHostAvatarPosition(avatar->AvatarId);
                if (!p) continue;
                self->SetAvatarAndDragger(avatar, {p->X, p->Y, 0}, {0, p->RotateY, p->RotateZ}, p->Scale);
            }
            // Saved last, so the draft holds the avatars' restored places.
            model.SaveMoverTempDraftData();
        }));
    }(alive, this);
}

// ---- undo

void CoordFinishPresenter::OnDecoPrev() {
    UI::CoordConfirm* view = CoordConfirm();
    // The elements an undo works on live on the screen; the step waits for it.
    if (disposed || !view) return;
    view->CloseModeWindow();
    // This takes the step off the history, so all reasons to give up are checked before it. A
    // return after this point would lose the step.
    std::optional<std::vector<DecoHistoryData>> step = model.GetDecoHistory();
    if (!step || step->empty()) return;
    DecoModel& decos = model.DecoModel();
    std::shared_ptr<bool> living = alive;
    // Captures by value, unlike the helpers below: a re-made balloon keeps this handler after the
    // function has returned. The others capture locals by reference and must not be stored.
    const auto onTapTextField = [living, this](const std::string& id) {
        if (*living) OnTapTextField(id);
    };
    const auto enableClear = [&] {
        if (UI::CoordConfirm* open = CoordConfirm())
            open->EnableDecoClearBtn(decos.GetCountWithoutInit(DecoType::None) > 0);
    };
    // Re-makes a decoration as the user's own under a new id; null when the screen could not.
    const auto recreate = [&](const DecoHistoryData& e, float x, float y, float scale, float rotate) -> Dragger* {
        UI::CoordConfirm* open = CoordConfirm();
        if (!open) return nullptr;
        const std::string value = e.Value.value_or(std::string());
        // The last false marks the result as not initial, so a later clear includes it. Any type
        // not named here is made as text, which means an avatar entry must not get this far.
        switch (e.Type) {
            case DecoHistoryType::Sticker:
                return open->AddSticker(value, x, y, scale, rotate, true, false, false);
            case DecoHistoryType::HashTag:
                return open->AddHashTag(e.TextType, value, e.TextColor, e.TextBgColor, x, y, scale, rotate, true,
                                        false, false);
            case DecoHistoryType::Balloon:
                return open->AddBalloon(onTapTextField, e.BalloonKey.value_or(std::string()), value, e.TextColor,
                                        e.TextSize, e.TextAlign, x, y, scale, rotate, e.IsFlip, true, false, false);
            default:
                return open->AddText(e.TextType, value, e.TextColor, e.TextBgColor, x, y, scale, rotate, true, false,
                                     false);
        }
    };
    // The decoration's element: by its entry, else by the record of its id.
    const auto elementOf = [&](const DecoHistoryData& e) -> Engine::GameObject* {
        if (Engine::GameObject* object = e.SceneObject.Get()) return object;
        const DecoItem* d = decos.Get(e.Id);
        return d ? d->SceneObject.Get() : nullptr;
    };
    // Declared before it is assigned because the two helpers call each other: undoing a Remove
    // calls undoDragBefore, which calls undo for the Move.
    std::function<void(const std::vector<DecoHistoryData>&)> undo;
    // The Move recorded when the drag to the remover began; any other step is put back untouched.
    const auto undoDragBefore = [&](const std::function<bool(const DecoHistoryData&)>& matches) {
        // Dragging A onto the remover leaves Move(A), then Remove(A). One press takes the Remove
        // and, through here, the Move as well, so A returns to where the drag began. If the step
        // below is about B or has several entries, it is pushed back for the next press.
        std::optional<std::vector<DecoHistoryData>> before = model.GetDecoHistory();
        if (!before) return;
        if (before->size() == 1 && (*before)[0].Action == DecoHistoryAction::Move && matches((*before)[0]))
            undo(*before);
        else
            model.PushDecoHistory(std::move(*before));
    };
    undo = [&](const std::vector<DecoHistoryData>& entries) {
        for (const DecoHistoryData& e : entries) {
            const bool isAvatar = e.Type == DecoHistoryType::Avatar;
            const Engine::Vector3 euler = EulerOfDeco(e.Rotation);
            switch (e.Action) {
                case DecoHistoryAction::Add:
                    if (isAvatar) {
                        DeleteAvatar(e.AvatarId, true);
                    } else {
                        if (UI::CoordConfirm* open = CoordConfirm()) open->OnRemoveDeco(e.Id);
                        // The element must be found before the record is removed, since elementOf
                        // may need that record. The removed copy is the last resort, and only then
                        // is the object destroyed.
                        Engine::GameObject* object = elementOf(e);
                        std::optional<DecoItem> removed = decos.Remove(e.Id);
                        if (!object && removed) object = removed->SceneObject.Get();
                        if (object) Engine::Object::Destroy(object);
                        enableClear();
                    }
                    break;
                case DecoHistoryAction::Move:
                    if (isAvatar) {
                        const AvatarPtr avatar = model.Avatar().GetAvatar(e.AvatarId);
                        UI::CoordConfirm* open = CoordConfirm();
                        Dragger* mover = open ? open->GetDragger(e.AvatarId) : nullptr;
                        Tamsine::Avatar* body = avatar ? avatar->Avatar() : nullptr;
                        if (!mover || !body) break;
                        mover->Init(e.Position, e.Scale.x, euler);
                        // Init takes one scale number and Euler angles, so the exact rotation and
                        // the three scale axes are written after it. In the other order Init could
                        // overwrite them.
                        mover->transform()->SetLocalRotation(e.Rotation);
                        mover->transform()->SetLocalScale(e.Scale);
                        body->SetScale(e.Scale.x, e.Scale.y, e.Scale.z);
                        // The entry holds the place of the mover's frame, which is converted to
                        // the avatar's own place with depth flattened to 0. It must be stored
                        // before OnAvatarRotation, which shows the avatar at the stored place.
                        Engine::Vector3 at = ConvertAvatarPos(e.Position, e.Scale.x);
                        at.z = 0;
                        avatarPosDic[e.AvatarId] = at;
                        // Turns the avatar as a rotation gesture does, keeping its facing, and
                        // shows it at its place.
                        OnAvatarRotation(avatar, euler);
                        mover->AdjustFrameSize(body->GetScale(), true);
                        mover->SetLastRotation(euler);
                        model.SaveMoverTempDraftData();
                    } else {
                        Engine::GameObject* object = elementOf(e);
                        Dragger* mover = MoverOfDeco(object);
                        // The object is required, the mover is not: without one the transform is
                        // still restored, and only the frame and last rotation are skipped.
                        if (!object) break;
                        if (mover) mover->Init(e.Position, e.Scale.x, euler);
                        object->transform()->SetLocalPosition(e.Position);
                        object->transform()->SetLocalRotation(e.Rotation);
                        object->transform()->SetLocalScale(e.Scale);
                        if (mover) {
                            mover->SetLastRotation(euler);
                            mover->AdjustFrameSize(e.Scale.x, true);
                        }
                        // The mover's id is preferred to the entry's, because a decoration that
                        // was re-made by an earlier undo lives under a new id.
                        decos.Update(mover ? mover->Id() : e.Id, object);
                        model.SaveMoverTempDraftData();
                    }
                    break;
                case DecoHistoryAction::Change: {
                    if (isAvatar) break;
                    const std::string value = e.Value.value_or(std::string());
                    // The element is redrawn if it can be found, but the record is replaced either
                    // way. For a balloon this also restores the side it faced, since OnTapDeco
                    // records a flip as a Change.
                    if (Engine::GameObject* object = elementOf(e)) {
                        if (auto* stamp = object->GetComponentInChildren<TextStamp>(true))
                            stamp->Setup(StampTypeOfDeco(e.TextType), value, e.TextColor, e.TextBgColor);
                        if (auto* balloon = object->GetComponentInChildren<Balloon>(true))
                            balloon->UpdateText(value, e.TextColor, e.TextSize, e.TextAlign, e.IsFlip);
                    }
                    decos.Replace(e.Id, StampTypeOfDeco(e.TextType), e.TextColor, e.TextBgColor, e.Value, e.TextSize,
                                  e.TextAlign, e.IsFlip);
                    break;
                }
                case DecoHistoryAction::Remove:
                    if (isAvatar) {
                        const std::int64_t avatarId = e.AvatarId;
                        AddAvatar(avatarId, true).Forget();
                        if (const AvatarPtr avatar = model.Avatar().GetAvatar(avatarId); avatar && avatar->IsShow)
                            SetAvatarAndDragger(avatar, e.Position, {-euler.x, -euler.y, -euler.z}, e.Scale.x);
                        undoDragBefore([avatarId](const DecoHistoryData& m) {
                            return m.Type == DecoHistoryType::Avatar && m.AvatarId == avatarId;
                        });
                    } else if (Dragger* made = recreate(e, 0, 0, 1, 0)) {
                        const std::string newId = made->Id();
                        // Relinks the older entries to the new element and id. This must come
                        // before undoDragBefore, which recognises the Move by the new id. The
                        // element was made at 0, 0 with scale 1 because that Move then supplies
                        // the real pose.
                        model.ReplaceDecoHistory(newId, e.SceneObject,
                                                 Engine::ObjectRef<Engine::GameObject>(made->gameObject()));
                        undoDragBefore([newId](const DecoHistoryData& m) {
                            return m.Type != DecoHistoryType::Avatar && m.Id == newId;
                        });
                    }
                    break;
                case DecoHistoryAction::Clear:
                    if (isAvatar) break;
                    // Unlike a Remove, a clear has no drag before it, so the pose comes from the
                    // entry itself. Decorations turn in the plane, so the z angle is enough: a
                    // stored turn of -90 is passed as 270.
                    if (Dragger* made = recreate(e, e.Position.x, e.Position.y, e.Scale.x, euler.z)) {
                        const Engine::ObjectRef<Engine::GameObject> object(made->gameObject());
                        const std::string newId = made->Id();
                        model.ReplaceDecoHistory(newId, e.SceneObject, object);
                        // Writes the new element's reference and pose into its record, after the
                        // history has been relinked.
                        decos.Update(newId, object.Get());
                    }
                    break;
                case DecoHistoryAction::ReplaceAvatar:
                    if (isAvatar) ReplaceAvatar(e.AvatarId, true);
                    break;
            }
        }
    };
    undo(*step);
    // Runs after the whole step, since undoing may have added, removed or replaced an avatar.
    CheckSecondAvatarTutorialBtn();
}

}  // namespace Tamsine::Coord
