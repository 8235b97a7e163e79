/*
 * Gives the writing half of the logger interface empty bodies, so an entry ends here and does not
 * reach the engine log. The settings functions have no override and still run DefaultLogger's
 * forwarding.
 */
#include "framework/core/EmptyLogger.h"

namespace Brivel {

using Engine::LogType;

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
// Neither the format nor its arguments are read, so a format that does not fit its arguments goes
// unnoticed with this logger.
void EmptyLogger::LogFormat(LogType, std::string_view, LogFormatArgs) {}
void EmptyLogger::LogFormat(LogType, const Engine::Object*, std::string_view, LogFormatArgs) {}
// Exceptions are dropped too: one handed to this logger leaves no trace.
void EmptyLogger::LogException(const std::exception&) {}
void EmptyLogger::LogException(const std::exception&, const Engine::Object*) {}
void EmptyLogger::LogException(const std::exception_ptr&) {}
void EmptyLogger::LogException(const std::exception_ptr&, const Engine::Object*) {}

}  // namespace Brivel
