/*
 * Runs the chat screen for one room at a time: it puts up the message view and the header, starts
 * the model's room behind them, and turns the model's events into changes to the list, the input
 * bar and the dialogs. Each Open makes an Opening record that its coroutines and handlers share;
 * after a wait they compare it with current, so a superseded opening cannot touch the newer one.
 * Subscriptions gather in disposable, which the next Open clears. Closing callbacks may destroy
 * the presenter, hence the local copies of alive. hasFrontLayer records whether the bar must stay
 * hidden.
 */
#include "app/nativechat/Presenter.h"

#include <exception>
#include <utility>

#include "app/asset/cache/ChatVoiceLoader.h"
#include "app/chat/GrpcChatClient.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/nativechat/Model.h"
#include "app/nativechat/PresenterOpening.h"
#include "app/tutorial/ChatTutorialPresenter.h"
#include "app/ui/chat/NativeChatCells.h"
#include "app/ui/chat/NativeChatItemData.h"
#include "app/ui/chat/view/FrontMenuLayer.h"
#include "app/ui/chat/view/MessageMenuItem.h"
#include "app/ui/chat/view/NativeChatHeader.h"
#include "app/ui/chat/view/NativeChatRequestDialog.h"
#include "app/ui/chat/view/NativeChatView.h"
#include "app/ui/chat/voice/VoiceRecordView.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/user/IReadOnlyAccount.h"
#include "app/user/IReadOnlyUserModel.h"
#include "engine/core/Debug.h"
#include "engine/input/GUIUtility.h"
#include "engine/rx/Operators.h"
#include "engine/rx/TaskBridge.h"
#include "engine/scene/Component.h"
#include "framework/input/ChatInputField.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"

namespace Tamsine::NativeChat {

namespace {

using Permission = pb::ChatMessagePermissionType_Enum;
using UI::Chat::MessageMenuItem;
using UI::Chat::NativeChatHeader;
using UI::Chat::NativeChatRequestDialog;
using UI::Chat::NativeChatView;

// REQUIRE_REQUEST counts as writable because the first message sent is the request itself. NONE, a
// permission not yet known, does not count.
bool Writable(Permission permission) {
    return permission == pb::ChatMessagePermissionType_Enum_REQUIRE_REQUEST ||
           permission == pb::ChatMessagePermissionType_Enum_APPROVED;
}

// Rethrowing is the way to reach the exception's text; a type not derived from std::exception logs
// only what. The pointer must not be null, so call this from a catch block with
// std::current_exception().
void LogFailure(const char* what, std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning(std::string(what) + ": " + e.what());
    } catch (...) {
        Engine::Debug::LogWarning(what);
    }
}

}  // namespace

Presenter::Presenter(Engine::Guid id, const User::IReadOnlyUserModel& userModel, Model& model, LayerHandler& layerHandler,
                     AwsFileUploader* uploader, Loaders::ChatVoiceLoader& chatVoiceLoader,
                     Stamp::Presenter& stampPresenter, GetClient getClient)
    : id(id),
      userModel(userModel),
      model(model),
      layerHandler(layerHandler),
      uploader(uploader),
      chatVoiceLoader(chatVoiceLoader),
      stampPresenter(stampPresenter),
      getClient(std::move(getClient)),
      chatTutorialPresenter(std::make_unique<Tutorial::ChatTutorialPresenter>(id, layerHandler)),
      cancellationTokenSource(std::make_unique<Engine::CancellationTokenSource>()),
      disposable(std::make_shared<Engine::CompositeDisposable>()) {
    NativeChatView::RegisterTemplate();
    NativeChatHeader::RegisterTemplate();
    NativeChatRequestDialog::RegisterTemplate();
    UI::Chat::Voice::VoiceRecordView::RegisterTemplate();
    UI::Chat::RegisterChatCellTemplates();
}

Presenter::~Presenter() {
    // alive turns false only after Dispose, which checks it midway. If a callback inside a running
    // Dispose destroys the presenter, the nested call returns at once, and the flag then tells the
    // outer call to stop before it touches freed members.
    Dispose();
    *alive = false;
}

bool Presenter::IsOpen() const { return view.Get() != nullptr; }
UI::Chat::NativeChatView* Presenter::View() const { return view.Get(); }
UI::Chat::NativeChatHeader* Presenter::HeaderView() const { return headerView.Get(); }

std::string Presenter::OwnMid() const {
    const User::IReadOnlyAccount* account = userModel.Account();
    return account ? account->Mid() : std::string();
}

// ---- opening and closing

