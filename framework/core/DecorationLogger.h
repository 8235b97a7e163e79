#pragma once

#include <concepts>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Format.h"
#include "framework/core/LogText.h"

namespace Brivel {

// Wraps every message in a decoration ("[nlog] {0}") before it goes to the debug facade, and can
// append the plain messages to a file, one time-stamped line each. The file is opened, appended
// to and closed for every line, so nothing stays open between calls.
//
// File problems never reach the caller: a directory that cannot be made or a line that cannot be
// appended is reported once as an error entry (again only after a line has got through since),
// and the message still goes to the log. In release mode no file is written.
class DecorationLogger {
public:
    static constexpr std::string_view ErrorTag = "<color=#ff0000>[err]</color>";
    static constexpr std::string_view WarningTag = "<color=#ffff00>[warn]</color>";
    // Local time on the 12-hour clock, the plain message and the line separator.
    static constexpr std::string_view FileLineFormat = "{0:hh:mm:ss.fff} {1}{2}";

    // Without file output.
    explicit DecorationLogger(std::string decorationFormat);
    // An empty path means no file; otherwise the path's folder is created when missing.
    DecorationLogger(std::string decorationFormat, std::filesystem::path outputPath);

    void Log(const std::string& text);
    // "<short type name> <value>", logged as a text.
    template <Engine::Formattable T>
        requires(!std::convertible_to<const T&, std::string>)
    void Log(const T& value) {
        Log(FormatLogTextOf("{0} {1}", ShortTypeName<T>(), value));
    }
    void LogWarning(const std::string& text);
    void LogError(const std::string& text);
    void LogException(const std::exception& exception);
    void LogException(const std::exception_ptr& exception);

    bool output() const { return output_; }
    const std::filesystem::path& outputPath() const { return outputPath_; }
    const std::string& decorationFormat() const { return decorationFormat_; }

private:
    std::string Decorate(const std::string& text) const;
    void WriteFileLine(const std::string& text);
    void ReportFileError(const std::string& what, const std::string& reason);

    bool output_ = false;
    std::filesystem::path outputPath_;
    std::string decorationFormat_;
    bool fileErrorReported_ = false;
};

}  // namespace Brivel
