/*
 * Declares a logger that can stand wherever an ILogger is expected and silences it. It overrides
 * the writing functions and inherits the settings functions, so a caller may still be told that a
 * kind is allowed although its entry is then dropped.
 */
#pragma once

#include "framework/core/DefaultLogger.h"

namespace Brivel {

// Drops every entry without formatting anything. The settings stay those of the engine's default
// logger, so whoever reads or changes them still sees the engine log.
class EmptyLogger final : public DefaultLogger {
public:
    // The full set of Log overloads is repeated, because declaring one of them here hides the
    // inherited ones from calls made through this type. An overload left out would also fall back
    // to DefaultLogger's forwarding when called through the interface.
    void Log(Engine::LogType type, const std::string& message) override;
    void Log(Engine::LogType type, const std::string& message, const Engine::Object* context) override;
    void Log(Engine::LogType type, const std::string& tag, const std::string& message) override;
    void Log(Engine::LogType type, const std::string& tag, const std::string& message,
             const Engine::Object* context) override;
    void Log(const std::string& message) override;
    void Log(const std::string& tag, const std::string& message) override;
    void Log(const std::string& tag, const std::string& message, const Engine::Object* context) override;

    void LogWarning(const std::string& tag, const std::string& message) override;
    void LogWarning(const std::string& tag, const std::string& message, const Engine::Object* context) override;
    void LogError(const std::string& tag, const std::string& message) override;
    void LogError(const std::string& tag, const std::string& message, const Engine::Object* context) override;

    // Arguments are captured by the caller before the call; what is saved is turning them into
    // text.
    void LogFormat(Engine::LogType type, std::string_view format, LogFormatArgs args) override;
    void LogFormat(Engine::LogType type, const Engine::Object* context, std::string_view format,
                   LogFormatArgs args) override;

    void LogException(const std::exception& exception) override;
    void LogException(const std::exception& exception, const Engine::Object* context) override;
    void LogException(const std::exception_ptr& exception) override;
    void LogException(const std::exception_ptr& exception, const Engine::Object* context) override;
};

}  // namespace Brivel