void Presenter::Open(std::string targetMid, std::string roomId, std::function<void()> onClose,
                     std::shared_ptr<Chat::IGrpcChatClient> grpcClient) {
    if (disposed) return;
    const std::shared_ptr<bool> live = alive;
    // Whatever the last opening showed goes at once; its close action runs as it goes.
    disposable->Clear();
    if (!*live || disposed) return;
    // Cancelling the old opening makes a view or header still loading for it dispose itself on
    // arrival instead of being installed. The model is reset only after that, ready for the next
    // room.
    if (current) {
        current->cancellation.Cancel();
        current->ReleaseClient();
    }
    model.Dispose();

    auto opening = std::make_shared<Opening>();
    opening->targetMid = std::move(targetMid);
    opening->roomId = std::move(roomId);
    opening->onClose = std::move(onClose);
    // A client handed in is shared, so this opening takes a reference of its own; otherwise one is
    // created. With neither a client nor getClient the opening goes on with a null client.
    if (grpcClient) {
        grpcClient->AddReferenceCount();
        opening->client = std::move(grpcClient);
    } else if (getClient) {
        opening->client = Chat::GrpcChatClient::Create(getClient, userModel.UpdateAccessTokenObs());
    }
    // Set before OpenAsync starts, because the steps of the opening drop their work when IsCurrent
    // fails.
    current = opening;
    chatClient = opening->client;
    view = {};
    headerView = {};
    // Nothing covers a chat that is only opening; the room's permission decides from here.
    hasFrontLayer = false;
    OpenAsync(std::move(opening)).Forget();
}

Engine::Task<void> Presenter::OpenAsync(OpeningPtr opening) {
    const std::shared_ptr<bool> live = alive;
    try {
        Engine::Task<void> scrolling = OpenScrollAsync(opening);
        Engine::Task<void> heading = OpenHeaderAsync(opening);
        co_await scrolling;
        co_await heading;
    } catch (...) {
        LogFailure("The chat screen did not open", std::current_exception());
    }
    // The two layers may finish loading in either order, so the header is raised only once both
    // are done.
    if (NativeChatHeader* header = opening->header.Get(); header && !header->Closed() && *live) header->MoveFront();
    // Without an open view the whole opening is undone, header and client included. chatClient is
    // cleared only while this opening is current; otherwise the client of the newer chat would be
    // dropped.
    if (opening->IsViewOpen()) co_return;
    // No chat came of this opening: nothing of it stays.
    if (NativeChatHeader* header = opening->header.Get(); header && !header->Closed()) header->Close(false);
    opening->ReleaseClient();
    if (*live && IsCurrent(opening)) chatClient.reset();
}

Engine::Task<void> Presenter::OpenScrollAsync(OpeningPtr opening) {
    const std::shared_ptr<bool> live = alive;
    NativeChatView* shown = nullptr;
    {
        Engine::Task<NativeChatView*> adding =
            layerHandler.AddFirstAsync<NativeChatView>(LayerType::Middle, SubLayerType::NativeChatView, disposable);
        shown = co_await adding;
    }
    if (!shown) co_return;
    // During the wait the presenter may have gone or another chat may have been opened. The late
    // view is then disposed before view points at it or any handler is wired to it.
    if (!*live || disposed || opening->cancellation.IsCancellationRequested() || !IsCurrent(opening)) {
        shown->Dispose();
        co_return;
    }
    opening->view = shown;
    view = shown;
    // Each callback checks live first, since the view may still call after the presenter has gone.
    // The voice loader must return a task even then, so it hands back a cancelled one.
    shown->Setup(
        model.ListDisplayData(), [this, live] { if (*live) OpenStamp(); },
        [this, live] { if (*live) OpenVoiceRecorder(); },
        [this, live](const std::string& text) { if (*live) SendMessage(text); },
        [this, live](const std::string& text) { if (*live) SendTyping(text); },
        [this, live](const std::string& url, const std::string& password, Engine::CancellationToken token) {
            if (!*live) return Engine::Tasks::FromCanceled<std::shared_ptr<Engine::AudioClip>>();
            return chatVoiceLoader.LoadVoice(url, password, token);
        });
    // Wiring comes before StartChat so that events raised while the room starts already have their
    // handlers. With an empty targetMid the view stays up without a room.
    WireView(opening, *shown);
    if (!opening->targetMid.empty()) StartChat(opening).Forget();
}

