#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Engine {

class GameObject;

// A handle to a loaded (or once loaded) scene: a named set of root GameObjects. Handles are cheap
// values; one that never named a scene, or names an unloaded one, reads !IsValid() or !isLoaded().
class Scene {
public:
    Scene() = default;

    // Non-zero for a real scene; never reused.
    int handle() const { return handle_; }
    bool IsValid() const;
    // "" for an invalid handle.
    const std::string& name() const;
    bool isLoaded() const;
    // The scene's roots in their sibling order (empty once unloaded).
    std::vector<GameObject*> GetRootGameObjects() const;
    void GetRootGameObjects(std::vector<GameObject*>& roots) const;
    std::size_t rootCount() const;

    friend bool operator==(const Scene& a, const Scene& b) { return a.handle_ == b.handle_; }

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;
    explicit Scene(int handle) : handle_(handle) {}
    int handle_ = 0;
};

}  // namespace Engine
