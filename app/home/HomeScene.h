#pragma once

#include "app/scenes/AbstractScene.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "framework/scene/AppFocusType.h"

namespace Tamsine::Home {

// The home scene ("10_Home"). Its load takes over from the title: it forgets the hand-over flag
// and removes the splash screen at its end.
class HomeScene final : public AbstractScene {
public:
    static constexpr const char* SceneFileName = "10_Home";

    // Registers the scene's builder under its name.
    static void Register();

    // Each focus kind the scene was told, as it reacts to it.
    Engine::Rx::Observable<Brivel::SceneManagement::AppFocusType> FocusObservable() const { return focusSubject; }

protected:
    Engine::Task<bool> Load(const Brivel::SceneManagement::SceneArgs& args) override;
    void ApplicationFocus(Brivel::SceneManagement::AppFocusType type) override { focusSubject.OnNext(type); }

private:
    Engine::Rx::Subject<Brivel::SceneManagement::AppFocusType> focusSubject;
};

}  // namespace Tamsine::Home