void Presenter::WireView(const OpeningPtr& opening, NativeChatView& shown) {
    const std::shared_ptr<bool> live = alive;
    // A binding ends with whichever goes first, the view or the presenter's disposable, so
    // handlers do not carry over into the next opening.
    auto bind = [&](auto source, auto handler) {
        disposable->Add(Engine::TakeUntilDestroy(source, shown).Subscribe(std::move(handler)));
    };
    if (!opening->targetMid.empty()) {
        bind(model.ReConnectStreamObs(), [this, live](Engine::Rx::Unit) {
            if (*live && view.Get()) RefreshAfterReconnect().Forget();
        });
    }
    bind(shown.MessageMenuOpenObs(), [this](const std::string& messageId) { OpenMessageMenu(messageId); });
    if (auto* list = shown.ScrollListView()) {
        bind(list->OnDisplayObs(),
             [this](const std::pair<Brivel::AsyncScrollListView::AsyncScrollListView::Record,
                                    Brivel::AsyncScrollListView::AsyncListCellView*>& shownRow) {
                 OnMessageDisplayed(shownRow.first);
             });
    }
    bind(StartsClosing(shown.ClosingObservable()), [this, opening](Engine::Rx::Unit) { OnChatClosed(opening); });
    bind(model.MessageObs(), [this](const pb::MessageInfo& message) { OnMessageArrived(message.from_mid()); });
    bind(model.SendErrorObs(),
         [this](pb::ChatStreamResponse_SendError_ErrorType type) { OnSendErrorReceived(static_cast<int>(type)); });
    bind(model.TypingObs(), [this](Engine::Rx::Unit) { OnOpponentTyping(); });
    bind(model.ReadObs(), [this](const pb::ReadInfo& info) { OnMessageRead(info); });
    // NONE is held back because OnPermissionChanged would take it as not writable and hide the bar
    // before the room's permission is known.
    bind(model.MessagePermissionRp().AsObservable().Where([](Permission p) {
        return p != pb::ChatMessagePermissionType_Enum_NONE;
    }),
         [this](Permission permission) { OnPermissionChanged(static_cast<int>(permission)); });
    // The bar reports taps of its disabled voice button; the tip shows at most once per interval.
    bind(opening->voiceDisabledSubject.AsObservable().ThrottleFirst(VoiceTipIntervalSeconds, Engine::Clock::Game),
         [this, live](Engine::Rx::Unit) {
             if (!*live) return;
             if (NativeChatView* open = view.Get()) chatTutorialPresenter->ShowVoiceMessageTutorial(open, VoiceTipSeconds).Forget();
         });
    // Losing focus disposes the native field and regaining it builds a new one. barWanted keeps
    // this from creating a bar before the room has started, as SetupInputField first sets it then.
    bind(shown.OnAppPauseObs(), [this, opening](bool hasFocus) {
        NativeChatView* open = view.Get();
        if (!open || !IsCurrent(opening) || !opening->barWanted) return;
        if (!hasFocus)
            open->DisposeInputField();
        else
            SetupInputField();
    });
}

Engine::Task<void> Presenter::OpenHeaderAsync(OpeningPtr opening) {
    const std::shared_ptr<bool> live = alive;
    NativeChatHeader* header = nullptr;
    {
        Engine::Task<NativeChatHeader*> adding =
            layerHandler.AddFirstAsync<NativeChatHeader>(LayerType::Middle, SubLayerType::NativeChatHeader, disposable);
        header = co_await adding;
    }
    if (!header) co_return;
    if (!*live || disposed || opening->cancellation.IsCancellationRequested() || !IsCurrent(opening)) {
        header->Dispose();
        co_return;
    }
    opening->header = header;
    headerView = header;
    Engine::ObjectRef<NativeChatHeader> ref(header);
    // The comparison with ref keeps the late closing of an older header from clearing headerView
    // when it already points at a newer one.
    disposable->Add(StartsClosing(header->ClosingObservable()).Subscribe([this, live, ref](Engine::Rx::Unit) {
        if (*live && headerView == ref) headerView = {};
    }));
    // The header follows the model from here; the mid is the one this chat was opened for, as the
    // model learns it only once the room has started.
    header->Setup(model.TargetNameRp(), opening->targetMid, model.TargetThumbRp(), model.TargetLoginStatusRp(),
                  model.FanOfSelfRp());
    // Closing the view leads to OnChatClosed, which calls CloseHeader again; the Closed check
    // there makes the second call harmless. live is tested here because leave also runs after
    // openProfileSubject, whose subscribers may end the presenter.
    auto leave = [this, live, opening] {
        if (!*live) return;
        CloseHeader(opening);
        if (NativeChatView* open = opening->view.Get(); open && !open->Closed()) open->Close(false);
    };
    disposable->Add(Engine::TakeUntilDestroy(header->OpenProfileObservable(), *header)
                        .Subscribe([this, live, opening, leave](Engine::Rx::Unit) {
                            openProfileSubject.OnNext(opening->targetMid);
                            leave();
                        }));
    disposable->Add(Engine::TakeUntilDestroy(header->BackObservable(), *header).Subscribe([leave](Engine::Rx::Unit) {
        leave();
    }));
}

