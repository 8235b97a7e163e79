#pragma once

#include <concepts>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "framework/core/ILogger.h"
#include "framework/core/LogText.h"

namespace Engine {
class Object;
}

namespace Brivel {

// A message of any printable type; texts take the plain overloads.
template <class T>
concept LogMessageValue = Engine::Formattable<T> && !std::convertible_to<const T&, std::string>;

// The one entry point for development logging. Every call is handed to the current logger: the
// engine's default logger until Initialize chooses a forwarding or a silent one.
//
// Logging never fails its caller: a format that does not fit its arguments logs the format with
// the error in place of the text.
//
// Release mode (builds configured with PLUMETTA_RELEASE_LOG=ON start in it): the silent logger
// is installed whatever Initialize is told, and no logger writes a log file.
class R7Debug {
public:
    static constexpr std::string_view ErrorTag = "<color=#ff0000>[err]</color>";
    static constexpr std::string_view WarningTag = "<color=#ffff00>[warn]</color>";

    static std::shared_ptr<ILogger> Logger();
    // Throws ArgumentNullException for a null logger.
    static void SetLogger(std::shared_ptr<ILogger> logger);

    // A DevelopLogger when develop is true (and not in release mode), else an EmptyLogger.
    static void Initialize(bool develop);

    static bool ReleaseMode();
    // Turning it on also silences the current logger at once.
    static void SetReleaseMode(bool release);

    static void Log(const std::string& message);
    static void Log(const std::string& message, const Engine::Object* context);
    template <LogMessageValue T>
    static void Log(const T& message, const Engine::Object* context = nullptr) {
        Log(LogMessageText(message), context);
    }

    static void LogWarning(const std::string& message);
    static void LogWarning(const std::string& message, const Engine::Object* context);
    template <LogMessageValue T>
    static void LogWarning(const T& message, const Engine::Object* context = nullptr) {
        LogWarning(LogMessageText(message), context);
    }

    template <Engine::Formattable... Args>
    static void LogWarningFormat(std::string_view format, const Args&... args) {
        LogWarning(FormatLogTextOf(format, args...));
    }
    template <Engine::Formattable... Args>
    static void LogWarningFormat(const Engine::Object* context, std::string_view format, const Args&... args) {
        LogWarning(FormatLogTextOf(format, args...), context);
    }

    static void LogError(const std::string& message);
    static void LogError(const std::string& message, const Engine::Object* context);
    template <LogMessageValue T>
    static void LogError(const T& message, const Engine::Object* context = nullptr) {
        LogError(LogMessageText(message), context);
    }

    template <Engine::Formattable... Args>
    static void LogErrorFormat(std::string_view format, const Args&... args) {
        LogError(FormatLogTextOf(format, args...));
    }
    template <Engine::Formattable... Args>
    static void LogErrorFormat(const Engine::Object* context, std::string_view format, const Args&... args) {
        LogError(FormatLogTextOf(format, args...), context);
    }

    // The logger gets the format and the arguments unformatted, so a silent logger formats nothing.
    template <Engine::Formattable... Args>
    static void LogFormat(std::string_view format, const Args&... args) {
        const auto list = CaptureLogFormatArgs(args...);
        Logger()->LogFormat(Engine::LogType::Log, format, list);
    }
    template <Engine::Formattable... Args>
    static void LogFormat(const Engine::Object* context, std::string_view format, const Args&... args) {
        LogFormat(Engine::LogType::Log, context, format, args...);
    }
    template <Engine::Formattable... Args>
    static void LogFormat(Engine::LogType type, const Engine::Object* context, std::string_view format,
                          const Args&... args) {
        const auto list = CaptureLogFormatArgs(args...);
        Logger()->LogFormat(type, context, format, list);
    }

    static void LogException(const std::exception& exception);
    static void LogException(const std::exception& exception, const Engine::Object* context);
    static void LogException(const std::exception_ptr& exception);
    static void LogException(const std::exception_ptr& exception, const Engine::Object* context);
};

}  // namespace Brivel
