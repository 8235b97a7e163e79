#pragma once

#include <string_view>

namespace Engine {

class Object;

// Markers that UI controls place in the profiler's timeline ("InputField.value", ...). This
// engine has no profiler: a marker is a hook that records nothing.
class UISystemProfilerApi {
public:
    static void AddMarker(std::string_view name, const Object* context);
};

}  // namespace Engine
