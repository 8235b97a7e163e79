#pragma once

// Small pieces the command-line tools share.

#include <cstdlib>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/MainThread.h"
#include "engine/tasks/Task.h"

namespace Tools {

// Runs frames until the task has ended (its work completes through the frame loop) and gives its
// result, or throws its error.
template <class T>
T RunToEnd(const Engine::Task<T>& task) {
    while (!task.IsCompleted()) {
        Engine::MainThread::WaitForWork(0.05);
        Engine::Application::Frame(0.05);
    }
    return task.Result();
}

// The value of an environment variable, empty when it is unset.
inline std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

}  // namespace Tools
