#pragma once

#include <string>

#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"

namespace Brivel::Input {
class NativeEditText;
}

namespace Tamsine::UI {
class ExButton;
}

namespace Tamsine::UI::Avatar {

// The rename dialog: a native text box with a clear and a done button. Done is open only for a
// changed name of 1 to 30 UTF-16 units; pressing it emits the text, and the opener closes the
// dialog.
class AvatarProfileNameEditView : public AbstractSubLayer {
public:
    static constexpr int MaxNameLength = 30;

    // Set by the template.
    Engine::ObjectRef<Brivel::Input::NativeEditText> editText;
    Engine::ObjectRef<ExButton> clearButton;
    Engine::ObjectRef<ExButton> doneButton;

    AvatarProfileNameEditView();
    ~AvatarProfileNameEditView() override;

    // Remembers the name and puts it into the input.
    AvatarProfileNameEditView& SetDefaultName(const std::string& name);
    // Shows or hides the native text box (hidden while another screen covers the dialog).
    void ShowEditText(bool isShow);
    Engine::Rx::Observable<std::string> NameEditedObs() const { return nameEditedSubject; }

    // The text the dialog holds now.
    const std::string& InputText() const { return inputRp.Value(); }
    // The done rule for a text against the default name.
    static bool CanSubmit(const std::string& text, const std::string& defaultName);

protected:
    Engine::Task<void> OnOpen() override;
    Engine::Task<void> OnClose(bool force) override;
    void OnDestroy() override;

private:
    void SetInput(const std::string& text);
    void RefreshDoneButton();

    std::string defaultName;
    Engine::Rx::ReactiveProperty<std::string> inputRp{std::string()};
    Engine::Rx::Subject<std::string> nameEditedSubject;
    Engine::CompositeDisposable disposables;
};

}  // namespace Tamsine::UI::Avatar
