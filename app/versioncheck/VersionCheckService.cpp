/*
 * Shows the forced-update dialog and, on its first answer, optionally loads the title scene and
 * then opens the platform's store page. The working state lives in a shared Core: the opening
 * coroutine holds it strongly, the dialog's callbacks weakly. Open dialogs are registered there so
 * that Dispose can close them, and its alive flag tells late completions and answers to do
 * nothing.
 */
#include "app/versioncheck/VersionCheckService.h"

#include <cstdint>
#include <string>

#include "app/define/LayerType.h"
#include "app/define/SceneType.h"
#include "app/master/WebUrlRepository.h"
#include "app/scenes/ISceneHandler.h"
#include "app/ui/layer/DialogLayer.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/core/Object.h"
#include "engine/platform/Browser.h"
#include "engine/rx/Disposable.h"

namespace Tamsine {

struct VersionCheckService::Core {
    Core(ISceneHandler& sceneHandler, LayerHandler& layerHandler, const Master::WebUrlRepository& webUrlRepository)
        : sceneHandler(sceneHandler), layerHandler(layerHandler), webUrlRepository(webUrlRepository) {}

    ISceneHandler& sceneHandler;
    LayerHandler& layerHandler;
    const Master::WebUrlRepository& webUrlRepository;
    // Every dialog still open that the service opened.
    Engine::CompositeDisposable disposable;
    // False once disposed: a dialog closed by the disposal is no answer.
    bool alive = true;

    void OpenWebPage(WebUrlPage page) const {
        std::string url;
        if (webUrlRepository.TryGet(page, url) && !url.empty()) Engine::Platform::Browser::Instance().OpenURL(url);
    }
};

namespace {

// Takes the Core by value, so the coroutine's frame keeps it alive across the await even if the
// service is destroyed meanwhile.
Engine::Task<UI::DialogLayer*> OpenForceUpdateOfVersionCheck(std::shared_ptr<VersionCheckService::Core> core,
                                                             bool returnTitle) {
    Engine::ObjectRef<UI::DialogLayer> dialog;
    {
        Engine::Task<UI::DialogLayer*> adding = core->layerHandler.AddDialog(LayerType::Front);
        dialog = co_await adding;
    }
    UI::DialogLayer* shown = dialog.Get();
    if (!shown || shown->Closed()) co_return nullptr;
    // The service was disposed while the dialog was being added. The dialog was not registered
    // yet, so that disposal could not close it and it is closed here.
    if (!core->alive) {
        shown->Dispose();
        co_return nullptr;
    }
    const Engine::Disposable closing = Engine::Disposable::Create([dialog] {
        if (UI::DialogLayer* open = dialog.Get()) open->Dispose();
    });
    // Registered before subscribing, so the completion callback finds the entry to remove.
    core->disposable.Add(closing);
    shown->AddBody("最新バージョンへ\nアップデートが必要です").AddPositiveButton("ストアへ");
    const std::weak_ptr<VersionCheckService::Core> owner = core;
    shown->ButtonObs().Take(1).Subscribe(
        [owner, returnTitle](std::int32_t) {
            const auto c = owner.lock();
            if (!c || !c->alive) return;
            if (returnTitle) c->sceneHandler.LoadScene(SceneType::Title, {});
            // Checked again because loading the scene may dispose the service; the local strong
            // reference keeps the Core itself valid until the callback returns.
            if (!c->alive) return;
            c->OpenWebPage(VersionCheckService::StorePageOf(Engine::SystemInfo::platform()));
        },
        // The dialog is gone: nothing is left to close.
        [owner, closing] {
            // Removing the entry keeps the set from growing with each closed dialog; a set already
            // disposed is left alone.
            if (const auto c = owner.lock(); c && !c->disposable.IsDisposed()) c->disposable.Remove(closing);
        });
    co_return shown;
}

}  // namespace

VersionCheckService::VersionCheckService(ISceneHandler& sceneHandler, LayerHandler& layerHandler,
                                         const Master::WebUrlRepository& webUrlRepository)
    : core(std::make_shared<Core>(sceneHandler, layerHandler, webUrlRepository)) {}

VersionCheckService::~VersionCheckService() { Dispose(); }

Engine::Task<UI::DialogLayer*> VersionCheckService::OpenForceUpdateDialogAsync(bool returnTitle) {
    if (!core->alive) return Engine::Tasks::FromResult<UI::DialogLayer*>(nullptr);
    return OpenForceUpdateOfVersionCheck(core, returnTitle);
}

// Does not look at alive, so it still needs the URL repository after Dispose.
void VersionCheckService::OpenWebPage(WebUrlPage page) const { core->OpenWebPage(page); }

void VersionCheckService::Dispose() {
    // Must precede closing the dialogs: closing one can count as an answer, which would otherwise
    // load the title scene and open the store.
    core->alive = false;
    core->disposable.Dispose();
}

WebUrlPage VersionCheckService::StorePageOf(Engine::RuntimePlatform platform) {
    switch (platform) {
        case Engine::RuntimePlatform::IPhonePlayer: return WebUrlPage::AppStorePage;
        case Engine::RuntimePlatform::Android: return WebUrlPage::GooglePlayStorePage;
        // On a desktop platform the button therefore looks up Unknown, and no browser opens unless
        // that page has an address.
        default: return WebUrlPage::Unknown;
    }
}

}  // namespace Tamsine
