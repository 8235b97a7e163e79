#include "framework/core/TimeLogger.h"

#include "engine/core/Exceptions.h"
#include "framework/core/LogText.h"
#include "framework/core/R7Debug.h"

namespace Brivel {

TimeLogger::TimeLogger(std::shared_ptr<Stopwatch> sw) : TimeLogger(std::move(sw), std::string()) {}

TimeLogger::TimeLogger(std::shared_ptr<Stopwatch> sw, std::string format)
    : sw_(std::move(sw)), format_(std::move(format)) {
    if (!sw_) throw Engine::ArgumentNullException("sw");
}

void TimeLogger::Start() { sw_->Restart(); }
void TimeLogger::Stop() { sw_->Stop(); }
std::int64_t TimeLogger::ElapsedMilliseconds() const { return sw_->ElapsedMilliseconds(); }

std::string TimeLogger::Text(const std::string& text) const {
    const std::string_view format = format_.empty() ? DefaultFormat : std::string_view(format_);
    return FormatLogTextOf(format, text, ElapsedMilliseconds());
}

void TimeLogger::Log(const std::string& text) const { R7Debug::Logger()->Log(Text(text)); }

void TimeLogger::LogWarning(const std::string& text) const {
    R7Debug::Logger()->LogWarning(std::string(WarningTag), Text(text));
}

void TimeLogger::LogError(const std::string& text) const {
    R7Debug::Logger()->LogError(std::string(ErrorTag), Text(text));
}

}  // namespace Brivel
