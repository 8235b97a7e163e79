#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/Task.h"

namespace Brivel::Input {
class ChatInputField;
}

namespace Tamsine::UI {
class TapDetector;
}

namespace Tamsine::Comment {

// The comment screens' input bar ("UI/Comment/CommentInputFieldView", CommentInputFieldView 15, on
// the Front layer): hosts the native chat input bar in text-only mode with the user's picture and
// a sticker button, and tells the presenter what is sent, typed and how tall the bar is.
class CommentInputFieldView : public Tamsine::AbstractSubLayer {
public:
    static constexpr int DefaultMaxCommentTextLimit = 1000;

    // Set by the template.
    Engine::ObjectRef<Brivel::Input::ChatInputField> inputField;
    int maxCommentTextLimit = DefaultMaxCommentTextLimit;
    Engine::ObjectRef<UI::TapDetector> tapDetector;

    CommentInputFieldView();
    ~CommentInputFieldView() override;

    // Registers the built-in template unless one is registered.
    static void RegisterTemplates();

    // Runs without the caller waiting: waits for the picture, then creates the native bar. A second
    // call once the bar exists (or is being made) does nothing.
    void Setup(Engine::Task<std::optional<std::vector<std::uint8_t>>> loadThumb, std::function<bool()> hasFrontLayer);

    void HideInput();
    void ShowInput();
    void ClearText();
    void SetText(const std::string& text);
    // The bar loses the focus, so the keyboard closes.
    void UnFocusInput();

    Engine::Rx::Observable<std::string> SendObs() const { return sendSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OpenStampObs() const { return openStampSubject; }
    // The text after each edit.
    Engine::Rx::Observable<std::string> TextEditedObs() const { return textEditedSubject; }
    // The bar's height in screen pixels while the keyboard is closed.
    Engine::Rx::ReactiveProperty<int>& InputHeight() { return inputHeight; }
    Engine::Rx::ReactiveProperty<bool>& IsKeyboardOpen() { return isKeyboardOpen; }
    int MaxCommentTextLimit() const { return maxCommentTextLimit; }
    bool IsHide() const { return isHide; }

    // The native bar (null before the template set it) and the tap area over the screens.
    Brivel::Input::ChatInputField* InputField() const { return inputField.Get(); }
    UI::TapDetector* TapDetector() const { return tapDetector.Get(); }
    // The native bar has been created once.
    bool IsInit() const { return isInit; }
    // The picture the bar was created with; empty when it could not be loaded.
    const std::optional<std::vector<std::uint8_t>>& ThumbBytes() const { return thumbBytes; }

protected:
    Engine::Task<void> OnOpen() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnDestroy() override;

private:
    Engine::Task<void> SetupAsync(Engine::Task<std::optional<std::vector<std::uint8_t>>> loadThumb);
    void SetupInput();
    void OnInputHeightChanged(int height);

    bool isHide = false;
    Engine::Rx::ReactiveProperty<int> inputHeight{0};
    Engine::Rx::Subject<std::string> sendSubject;
    Engine::Rx::ReactiveProperty<bool> isKeyboardOpen{false};
    Engine::Rx::Subject<Engine::Rx::Unit> openStampSubject;
    Engine::Rx::Subject<std::string> textEditedSubject;
    std::function<bool()> hasFrontLayer;
    bool isInit = false;
    bool isSettingUp = false;
    // Disposed for a loss of the app's focus, so created again on its return.
    bool isInputDisposed = false;
    bool isInputHeightDecided = false;
    int baseInputHeight = 0;
    std::optional<std::vector<std::uint8_t>> thumbBytes;
    Engine::CompositeDisposable viewDisposables;
};

}  // namespace Tamsine::Comment
