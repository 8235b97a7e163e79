#pragma once

#include <string>

#include "engine/core/Exceptions.h"

namespace Engine::Platform {

// A failure inside the host-platform bridge: an unknown class or method, arguments of the wrong
// kinds, or an error thrown by the host-side code itself.
class AndroidJavaException : public Exception {
public:
    explicit AndroidJavaException(std::string message) : Exception(std::move(message)) {}
};

}  // namespace Engine::Platform
