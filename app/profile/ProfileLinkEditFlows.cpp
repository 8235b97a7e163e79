// The own profile's picture and link edits on the profile presenter: the gallery picture cropped
// to the square the crop frame shows, the link list and the dialog for one link.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/profile/ProfilePostModel.h"
#include "app/profile/ProfilePostThumbPresenter.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/popup/GalleryImageLoader.h"
#include "app/ui/profile/ProfileEditLinkTopView.h"
#include "app/ui/profile/ProfileEditLinkView.h"
#include "app/ui/profile/ProfileLinkEditItem.h"
#include "app/ui/profile/ProfileThumbEditView.h"
#include "app/user/ProfileBasicModel.h"
#include "app/utility/graphics/TextureUtility.h"
#include "engine/core/Format.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Operators.h"
#include "engine/scene/Component.h"
#include "app/ui/layer/LayerHandler.h"  // after the views: its inline camera getter needs the full type

namespace Tamsine::Profile {

namespace {

using UI::Profile::ProfileEditLinkTopView;
using UI::Profile::ProfileEditLinkView;
using UI::Profile::ProfileLinkEditItem;
using UI::Profile::ProfileThumbEditView;
using LinkResult = pb::UpdateLinksResponse::ResultType;
using ThumbResult = pb::UpdateThumbResponse::ResultType;
using LinkRef = std::shared_ptr<ClientUser::ProfileLinkModel>;

// Engine::Format puts the list's MaxLinkCount() in place of {0}; with a limit of 5 the toast reads
// "追加できるリンクは5件までです".
constexpr const char* LinkLimitToast = "追加できるリンクは{0}件までです";
constexpr float LinkLimitToastSeconds = 1.5f;
constexpr const char* LinkDeleteBody = "リンクを削除しますか？";
constexpr const char* LinkDeleteLabel = "削除";
constexpr const char* LinkKeepLabel = "キャンセル";

// Null for SUCCESS and for results the table does not know: those show nothing.
const char* LinkMessageOf(LinkResult result) {
    // Decides only what the user sees. ShowLinkResult publishes the result's name in any case,
    // also for those that give null here.
    switch (result) {
        case pb::UpdateLinksResponse::NONE: return "リンクを変更できませんでした";
        case pb::UpdateLinksResponse::NG_WORD: return "NGワードが含まれています";
        case pb::UpdateLinksResponse::INVALID_FORMAT: return "リンクの形式が不正です";
        case pb::UpdateLinksResponse::NOT_FOUND: return "ユーザーが見つかりませんでした";
        default: return nullptr;
    }
}

// Null for SUCCESS (the model shows the new picture already) and for unknown results.
const char* ThumbMessageOf(ThumbResult result) {
    switch (result) {
        case pb::UpdateThumbResponse::NONE: return "サムネイルを変更できませんでした";
        case pb::UpdateThumbResponse::NOT_FOUND: return "ユーザーが見つかりませんでした";
        case pb::UpdateThumbResponse::INVALID_FORMAT: return "画像のUrl形式が不正です";
        default: return nullptr;
    }
}

// The shown profile when it is the own one: the links the flows edit are its links.
const ClientUser::ProfileBasicModel* OwnProfileOfLinks(const ProfilePostModel& model) {
    // Null when another user's profile is shown or none is. The flows ask again after each wait,
    // because the shown profile can change while a view opens.
    const ClientUser::ProfileBasicModel* shown = model.CurrentProfileModel();
    return shown && shown->IsSelf() ? shown : nullptr;
}

}  // namespace

// ---- the picture

Engine::Task<void> ProfilePostThumbPresenter::OpenThumbEditView() { return OpenThumbEditCore(profileAlive, this); }

// Takes the flag and the presenter as parameters, so both are held in the coroutine's frame. After
// a wait, self may be touched only once *alive has been found true; the other Core flows keep the
// same rule.
Engine::Task<void> ProfilePostThumbPresenter::OpenThumbEditCore(std::shared_ptr<bool> alive,
                                                                ProfilePostThumbPresenter* self) {
    if (self->IsDisposed()) co_return;
    // Made on the first use and kept, so later picks go through the same loader.
    if (!self->galleryImageLoader) self->galleryImageLoader = std::make_shared<GalleryImageLoader>(self->layerHandler);
    std::shared_ptr<Engine::Texture2D> picked;
    {
        Engine::Task<std::shared_ptr<Engine::Texture2D>> picking = self->galleryImageLoader->GetTextureFromGallery();
        picked = co_await picking;
    }
    // Nothing picked, no permission, or a file the codecs refuse: no crop frame.
    if (!*alive || !picked || self->IsDisposed()) co_return;
    Engine::ObjectRef<ProfileThumbEditView> cropRef;
    {
        Engine::Task<ProfileThumbEditView*> adding = self->layerHandler.AddFirstAsync<ProfileThumbEditView>(
            LayerType::Front, SubLayerType::ProfileIconEditView, self->profileDisposable);
        cropRef = Engine::ObjectRef<ProfileThumbEditView>(co_await adding);
    }
    if (!*alive) co_return;
    // The crop view may have been closed, or be gone, by the time the opening ends; then the
    // picked picture is dropped and nothing is sent.
    ProfileThumbEditView* crop = cropRef.Get();
    if (!crop || crop->Closed()) co_return;
    crop->Setup(picked);
    // One square per frame: a second tap while it closes sends nothing more.
    Engine::TakeUntilDestroy(crop->OnEditEndObservable(), *crop)
        .Take(1)
        .Subscribe([self, alive, cropRef, picked](const ProfileThumbEditView::EditData& data) {
            // This handler owns a share of the picked picture, so the full-size source is still
            // there to cut from, whatever the view does with its own.
            if (!*alive) return;
            // Cut from the picture as picked, at its own resolution, not from what the frame draws.
            std::shared_ptr<Engine::Texture2D> square = App::Scripts::Utility::TextureUtility::TrimTextureFromSource(
                *picked, data.TotalSize, data.TrimSize, data.CenterPos);
            if (ProfileThumbEditView* open = cropRef.Get(); open && !open->Closed()) open->Close(false);
            // The crop view is already closing while the square is sent, so the outcome can reach
            // the user only through ShowThumbResult's message.
            ChangeThumbCore(alive, self, std::move(square)).Forget();
        });
}

Engine::Task<void> ProfilePostThumbPresenter::ChangeThumbCore(std::shared_ptr<bool> alive,
                                                              ProfilePostThumbPresenter* self,
                                                              std::shared_ptr<Engine::Texture2D> square) {
    ThumbResult result = pb::UpdateThumbResponse::NONE;
    {
        // A square the crop refused comes back as NONE.
        Engine::Task<ThumbResult> changing = self->profileModel.ChangeThumb(std::move(square));
        result = co_await changing;
    }
    // The flag has to be tested first: with the presenter destroyed, self->IsDisposed() would read
    // freed memory, and the short circuit prevents that.
    if (!*alive || self->IsDisposed()) co_return;
    self->ShowThumbResult(result);
}

// Publishes first, so the stream also hears of results that show no message, such as SUCCESS.
void ProfilePostThumbPresenter::ShowThumbResult(ThumbResult result) {
    PublishEditResult(pb::UpdateThumbResponse::ResultType_Name(result));
    if (const char* message = ThumbMessageOf(result)) ShowSimpleDialog(message);
}

// ---- the link list

Engine::Task<void> ProfilePostThumbPresenter::OpenLinkEditTopView() { return OpenLinkEditTopCore(profileAlive, this); }

Engine::Task<void> ProfilePostThumbPresenter::OpenLinkEditTopCore(std::shared_ptr<bool> alive,
                                                                  ProfilePostThumbPresenter* self) {
    // The list can be opened only for the own profile. The same test follows after the wait, as
    // the view is filled from whichever profile is shown by then.
    if (self->IsDisposed() || !OwnProfileOfLinks(self->profileModel)) co_return;
    Engine::ObjectRef<ProfileEditLinkTopView> layerRef;
    {
        Engine::Task<ProfileEditLinkTopView*> adding = self->layerHandler.AddFirstAsync<ProfileEditLinkTopView>(
            LayerType::Front, SubLayerType::ProfileLinkView, self->profileDisposable);
        layerRef = Engine::ObjectRef<ProfileEditLinkTopView>(co_await adding);
    }
    if (!*alive) co_return;
    ProfileEditLinkTopView* layer = layerRef.Get();
    if (!layer || layer->Closed()) co_return;
    // Another profile came up while it opened.
    if (!OwnProfileOfLinks(self->profileModel)) {
        layer->Close(true);
        co_return;
    }
    Engine::TakeUntilDestroy(layer->OnClickLinkEditObs(), *layer).Subscribe([self, alive](std::int32_t linkId) {
        if (*alive) self->OpenLinkEditView(linkId).Forget();
    });
    Engine::TakeUntilDestroy(layer->OnClickLinkAddObs(), *layer).Subscribe([self, alive](Engine::Rx::Unit) {
        // -1 stands for a new link. OpenLinkEditCore then adds instead of changing and leaves out
        // the delete button; existing links pass their index, which is 0 or more.
        if (*alive) self->OpenLinkEditView(-1).Forget();
    });
    // Read once here, so the toast handler keeps a plain number and has no need to go back to the
    // layer.
    const int maxLinkCount = layer->MaxLinkCount();
    Engine::TakeUntilDestroy(layer->OnClickLinkAddDisableObs(), *layer)
        .Subscribe([self, alive, maxLinkCount](Engine::Rx::Unit) {
            if (!*alive) return;
            self->layerHandler.AddBottomToast(Engine::Format(LinkLimitToast, maxLinkCount), LinkLimitToastSeconds)
                .Forget();
        });
    // Filled before the changes are followed, because FollowLinks compares an added link's index
    // with the number of rows already there. No wait lies between the two calls.
    self->ReloadLinkEditTopView(*layer);
    self->FollowLinks(*layer);
}

// Makes all rows anew from the own profile's links. If the own profile is no longer shown, the
// list is set up empty.
void ProfilePostThumbPresenter::ReloadLinkEditTopView(ProfileEditLinkTopView& layer) {
    std::vector<ProfileLinkEditItem::LinkItem> items;
    if (const ClientUser::ProfileBasicModel* own = OwnProfileOfLinks(profileModel)) {
        const auto& links = own->Links();
        // The row's id is the link's index in the model, not its place among the rows. With a null
        // entry in the middle, links 0 and 2 become two rows with ids 0 and 2, so an edit still
        // reaches the right link.
        for (int i = 0; i < links.Count(); ++i)
            if (const LinkRef& link = links[i]) items.push_back({i, link->Title, link->Url});
    }
    layer.Setup(items);
}

void ProfilePostThumbPresenter::FollowLinks(ProfileEditLinkTopView& layer) {
    // Subscribes to the links of the profile shown now. A refill asks for the own profile afresh,
    // so it does not depend on this pointer staying valid.
    const ClientUser::ProfileBasicModel* own = OwnProfileOfLinks(profileModel);
    if (!own) return;
    const std::shared_ptr<bool> alive = profileAlive;
    const Engine::ObjectRef<ProfileEditLinkTopView> layerRef(&layer);
    const auto& links = own->Links();
    // Each subscription holds its own copy, so this lambda outlives the method. It therefore looks
    // up the flag and the layer on every call and does nothing once either is gone.
    auto refill = [this, alive, layerRef] {
        if (!*alive) return;
        if (ProfileEditLinkTopView* open = layerRef.Get(); open && !open->Closed()) ReloadLinkEditTopView(*open);
    };
    Engine::TakeUntilDestroy(links.ObserveAdd(), layer)
        .Subscribe([alive, layerRef, refill](const Engine::Rx::CollectionAddEvent<LinkRef>& added) {
            if (!*alive) return;
            ProfileEditLinkTopView* open = layerRef.Get();
            if (!open || open->Closed()) return;
            // The rows carry the links' indices: only a link at the end is one more row; one put
            // back in the middle (a refused delete) moves the rows after it, so all are made again.
            if (!added.Value || added.Index != static_cast<int>(open->LinkItemObjects().size())) {
                // With three rows, ids 0 to 2, a link added at index 3 is appended below, while
                // one added at index 1 comes here: the old links 1 and 2 are now 2 and 3, and
                // their rows would open the wrong link.
                refill();
                return;
            }
            // Adds a single row and leaves the present ones untouched.
            open->AddLinkItem({added.Index, added.Value->Title, added.Value->Url});
        });
    // A removal also shifts indices: without link 0, the former link 1 becomes 0. Dropping just
    // one row would leave the others with ids one too high.
    Engine::TakeUntilDestroy(links.ObserveRemove(), layer)
        .Subscribe([refill](const Engine::Rx::CollectionRemoveEvent<LinkRef>&) { refill(); });
    Engine::TakeUntilDestroy(links.ObserveMove(), layer)
        .Subscribe([refill](const Engine::Rx::CollectionMoveEvent<LinkRef>&) { refill(); });
    Engine::TakeUntilDestroy(links.ObserveReplace(), layer)
        .Subscribe([refill](const Engine::Rx::CollectionReplaceEvent<LinkRef>&) { refill(); });
    Engine::TakeUntilDestroy(links.ObserveReset(), layer).Subscribe([refill](Engine::Rx::Unit) { refill(); });
}

// ---- one link

Engine::Task<void> ProfilePostThumbPresenter::OpenLinkEditView(int linkId) {
    return OpenLinkEditCore(profileAlive, this, linkId);
}

// One dialog serves both cases: a linkId below 0 adds a link, and 0 or more edits the link at that
// index. The index is captured by the handlers and used as it is when the edit is sent.
Engine::Task<void> ProfilePostThumbPresenter::OpenLinkEditCore(std::shared_ptr<bool> alive,
                                                               ProfilePostThumbPresenter* self, int linkId) {
    if (self->IsDisposed() || !OwnProfileOfLinks(self->profileModel)) co_return;
    Engine::ObjectRef<ProfileEditLinkView> dialogRef;
    {
        Engine::Task<ProfileEditLinkView*> adding = self->layerHandler.AddFirstAsync<ProfileEditLinkView>(
            LayerType::Front, SubLayerType::ProfileLinkEditView, self->profileDisposable);
        dialogRef = Engine::ObjectRef<ProfileEditLinkView>(co_await adding);
    }
    if (!*alive) co_return;
    ProfileEditLinkView* dialog = dialogRef.Get();
    if (!dialog || dialog->Closed()) co_return;
    // Looked up again after the wait because the index must fit the links as they are now. With
    // three links left, 3 is refused and 2 passes; -1 is below any count, so a new link gets
    // through the same test.
    const ClientUser::ProfileBasicModel* own = OwnProfileOfLinks(self->profileModel);
    // The profile changed, or the row's link went, while the dialog opened.
    if (!own || linkId >= own->Links().Count()) {
        dialog->Close(true);
        co_return;
    }
    self->GuardNativeInput(*dialog, [dialogRef](bool show) {
        if (ProfileEditLinkView* open = dialogRef.Get()) open->ShowEditText(show);
    });
    // One edit of the dialog at a time: a second done or delete while one is sent is dropped.
    const auto busy = std::make_shared<bool>(false);
    Engine::TakeUntilDestroy(dialog->LinkEditedObs(), *dialog)
        .Subscribe([self, alive, dialogRef, linkId, busy](const std::pair<std::string, std::string>& edited) {
            if (!*alive || *busy) return;
            *busy = true;
            // The view reports the address first and the title second, while AddLink and
            // ChangeLink take the title first. Both are strings, so a swap would compile without
            // complaint.
            const auto& [url, title] = edited;
            Engine::Task<LinkResult> sending = linkId < 0 ? self->profileModel.AddLink(title, url)
                                                          : self->profileModel.ChangeLink(linkId, title, url);
            // The request is made here, where the presenter is known to be alive, and its task is
            // handed over. Adding, changing and deleting thus share one path for the result and
            // for releasing busy.
            SendLinkEditCore(alive, self, dialogRef, std::move(sending), busy).Forget();
        });
    // A new link has nothing to delete, so the handler and the default texts are set up for
    // existing links only.
    if (linkId >= 0) {
        Engine::TakeUntilDestroy(dialog->LinkDeleteObs(), *dialog)
            .Subscribe([self, alive, dialogRef, linkId, busy](Engine::Rx::Unit) {
                if (!*alive || *busy) return;
                self->OpenLinkDeleteConfirmDialog([self, alive, dialogRef, linkId, busy] {
                        // Tested again because busy is set only on confirmation: while the
                        // question was up, an edit may have been sent or the presenter may have
                        // gone.
                        if (!*alive || *busy) return;
                        *busy = true;
                        SendLinkEditCore(alive, self, dialogRef, self->profileModel.DeleteLink(linkId), busy).Forget();
                    })
                    .Forget();
            });
        // The entry itself may be null, as in the list; the dialog then keeps its own texts. The
        // address goes first here, as in the edited pair.
        if (const LinkRef& link = own->Links()[linkId]) dialog->SetDefaultValue(link->Url.Value(), link->Title.Value());
    }
    dialog->SetDeleteButtonActive(linkId >= 0);
}

Engine::Task<void> ProfilePostThumbPresenter::SendLinkEditCore(std::shared_ptr<bool> alive,
                                                               ProfilePostThumbPresenter* self,
                                                               Engine::ObjectRef<ProfileEditLinkView> layer,
                                                               Engine::Task<LinkResult> sending,
                                                               std::shared_ptr<bool> busy) {
    // The flag is released right after this, before the test of *alive. It has its own shared
    // ownership and can be written without the presenter, and after a refusal the open dialog must
    // accept the next try.
    const LinkResult result = co_await sending;
    *busy = false;
    if (!*alive || self->IsDisposed()) co_return;
    if (ProfileEditLinkView* open = layer.Get(); open && !open->Closed())
        self->LinkEditPostProcess(*open, result);
    else
        // Closed meanwhile: the user still learns that the change did not go through.
        self->ShowLinkResult(result);
}

void ProfilePostThumbPresenter::LinkEditPostProcess(ProfileEditLinkView& layer, LinkResult result) {
    ShowLinkResult(result);
    // Only SUCCESS closes the dialog; after a refusal it stays open with the typed texts. Closed()
    // is asked once more because publishing the result can run subscribers that close it.
    if (result == pb::UpdateLinksResponse::SUCCESS && !layer.Closed()) layer.Close(false);
}

// Used whether or not the dialog is still open, so each finished edit is published once while the
// presenter lives, and a message appears only for the results LinkMessageOf knows.
void ProfilePostThumbPresenter::ShowLinkResult(LinkResult result) {
    PublishEditResult(pb::UpdateLinksResponse::ResultType_Name(result));
    if (const char* message = LinkMessageOf(result)) ShowSimpleDialog(message);
}

Engine::Task<void> ProfilePostThumbPresenter::OpenLinkDeleteConfirmDialog(std::function<void()> onConfirm) {
    return OpenLinkDeleteConfirmCore(profileAlive, this, std::move(onConfirm));
}

// Runs onConfirm only when the delete button is pressed. If the dialog fails to open or is closed
// some other way, nothing is called; since busy is not set yet at that point, the link dialog
// stays usable.
Engine::Task<void> ProfilePostThumbPresenter::OpenLinkDeleteConfirmCore(std::shared_ptr<bool> alive,
                                                                        ProfilePostThumbPresenter* self,
                                                                        std::function<void()> onConfirm) {
    if (self->IsDisposed()) co_return;
    Engine::ObjectRef<UI::DialogLayer> dialogRef;
    {
        // Opened through AddDialog, so the guard on the link dialog counts it as a cover and hides
        // the native text fields until it closes.
        Engine::Task<UI::DialogLayer*> adding = self->layerHandler.AddDialog(LayerType::Front, self->profileDisposable);
        dialogRef = Engine::ObjectRef<UI::DialogLayer>(co_await adding);
    }
    if (!*alive) co_return;
    UI::DialogLayer* dialog = dialogRef.Get();
    if (!dialog || dialog->Closed()) co_return;
    // The order of the labels decides what index 0 means in the handler below. Swapping them here
    // alone would make the cancel button delete the link.
    dialog->AddBody(LinkDeleteBody).SetupTwoButton(LinkDeleteLabel, LinkKeepLabel);
    // -1 (closed otherwise) and the second button do nothing.
    Engine::TakeUntilDestroy(dialog->ButtonObs(), *dialog).Take(1).Subscribe([alive, onConfirm](std::int32_t index) {
        if (*alive && index == 0 && onConfirm) onConfirm();
    });
}

}  // namespace Tamsine::Profile