// Works on the opening's own header rather than headerView, so a late close cannot take down the
// header of a newer chat.
void Presenter::CloseHeader(const OpeningPtr& opening) {
    if (NativeChatHeader* header = opening->header.Get(); header && !header->Closed()) header->Close(false);
}

Engine::Task<void> Presenter::StartChat(OpeningPtr opening) {
    const std::shared_ptr<bool> live = alive;
    moreLoadDisposable.SetDisposable({});
    bool started = false;
    try {
        Engine::Task<bool> init = model.Init(opening->targetMid, opening->roomId, opening->client);
        started = co_await init;
    } catch (...) {
        LogFailure("The chat room did not start", std::current_exception());
    }
    if (!*live || disposed || !IsCurrent(opening)) co_return;
    NativeChatView* shown = opening->view.Get();
    if (!shown || shown->Closed()) co_return;
    // A room that returned false and one that threw end alike: the user sees the error dialog and
    // the view closes, which runs the usual clean-up in OnChatClosed.
    if (!started) {
        ShowOpeningDialog("エラー", "情報取得に失敗しました");
        CloseView();
        co_return;
    }
    SetupInputField();
    // The first binding lays the newest rows out, then moves to the unread line: only the rows
    // on screen after both count as seen.
    holdReadReceipts = true;
    shown->ReloadAllData(model.ListDisplayData());
    holdReadReceipts = false;
    // Makes up for the display events ignored while holdReadReceipts was set: the rows now on
    // screen get their read marks.
    ReportLaidOutRows();
    // Subscribed last, so scrolling during the first layout cannot ask for an older page.
    moreLoadDisposable.SetDisposable(Engine::TakeUntilDestroy(shown->MoreLoadObs(), *shown)
                                         .Subscribe([this, live](Engine::Rx::Unit) {
                                             if (*live) MoreLoad().Forget();
                                         }));
}

Engine::Task<void> Presenter::RefreshAfterReconnect() {
    NativeChatView* shown = view.Get();
    auto* list = shown ? shown->ScrollListView() : nullptr;
    Brivel::AsyncScrollListView::ListScope scope;
    if (list) scope = list->IgnoreDisplayUpdateScope(true);
    try {
        Engine::Task<bool> refreshing = model.Refresh();
        co_await refreshing;
    } catch (...) {
        LogFailure("The chat room did not catch up", std::current_exception());
    }
    // Reached after success and failure alike, since the exception was caught above. No member of
    // the presenter is used after the wait, so this coroutine needs no check of alive.
    scope.Dispose();
}

Engine::Task<void> Presenter::MoreLoad() {
    // The view can ask again while a page is on its way; those requests are dropped, and a room
    // with nothing older starts no load.
    if (!model.HasNext() || model.IsDataLoading()) co_return;
    NativeChatView* shown = view.Get();
    auto* list = shown ? shown->ScrollListView() : nullptr;
    Brivel::AsyncScrollListView::ListScope scope;
    if (list) scope = list->IgnoreDisplayUpdateScope(false);
    try {
        Engine::Task<bool> loading = model.LoadMore();
        co_await loading;
    } catch (...) {
        LogFailure("Older chat messages did not load", std::current_exception());
    }
    scope.Dispose();
}

void Presenter::OnChatClosed(const OpeningPtr& closing) {
    // A copy: the handler that passed it may go with the subscriptions ended below.
    const OpeningPtr opening = closing;
    // The flag lets the clean-up run once per opening, however often closing is signalled.
    if (opening->closed) return;
    opening->closed = true;
    const std::shared_ptr<bool> live = alive;
    // An opening that has been replaced releases only its own header and client. Resetting the
    // model or view for it would empty the chat that took its place.
    const bool isCurrent = IsCurrent(opening);
    if (isCurrent) model.Dispose();
    CloseHeader(opening);
    opening->ReleaseClient();
    opening->view = {};
    if (isCurrent) {
        chatClient.reset();
        view = {};
        moreLoadDisposable.SetDisposable({});
    }
    closedSubject.OnNext({});
    // Last: the action may open another chat or end the presenter.
    if (auto onClose = std::exchange(opening->onClose, nullptr); onClose && *live) onClose();
}

