#include "framework/core/EmptyLogger.h"

#include "framework/core/DefaultLogger.h"

namespace Brivel {

using Engine::Debug;
using Engine::LogType;

namespace {
DefaultLogger& Platform() { return *DefaultLogger::Instance(); }
}  // namespace

Debug::LogHandler EmptyLogger::logHandler() const { return Platform().logHandler(); }
void EmptyLogger::SetLogHandler(Debug::LogHandler handler) { Platform().SetLogHandler(std::move(handler)); }
bool EmptyLogger::logEnabled() const { return Platform().logEnabled(); }
void EmptyLogger::SetLogEnabled(bool enabled) { Platform().SetLogEnabled(enabled); }
LogType EmptyLogger::filterLogType() const { return Platform().filterLogType(); }
void EmptyLogger::SetFilterLogType(LogType type) { Platform().SetFilterLogType(type); }
bool EmptyLogger::IsLogTypeAllowed(LogType type) const { return Platform().IsLogTypeAllowed(type); }

void EmptyLogger::Log(LogType, const std::string&) {}
void EmptyLogger::Log(LogType, const std::string&, const Engine::Object*) {}
void EmptyLogger::Log(LogType, const std::string&, const std::string&) {}
void EmptyLogger::Log(LogType, const std::string&, const std::string&, const Engine::Object*) {}
void EmptyLogger::Log(const std::string&) {}
void EmptyLogger::Log(const std::string&, const std::string&) {}
void EmptyLogger::Log(const std::string&, const std::string&, const Engine::Object*) {}
void EmptyLogger::LogWarning(const std::string&, const std::string&) {}
void EmptyLogger::LogWarning(const std::string&, const std::string&, const Engine::Object*) {}
void EmptyLogger::LogError(const std::string&, const std::string&) {}
void EmptyLogger::LogError(const std::string&, const std::string&, const Engine::Object*) {}
void EmptyLogger::LogFormat(LogType, std::string_view, LogFormatArgs) {}
void EmptyLogger::LogFormat(LogType, const Engine::Object*, std::string_view, LogFormatArgs) {}
void EmptyLogger::LogException(const std::exception&) {}
void EmptyLogger::LogException(const std::exception&, const Engine::Object*) {}
void EmptyLogger::LogException(const std::exception_ptr&) {}
void EmptyLogger::LogException(const std::exception_ptr&, const Engine::Object*) {}

}  // namespace Brivel
