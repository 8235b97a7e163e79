/*
 * Filters log entries and hands them to an installed handler, or writes them to stderr when there
 * is none. The public logging calls end in Deliver, which reads the shared settings under a lock
 * and runs the handler after releasing it. Settings and output use separate mutexes, so a slow
 * write does not hold up a change of settings.
 */
#include "engine/core/Debug.h"

#include <cstdio>
#include <memory>
#include <mutex>

#include "engine/core/Exceptions.h"

namespace Engine {

namespace {

// Lower ranks are more severe, and an entry passes when its rank is not above the filter's. A
// Warning filter lets ranks 0 and 1 through and drops Log; an Error filter still passes Assert and
// Exception.
int Severity(LogType type) {
    switch (type) {
        case LogType::Error:
        case LogType::Assert:
        case LogType::Exception: return 0;
        case LogType::Warning: return 1;
        case LogType::Log: return 2;
    }
    return 2;
}

struct DebugState {
    std::mutex mutex;
    std::shared_ptr<const Debug::LogHandler> handler;  // null: the default handler
    bool enabled = true;
    LogType filter = LogType::Log;
};

DebugState& Logging() {
    // Created on first use, so logging also works from static initializers in other source files.
    static DebugState state;
    return state;
}

std::mutex& StderrMutex() {
    static std::mutex mutex;
    return mutex;
}

void WriteLine(const std::string& line) {
    // One lock covers the text and its newline, so lines from different threads do not mix.
    std::lock_guard lock(StderrMutex());
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

// A handler that keeps logging from inside itself would recurse without end; past this depth the
// entry goes straight to stderr.
constexpr int MaxHandlerDepth = 8;
// Counted per thread, so deep nesting on one thread does not divert entries from the others.
thread_local int handlerDepth = 0;

void Deliver(LogType type, const std::string& message, const Object* context) {
    std::shared_ptr<const Debug::LogHandler> handler;
    {
        auto& state = Logging();
        std::lock_guard lock(state.mutex);
        if (!state.enabled || Severity(type) > Severity(state.filter)) return;
        // Copying the shared pointer keeps the handler alive if another thread replaces it.
        // Calling it under the lock would deadlock as soon as it logged or changed a setting,
        // since the mutex is not recursive.
        handler = state.handler;
    }
    // A handler that logs on every call runs 8 levels deep; the ninth entry goes to the default
    // handler and ends the recursion.
    if (!handler || handlerDepth >= MaxHandlerDepth) {
        Debug::DefaultLogHandler(type, message, context);
        return;
    }

    ++handlerDepth;
    try {
        (*handler)(type, message, context);
    } catch (const std::exception& e) {
        // Written directly rather than through Deliver, so the report does not go back into the
        // handler that just failed. The original entry then follows by the default route.
        WriteLine("[Error] Log handler threw " + ExceptionTypeName(e) + ": " + ExceptionMessage(e));
        Debug::DefaultLogHandler(type, message, context);
    } catch (...) {
        WriteLine("[Error] Log handler threw an unknown exception");
        Debug::DefaultLogHandler(type, message, context);
    }
    --handlerDepth;
}

std::string ExceptionText(const std::exception& e) {
    return ExceptionTypeName(e) + ": " + ExceptionMessage(e);
}

}  // namespace

void Debug::Log(const std::string& message, const Object* context) { Deliver(LogType::Log, message, context); }

void Debug::Log(LogType type, const std::string& message, const Object* context) { Deliver(type, message, context); }

void Debug::LogWarning(const std::string& message, const Object* context) {
    Deliver(LogType::Warning, message, context);
}

void Debug::LogError(const std::string& message, const Object* context) { Deliver(LogType::Error, message, context); }

void Debug::LogAssert(const std::string& message, const Object* context) {
    Deliver(LogType::Assert, message, context);
}

void Debug::LogException(const std::exception& exception, const Object* context) {
    // Saves building the text for an entry that would be dropped; Deliver tests again, as the
    // settings may change in between.
    if (!IsLogTypeAllowed(LogType::Exception)) return;
    Deliver(LogType::Exception, ExceptionText(exception), context);
}

void Debug::LogException(const std::exception_ptr& exception, const Object* context) {
    if (!IsLogTypeAllowed(LogType::Exception)) return;
    // Rethrowing a null exception_ptr is undefined, so it is logged as text instead.
    if (!exception) {
        Deliver(LogType::Exception, "Null", context);
        return;
    }
    std::string text;
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        text = ExceptionText(e);
    } catch (...) {
        // Reached for thrown objects not derived from std::exception; no type name is prepended
        // here.
        text = ExceptionMessage(exception);
    }
    Deliver(LogType::Exception, text, context);
}

void Debug::SetLogHandler(LogHandler handler) {
    // An empty function becomes null, which selects the default handler. A Deliver call already
    // under way may still run the previous handler after this returns.
    auto shared = handler ? std::make_shared<const LogHandler>(std::move(handler)) : nullptr;
    auto& state = Logging();
    std::lock_guard lock(state.mutex);
    state.handler = std::move(shared);
}

void Debug::ResetLogHandler() { SetLogHandler(nullptr); }

Debug::LogHandler Debug::logHandler() {
    auto& state = Logging();
    std::lock_guard lock(state.mutex);
    if (state.handler) return *state.handler;
    // Callers get something callable even when no handler is installed.
    return &Debug::DefaultLogHandler;
}

void Debug::DefaultLogHandler(LogType type, const std::string& message, const Object*) {
    WriteLine("[" + Enums::ToString(type) + "] " + message);
}

bool Debug::logEnabled() {
    auto& state = Logging();
    std::lock_guard lock(state.mutex);
    return state.enabled;
}

void Debug::SetLogEnabled(bool enabled) {
    auto& state = Logging();
    std::lock_guard lock(state.mutex);
    state.enabled = enabled;
}

LogType Debug::filterLogType() {
    auto& state = Logging();
    std::lock_guard lock(state.mutex);
    return state.filter;
}

void Debug::SetFilterLogType(LogType type) {
    auto& state = Logging();
    std::lock_guard lock(state.mutex);
    state.filter = type;
}

bool Debug::IsLogTypeAllowed(LogType type) {
    auto& state = Logging();
    std::lock_guard lock(state.mutex);
    return state.enabled && Severity(type) <= Severity(state.filter);
}

}  // namespace Engine
