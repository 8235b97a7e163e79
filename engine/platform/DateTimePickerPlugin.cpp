/*
 * Plays the date and time picker behind the Android bridge: Register puts the object under
 * ClassName and CallStatic serves the two static methods. CallStatic checks name, argument count
 * and argument types in that order, then settles the outcome: a failure first, then a queued
 * answer, a setting, and last the preset. A call that passes the argument checks is kept in
 * requests_, whether it was answered, closed or made to fail.
 */
#include "engine/platform/DateTimePickerPlugin.h"

#include "engine/core/Settings.h"
#include "engine/platform/AndroidJavaException.h"
#include "engine/ui/NativeMessages.h"

namespace Engine::Platform {

namespace {

// Reads args[index] without a bounds check, so the caller must have checked the count. The result
// refers into args and lives no longer than they do.
template <class T>
const T& PickerArgument(const std::string& method, std::span<const AndroidValue> args, std::size_t index,
                        const char* kind) {
    const auto* value = std::get_if<T>(&args[index]);
    if (!value)
        throw AndroidJavaException("java.lang.IllegalArgumentException: " + method + " argument " +
                                   std::to_string(index) + " is " + std::string(AndroidTypeName(args[index])) +
                                   ", not " + kind);
    return *value;
}

}  // namespace

AndroidClassRegistration DateTimePickerPlugin::Register() { return AndroidBridge::Register(ClassName, shared_from_this()); }

void DateTimePickerPlugin::QueueAnswer(const std::string& method, std::optional<std::string> answer) {
    queued_[method].push_back(std::move(answer));
}

AndroidValue DateTimePickerPlugin::CallStatic(const std::string& method, std::span<const AndroidValue> args) {
    const bool date = method == "DatePick";
    if (!date && method != "TimePick") throw AndroidJavaException("java.lang.NoSuchMethodError: " + method);
    const std::size_t numbers = date ? 3 : 2;
    // Two more than the numbers, for receiver and callback: 5 for "DatePick", 4 for "TimePick".
    // The reads below rely on it.
    if (args.size() != numbers + 2)
        throw AndroidJavaException("java.lang.NoSuchMethodError: " + method + " takes " +
                                   std::to_string(numbers + 2) + " arguments");
    Request request;
    request.method = method;
    for (std::size_t i = 0; i < numbers; ++i) request.preset.push_back(PickerArgument<std::int32_t>(method, args, i, "int"));
    request.receiver = PickerArgument<std::string>(method, args, numbers, "String");
    request.callback = PickerArgument<std::string>(method, args, numbers + 1, "String");

    // Two layers of optional: an unset outer one leaves the choice to the setting, while
    // SetFailure(nullopt) sets it to "no failure" and so overrides the setting. A failing call
    // takes nothing from the queue.
    const auto failure = failure_ ? *failure_ : Settings::Get("DateTimePickerFailure");
    if (failure) {
        requests_.push_back(std::move(request));
        throw AndroidJavaException(*failure);
    }
    std::optional<std::string> answer;
    auto& queue = queued_[method];
    if (!queue.empty()) {
        // An empty entry is used up too and leaves answer empty, so neither setting nor preset
        // steps in.
        answer = std::move(queue.front());
        queue.pop_front();
    } else if (auto configured = Settings::Get(date ? "DatePickAnswer" : "TimePickAnswer")) {
        answer = *configured;
    } else {
        const auto& p = request.preset;
        // Numbers are not padded: 2024, 5, 7 gives "2024/5/7" and 9, 5 gives "9:5".
        answer = date ? std::to_string(p[0]) + "/" + std::to_string(p[1]) + "/" + std::to_string(p[2])
                      : std::to_string(p[0]) + ":" + std::to_string(p[1]);
    }
    request.answer = answer;
    if (answer) NativeMessages::Send(request.receiver, request.callback, *answer);
    requests_.push_back(std::move(request));
    return {};
}

}  // namespace Engine::Platform