void Presenter::CloseView() {
    if (NativeChatView* shown = view.Get(); shown && !shown->Closed()) shown->Close(false);
}

// Order matters: running work is cancelled, voice sends are reported while their subject is still
// open, then the layers and subscriptions go, and the subjects complete last. Repeated calls do
// nothing.
void Presenter::Dispose() {
    if (disposed) return;
    disposed = true;
    const std::shared_ptr<bool> live = alive;
    cancellationTokenSource->Cancel();
    // The list is swapped for an empty one before reporting, so a listener that changes voiceSends
    // cannot disturb the loop.
    for (const auto& send : std::exchange(voiceSends, {})) ReportVoice(*send, false, {}, "disposed");
    if (current) current->cancellation.Cancel();
    disposable->Dispose();
    // Ending the subscriptions can run a close action that destroys the presenter; from here on
    // its members may be gone.
    if (!*live) return;
    moreLoadDisposable.Dispose();
    if (current) current->ReleaseClient();
    chatClient.reset();
    current.reset();
    view = {};
    headerView = {};
    chatTutorialPresenter->Dispose();
    openProfileSubject.OnCompleted();
    openReportSubject.OnCompleted();
    requestApproveSubject.OnCompleted();
    requestDeleteSubject.OnCompleted();
    closedSubject.OnCompleted();
    voiceSendSubject.OnCompleted();
}

void Presenter::ShowOpeningDialog(std::string title, std::string body) {
    const std::shared_ptr<bool> live = alive;
    Engine::Task<UI::DialogLayer*> adding = layerHandler.AddDialog(LayerType::Front, disposable);
    // fill captures only the two strings, so it can run after the presenter has gone. A dialog
    // that is ready at once is filled in this call, a later one on completion; a failed or
    // cancelled one is left alone.
    auto fill = [title = std::move(title), body = std::move(body)](UI::DialogLayer* dialog) {
        if (!dialog || dialog->Closed()) return;
        if (!title.empty()) dialog->AddTitle(title);
        dialog->AddBody(body).AddPositiveButton("OK");
    };
    if (adding.IsCompleted()) {
        if (!adding.IsFaulted() && !adding.IsCanceled()) fill(adding.Result());
        return;
    }
    adding.OnCompleted([adding, fill] {
        if (!adding.IsFaulted() && !adding.IsCanceled()) fill(adding.Result());
    });
}

// ---- the bar

void Presenter::SetupInputField() {
    NativeChatView* shown = view.Get();
    // Once the field is set up, further calls do nothing. Called again after the app regains
    // focus, it builds a new field for the same opening.
    if (!shown || shown->IsInitInputField() || !current) return;
    Brivel::Input::ChatInputField* field = shown->InputField();
    if (!field) return;
    const OpeningPtr opening = current;
    opening->barWanted = true;
    const std::shared_ptr<bool> live = alive;
    Engine::ObjectRef<Brivel::Input::ChatInputField> fieldRef(field);
    // A new bar is empty and shown: it takes back the text it had and hides while covered.
    field->onCreated().AddListener([this, live, fieldRef] {
        if (!*live) return;
        Brivel::Input::ChatInputField* created = fieldRef.Get();
        if (!created) return;
        created->SetText(created->Text());
        if (hasFrontLayer) created->Hide();
    });
    field->onVoiceDisabledAction().AddListener([opening] { opening->voiceDisabledSubject.OnNext({}); });
    // Without a password the room's voice would go out unencrypted: the voice button is disabled.
    const bool voice = model.IsEnabledVoice() && !model.VoiceEncryptPass().empty();
    shown->SetupInputField(voice ? Brivel::Input::ChatInputFieldMode::TextAndVoice
                                 : Brivel::Input::ChatInputFieldMode::TextAndVoiceDisabled);
    // This method runs again after each return to the app; without the flag every run would add
    // another dialog watch.
    if (opening->watchesDialogs) return;
    opening->watchesDialogs = true;
    // While the bar is already covered, a further dialog is passed over. The dialog that hid the
    // bar is therefore the one whose closing uncovers it.
    disposable->Add(Engine::TakeUntilDestroy(layerHandler.DialogAddObservable(), *shown)
                        .Where([this, live](const Engine::Rx::Observable<bool>&) { return *live && !hasFrontLayer; })
                        .Subscribe([this, live](const Engine::Rx::Observable<bool>& closing) {
                            hasFrontLayer = true;
                            SetBarShown(false);
                            disposable->Add(StartsClosing(closing).Subscribe([this, live](Engine::Rx::Unit) {
                                if (*live) UncoverBar();
                            }));
                        }));
}

