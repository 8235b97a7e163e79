#pragma once

#include "app/ui/chat/view/FrontMenuLayer.h"
#include "app/ui/control/TapDetector.h"
#include "engine/audio/AudioSource.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "framework/ui/AsyncScrollListView/VerticalScroller.h"
#include <functional>
#include <string>
#include <unordered_set>
#include <utility>

#include "app/ui/chat/ChatCellHooks.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveCollection.h"
#include "engine/rx/Subjects.h"
#include "framework/input/ChatInputField.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Tamsine::UI::Chat {

// The message layer of a chat room: the room's rows in a virtualised list, the message bar, the
// menu and notice layer over the list, and its own bottom edge moved up with the keyboard. It
// shows data and emits events; its owner wires them.
class NativeChatView final : public AbstractSubLayer {
public:
    using Collection = Engine::Rx::ReactiveCollection<std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>>;

    static constexpr std::int32_t MaxTextCount = 1000;

    // Set by the template.
    Engine::ObjectRef<Engine::RectTransform> rectTransform;
    Engine::ObjectRef<Engine::AudioSource> audioSource;
    Engine::ObjectRef<Brivel::AsyncScrollListView::VerticalScroller> verticalScroller;
    Engine::ObjectRef<Brivel::AsyncScrollListView::AsyncScrollListView> scrollView;
    Engine::ObjectRef<Brivel::Input::ChatInputField> inputField;
    Engine::ObjectRef<TapDetector> tapDetector;
    Engine::ObjectRef<FrontMenuLayer> frontLayer;
    Engine::ObjectRef<Engine::RectTransform> voiceMessageTutorialRect;

    NativeChatView();
    ~NativeChatView() override;

    // Binds the list to the room's rows from the top and keeps the callbacks: the bar's sticker
    // and voice buttons, a send (with the text), an edit (with the text) and the voice cells'
    // clip loader.
    void Setup(const Collection& data, std::function<void()> openStamp, std::function<void()> openVoiceRecorder,
               std::function<void(const std::string&)> onSendMessage, std::function<void(const std::string&)> onTyping,
               GetAudioClipFunc getAudioClip);
    // Binds the list from the bottom, then brings the unread line, when there is one, to the top.
    void ReloadAllData(const Collection& data);

    // Creates the bar once; nothing while it exists.
    void SetupInputField(Brivel::Input::ChatInputFieldMode mode);
    // Destroys the bar; its text stays stored.
    void DisposeInputField();
    bool IsInitInputField() const { return isInitInputField; }

    MessageMenuItem* OpenMessageMenu();
    void ShowChatRequestDescription(bool isShow);

    Brivel::Input::ChatInputField* InputField() const { return inputField.Get(); }
    Engine::RectTransform* VoiceMessageTutorialRect() const { return voiceMessageTutorialRect.Get(); }
    Brivel::AsyncScrollListView::VerticalScroller* VerticalScroller() const { return verticalScroller.Get(); }
    Brivel::AsyncScrollListView::AsyncScrollListView* ScrollListView() const { return scrollView.Get(); }
    FrontMenuLayer* FrontLayer() const { return frontLayer.Get(); }
    Engine::AudioSource* AudioSource() const { return audioSource.Get(); }
    Engine::RectTransform* Rect() const { return rectTransform.Get(); }
    int PrevKeyboardHeight() const { return prevKeyboardHeight; }

    // True when the application gains focus, false when it loses it.
    Engine::Rx::Observable<bool> OnAppPauseObs() const { return onAppPauseSubject; }
    // The message id of a long-pressed text or voice row.
    Engine::Rx::Observable<std::string> MessageMenuOpenObs() const { return messageMenuOpenSubject; }
    // Each time the first laid-out row becomes row 0.
    Engine::Rx::Observable<Engine::Rx::Unit> MoreLoadObs() const;

    // The bar's height changed: pixels it covers at the bottom of the screen.
    void OnInputHeightChanged(std::int32_t height);

    // With the templates of its list's cells.
    static void RegisterTemplate();

protected:
    Engine::Task<void> OnOpen() override;
    Engine::Task<void> OnClose(bool force) override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnDestroy() override;

private:
    void OnCreateChatItem(Brivel::AsyncScrollListView::AsyncListCellView* cell);
    void OnSendMessage(const std::string& text);
    void OnTyping(const std::string& text);

    Engine::ObjectRef<Engine::Canvas> selfCanvas;
    int prevKeyboardHeight = 0;
    bool isInitInputField = false;
    std::function<void()> openStampAction;
    std::function<void()> openVoiceAction;
    std::function<void(const std::string&)> onSendMessageAction;
    std::function<void(const std::string&)> onTypingAction;
    GetAudioClipFunc getAudioClipFunc;
    Engine::Rx::Subject<bool> onAppPauseSubject;
    Engine::Rx::Subject<std::string> messageMenuOpenSubject;
    Engine::CompositeDisposable subscriptions;
    // The list's subscriptions, replaced by a second Setup.
    Engine::SerialDisposable createSubscription;
    Engine::SerialDisposable prefabSubscription;
    std::unordered_set<Brivel::AsyncScrollListView::RowKind, Brivel::AsyncScrollListView::RowKindHash> registeredKinds;
};

}  // namespace Tamsine::UI::Chat
