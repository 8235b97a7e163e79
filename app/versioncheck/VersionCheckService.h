#pragma once

#include <memory>

#include "app/define/WebUrlPage.h"
#include "engine/core/SystemInfo.h"
#include "engine/tasks/Task.h"

namespace Tamsine {

class ISceneHandler;
class LayerHandler;

namespace Master {
class WebUrlRepository;
}
namespace UI {
class DialogLayer;
}

// The dialog that tells the user this version may no longer be used and sends them to the store
// page of their platform. Each call opens a further dialog; Dispose closes every one still open.
// Main thread only.
class VersionCheckService {
public:
    // The collaborators must outlive the service (or its Dispose).
    VersionCheckService(ISceneHandler& sceneHandler, LayerHandler& layerHandler,
                        const Master::WebUrlRepository& webUrlRepository);
    ~VersionCheckService();
    VersionCheckService(const VersionCheckService&) = delete;
    VersionCheckService& operator=(const VersionCheckService&) = delete;

    // Opens the dialog on the Front layer and completes once it is shown and wired, without
    // waiting for the user; null when no dialog could be shown. Its button, or closing it with the
    // back key, loads the title scene when `returnTitle` is set and then opens the store page.
    Engine::Task<UI::DialogLayer*> OpenForceUpdateDialogAsync(bool returnTitle);
    // Opens the page's configured address in the browser; nothing when it has none.
    void OpenWebPage(WebUrlPage page) const;
    // Closes every dialog the service opened at once; their answers then do nothing.
    void Dispose();

    // The store page of a platform: the App Store's on iPhone, Google Play's on Android, none
    // elsewhere.
    static WebUrlPage StorePageOf(Engine::RuntimePlatform platform);

    // The collaborators and the open dialogs, shared with pending answers. Opaque outside its
    // source.
    struct Core;

private:
    std::shared_ptr<Core> core;
};

}  // namespace Tamsine
