// deviceinfo: prints what the app's device helpers give on this machine.
//
//   deviceinfo [--now INSTANT] [--tz ±HH:MM] COMMAND
//
// COMMAND: freespace (whole megabytes free on the temporary cache folder), id, model, language,
// datepick ANSWER or timepick ANSWER (the value the picker's stream gives when the picker plug-in
// answers ANSWER, as yyyy-MM-ddTHH:mm:ss). INSTANT is the server time (ISO 8601 with Z or an
// offset), the zone the local one. Folders and settings come from the environment
// (PLUMETTA_DATA, PLUMETTA_CACHE, PLUMETTA_DEVICEID). Exit codes: 0 done, 1 an answer that is no
// date or time, 2 bad arguments.

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/utility/device/DeviceIdWrapper.h"
#include "app/utility/device/StorageCapacity.h"
#include "app/utility/time/TimePicker.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Application.h"
#include "engine/core/CultureInfo.h"
#include "engine/core/DateTime.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Format.h"
#include "engine/platform/DateTimePickerPlugin.h"
#include "tools/ToolTime.h"

namespace {

constexpr const char* UsageText =
    "usage: deviceinfo [--now INSTANT] [--tz +HH:MM] freespace|id|model|language|datepick ANSWER|timepick ANSWER\n";

// Not derived from std::exception, so a wrong command line reaches its own handler in main and
// exits with 2 rather than 1.
struct UsageError {
    std::string message;
};

[[noreturn]] void Usage(const std::string& message) { throw UsageError{message}; }

// The value the picker's stream gives for the answer: the first value, or its error.
std::string Pick(bool date, const std::string& answer) {
    auto picker = std::make_shared<Engine::Platform::DateTimePickerPlugin>();
    auto registration = picker->Register();
    // The answer is queued before the stream is made, so it is already waiting when the picker is
    // asked.
    picker->QueueAnswer(date ? "DatePick" : "TimePick", answer);
    const Engine::DateTime now = Tamsine::TimeUtility::LocalNow();
    std::optional<Engine::DateTime> picked;
    std::exception_ptr failure;
    // The current local date or time is what the picker starts from, so --now and --tz have to be
    // applied before this runs.
    auto stream = date ? Tamsine::TimePicker::DatePick(now.Year(), now.Month(), now.Day())
                       : Tamsine::TimePicker::TimePick(now.Hour(), now.Minute());
    // Both callbacks write to locals of this function by reference, which is why the subscription
    // is disposed before the function goes on to return or throw.
    auto subscription = stream.Subscribe([&](const Engine::DateTime& value) { picked = value; },
                                         [&](std::exception_ptr error) { failure = error; });
    // Frames of zero length drive the engine until a value or an error arrives. Ten frames without
    // either end the wait, so a silent picker becomes an error instead of a hang.
    for (int frame = 0; frame < 10 && !picked && !failure; ++frame) Engine::Application::Frame(0);
    subscription.Dispose();
    // An error wins even when a value came first. It is rethrown unchanged so that main can print
    // its own type name.
    if (failure) std::rethrow_exception(failure);
    if (!picked) throw Engine::InvalidOperationException("The picker gave no answer.");
    return picked->ToString("yyyy-MM-ddTHH:mm:ss", Engine::CultureInfo::InvariantCulture());
}

}  // namespace

int main(int argc, char** argv) {
    // Declared outside the try block because the engine holds a plain pointer to it: the handlers
    // below can still detach it before it is destroyed.
    std::optional<Tools::FrozenClock> clock;
    try {
        std::optional<Engine::DateTimeOffset> now;
        std::optional<Engine::TimeSpan> zone;
        int i = 1;
        for (; i < argc; ++i) {
            const std::string_view arg = argv[i];
            if (arg == "--help" || arg == "-h") {
                std::cout << UsageText;
                return 0;
            }
            if (arg == "--now" || arg == "--tz") {
                if (i + 1 >= argc) Usage(std::string(arg) + " needs a value");
                const std::string_view value = argv[++i];
                if (arg == "--now") {
                    if (now) Usage("--now given twice");
                    now = Tools::ParseIsoInstant(value);
                    if (!now) Usage("'" + std::string(value) + "' is not an ISO 8601 instant with Z or an offset");
                } else {
                    if (zone) Usage("--tz given twice");
                    zone = Tools::ParseZoneOffset(value);
                    if (!zone) Usage("'" + std::string(value) + "' is not a zone offset ±HH:MM within ±14:00");
                }
                continue;
            }
            // Options end at the first word without a leading dash, which is the command. An
            // answer after it may start with a dash: in "datepick -1" the loop stops at datepick
            // and -1 is passed on as the answer.
            if (arg.starts_with("-")) Usage("unknown option '" + std::string(arg) + "'");
            break;
        }
        if (i >= argc) Usage("no command named");
        const std::string command = argv[i++];
        const std::vector<std::string> args(argv + i, argv + argc);
        const bool picks = command == "datepick" || command == "timepick";
        if (!picks && command != "freespace" && command != "id" && command != "model" && command != "language")
            Usage("unknown command '" + command + "'");
        // The picker commands need exactly one answer and the others none. This check is also what
        // makes args[0] below valid.
        if (args.size() != (picks ? 1u : 0u))
            Usage(command + (picks ? " takes one answer" : " takes no arguments"));

        // The frozen clock and the server time are set to the same instant before any command
        // runs. Without --now both are left alone.
        if (now) {
            clock.emplace(now->UtcTicks());
            Engine::Clocks::SetSource(&*clock);
            Tamsine::TimeUtility::UpdateServerTime(now->ToUnixTimeMilliseconds());
        }
        if (zone) Tools::UseZone(*zone);

        std::string text;
        if (command == "freespace") {
            char buffer[32];
            // The format rounds to the nearest whole number rather than cutting off, so 1234.6
            // prints as 1235.
            std::snprintf(buffer, sizeof buffer, "%.0f", Tamsine::StorageCapacity::GetFreeDiscSpaceMb());
            text = buffer;
        } else if (command == "id") {
            text = Tamsine::DeviceIdWrapper::DeviceUniqueIdentifier();
        } else if (command == "model") {
            text = Tamsine::DeviceIdWrapper::GetDeviceName();
        } else if (command == "language") {
            text = Tamsine::LanguageUtils::GetDeviceLanguage();
        } else {
            text = Pick(command == "datepick", args[0]);
        }
        std::cout << text << '\n';
        // The engine shuts down while the frozen clock is still its source, and only then is the
        // clock detached.
        Engine::Application::Shutdown();
        Engine::Clocks::SetSource(nullptr);
        return 0;
    } catch (const UsageError& e) {
        Engine::Clocks::SetSource(nullptr);
        std::cerr << "deviceinfo: " << e.message << '\n';
        return 2;
    } catch (const std::exception& e) {
        Engine::Clocks::SetSource(nullptr);
        std::cerr << "deviceinfo: " << Engine::ExceptionTypeName(e) << ": " << Engine::ExceptionMessage(e) << '\n';
        return 1;
    }
}
