#pragma once

#include <exception>
#include <functional>
#include <string>

#include "engine/core/EnumInfo.h"

namespace Engine {

class Object;

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };
ENGINE_ENUM(LogType, Error, Assert, Warning, Log, Exception)

// The process-wide development log. Entries go to one replaceable handler; the default handler
// writes one line per entry to stderr.
//
// Any thread may log. The handler is called without any lock held, so a handler may log again
// (re-entrant entries are delivered like any other) and several threads may be inside the handler
// at once: a handler must be thread-safe. A handler replaced while it runs stays alive until that
// call returns. An exception thrown by a handler never reaches the caller: it is written to stderr
// together with the entry.
class Debug {
public:
    using LogHandler = std::function<void(LogType type, const std::string& message, const Object* context)>;

    static void Log(const std::string& message, const Object* context = nullptr);
    static void Log(LogType type, const std::string& message, const Object* context = nullptr);
    static void LogWarning(const std::string& message, const Object* context = nullptr);
    static void LogError(const std::string& message, const Object* context = nullptr);
    static void LogAssert(const std::string& message, const Object* context = nullptr);
    // Logged as LogType::Exception with the message "<type name>: <message>"
    // ("ArgumentNullException: Value cannot be null."). A null pointer logs "Null".
    static void LogException(const std::exception& exception, const Object* context = nullptr);
    static void LogException(const std::exception_ptr& exception, const Object* context = nullptr);

    // An empty handler restores the default.
    static void SetLogHandler(LogHandler handler);
    static void ResetLogHandler();
    static LogHandler logHandler();
    // Writes "[<type>] <message>" as one line to stderr.
    static void DefaultLogHandler(LogType type, const std::string& message, const Object* context);

    static bool logEnabled();
    static void SetLogEnabled(bool enabled);
    // Entries less severe than the filter are dropped; severity runs Error = Assert = Exception,
    // then Warning, then Log. The default filter Log lets everything through.
    static LogType filterLogType();
    static void SetFilterLogType(LogType type);
    static bool IsLogTypeAllowed(LogType type);
};

}  // namespace Engine
