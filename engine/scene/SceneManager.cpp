/*
 * Keeps the table of scenes and their root objects, and loads, unloads and switches scenes through
 * registered builder functions. LoadScene makes a new handle, unloads the old scenes in Single
 * mode, runs the builder inside a build batch and then publishes the events. Scene values carry
 * only a handle and look everything up here, so they can outlast their scene. The
 * DontDestroyOnLoad scene stays out of the load order, which is why loads and unloads pass it by.
 * At shutdown all roots are destroyed and the state starts again with one unnamed scene.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <map>
#include <exception>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Lifecycle.h"
#include "engine/tasks/Tasks.h"

namespace Engine {
namespace {

constexpr const char* DontDestroyOnLoadName = "DontDestroyOnLoad";

// An unloaded scene keeps its entry with loaded set to false, so its handle still gives a name.
// The roots list owns its objects.
struct SceneData {
    std::string name;
    bool loaded = true;
    std::vector<std::shared_ptr<GameObject>> roots;
};

struct SceneState {
    // Map nodes do not move on insertion, so pointers from Find and RootsOf survive the creation
    // of further scenes; only Reset ends them.
    std::map<int, SceneData> scenes;  // every scene made since the last shutdown
    std::vector<int> loadOrder;       // loaded scenes, DontDestroyOnLoad's excluded
    int nextHandle = 1;
    // For this and the two handles below, 0 means none, as real handles start at 1.
    int active = 0;
    int dontDestroyOnLoad = 0;
    int building = 0;
    // The transparent comparison lets a string_view be looked up without building a string. Reset
    // leaves the builders registered.
    std::map<std::string, SceneManager::SceneBuilder, std::less<>> builders;
    Rx::Subject<std::pair<Scene, LoadSceneMode>> loaded;
    Rx::Subject<Scene> unloaded;
    Rx::Subject<std::pair<Scene, Scene>> activeChanged;
    PlayerLoopRegistration shutdown;

    int NewScene(std::string name) {
        int handle = nextHandle++;
        scenes[handle].name = std::move(name);
        return handle;
    }
    SceneData* Find(int handle) {
        auto it = scenes.find(handle);
        return it == scenes.end() ? nullptr : &it->second;
    }
    void Reset() {
        // Handles keep counting up: a handle from before never names a new scene.
        scenes.clear();
        loadOrder.clear();
        dontDestroyOnLoad = 0;
        building = 0;
        // There is an active scene from the start, so objects can be created before the first
        // LoadScene. It counts in sceneCount like any other.
        active = NewScene("");
        loadOrder.push_back(active);
        loaded = {};
        unloaded = {};
        activeChanged = {};
    }
};

void DestroyAllRoots(SceneData& scene) {
    // A copy, since destroying a root may change scene.roots during the loop; it also keeps each
    // root alive until the loop is over.
    auto roots = scene.roots;
    for (auto& root : roots) Object::DestroyImmediate(root.get());
}

// Declared ahead because State registers it and it calls State in turn.
void ShutdownScenes();

SceneState& State() {
    // Never destroyed: objects may outlive static destruction at exit.
    static SceneState* state = [] {
        auto* s = new SceneState();
        s->Reset();
        // After pending awaits are abandoned (0), before the deferred destroy queue (100).
        s->shutdown = Application::OnShutdown([] { ShutdownScenes(); }, 50);
        return s;
    }();
    return *state;
}

void ShutdownScenes() {
    SceneState& s = State();
    // Destroy hooks may create objects; a few rounds catch those too.
    for (int round = 0; round < 10; ++round) {
        bool any = false;
        // Handles are gathered first and looked up again, because a destroy hook may add a scene
        // to the map, for instance through DontDestroyOnLoad.
        std::vector<int> handles;
        for (auto& [handle, scene] : s.scenes) handles.push_back(handle);
        for (int handle : handles)
            if (SceneData* scene = s.Find(handle); scene && !scene->roots.empty()) {
                any = true;
                DestroyAllRoots(*scene);
            }
        if (!any) break;
    }
    s.Reset();
}

// Logs what a subscriber throws instead of passing it on, so the load or unload that publishes the
// event still finishes its remaining steps.
template <class T>
void Publish(const Rx::Subject<T>& subject, const T& value) {
    try {
        subject.OnNext(value);
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}

}  // namespace

// --- Scene

bool Scene::IsValid() const { return SceneManager::NameOf(handle_) != nullptr; }

const std::string& Scene::name() const {
    // The function returns a reference, so the empty name has to outlive the call.
    static const std::string none;
    const std::string* n = SceneManager::NameOf(handle_);
    return n ? *n : none;
}

bool Scene::isLoaded() const { return SceneManager::IsLoadedHandle(handle_); }

void Scene::GetRootGameObjects(std::vector<GameObject*>& roots) const {
    roots.clear();
    if (auto* list = SceneManager::RootsOf(handle_))
        for (const auto& root : *list) roots.push_back(root.get());
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    GetRootGameObjects(roots);
    return roots;
}

std::size_t Scene::rootCount() const {
    auto* list = SceneManager::RootsOf(handle_);
    return list ? list->size() : 0;
}

// --- SceneManager

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
    ENGINE_ASSERT_MAIN_THREAD("SceneManager::RegisterScene");
    if (!builder) throw ArgumentNullException("builder");
    // Registering a name again replaces its builder; scenes already built from the old one are not
    // affected.
    State().builders[std::move(name)] = std::move(builder);
}

void SceneManager::RegisterScene(std::string name, std::function<void()> builder) {
    // Checked before wrapping, because the lambda below makes a non-empty SceneBuilder even around
    // an empty function.
    if (!builder) throw ArgumentNullException("builder");
    RegisterScene(std::move(name), SceneBuilder([builder = std::move(builder)](Scene) { builder(); }));
}

void SceneManager::UnregisterScene(std::string_view name) {
    auto& builders = State().builders;
    if (auto it = builders.find(name); it != builders.end()) builders.erase(it);
}

bool SceneManager::IsSceneRegistered(std::string_view name) {
    auto& builders = State().builders;
    return builders.find(name) != builders.end();
}

Scene SceneManager::Build(int handle, const SceneBuilder& builder) {
    SceneState& s = State();
    // A builder may load another scene itself, so the outer handle is kept and put back
    // afterwards.
    int outer = s.building;
    s.building = handle;
    {
        Detail::BuildScope scope;
        try {
            builder(Scene(handle));
        } catch (...) {
            // A builder that throws does not undo the load: what it made so far stays, and the
            // scene counts as loaded.
            Debug::LogException(std::current_exception());
        }
        // Restored before the BuildScope ends, as its end can wake the new objects. While their
        // hooks run, CreationSceneHandle no longer answers with this scene unless it is the active
        // one.
        s.building = outer;
    }
    return Scene(handle);
}

Scene SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    ENGINE_ASSERT_MAIN_THREAD("SceneManager::LoadScene");
    SceneState& s = State();
    auto it = s.builders.find(name);
    if (it == s.builders.end()) {
        // An unknown name changes nothing: the old scenes stay and the caller gets an invalid
        // Scene.
        Debug::LogError("Scene '" + std::string(name) + "' couldn't be loaded because it has not been registered.");
        return Scene();
    }
    SceneBuilder builder = it->second;  // the builder may register scenes itself
    int handle = s.NewScene(std::string(name));
    // Listed before the old scenes go, so the load order does not become empty during a Single
    // load.
    s.loadOrder.push_back(handle);

    int previousActive = s.active;
    if (mode == LoadSceneMode::Single) {
        // Objects made by the old scenes' destroy hooks land in the new one.
        s.active = handle;
        // A copy of everything but the new scene, since UnloadNow erases from loadOrder: [1, 3, 4]
        // with new handle 4 gives [1, 3].
        std::vector<int> old(s.loadOrder.begin(), s.loadOrder.end() - 1);
        for (int h : old) UnloadNow(h);
    }
    Build(handle, builder);
    // UnloadNow found the new scene already active and so published no switch; this is the one
    // event for it, sent after the build and before sceneLoaded.
    if (mode == LoadSceneMode::Single) Publish(s.activeChanged, std::make_pair(Scene(previousActive), Scene(handle)));
    Publish(s.loaded, std::make_pair(Scene(handle), mode));
    return Scene(handle);
}

// The name is taken by value so that the coroutine owns it across the wait.
Task<Scene> SceneManager::LoadSceneAsync(std::string name, LoadSceneMode mode) {
    if (!IsSceneRegistered(name))
        throw ArgumentException("Scene '" + name + "' couldn't be loaded because it has not been registered.",
                                "name");
    co_await Tasks::NextFrame();
    // The scene may have been unregistered during the wait. LoadScene would only log that and
    // return an invalid Scene, while here the awaiting caller gets an exception.
    if (!IsSceneRegistered(name))
        throw ArgumentException("Scene '" + name + "' couldn't be loaded because it has not been registered.",
                                "name");
    co_return LoadScene(name, mode);
}

void SceneManager::UnloadNow(int handle) {
    SceneState& s = State();
    SceneData* scene = s.Find(handle);
    if (!scene || !scene->loaded) return;
    // Cleared first, so a nested unload of the same scene from a hook or subscriber returns at the
    // check above.
    scene->loaded = false;
    s.loadOrder.erase(std::remove(s.loadOrder.begin(), s.loadOrder.end(), handle), s.loadOrder.end());
    // The handle has left loadOrder by now, so front() is another scene: unloading active scene 1
    // from [1, 3] makes 3 active. In a Single load the new scene is active already and this is
    // skipped.
    if (s.active == handle && !s.loadOrder.empty()) {
        s.active = s.loadOrder.front();
        Publish(s.activeChanged, std::make_pair(Scene(handle), Scene(s.active)));
    }
    // Roots made by destroy hooks of this scene's objects go too.
    for (int round = 0; round < 10 && !scene->roots.empty(); ++round) DestroyAllRoots(*scene);
    Publish(s.unloaded, Scene(handle));
}

Task<void> SceneManager::UnloadSceneAsync(Scene scene) {
    SceneState& s = State();
    int handle = scene.handle_;
    if (!IsLoadedHandle(handle) || handle == s.dontDestroyOnLoad)
        throw InvalidOperationException("Scene to unload is not loaded.");
    if (s.loadOrder.size() <= 1) throw InvalidOperationException("Unloading the last loaded scene is not supported.");
    co_await Tasks::NextFrame();
    // UnloadNow checks again and does nothing if the scene was unloaded during the wait.
    UnloadNow(handle);
}

Task<void> SceneManager::UnloadSceneAsync(std::string_view name) {
    Scene scene = GetSceneByName(name);
    if (!scene.isLoaded()) {
        // This overload is not a coroutine, so the error is put into the returned task and reaches
        // the caller on await, as other failures do.
        auto error = std::make_exception_ptr(
            InvalidOperationException("Scene '" + std::string(name) + "' is not loaded."));
        return Tasks::FromException(error);
    }
    // The name is resolved to a handle before any waiting, so the string_view is not needed in a
    // later frame.
    return UnloadSceneAsync(scene);
}

Scene SceneManager::GetActiveScene() { return Scene(State().active); }

bool SceneManager::SetActiveScene(Scene scene) {
    SceneState& s = State();
    int handle = scene.handle_;
    if (!IsLoadedHandle(handle) || handle == s.dontDestroyOnLoad) return false;
    // Choosing the scene that is already active succeeds without an event.
    if (handle == s.active) return true;
    int previous = s.active;
    s.active = handle;
    Publish(s.activeChanged, std::make_pair(Scene(previous), scene));
    return true;
}

Scene SceneManager::GetSceneByName(std::string_view name) {
    SceneState& s = State();
    // The scene loaded first wins when names repeat. DontDestroyOnLoad's is not in this list and
    // is not found by name.
    for (int handle : s.loadOrder)
        if (s.scenes[handle].name == name) return Scene(handle);
    return Scene();
}

int SceneManager::sceneCount() { return static_cast<int>(State().loadOrder.size()); }

Scene SceneManager::GetSceneAt(int index) {
    SceneState& s = State();
    if (index < 0 || index >= static_cast<int>(s.loadOrder.size()))
        throw ArgumentOutOfRangeException("index", "The scene index is out of range.");
    return Scene(s.loadOrder[static_cast<std::size_t>(index)]);
}

void SceneManager::MoveGameObjectToScene(GameObject* gameObject, Scene scene) {
    if (!gameObject || gameObject->IsDestroyed()) throw ArgumentNullException("gameObject");
    // Only roots are held in a scene's list; a child belongs to the scene of its root.
    if (gameObject->transform()->parent())
        throw ArgumentException("The GameObject is not a root of its scene.", "gameObject");
    if (!IsLoadedHandle(scene.handle_)) throw ArgumentException("The scene is not loaded.", "scene");
    MoveRoot(gameObject, scene.handle_);
}

void SceneManager::MoveRoot(GameObject* gameObject, int handle) {
    if (gameObject->sceneHandle_ == handle) return;
    auto* from = RootsOf(gameObject->sceneHandle_);
    auto* to = RootsOf(handle);
    // Checked before anything is taken out, so a move to an unloaded scene leaves the object where
    // it was.
    if (!to) return;
    std::shared_ptr<GameObject> owned;
    if (from) {
        auto it = std::find_if(from->begin(), from->end(),
                               [gameObject](const std::shared_ptr<GameObject>& g) { return g.get() == gameObject; });
        if (it != from->end()) {
            // Ownership is taken over before the erase, which might otherwise drop the last
            // reference and free the object.
            owned = std::move(*it);
            from->erase(it);
        }
    }
    // The object was in no loaded scene's list, so a shared reference is obtained from the object
    // itself.
    if (!owned) owned = std::static_pointer_cast<GameObject>(gameObject->weak_from_this().lock());
    // A moved object becomes the last root of its new scene.
    to->push_back(std::move(owned));
    gameObject->transform()->UpdateSceneOfSubtree(handle);
}

Rx::Observable<std::pair<Scene, LoadSceneMode>> SceneManager::sceneLoaded() { return State().loaded.AsObservable(); }
Rx::Observable<Scene> SceneManager::sceneUnloaded() { return State().unloaded.AsObservable(); }
Rx::Observable<std::pair<Scene, Scene>> SceneManager::activeSceneChanged() {
    return State().activeChanged.AsObservable();
}

std::vector<std::shared_ptr<GameObject>>* SceneManager::RootsOf(int handle) {
    SceneData* scene = State().Find(handle);
    return scene && scene->loaded ? &scene->roots : nullptr;
}

int SceneManager::CreationSceneHandle() {
    SceneState& s = State();
    // While a builder runs its scene comes first, even when another one is active, as in an
    // additive load.
    return s.building ? s.building : s.active;
}

const std::string* SceneManager::NameOf(int handle) {
    SceneData* scene = State().Find(handle);
    return scene ? &scene->name : nullptr;
}

bool SceneManager::IsLoadedHandle(int handle) {
    SceneData* scene = State().Find(handle);
    return scene && scene->loaded;
}

std::vector<int> SceneManager::SearchOrder() {
    SceneState& s = State();
    // Returned as a copy, so the caller can walk it while scenes are loaded or unloaded. The
    // DontDestroyOnLoad scene comes last, if there is one.
    std::vector<int> order = s.loadOrder;
    if (s.dontDestroyOnLoad) order.push_back(s.dontDestroyOnLoad);
    return order;
}

void DontDestroyOnLoad(Object* target) {
    // A null target gives null from both casts and ends in the warning below.
    GameObject* go = dynamic_cast<GameObject*>(target);
    if (!go)
        if (auto* component = dynamic_cast<Component*>(target)) go = component->gameObject();
    if (!go || go->IsDestroyed()) {
        Debug::LogWarning("DontDestroyOnLoad needs a GameObject or a component.");
        return;
    }
    if (go->transform()->parent()) {
        Debug::LogWarning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.", go);
        return;
    }
    SceneState& s = State();
    // Made on first use and not added to loadOrder, so a Single load does not unload it. After a
    // shutdown the next call makes a new one.
    if (!s.dontDestroyOnLoad) s.dontDestroyOnLoad = s.NewScene(DontDestroyOnLoadName);
    // Calling this again for the same object does nothing, as MoveRoot returns when the handle is
    // unchanged.
    SceneManager::MoveRoot(go, s.dontDestroyOnLoad);
}

}  // namespace Engine
