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
class DoneButton;
class ExButton;
}  // namespace Tamsine::UI

namespace Tamsine::Profile::Define {

// The length range of a display name, in UTF-16 units.
constexpr int UserNameMin = 1;
constexpr int UserNameMax = 30;

}  // namespace Tamsine::Profile::Define

namespace Tamsine::UI::Profile {

// The display name dialog: done is open for a changed, non-empty name within the length range;
// pressing it emits the text and the opener closes the dialog.
class ProfileNameEditView : public AbstractSubLayer {
public:
    // Set by the template.
    Engine::ObjectRef<Brivel::Input::NativeEditText> nameInput;
    Engine::ObjectRef<ExButton> clearButton;
    Engine::ObjectRef<DoneButton> doneButton;

    ProfileNameEditView();
    ~ProfileNameEditView() override;

    Engine::Rx::Observable<std::string> NameEditedObs() const { return nameEditedSubject; }
    void ShowEditText(bool isShow);
    // Remembers the name and puts it into the field.
    void SetDefaultName(const std::string& name);
    // Opens or shuts done for the text now typed.
    void OnInputValueChange(const std::string& text);

    Engine::Rx::ReadOnlyReactiveProperty<std::string> NameInputRp() const { return nameInputRp; }

protected:
    Engine::Task<void> OnOpen() override;
    Engine::Task<void> OnClose(bool force) override;
    void OnDestroy() override;

private:
    std::string defaultName;
    Engine::Rx::ReactiveProperty<std::string> nameInputRp{std::string()};
    Engine::Rx::Subject<std::string> nameEditedSubject;
    Engine::CompositeDisposable disposables;
};

}  // namespace Tamsine::UI::Profile
