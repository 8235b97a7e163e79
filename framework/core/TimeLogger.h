#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/core/Stopwatch.h"

namespace Brivel {

// Logs messages through the debug facade together with the milliseconds a stopwatch shows. The
// stopwatch belongs to whoever made the logger and may be shared with others.
class TimeLogger {
public:
    static constexpr std::string_view ErrorTag = "<color=#ff0000>[err]</color>";
    static constexpr std::string_view WarningTag = "<color=#ffff00>[warn]</color>";
    static constexpr std::string_view DefaultFormat = "{0} => {1}";

    // Throws ArgumentNullException for a null stopwatch.
    explicit TimeLogger(std::shared_ptr<Stopwatch> sw);
    // "{0}" is the message and "{1}" the elapsed milliseconds; empty means DefaultFormat.
    TimeLogger(std::shared_ptr<Stopwatch> sw, std::string format);

    // From zero, running.
    void Start();
    void Stop();
    std::int64_t ElapsedMilliseconds() const;

    void Log(const std::string& text) const;
    void LogWarning(const std::string& text) const;
    void LogError(const std::string& text) const;

private:
    std::string Text(const std::string& text) const;

    std::shared_ptr<Stopwatch> sw_;
    std::string format_;
};

}  // namespace Brivel
