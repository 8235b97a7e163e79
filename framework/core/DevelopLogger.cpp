#include "framework/core/DevelopLogger.h"

#include "framework/core/DefaultLogger.h"

namespace Brivel {

using Engine::Debug;
using Engine::LogType;

namespace {
DefaultLogger& Platform() { return *DefaultLogger::Instance(); }
}  // namespace

Debug::LogHandler DevelopLogger::logHandler() const { return Platform().logHandler(); }
void DevelopLogger::SetLogHandler(Debug::LogHandler handler) { Platform().SetLogHandler(std::move(handler)); }
bool DevelopLogger::logEnabled() const { return Platform().logEnabled(); }
void DevelopLogger::SetLogEnabled(bool enabled) { Platform().SetLogEnabled(enabled); }
LogType DevelopLogger::filterLogType() const { return Platform().filterLogType(); }
void DevelopLogger::SetFilterLogType(LogType type) { Platform().SetFilterLogType(type); }
bool DevelopLogger::IsLogTypeAllowed(LogType type) const { return Platform().IsLogTypeAllowed(type); }

void DevelopLogger::Log(LogType type, const std::string& message) { Platform().Log(type, message); }

void DevelopLogger::Log(LogType type, const std::string& message, const Engine::Object* context) {
    Platform().Log(type, message, context);
}

void DevelopLogger::Log(LogType type, const std::string& tag, const std::string& message) {
    Platform().Log(type, tag, message);
}

void DevelopLogger::Log(LogType type, const std::string& tag, const std::string& message,
                        const Engine::Object* context) {
    Platform().Log(type, tag, message, context);
}

void DevelopLogger::Log(const std::string& message) { Platform().Log(message); }
void DevelopLogger::Log(const std::string& tag, const std::string& message) { Platform().Log(tag, message); }

void DevelopLogger::Log(const std::string& tag, const std::string& message, const Engine::Object* context) {
    Platform().Log(tag, message, context);
}

void DevelopLogger::LogWarning(const std::string& tag, const std::string& message) {
    Platform().LogWarning(tag, message);
}

void DevelopLogger::LogWarning(const std::string& tag, const std::string& message, const Engine::Object* context) {
    Platform().LogWarning(tag, message, context);
}

void DevelopLogger::LogError(const std::string& tag, const std::string& message) {
    Platform().LogError(tag, message);
}

void DevelopLogger::LogError(const std::string& tag, const std::string& message, const Engine::Object* context) {
    Platform().LogError(tag, message, context);
}

void DevelopLogger::LogFormat(LogType type, std::string_view format, LogFormatArgs args) {
    if (!Platform().IsLogTypeAllowed(type)) return;
    Platform().Log(type, FormatLogText(format, args));
}

void DevelopLogger::LogFormat(LogType type, const Engine::Object* context, std::string_view format,
                              LogFormatArgs args) {
    if (!Platform().IsLogTypeAllowed(type)) return;
    Platform().Log(type, std::string(), FormatLogText(format, args), context);
}

void DevelopLogger::LogException(const std::exception& exception) { Platform().LogException(exception); }

void DevelopLogger::LogException(const std::exception& exception, const Engine::Object* context) {
    Platform().LogException(exception, context);
}

void DevelopLogger::LogException(const std::exception_ptr& exception) { Platform().LogException(exception); }

void DevelopLogger::LogException(const std::exception_ptr& exception, const Engine::Object* context) {
    Platform().LogException(exception, context);
}

}  // namespace Brivel
