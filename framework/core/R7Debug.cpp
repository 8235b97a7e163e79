/*
 * Forwards static logging calls to one replaceable logger shared by the whole process. Each
 * logging call takes a copy of the current logger through Logger() and then calls it with the lock
 * already released, so a slow logger doesn't block other threads here and a logger may itself log
 * through R7Debug. Initialize and SetReleaseMode choose the logger from the release flag, while
 * SetLogger installs one whatever the flag says.
 */
#include "framework/core/R7Debug.h"

#include <mutex>

#include "engine/core/Exceptions.h"
#include "framework/core/DefaultLogger.h"
#include "framework/core/DevelopLogger.h"
#include "framework/core/EmptyLogger.h"

namespace Brivel {
namespace {

#ifdef PLUMETTA_RELEASE_LOG
constexpr bool releaseBuild = true;
#else
constexpr bool releaseBuild = false;
#endif

// Any thread may log, so the logger reference is read and replaced under a lock; each call works
// on its own copy, which keeps a logger replaced meanwhile alive until the call is done.
struct FacadeState {
    std::mutex mutex;
    bool release = releaseBuild;
    std::shared_ptr<ILogger> logger =
        releaseBuild ? std::shared_ptr<ILogger>(std::make_shared<EmptyLogger>()) : DefaultLogger::Instance();
};

FacadeState& Facade() {
    // Built on the first call, which C++ makes thread-safe, so code that logs during static
    // initialization still finds a ready state.
    static FacadeState state;
    return state;
}

std::string Text(std::string_view text) { return std::string(text); }

}  // namespace

std::shared_ptr<ILogger> R7Debug::Logger() {
    auto& state = Facade();
    std::lock_guard lock(state.mutex);
    // The returned copy is made before the guard unlocks, so a concurrent replacement can't
    // interfere with it.
    return state.logger;
}

void R7Debug::SetLogger(std::shared_ptr<ILogger> logger) {
    // Refusing null keeps the logger non-null, which the logging calls rely on when they
    // dereference it unchecked.
    if (!logger) throw Engine::ArgumentNullException("logger");
    auto& state = Facade();
    std::lock_guard lock(state.mutex);
    state.logger = std::move(logger);
}

void R7Debug::Initialize(bool develop) {
    auto& state = Facade();
    std::lock_guard lock(state.mutex);
    // Release mode wins: Initialize(true) after SetReleaseMode(true) still installs an
    // EmptyLogger.
    if (develop && !state.release)
        state.logger = std::make_shared<DevelopLogger>();
    else
        state.logger = std::make_shared<EmptyLogger>();
}

bool R7Debug::ReleaseMode() {
    auto& state = Facade();
    std::lock_guard lock(state.mutex);
    return state.release;
}

void R7Debug::SetReleaseMode(bool release) {
    auto& state = Facade();
    std::lock_guard lock(state.mutex);
    state.release = release;
    // Turning release mode off leaves the current logger in place; a later Initialize or SetLogger
    // call replaces it.
    if (release) state.logger = std::make_shared<EmptyLogger>();
}

void R7Debug::Log(const std::string& message) { Logger()->Log(Engine::LogType::Log, message); }

void R7Debug::Log(const std::string& message, const Engine::Object* context) {
    Logger()->Log(Engine::LogType::Log, message, context);
}

void R7Debug::LogWarning(const std::string& message) { Logger()->LogWarning(Text(WarningTag), message); }

void R7Debug::LogWarning(const std::string& message, const Engine::Object* context) {
    Logger()->LogWarning(Text(WarningTag), message, context);
}

void R7Debug::LogError(const std::string& message) { Logger()->LogError(Text(ErrorTag), message); }

void R7Debug::LogError(const std::string& message, const Engine::Object* context) {
    Logger()->LogError(Text(ErrorTag), message, context);
}

void R7Debug::LogException(const std::exception& exception) { Logger()->LogException(exception); }

void R7Debug::LogException(const std::exception& exception, const Engine::Object* context) {
    Logger()->LogException(exception, context);
}

void R7Debug::LogException(const std::exception_ptr& exception) { Logger()->LogException(exception); }

void R7Debug::LogException(const std::exception_ptr& exception, const Engine::Object* context) {
    Logger()->LogException(exception, context);
}

}  // namespace Brivel
