#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/Tasks.h"

namespace Engine {

// Built-in objects that are not scene objects (animation resolvers, textures, sprites), reached by
// path as the templates are. A registered factory runs on the first load and its object is kept and
// handed to every later load; once that object is destroyed the next load makes a new one.
// Registrations stay for the process; a later one under the same path replaces the earlier and
// drops the object it made.
class BuiltInObjects {
public:
    using Factory = std::function<std::shared_ptr<Object>()>;

    template <class T>
        requires std::is_base_of_v<Object, T>
    static void Register(std::string path, std::function<std::shared_ptr<T>()> factory) {
        if (!factory) throw ArgumentNullException("factory");
        RegisterObject(std::move(path), [factory = std::move(factory)]() -> std::shared_ptr<Object> { return factory(); });
    }
    static void Unregister(std::string_view path);
    static bool IsRegistered(std::string_view path);

    // The object under `path` when it is a T; null when nothing is registered there, the factory
    // made nothing, or the object is of another type. A factory's error reaches the caller.
    template <class T>
        requires std::is_base_of_v<Object, T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::dynamic_pointer_cast<T>(LoadObject(path));
    }
    // The same, completing on the next frame.
    template <class T>
        requires std::is_base_of_v<Object, T>
    static Task<std::shared_ptr<T>> LoadAsync(std::string path, CancellationToken token = {}) {
        co_await Tasks::NextFrame(token);
        co_return Load<T>(path);
    }

private:
    static void RegisterObject(std::string path, Factory factory);
    static std::shared_ptr<Object> LoadObject(std::string_view path);
};

}  // namespace Engine
