#pragma once

#include <memory>

#include "app/scenes/AbstractScene.h"
#include "app/scenes/login/DebugLoginView.h"
#include "app/scenes/login/LoginModel.h"
#include "engine/core/Object.h"

namespace Tamsine::Login {

// The developer login scene ("100_Login"): picks the server and account slot the app signs in
// with, shows and edits the chosen key's tokens, and goes on to the title. It shows tokens, so it
// opens only in a Develop build; any other build is sent on to the title with nothing shown.
class LoginScene final : public AbstractScene {
public:
    static constexpr const char* SceneFileName = "100_Login";
    // The account slots per server.
    static constexpr std::int32_t ServerDuplicate = 3;

    // Registers the scene's builder under its name and the view's template.
    static void Register();

    DebugLoginView* View() const { return view.Get(); }
    Model* LoginModel() const { return model.get(); }

protected:
    Engine::Task<bool> Load(const Brivel::SceneManagement::SceneArgs& args) override;
    void OnDestroy() override;

private:
    void OnViewEvent(const DebugLoginView::EventData& viewEvent);
    void Login();
    void DeleteAssetCache();

    std::shared_ptr<Model> model;
    Engine::ObjectRef<DebugLoginView> view;
};

}  // namespace Tamsine::Login