void Presenter::ShowNativeInput(bool isShow) { SetBarShown(isShow); }

// Does nothing until the field is set up. A bar created later learns from hasFrontLayer, in its
// onCreated listener, that it must start hidden.
void Presenter::SetBarShown(bool shown) {
    NativeChatView* open = view.Get();
    if (!open || !open->IsInitInputField()) return;
    Brivel::Input::ChatInputField* field = open->InputField();
    if (!field) return;
    if (shown)
        field->Show();
    else
        field->Hide();
}

// Not the exact opposite of Writable: for NONE both return false, so an unknown permission does
// not keep the bar covered here.
bool Presenter::PermissionForbidsWriting() const {
    const Permission permission = model.MessagePermissionRp().Value();
    return permission == pb::ChatMessagePermissionType_Enum_REQUEST_PENDING ||
           permission == pb::ChatMessagePermissionType_Enum_APPROVE_PENDING;
}

// The flag is worked out from the permission instead of simply cleared: in REQUEST_PENDING,
// closing a dialog leaves the bar hidden.
void Presenter::UncoverBar() {
    hasFrontLayer = PermissionForbidsWriting();
    if (!hasFrontLayer) SetBarShown(true);
}

// Only the flag changes, at the start and at the end of the scope; showing or hiding the bar
// itself is up to the caller.
Engine::Disposable Presenter::FrontLayerScope() {
    hasFrontLayer = true;
    const std::shared_ptr<bool> live = alive;
    return Engine::Disposable::Create([this, live] {
        if (*live) hasFrontLayer = PermissionForbidsWriting();
    });
}

void Presenter::SendMessage(const std::string& text) { model.SendMessage(text); }

void Presenter::SendTyping(const std::string& text) {
    if (!text.empty()) model.SendTyping();
}

// ---- the room's events

void Presenter::OnPermissionChanged(int value) {
    const auto permission = static_cast<Permission>(value);
    NativeChatView* shown = view.Get();
    if (!shown) return;
    shown->ShowChatRequestDescription(permission == pb::ChatMessagePermissionType_Enum_REQUIRE_REQUEST ||
                                      permission == pb::ChatMessagePermissionType_Enum_REQUEST_PENDING);
    hasFrontLayer = !Writable(permission);
    SetBarShown(Writable(permission));
    // The dialog and the approval event go by the model's present value rather than the one
    // delivered, should the two differ. The event is also raised when an already approved room
    // opens, not only after a request was accepted.
    const Permission now = model.MessagePermissionRp().Value();
    if (now == pb::ChatMessagePermissionType_Enum_APPROVE_PENDING && current)
        OpenPermissionRequestDialog(current).Forget();
    if (now == pb::ChatMessagePermissionType_Enum_APPROVED) requestApproveSubject.OnNext(model.SendMid());
}

// With 20 rows the last index is 19, so the list is at the bottom when the last displayed index is
// 19. An empty list or a missing view gives false.
bool Presenter::IsAtBottom() const {
    NativeChatView* shown = view.Get();
    auto* list = shown ? shown->ScrollListView() : nullptr;
    if (!list) return false;
    const int count = list->DataCount();
    return count > 0 && list->CurrentDisplayIndexRp().Value().second == count - 1;
}

void Presenter::ScrollToBottom() {
    NativeChatView* shown = view.Get();
    if (auto* list = shown ? shown->ScrollListView() : nullptr) list->ToBottom();
}

void Presenter::OnMessageArrived(const std::string& fromMid) {
    if (fromMid == OwnMid() || IsAtBottom()) ScrollToBottom();
}

void Presenter::OnOpponentTyping() {
    if (model.HasTypingRow()) {
        model.ResetTypingViewExpireTime();
        return;
    }
    // Read before the typing row is added: with 20 rows and index 19 showing, the added row makes
    // 20 the last index, and the test could fail for a user who was at the bottom.
    const bool atBottom = IsAtBottom();
    model.AddTypingViewItem();
    if (atBottom) ScrollToBottom();
}

