#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/rx/Observable.h"
#include "engine/scene/Scene.h"
#include "engine/tasks/Task.h"

namespace Engine {

class GameObject;
class Object;

enum class LoadSceneMode { Single, Additive };

// Scenes by name. A scene is made by its builder, a C++ function registered under the scene's
// name that creates the scene's root objects (GameObject::Create puts roots into the scene being
// built; they wake up together when the builder returns).
//
// There is always an active scene: at start-up (and after every engine shutdown) an empty one
// named "". Objects marked DontDestroyOnLoad live in a scene of their own, "DontDestroyOnLoad",
// which no load unloads and which sceneCount does not count. At engine shutdown (order 50) every
// scene object is destroyed, DontDestroyOnLoad ones included, and the empty scene comes back.
class SceneManager {
public:
    using SceneBuilder = std::function<void(Scene scene)>;

    // Replaces any builder of that name. Builders stay registered for the process.
    static void RegisterScene(std::string name, SceneBuilder builder);
    static void RegisterScene(std::string name, std::function<void()> builder);
    static void UnregisterScene(std::string_view name);
    static bool IsSceneRegistered(std::string_view name);

    // Builds the scene now. Single first unloads every loaded scene (their roots are destroyed at
    // once, DontDestroyOnLoad ones excepted) and makes the new scene active; Additive keeps them
    // and the active scene. An unregistered name logs an error and returns an invalid scene.
    static Scene LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // The same, on the next frame; the task completes then with the scene. ArgumentException
    // (in the task) for an unregistered name.
    static Task<Scene> LoadSceneAsync(std::string name, LoadSceneMode mode = LoadSceneMode::Single);
    // Destroys the scene's roots on the next frame. InvalidOperationException (in the task) for a
    // scene that is not loaded or is the last loaded one.
    static Task<void> UnloadSceneAsync(Scene scene);
    static Task<void> UnloadSceneAsync(std::string_view name);

    static Scene GetActiveScene();
    // False (and no change) for a scene that is not loaded.
    static bool SetActiveScene(Scene scene);
    // The first loaded scene with that name, or an invalid scene.
    static Scene GetSceneByName(std::string_view name);
    // Loaded scenes, in load order (DontDestroyOnLoad's excluded).
    static int sceneCount();
    static Scene GetSceneAt(int index);
    // Moves a root object to another loaded scene.
    static void MoveGameObjectToScene(GameObject* gameObject, Scene scene);

    // (scene, mode) after a scene's builder ran.
    static Rx::Observable<std::pair<Scene, LoadSceneMode>> sceneLoaded();
    // After a scene's roots were destroyed.
    static Rx::Observable<Scene> sceneUnloaded();
    // (previous, new) when the active scene changes.
    static Rx::Observable<std::pair<Scene, Scene>> activeSceneChanged();

private:
    friend class Scene;
    friend class GameObject;
    friend class Transform;
    friend void DontDestroyOnLoad(Object* target);

    // The roots of a loaded scene, or null.
    static std::vector<std::shared_ptr<GameObject>>* RootsOf(int handle);
    // Where GameObject::Create puts new roots: the scene being built, else the active one.
    static int CreationSceneHandle();
    static const std::string* NameOf(int handle);
    static bool IsLoadedHandle(int handle);
    // Every loaded scene for searches, DontDestroyOnLoad's last.
    static std::vector<int> SearchOrder();
    static void MoveRoot(GameObject* gameObject, int handle);
    static void UnloadNow(int handle);
    static Scene Build(int handle, const SceneBuilder& builder);
};

// Moves a root GameObject (or the GameObject of a component on a root) to the DontDestroyOnLoad
// scene. Anything else logs a warning.
void DontDestroyOnLoad(Object* target);

}  // namespace Engine
