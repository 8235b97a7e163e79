/*
 * Sends each log text to two places: first as a timestamped line appended to an optional file,
 * then to the shared R7Debug logger. The file gets the plain text, while the logger gets it
 * wrapped in the decoration format; exceptions reach the logger undecorated. File trouble is
 * reported through R7Debug and does not stop the logger call that follows.
 */
#include "framework/core/DecorationLogger.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/core/DateTime.h"
#include "framework/core/R7Debug.h"

namespace Brivel {

namespace {
constexpr std::string_view LineSeparator = "\n";
}  // namespace

DecorationLogger::DecorationLogger(std::string decorationFormat) : decorationFormat_(std::move(decorationFormat)) {}

DecorationLogger::DecorationLogger(std::string decorationFormat, std::filesystem::path outputPath)
    : outputPath_(std::move(outputPath)), decorationFormat_(std::move(decorationFormat)) {
    if (outputPath_.empty() || R7Debug::ReleaseMode()) return;
    // Stays true even if creating the folder fails below, so later writes still try the file.
    output_ = true;
    const auto folder = outputPath_.parent_path();
    if (folder.empty()) return;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        std::filesystem::create_directories(folder, error);
        if (error) ReportFileError("cannot create the folder of", error.message());
    }
}

std::string DecorationLogger::Decorate(const std::string& text) const {
    return FormatLogTextOf(decorationFormat_, text);
}

void DecorationLogger::Log(const std::string& text) {
    WriteFileLine(text);
    R7Debug::Logger()->Log(Decorate(text));
}

void DecorationLogger::LogWarning(const std::string& text) {
    WriteFileLine(text);
    R7Debug::Logger()->LogWarning(std::string(WarningTag), Decorate(text));
}

void DecorationLogger::LogError(const std::string& text) {
    WriteFileLine(text);
    R7Debug::Logger()->LogError(std::string(ErrorTag), Decorate(text));
}

void DecorationLogger::LogException(const std::exception& exception) {
    WriteFileLine(ExceptionLogText(exception));
    R7Debug::Logger()->LogException(exception);
}

void DecorationLogger::LogException(const std::exception_ptr& exception) {
    WriteFileLine(ExceptionLogText(exception));
    R7Debug::Logger()->LogException(exception);
}

void DecorationLogger::WriteFileLine(const std::string& text) {
    if (!output_ || R7Debug::ReleaseMode()) return;
    const std::string line =
        FormatLogTextOf(FileLineFormat, Engine::DateTime::Now(), text, std::string(LineSeparator));
    // Cleared so that a stale code from earlier work is not reported as the cause of this failure.
    errno = 0;
    std::ofstream file(outputPath_, std::ios::out | std::ios::app | std::ios::binary);
    if (file) file.write(line.data(), static_cast<std::streamsize>(line.size()));
    // Closing here flushes the buffer while the result can still be checked; the destructor would
    // hide a failed flush.
    if (file) file.close();
    if (!file) {
        const int code = errno;
        ReportFileError("cannot append to", code ? std::strerror(code) : "write failed");
        return;
    }
    fileErrorReported_ = false;
}

void DecorationLogger::ReportFileError(const std::string& what, const std::string& reason) {
    // Goes through R7Debug, since this object's own LogError would try the failing file again.
    if (fileErrorReported_) return;
    fileErrorReported_ = true;
    R7Debug::LogError("[DecorationLogger] Log file: " + what + " " + outputPath_.string() + ": " + reason);
}

}  // namespace Brivel