// A cell may carry a negative index or one beyond the rows, hence both range checks.
void Presenter::ReportLaidOutRows() {
    NativeChatView* shown = view.Get();
    auto* list = shown ? shown->ScrollListView() : nullptr;
    if (!list) return;
    const auto& rows = model.ListDisplayData();
    for (const auto* cell : list->ActiveCells())
        if (cell && cell->currentIndex >= 0 && cell->currentIndex < rows.Count()) OnMessageDisplayed(rows[cell->currentIndex]);
}

// The cast lets only message rows through, so date and typing rows send nothing. isRead is set
// before sending, so a row that scrolls back into view is not reported twice.
void Presenter::OnMessageDisplayed(const std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>& record) {
    if (holdReadReceipts) return;
    auto message = std::dynamic_pointer_cast<UI::Chat::NativeChatItemData>(record);
    if (!message || message->isRead || message->own) return;
    message->isRead = true;
    model.SendRead(message->messageId);
}

// An id without a row ends the method before the cache is touched. Otherwise the named row is
// marked and redrawn first, then UpdateRead marks whatever else the cache says the receipt covers,
// and those rows are redrawn too.
void Presenter::OnMessageRead(const pb::ReadInfo& info) {
    const auto& rows = model.MessageDataDic();
    const auto found = rows.find(info.message_id());
    if (found == rows.end() || !found->second) return;
    found->second->isRead = true;
    NativeChatView* shown = view.Get();
    auto* list = shown ? shown->ScrollListView() : nullptr;
    if (list) list->ReloadByDataId(found->second->id);
    for (const Model::MessageRow& changed : model.UpdateRead(info.message_id()))
        if (changed && list) list->ReloadByDataId(changed->id);
}

// A banned word leaves the chat open so the user can write again, while FAILED closes it. FAILED
// also comes from the model itself, when a send has had no echo for 30 seconds.
void Presenter::OnSendErrorReceived(int errorType) {
    switch (static_cast<pb::ChatStreamResponse_SendError_ErrorType>(errorType)) {
        case pb::ChatStreamResponse_SendError_ErrorType_NGWORD:
            layerHandler.ShowSimpleDialog("NGワードが含まれています").Forget();
            break;
        case pb::ChatStreamResponse_SendError_ErrorType_FAILED:
            layerHandler.ShowSimpleDialog("メッセージの送信に失敗しました").Forget();
            CloseView();
            break;
        default:
            break;
    }
}

// ---- the message menu

void Presenter::OpenMessageMenu(const std::string& messageId) {
    NativeChatView* shown = view.Get();
    if (!shown) return;
    const auto& items = model.Items();
    const auto found = std::find_if(items.begin(), items.end(),
                                    [&](const SaveData::ChatMessageAccessor::Message& m) { return m.MessageId == messageId; });
    if (found == items.end()) return;
    // The partner's text offers Copy and Report, the user's own text only Copy, and the partner's
    // voice message only Report. The user's own voice message has neither, so no menu opens.
    MessageMenuItem::Option options = MessageMenuItem::Option::None;
    if (found->MessageType == pb::ChatMessageType_Enum_MSG_TEXT) options = options | MessageMenuItem::Option::Copy;
    if (found->FromMid != OwnMid()) options = options | MessageMenuItem::Option::Report;
    if (options == MessageMenuItem::Option::None) return;
    MessageMenuItem* menu = shown->OpenMessageMenu();
    if (!menu) return;
    menu->SetOptions(options);
    const std::shared_ptr<bool> live = alive;
    // Copied because items may change while the menu is open, which would invalidate found.
    const std::string content = found->MessageContent;
    menu->Disposable().Add(menu->CopyObservable().Subscribe([this, live, content](Engine::Rx::Unit) {
        if (!*live) return;
        Engine::GUIUtility::SetSystemCopyBuffer(content);
        layerHandler.AddBottomToast("メッセージをコピーしました", CopyToastSeconds).Forget();
    }));
    menu->Disposable().Add(menu->ReportObservable().Subscribe([this, live, messageId](Engine::Rx::Unit) {
        if (!*live) return;
        openReportSubject.OnNext({messageId, model.SendMid(), model.TargetNameRp().Value()});
    }));
}

// ---- the request dialog

