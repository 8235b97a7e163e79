/*
 * Puts the engine's static Debug functions behind the virtual logger interface. Shorter overloads
 * fill in a kind or a null context and call a longer one, so tagged entries meet in the
 * four-argument Log, where tag and message are joined, and formats meet in the LogFormat that
 * takes a context. Those inner calls are virtual: a subclass that overrides a meeting point also
 * receives what comes in through the shorter forms it leaves alone.
 */
#include "framework/core/DefaultLogger.h"

namespace Brivel {

using Engine::Debug;
using Engine::LogType;

// Built on the first call; the language runs this initialisation once even when several threads
// arrive together. A caller that copies the pointer shares ownership of the instance.
const std::shared_ptr<DefaultLogger>& DefaultLogger::Instance() {
    static const auto instance = std::make_shared<DefaultLogger>();
    return instance;
}

Debug::LogHandler DefaultLogger::logHandler() const { return Debug::logHandler(); }
void DefaultLogger::SetLogHandler(Debug::LogHandler handler) { Debug::SetLogHandler(std::move(handler)); }
bool DefaultLogger::logEnabled() const { return Debug::logEnabled(); }
void DefaultLogger::SetLogEnabled(bool enabled) { Debug::SetLogEnabled(enabled); }
LogType DefaultLogger::filterLogType() const { return Debug::filterLogType(); }
void DefaultLogger::SetFilterLogType(LogType type) { Debug::SetFilterLogType(type); }
bool DefaultLogger::IsLogTypeAllowed(LogType type) const { return Debug::IsLogTypeAllowed(type); }

// Untagged entries are not tested against the filter here, as no text has to be built for them;
// the kind goes along to Debug::Log.
void DefaultLogger::Log(LogType type, const std::string& message) { Debug::Log(type, message); }

void DefaultLogger::Log(LogType type, const std::string& message, const Engine::Object* context) {
    Debug::Log(type, message, context);
}

void DefaultLogger::Log(LogType type, const std::string& tag, const std::string& message) {
    Log(type, tag, message, nullptr);
}

void DefaultLogger::Log(LogType type, const std::string& tag, const std::string& message,
                        const Engine::Object* context) {
    // Tested before the join, so a filtered entry costs no string building. Otherwise tag "Net"
    // with message "up" gives "Net: up".
    if (!IsLogTypeAllowed(type)) return;
    Debug::Log(type, tag + ": " + message, context);
}

void DefaultLogger::Log(const std::string& message) { Log(LogType::Log, message); }
void DefaultLogger::Log(const std::string& tag, const std::string& message) { Log(LogType::Log, tag, message); }

void DefaultLogger::Log(const std::string& tag, const std::string& message, const Engine::Object* context) {
    Log(LogType::Log, tag, message, context);
}

void DefaultLogger::LogWarning(const std::string& tag, const std::string& message) {
    Log(LogType::Warning, tag, message);
}

void DefaultLogger::LogWarning(const std::string& tag, const std::string& message, const Engine::Object* context) {
    Log(LogType::Warning, tag, message, context);
}

void DefaultLogger::LogError(const std::string& tag, const std::string& message) {
    Log(LogType::Error, tag, message);
}

void DefaultLogger::LogError(const std::string& tag, const std::string& message, const Engine::Object* context) {
    Log(LogType::Error, tag, message, context);
}

void DefaultLogger::LogFormat(LogType type, std::string_view format, LogFormatArgs args) {
    LogFormat(type, nullptr, format, args);
}

void DefaultLogger::LogFormat(LogType type, const Engine::Object* context, std::string_view format,
                              LogFormatArgs args) {
    // A filtered kind leaves before the arguments are turned into text.
    if (!IsLogTypeAllowed(type)) return;
    Debug::Log(type, FormatLogText(format, args), context);
}

// The exception forms take no kind from the caller and make no filter test here.
void DefaultLogger::LogException(const std::exception& exception) { Debug::LogException(exception); }

void DefaultLogger::LogException(const std::exception& exception, const Engine::Object* context) {
    Debug::LogException(exception, context);
}

void DefaultLogger::LogException(const std::exception_ptr& exception) { Debug::LogException(exception); }

void DefaultLogger::LogException(const std::exception_ptr& exception, const Engine::Object* context) {
    Debug::LogException(exception, context);
}

}  // namespace Brivel
