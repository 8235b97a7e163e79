#pragma once

#include <memory>

#include "framework/core/ILogger.h"

namespace Brivel {

// The engine log (Engine::Debug) seen through the logger interface: its handler, enabled flag and
// filter are the engine's, and entries go straight to it. It holds no state of its own, so the
// other loggers build on it and share the engine's settings.
class DefaultLogger : public ILogger {
public:
    // The one instance of the process.
    static const std::shared_ptr<DefaultLogger>& Instance();

    Engine::Debug::LogHandler logHandler() const override;
    void SetLogHandler(Engine::Debug::LogHandler handler) override;
    bool logEnabled() const override;
    void SetLogEnabled(bool enabled) override;
    Engine::LogType filterLogType() const override;
    void SetFilterLogType(Engine::LogType type) override;
    bool IsLogTypeAllowed(Engine::LogType type) const override;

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

    // Formats only when the kind passes the filter; a format that does not fit its arguments
    // logs the format with the error instead of throwing.
    void LogFormat(Engine::LogType type, std::string_view format, LogFormatArgs args) override;
    void LogFormat(Engine::LogType type, const Engine::Object* context, std::string_view format,
                   LogFormatArgs args) override;

    void LogException(const std::exception& exception) override;
    void LogException(const std::exception& exception, const Engine::Object* context) override;
    void LogException(const std::exception_ptr& exception) override;
    void LogException(const std::exception_ptr& exception, const Engine::Object* context) override;
};

}  // namespace Brivel
