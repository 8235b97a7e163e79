#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/platform/AndroidBridge.h"

namespace Engine::Platform {

// The date and time picker plug-in, class ClassName:
//   "DatePick"(year, month, day, receiver object, callback)   answers "year/month/day"
//   "TimePick"(hour, minute, receiver object, callback)        answers "hour:minute"
// Each request is noted and answered through NativeMessages::Send(receiver, callback, answer), so
// the answer arrives on the main thread after the call has returned. The answer is the next one
// queued for the method (QueueAnswer; an empty one: the picker was closed without a choice and
// nothing is sent), else the setting "DatePickAnswer" or "TimePickAnswer", else the preset itself
// as the user would confirm it. A scripted failure (the setting "DateTimePickerFailure", or
// SetFailure) answers the call with an AndroidJavaException of that message, as do wrong
// arguments. Main thread.
class DateTimePickerPlugin final : public AndroidClassImplementation,
                                   public std::enable_shared_from_this<DateTimePickerPlugin> {
public:
    static constexpr const char* ClassName = "com.brivel.timepick.DateTimePicker";

    struct Request {
        std::string method;
        // Year, month, day or hour, minute.
        std::vector<int> preset;
        std::string receiver;
        std::string callback;
        // What was sent back; nothing when the picker was closed or the call failed.
        std::optional<std::string> answer;
    };

    AndroidClassRegistration Register();
    AndroidValue CallStatic(const std::string& method, std::span<const AndroidValue> args) override;

    // The answer to the next request of `method` ("DatePick" or "TimePick"); nothing: closed.
    void QueueAnswer(const std::string& method, std::optional<std::string> answer);
    void SetFailure(std::optional<std::string> message) { failure_ = std::move(message); }
    const std::vector<Request>& Requests() const { return requests_; }

private:
    std::optional<std::optional<std::string>> failure_;
    std::map<std::string, std::deque<std::optional<std::string>>> queued_;
    std::vector<Request> requests_;
};

}  // namespace Engine::Platform
