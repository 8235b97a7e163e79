#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/scenes/AbstractScene.h"
#include "app/scenes/title/TitleHeaderView.h"
#include "app/scenes/title/TitleLayer.h"
#include "app/scenes/title/TitleModel.h"
#include "engine/core/Guid.h"
#include "engine/core/Object.h"

namespace Tamsine::ClientUser {
class AvatarData;
}

namespace Tamsine::Title {

// The title scene ("01_Title"), the sign-in gate: a stored account signs in by itself once per
// run; otherwise the title screen waits for the start tap or the account menu. Every accepted
// sign-in loads the content manifest, master data, inventory and remote texts and renders the
// missing avatar thumbnails before the home scene is entered. The back key asks before quitting,
// or in a Develop build with the login scene enabled opens the developer login.
class TitleScene final : public AbstractScene {
public:
    static constexpr const char* SceneFileName = "01_Title";

    // The account screens as the title drives them.
    class IAccountPresenter {
    public:
        virtual ~IAccountPresenter() = default;
        // True only once the server accepted a sign-in and the success hook has run; every
        // refusal has shown its own dialog.
        virtual Engine::Task<bool> SignInAsync() = 0;
        // Completes once the account menu is open and wired.
        virtual Engine::Task<void> OpenAccountMenu(std::function<void(bool)> changeUi, std::function<void()> onClose) = 0;
        virtual void Dispose() = 0;
    };
    // The settings screen in its title mode.
    class ISettingPresenter {
    public:
        virtual ~ISettingPresenter() = default;
        virtual Engine::Task<void> OpenSettingView(bool isTitle) = 0;
        virtual void Dispose() = 0;
    };
    // Build the presenters for a scene (its id, services and success hook).
    struct PresenterFactory {
        std::function<std::shared_ptr<IAccountPresenter>(TitleScene&)> account;
        std::function<std::shared_ptr<ISettingPresenter>(TitleScene&)> setting;
    };
    // Renders one avatar's head thumbnail as JPEG; nothing when it cannot. The thumbnail creator's
    // head picture unless set.
    using ThumbnailRenderer = std::function<Engine::Task<std::optional<std::string>>(const ClientUser::AvatarData& avatar,
                                                                                   Engine::CancellationToken token)>;

    // Registers the scene's builder under its name and the templates of its screens.
    static void Register();
    // What every title scene builds its presenters and thumbnails with from now on.
    static void SetPresenterFactory(PresenterFactory factory);
    static void SetThumbnailRenderer(ThumbnailRenderer renderer);

    // The start tap; not awaited.
    void Login();
    // Runs after every accepted sign-in, on every road, before the home scene is entered.
    Engine::Task<void> OnSuccessSignIn();
    // Renders, uploads and registers the thumbnails the own avatars lack, one at a time; false at
    // the first failure, which leaves the rest without one.
    Engine::Task<bool> UpdateAvatarThumbnails();
    // The display address of the avatar's uploaded head thumbnail, or nothing.
    Engine::Task<std::optional<std::string>> UpdateAvatarThumbnail(std::shared_ptr<ClientUser::AvatarData> avatarData);

    // Built on first use after each load: the account and settings presenters' screens unless a
    // factory is set.
    IAccountPresenter* AccountPresenter();
    ISettingPresenter* SettingPresenter();
    UI::TitleHeaderView* TitleHeader() const { return titleHeaderView.Get(); }
    Model* TitleModel() const { return model.get(); }

protected:
    Engine::Task<bool> Load(const Brivel::SceneManagement::SceneArgs& args) override;
    void Open() override;
    void OnBack() override;
    void OnDestroy() override;

private:
    Engine::Task<void> AddTitleLayer();
    Engine::Task<void> AddTitleHeader();
    static Engine::Task<void> LoginAsync(Engine::ObjectRef<TitleScene> self);
    static Engine::Task<void> ShowQuitDialogAsync(LayerHandler* layer);
    // The account presenter's screens for this load.
    static std::shared_ptr<IAccountPresenter> MakeAccountPresenter(TitleScene& scene);
    // The settings presenter's title page, without a settings model.
    static std::shared_ptr<ISettingPresenter> MakeSettingPresenter(TitleScene& scene);
    // The own avatar's 256 x 256 head picture on opaque white, as JPEG.
    static Engine::Task<std::optional<std::string>> RenderHeadThumbnail(const ClientUser::AvatarData& avatar,
                                                                        Engine::CancellationToken token);
    void RemoveSplash();

    std::shared_ptr<Model> model;
    Engine::ObjectRef<UI::TitleHeaderView> titleHeaderView;
    std::shared_ptr<IAccountPresenter> accountPresenterCache;
    std::optional<Engine::Guid> accountPresenterId;
    std::shared_ptr<ISettingPresenter> settingPresenterCache;
    std::optional<Engine::Guid> settingPresenterId;
};

}  // namespace Tamsine::Title