Engine::Task<void> Presenter::OpenPermissionRequestDialog(OpeningPtr opening) {
    const std::shared_ptr<bool> live = alive;
    NativeChatView* shown = opening->view.Get();
    if (!shown) co_return;
    std::string name;
    try {
        // The permission can arrive before the partner's name, so the dialog waits for the first
        // non-empty one. The wait ends with the view.
        Engine::Task<std::string> naming =
            Engine::TakeUntilDestroy(model.TargetNameRp().AsObservable().Where([](const std::string& n) { return !n.empty(); }),
                                     *shown)
                .ToTask({}, true);
        name = co_await naming;
    } catch (...) {
        // The chat went before the partner's name came.
        co_return;
    }
    if (!*live || disposed || !IsCurrent(opening) || !opening->IsViewOpen()) co_return;
    NativeChatRequestDialog* dialog = nullptr;
    {
        Engine::Task<NativeChatRequestDialog*> adding = layerHandler.AddAsync<NativeChatRequestDialog>(
            LayerType::Middle, SubLayerType::NativeChatRequestDialog, Engine::Color{}, disposable);
        dialog = co_await adding;
    }
    if (!dialog || !*live || disposed) co_return;
    // Checked again because the chat can close or be replaced during this second wait too; a
    // dialog for a chat no longer showing is disposed unseen.
    if (!IsCurrent(opening) || !opening->IsViewOpen()) {
        dialog->Dispose();
        co_return;
    }
    // Brought to the front again: it is wired already.
    if (opening->requestDialog == dialog) co_return;
    opening->requestDialog = dialog;
    SetBarShown(false);
    hasFrontLayer = true;
    Engine::ObjectRef<NativeChatRequestDialog> ref(dialog);
    // The request belongs to its chat, so when the chat starts closing the dialog closes with it.
    disposable->Add(Engine::TakeUntilDestroy(StartsClosing(opening->view->ClosingObservable()), *dialog)
                        .Subscribe([this, live, ref](Engine::Rx::Unit) {
                            if (NativeChatRequestDialog* open = ref.Get(); open && !open->Closed()) open->Close(false);
                            if (*live) hasFrontLayer = false;
                        }));
    dialog->Setup(name, model.TargetThumbRp().Value());
    disposable->Add(Engine::TakeUntilDestroy(dialog->ApproveObs(), *dialog).Subscribe([this, live, opening, ref](Engine::Rx::Unit) {
        if (*live) AnswerRequest(opening, ref, true).Forget();
    }));
    disposable->Add(Engine::TakeUntilDestroy(dialog->DeleteObs(), *dialog).Subscribe([this, live, opening, ref](Engine::Rx::Unit) {
        if (*live) AnswerRequest(opening, ref, false).Forget();
    }));
}

Engine::Task<void> Presenter::AnswerRequest(OpeningPtr opening, Engine::ObjectRef<NativeChatRequestDialog> dialog,
                                            bool approve) {
    const std::shared_ptr<bool> live = alive;
    NativeChatRequestDialog* shown = dialog.Get();
    // One answer at a time: a second press while the first is on its way does nothing.
    if (!shown || shown->Closed() || opening->answering) co_return;
    opening->answering = true;
    // Kept from before the wait, because closing the chat after a rejection resets the model
    // before requestDeleteSubject needs the partner's mid.
    const std::string partner = model.SendMid();
    auto result = pb::UpdateMessagePermissionResponse_Result_NONE;
    try {
        // The dialog's own token is passed, so destroying the dialog cancels the request.
        Engine::Task<pb::UpdateMessagePermissionResponse_Result> answering =
            approve ? model.ApproveMessagePermission(shown->GetCancellationTokenOnDestroy())
                    : model.RejectMessagePermission(shown->GetCancellationTokenOnDestroy());
        result = co_await answering;
    } catch (const Engine::OperationCanceledException&) {
        // A cancelled answer ends without a message, since the dialog or the room is going away.
        // Other exceptions are logged and continue with NONE, which shows the failure dialog and
        // leaves the request open for another try.
        opening->answering = false;
        co_return;
    } catch (...) {
        LogFailure("The message request was not answered", std::current_exception());
    }
    opening->answering = false;
    if (!*live || disposed) co_return;
    NativeChatRequestDialog* open = dialog.Get();
    if (!open || open->Closed()) co_return;
    if (result != pb::UpdateMessagePermissionResponse_Result_SUCCESS) {
        layerHandler.ShowSimpleDialog(approve ? "リクエストの承認に失敗しました" : "リクエストの削除に失敗しました").Forget();
        co_return;
    }
    // The model has already set APPROVED by now, so UncoverBar finds writing allowed and shows the
    // bar.
    if (approve) {
        open->Close(false);
        UncoverBar();
        co_return;
    }
    // The chat closes before the deletion is announced. The close action may end the presenter, so
    // live is checked once more before the subject is used.
    CloseView();
    if (*live && !disposed) requestDeleteSubject.OnNext(partner);
}

}  // namespace Tamsine::NativeChat
