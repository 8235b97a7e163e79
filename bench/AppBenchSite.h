#pragma once

#include <exception>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Object.h"

namespace AppBenchSite {

// Readies a benchmark site that runs the app: the last site's objects are gone, only warnings and
// errors are logged (the app logs every step of every load), and `build` runs. What failed, empty
// when the site can run.
template <class Build>
std::string Prepare(Build build) {
    Engine::Object::ProcessPendingDestroys();
    Engine::Debug::SetLogHandler([](Engine::LogType type, const std::string& message, const Engine::Object* context) {
        if (type != Engine::LogType::Log) Engine::Debug::DefaultLogHandler(type, message, context);
    });
    try {
        return build();
    } catch (const std::exception& failed) {
        return failed.what();
    }
}

}  // namespace AppBenchSite
