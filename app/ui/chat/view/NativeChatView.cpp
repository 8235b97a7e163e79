/*
 * Connects the room's list, message bar and menu layer, and passes what happens in them to the
 * owner through callbacks and streams. Setup stores the callbacks and hooks cell creation before
 * it loads the rows; the bar has its own life between SetupInputField and DisposeInputField, and
 * closing the view ends it too. The bar's height changes move the view's bottom edge and, for a
 * user at the end of the list, keep the last row in sight. Subscriptions and subjects end in
 * OnDestroy.
 */
#include "app/ui/chat/view/NativeChatView.h"

#include <optional>
#include <utility>

#include "app/ui/chat/NativeChatUnReadItem.h"
#include "app/ui/chat/ChatCellTemplates.h"
#include "app/ui/chat/view/FrontMenuLayer.h"
#include "app/ui/chat/view/MessageMenuItem.h"
#include "app/ui/control/TapDetector.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "framework/ui/AsyncScrollListView/ScrollPos.h"
#include "framework/ui/AsyncScrollListView/VerticalScroller.h"

namespace Tamsine::UI::Chat {

using Brivel::AsyncScrollListView::AsyncListCellView;
using Brivel::AsyncScrollListView::RowKind;
using Brivel::AsyncScrollListView::ScrollPos;

NativeChatView::NativeChatView() = default;
NativeChatView::~NativeChatView() = default;

Engine::Task<void> NativeChatView::OnOpen() {
    // Kept for OnInputHeightChanged, which needs its scale factor; a height reported before this
    // counts as unscaled.
    selfCanvas = GetComponentInParent<Engine::Canvas>(true);
    if (TapDetector* detector = tapDetector.Get()) {
        subscriptions.Add(detector->TapObs().Subscribe([this](Engine::Rx::Unit) {
            if (Brivel::Input::ChatInputField* field = inputField.Get()) field->UnFocus();
        }));
    }
    co_await AbstractSubLayer::OnOpen();
}

void NativeChatView::Setup(const Collection& data, std::function<void()> openStamp,
                           std::function<void()> openVoiceRecorder,
                           std::function<void(const std::string&)> onSendMessage,
                           std::function<void(const std::string&)> onTyping, GetAudioClipFunc getAudioClip) {
    // Stored before the list is checked, so the bar's buttons work even in a view without a list.
    openStampAction = std::move(openStamp);
    openVoiceAction = std::move(openVoiceRecorder);
    onSendMessageAction = std::move(onSendMessage);
    onTypingAction = std::move(onTyping);
    getAudioClipFunc = std::move(getAudioClip);
    auto* list = scrollView.Get();
    if (!list) return;
    createSubscription.SetDisposable(
        list->OnCreateObs().Subscribe([this](AsyncListCellView* cell) { OnCreateChatItem(cell); }));
    // A row kind met for the first time takes the chat cell of its kind.
    prefabSubscription.SetDisposable(list->OnTryGetPrefabObs().Subscribe([this](const RowKind& kind) {
        // Registering probes the template, so each kind is registered once.
        if (registeredKinds.count(kind) > 0) return;
        const ChatCellTemplates::CellTemplate cell = ChatCellTemplates::Find(kind);
        auto* shown = scrollView.Get();
        if (cell.IsEmpty() || !shown) return;
        // Reached only with a template in hand: a kind without one is not recorded and is looked
        // up again at its next request.
        registeredKinds.insert(kind);
        shown->RegisterPrefab(cell);
    }));
    // Last, because cells created by the load need the two subscriptions above for their template
    // and their hooks.
    list->ReloadAllData(data, ScrollPos::Top);
}

void NativeChatView::OnCreateChatItem(AsyncListCellView* cell) {
    if (!cell) return;
    // Two separate checks, since one cell may implement both interfaces and then needs both hooks.
    if (auto* voice = dynamic_cast<IVoicePlayCell*>(cell)) voice->Initialize(audioSource.Get(), getAudioClipFunc);
    if (auto* menuCell = dynamic_cast<IMenuOpenCell*>(cell)) {
        // The cell's stream ends with the cell; the view's own end ends the forwarding earlier.
        subscriptions.Add(menuCell->MenuOpenObservable().Subscribe(
            [this](const std::string& messageId) { messageMenuOpenSubject.OnNext(messageId); }));
    }
}

void NativeChatView::ReloadAllData(const Collection& data) {
    auto* list = scrollView.Get();
    if (!list) return;
    list->ReloadAllData(data, ScrollPos::Bottom);
    const RowKind unread = RowKind::Of<NativeChatUnReadItem::Data>();
    for (int i = 0; i < data.Count(); ++i) {
        // Null rows are skipped and the first unread line wins. With that line at index 22 of 30
        // rows, the list binds at the bottom and then goes to 22; without one it stays at the
        // bottom.
        if (data[i] && RowKind::OfRecord(*data[i]) == unread) {
            list->ToIndex(i);
            return;
        }
    }
}

void NativeChatView::SetupInputField(Brivel::Input::ChatInputFieldMode mode) {
    if (isInitInputField) return;
    Brivel::Input::ChatInputField* field = inputField.Get();
    if (!field) return;
    // Disposing the bar drops these listeners, so each creation adds them anew.
    field->onStampAction().AddListener([this] {
        if (openStampAction) openStampAction();
    });
    field->onVoiceAction().AddListener([this] {
        if (openVoiceAction) openVoiceAction();
    });
    field->onSendAction().AddListener([this](const std::string& text) { OnSendMessage(text); });
    field->onHeightChangedAction().AddListener([this](std::int32_t height) { OnInputHeightChanged(height); });
    field->onTextEditedAction().AddListener([this](const std::string& text) { OnTyping(text); });
    // Comes after the listeners, so that a height or text event raised during creation already
    // reaches them.
    field->Create(MaxTextCount, std::nullopt, mode, false);
    // Set only once the bar is created: a call that found no field leaves it false, and a later
    // call can try again.
    isInitInputField = true;
}

void NativeChatView::DisposeInputField() {
    isInitInputField = false;
    if (Brivel::Input::ChatInputField* field = inputField.Get()) field->Dispose();
}

Engine::Task<void> NativeChatView::OnClose(bool force) {
    // Done before the await, so the bar is gone by the time the base class does its closing work.
    DisposeInputField();
    co_await AbstractSubLayer::OnClose(force);
}

void NativeChatView::OnSendMessage(const std::string& text) {
    if (onSendMessageAction) onSendMessageAction(text);
    // Scrolls after the callback, so a row which the callback adds synchronously is already
    // counted in the bottom position.
    if (auto* list = scrollView.Get()) list->ToBottom();
}

void NativeChatView::OnTyping(const std::string& text) {
    if (onTypingAction) onTypingAction(text);
}

void NativeChatView::OnApplicationFocus(bool hasFocus) { onAppPauseSubject.OnNext(hasFocus); }

void NativeChatView::OnInputHeightChanged(std::int32_t height) {
    // A repeated height would only lay out again and could scroll the list for nothing.
    if (height == prevKeyboardHeight) return;
    auto* list = scrollView.Get();
    // Read before the edge moves, because the new layout can change which rows are displayed.
    const int lastIndex = list ? list->CurrentDisplayIndexRp().Value().second : -1;
    const int count = list ? list->DataCount() : 0;
    prevKeyboardHeight = height;
    if (Engine::RectTransform* rect = rectTransform.Get()) {
        const Engine::Canvas* canvas = selfCanvas.Get();
        // A canvas not scaled yet counts as unscaled rather than dividing by zero.
        const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
        // The height is in pixels and is scaled to canvas units before the safe area comes off:
        // 900 pixels at scale 3 with a bottom inset of 34 give 300 - 34 = 266.
        const float bottom = static_cast<float>(height) / scale - AbstractSubLayer::SafeAreaSize().Bottom;
        rect->SetOffsetMin({rect->offsetMin().x, bottom});
    }
    if (!list) return;
    list->AdjustContentSize();
    list->CheckOutBoundsCell();
    // Follows the bottom only if the last row was displayed before the change: with 20 rows, a
    // last index of 19 scrolls and 12 stays put. The count check matters for an empty list, where
    // -1 would equal 0 - 1.
    if (count > 0 && lastIndex == count - 1) list->ToBottom();
}

Engine::Rx::Observable<Engine::Rx::Unit> NativeChatView::MoreLoadObs() const {
    auto* list = scrollView.Get();
    // Nothing else holds this new subject, so without a list the stream stays silent.
    if (!list) return Engine::Rx::Subject<Engine::Rx::Unit>();
    // Repeats are dropped before the test for 0, so first rows 5, 0, 0, 3, 0 emit twice: the list
    // has to leave row 0 before it can ask for more again.
    return list->CurrentDisplayIndexRp()
        .Select([](const std::pair<int, int>& range) { return range.first; })
        .DistinctUntilChanged()
        .Where([](int first) { return first == 0; })
        .Select([](int) { return Engine::Rx::Unit{}; });
}

MessageMenuItem* NativeChatView::OpenMessageMenu() {
    FrontMenuLayer* layer = frontLayer.Get();
    if (!layer) return nullptr;
    MessageMenuItem* menu = layer->ShowMessageMenuItem();
    if (!menu) return nullptr;
    if (auto* scroller = verticalScroller.Get()) {
        // Dragging is ignored for as long as this scope lives. It must be added after
        // ShowMessageMenuItem, which clears the menu's Disposable; it ends when the menu is
        // deactivated after its fade-out, or at the next showing.
        auto scope = std::make_shared<Brivel::AsyncScrollListView::ListScope>(scroller->IgnoreDragScope());
        menu->Disposable().Add(Engine::Disposable::Create([scope] { scope->Dispose(); }));
    }
    return menu;
}

void NativeChatView::ShowChatRequestDescription(bool isShow) {
    if (FrontMenuLayer* layer = frontLayer.Get()) layer->ShowChatRequestDescription(isShow);
}

void NativeChatView::OnDestroy() {
    // The view's own subscriptions go first, so no cell event is forwarded into a subject that has
    // completed.
    createSubscription.Dispose();
    prefabSubscription.Dispose();
    subscriptions.Dispose();
    onAppPauseSubject.OnCompleted();
    messageMenuOpenSubject.OnCompleted();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI::Chat
