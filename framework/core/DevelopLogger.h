#pragma once

#include "framework/core/ILogger.h"

namespace Brivel {

// The logger of development builds: everything goes on to the engine's default logger as it is,
// settings included, except that formats are filled in here. A format with a context logs with an
// empty tag, so it shows as ": <text>".
class DevelopLogger final : public ILogger {
public:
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

    void LogFormat(Engine::LogType type, std::string_view format, LogFormatArgs args) override;
    void LogFormat(Engine::LogType type, const Engine::Object* context, std::string_view format,
                   LogFormatArgs args) override;

    void LogException(const std::exception& exception) override;
    void LogException(const std::exception& exception, const Engine::Object* context) override;
    void LogException(const std::exception_ptr& exception) override;
    void LogException(const std::exception_ptr& exception, const Engine::Object* context) override;
};

}  // namespace Brivel
