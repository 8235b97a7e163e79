/*
 * Starts the app from its boot scene and passes process events on to the application operator. The
 * registered scene builder creates the manager, Awake() settles whether it is the one in charge,
 * and Start() hooks the process events and builds the operator. From then on back key, focus,
 * pause and unobserved errors go to the operator, if there is one. Callbacks that can outlast the
 * manager hold an object reference and look it up at each call. The build key, server name and
 * current manager are shared through one static record.
 */
#include "app/application/ApplicationManager.h"

#include "app/audio/AudioListenerController.h"
#include "app/scenes/SceneHandler.h"
#include "app/scenes/SceneLoadParam.h"
#include "app/ui/control/ExButton.h"
#include "app/user/UserModel.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GarbageCollector.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Assets.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/Task.h"
#include "framework/core/DontDestroyObjectList.h"
#include "framework/core/R7Debug.h"

namespace Tamsine {
namespace {

struct ManagerStatics {
    ClientBuildKey buildKey = ClientBuildKey::Production;
    std::string serverName;
    Engine::ObjectRef<ApplicationManager> current;
};

// Built at first use, so a caller that asks before start-up gets the defaults: Production, an
// empty server name and no manager.
ManagerStatics& Statics() {
    static ManagerStatics statics;
    return statics;
}

// Runs before the scene objects are destroyed at the engine's end.
constexpr int QuitOrder = -100;

}  // namespace

ClientBuildKey ApplicationManager::BuildKey() { return Statics().buildKey; }
const std::string& ApplicationManager::ServerName() { return Statics().serverName; }
void ApplicationManager::Create(SceneType) {}
ApplicationManager* ApplicationManager::Current() { return Statics().current.Get(); }

void ApplicationManager::RegisterBootScene(ApplicationConfiguration configuration, ApplicationOperator::Options options) {
    Engine::SceneManager::RegisterScene(BootSceneName, [configuration = std::move(configuration),
                                                        options = std::move(options)] {
        Engine::GameObject* root = Engine::GameObject::Create("ApplicationManager");
        Engine::GameObject* canvas = Engine::GameObject::CreateUI("CanvasRoot", root->transform());
        // Hands touches and clicks to the screens; it stays with the manager for the whole run.
        Engine::GameObject* events = Engine::GameObject::Create("EventSystem", root->transform());
        events->AddComponent<Engine::EventSystem>();
        events->AddComponent<Engine::StandaloneInputModule>();
        // The fields are filled after the component is added, so Awake() must not rely on them;
        // Start() is the first to read the configuration. They are copied, not moved, which lets
        // the registered builder run again with the same values.
        auto* manager = root->AddComponent<ApplicationManager>();
        manager->configuration = configuration;
        manager->options = options;
        manager->canvasRoot = canvas->transform();
    });
}

void ApplicationManager::ApplicationQuit() { Engine::Application::Quit(0); }

SceneHandler* ApplicationManager::Scenes() const { return appOperator ? &appOperator->SceneEntity() : nullptr; }

void ApplicationManager::Awake() {
    Engine::GameObject* listener = Engine::GameObject::Create("AudioListener", transform());
    listener->AddComponent<Audio::AudioListenerController>();
    // A refused Add means another manager is already kept. This one only marks itself, so
    // Current() still names the first, and Start() returns before it builds an operator.
    if (!Brivel::DontDestroyObjectList::Add<ApplicationManager>(gameObject()))
        duplicate = true;
    else
        Statics().current = Engine::ObjectRef<ApplicationManager>(this);
}

void ApplicationManager::Start() {
    if (duplicate) return;
    Brivel::R7Debug::Initialize(false);
    Engine::Screen::SetOrientation(Engine::ScreenOrientation::Portrait);
    Engine::Screen::SetFullScreen(false);
    Engine::ObjectRef<ApplicationManager> self(this);
    lowMemory = Engine::Application::OnLowMemory([self] { OnLowMemoryAsync(self).Forget(); });
    Engine::Tasks::SetUnobservedExceptionHandler([self](std::exception_ptr e) {
        if (ApplicationManager* manager = self.Get())
            manager->OnUnobservedTaskException(e);
        else
            Engine::Debug::LogError("An unobserved task failed after the app ended.");
    });
    // The exception handler is one for the whole process. This flag lets OnDestroy() reset it only
    // if this instance installed it, so a duplicate that goes away leaves the first manager's
    // handler in place.
    unobservedAttached = true;
    quitting = Engine::Application::OnShutdown(
        [self] {
            if (ApplicationManager* manager = self.Get()) manager->OnQuit();
        },
        QuitOrder);
    StartOperator();
}

void ApplicationManager::StartOperator() {
    // If the operator's constructor throws, the pointer stays null and the hooks stay idle. If a
    // later step throws, the operator is kept and goes on receiving events.
    try {
        Engine::Application::SetTargetFrameRate(configuration.Fps());
        Statics().buildKey = configuration.BuildKey();
        appOperator = std::make_unique<ApplicationOperator>(gameObject(), canvasRoot.Get(), configuration, options);
        Engine::ObjectRef<ApplicationManager> self(this);
        subscriptions.Add(appOperator->ApplicationQuitObservable().Subscribe([self](Engine::Rx::Unit) {
            if (ApplicationManager* manager = self.Get()) manager->ApplicationQuit();
        }));
        // Writes only to the static record and captures nothing, so it does not depend on this
        // manager being alive.
        subscriptions.Add(appOperator->NetworkEntity().ServerNameProperty().Subscribe(
            [](const std::string& name) { Statics().serverName = name; }));
        SceneType first = configuration.DefaultSceneType();
        if (first == SceneType::Login && configuration.BuildKey() != ClientBuildKey::Develop) {
            // The developer login shows and copies tokens: only Develop builds have it.
            Engine::Debug::LogWarning("The developer login opens only in a Develop build; starting at the title.");
            first = SceneType::Title;
        }
        if (first == SceneType::Home && appOperator->UserModel() && appOperator->UserModel()->HasAccount()) {
            // The home scene needs a signed-in user: the title signs the stored account in, with
            // the splash kept, and goes home; a refused sign-in leaves the user at the title.
            first = SceneType::Title;
        }
        appOperator->SceneEntity().LoadScene(first, SceneLoadParam(), {});
        appOperator->Initialize();
    } catch (const std::exception& e) {
        // Start-up ends at the failing step and the app stays on the boot scene; the cause is logged.
        Engine::Debug::LogException(e);
    }
}

void ApplicationManager::Update() {
    TimeUtility::Update();
    if (duplicate || !Engine::Input::GetKeyDown(Engine::KeyCode::Escape)) return;
    const double now = Engine::Time::unscaledTimeAsDouble();
    // Measured from the last accepted press. With presses at 10.0, 10.2 and 10.3 seconds, the
    // second is dropped (0.2 is under 0.25) and the third passes, because the dropped one did not
    // move the mark. Unscaled time keeps the window the same when game time is slowed or stopped.
    if (lastAcceptedBack && now - *lastAcceptedBack < BackKeyThrottleSeconds) return;
    lastAcceptedBack = now;
    OnBack();
}

void ApplicationManager::OnBack() {
    if (!appOperator) return;
    // The back key shares the buttons' guard: while a button process is running the press is
    // dropped, though it has already started the throttle window.
    if (UI::ExButton::AnyProcess()) return;
    UI::ExButton::AnyButtonAsync();
    appOperator->OnBack();
}

void ApplicationManager::OnApplicationFocus(bool hasFocus) {
    if (appOperator) appOperator->ApplicationFocus(hasFocus);
}

void ApplicationManager::OnApplicationPause(bool pauseStatus) {
    if (appOperator) appOperator->SceneEntity().ApplicationPause(pauseStatus);
}

void ApplicationManager::OnUnobservedTaskException(std::exception_ptr exception) {
    if (!exception) return;
    // The dialog does not show the cause; the log keeps it.
    try {
        // An exception_ptr cannot be inspected directly; rethrowing it is how its type and message
        // are reached for the log.
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        Engine::Debug::LogException(e);
    } catch (...) {
        Engine::Debug::LogError("An unobserved task failed.");
    }
    if (appOperator && appOperator->ErrorProcessor()) appOperator->OnUnobservedTaskException(std::move(exception));
}

// Static, with the reference taken by value, so the coroutine's frame owns it. Nothing of the
// manager is touched after the wait, so the manager may go while assets unload.
Engine::Task<void> ApplicationManager::OnLowMemoryAsync(Engine::ObjectRef<ApplicationManager> self) {
    ApplicationManager* manager = self.Get();
    if (!manager || !manager->appOperator) co_return;
    Engine::Task<void> unloading = Engine::Assets::UnloadUnusedAssetsAsync();
    co_await unloading;
    Engine::GarbageCollector::Collect();
}

void ApplicationManager::OnQuit() {
    quitting.Dispose();
    // Before the list is cleared, since the operator's disposals still use objects that are kept
    // there.
    if (appOperator) appOperator->Dispose();
    Brivel::DontDestroyObjectList::Clear();
}

void ApplicationManager::OnDestroy() {
    // The event sources are cut first, so none of them reaches an operator that is already
    // disposed. The disposal at the end does nothing if OnQuit() has run, because the operator
    // remembers it.
    subscriptions.Dispose();
    lowMemory.Dispose();
    quitting.Dispose();
    if (unobservedAttached) {
        Engine::Tasks::ResetUnobservedExceptionHandler();
        unobservedAttached = false;
    }
    if (appOperator) appOperator->Dispose();
}

}  // namespace Tamsine
