/*
 * Defines the contract that lets one logger be exchanged for another without touching the callers.
 * Writing functions come in families that differ in whether the caller names a kind, a tag or a
 * context object. Implementations decide whether an entry is written, joined with its tag or
 * dropped.
 */
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "engine/core/Debug.h"
#include "framework/core/LogText.h"

namespace Engine {
// A forward declaration is enough, as contexts are passed by pointer.
class Object;
}

namespace Brivel {

// What the debug facade talks to: the engine log's settings and every way of writing an entry. A
// tagged entry reads "<tag>: <message>".
class ILogger {
public:
    // Virtual, so deleting through an ILogger pointer runs the destructor of the actual logger.
    virtual ~ILogger() = default;

    virtual Engine::Debug::LogHandler logHandler() const = 0;
    virtual void SetLogHandler(Engine::Debug::LogHandler handler) = 0;
    virtual bool logEnabled() const = 0;
    virtual void SetLogEnabled(bool enabled) = 0;
    virtual Engine::LogType filterLogType() const = 0;
    virtual void SetFilterLogType(Engine::LogType type) = 0;
    // Lets a caller ask before doing costly work for an entry.
    virtual bool IsLogTypeAllowed(Engine::LogType type) const = 0;

    // With two strings in the call, the type of the first argument decides: a LogType first means
    // kind and message or more, a string first means a tag.
    virtual void Log(Engine::LogType type, const std::string& message) = 0;
    virtual void Log(Engine::LogType type, const std::string& message, const Engine::Object* context) = 0;
    virtual void Log(Engine::LogType type, const std::string& tag, const std::string& message) = 0;
    virtual void Log(Engine::LogType type, const std::string& tag, const std::string& message,
                     const Engine::Object* context) = 0;
    virtual void Log(const std::string& message) = 0;
    virtual void Log(const std::string& tag, const std::string& message) = 0;
    virtual void Log(const std::string& tag, const std::string& message, const Engine::Object* context) = 0;

    virtual void LogWarning(const std::string& tag, const std::string& message) = 0;
    virtual void LogWarning(const std::string& tag, const std::string& message, const Engine::Object* context) = 0;
    virtual void LogError(const std::string& tag, const std::string& message) = 0;
    virtual void LogError(const std::string& tag, const std::string& message, const Engine::Object* context) = 0;

    // The format and its arguments arrive unformatted; the arguments live only for the call.
    virtual void LogFormat(Engine::LogType type, std::string_view format, LogFormatArgs args) = 0;
    virtual void LogFormat(Engine::LogType type, const Engine::Object* context, std::string_view format,
                           LogFormatArgs args) = 0;

    virtual void LogException(const std::exception& exception) = 0;
    virtual void LogException(const std::exception& exception, const Engine::Object* context) = 0;
    // Takes a captured exception, as from std::current_exception, which need not derive from
    // std::exception.
    virtual void LogException(const std::exception_ptr& exception) = 0;
    virtual void LogException(const std::exception_ptr& exception, const Engine::Object* context) = 0;
};

}  // namespace Brivel
