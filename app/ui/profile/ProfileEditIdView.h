#pragma once

#include <cstdint>
#include <memory>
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

namespace Engine {
class GameObject;
class Regex;
}  // namespace Engine

namespace Tamsine::UI {
class DoneButton;
class ExButton;
}  // namespace Tamsine::UI

namespace Tamsine::UI::Profile {

// The user id dialog. It checks the typed id locally (length and characters) and shows the
// server's availability answer, which its opener sets; done is open only for a valid id the
// server answered free for.
class ProfileEditIdView : public AbstractSubLayer {
public:
    enum class ServerIdCheckStatus : std::int32_t { None = 0, Checking = 1, Available = 2, Unavailable = 3 };

    // Lengths in UTF-16 units.
    struct IdRange {
        int min = 3;
        int max = 30;
    };

    // Set by the template.
    Engine::ObjectRef<Brivel::Input::NativeEditText> idInput;
    Engine::ObjectRef<ExButton> clearButton;
    Engine::ObjectRef<DoneButton> doneButton;
    Engine::ObjectRef<Engine::GameObject> cautionRoot;
    Engine::ObjectRef<Engine::GameObject> loadingRoot;
    Engine::ObjectRef<Engine::GameObject> cantUseIdCautionObject;
    Engine::ObjectRef<Engine::GameObject> idLengthCautionObject;
    Engine::ObjectRef<Engine::GameObject> idFormatCautionObject;
    IdRange idRange;
    std::string idRegex = "^[a-z0-9._]+$";

    ProfileEditIdView();
    ~ProfileEditIdView() override;

    Engine::Rx::ReadOnlyReactiveProperty<std::string> IdInputRp() const { return idInputRp; }
    Engine::Rx::Observable<std::string> IdEditedObs() const { return idEditedSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> IdCheckCancelObs() const { return idCheckCancelSubject; }
    Engine::Rx::ReactiveProperty<ServerIdCheckStatus>& ServerIdCheckStatusRp() { return serverIdCheckStatusRp; }

    void ShowEditText(bool isShow);
    void SetAllCautionObjectActive(bool active);
    // Shows the cautions the id earns; true when it may be sent for the server's check.
    bool ValidateId(const std::string& id);
    // Remembers the current id and puts it into the field.
    void SetDefaultId(const std::string& id);
    void HideInput() { ShowEditText(false); }
    void ShowInput() { ShowEditText(true); }

protected:
    Engine::Task<void> OnOpen() override;
    Engine::Task<void> OnClose(bool force) override;
    void OnDestroy() override;

private:
    void OnInputTextChanged(const std::string& text);
    void OnServerIdCheckStatusChanged(ServerIdCheckStatus status);
    bool MatchesIdRegex(const std::string& id);
    void SetDoneInteractable(bool value);

    std::string defaultId;
    Engine::Rx::ReactiveProperty<std::string> idInputRp{std::string()};
    Engine::Rx::ReactiveProperty<ServerIdCheckStatus> serverIdCheckStatusRp{ServerIdCheckStatus::None};
    Engine::Rx::Subject<std::string> idEditedSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> idCheckCancelSubject;
    // Compiled on first use, again when the template's pattern differs.
    std::shared_ptr<const Engine::Regex> compiledIdRegex;
    Engine::CompositeDisposable disposables;
};

}  // namespace Tamsine::UI::Profile
