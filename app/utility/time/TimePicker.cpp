/*
 * Opens a Java picker through a static plug-in call and turns its text answers into DateTime
 * values. Both entry points initialise NativeReceiver, open the picker with a callback key, then
 * filter the receiver's messages by that same key. Splitting, parsing and filling in the missing
 * half from the clock happen when a message arrives, not when the picker opens.
 */
#include "app/utility/time/TimePicker.h"

#include <string>
#include <vector>

#include "app/utility/device/NativeReceiver.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/CultureInfo.h"
#include "engine/core/Decimal.h"
#include "engine/platform/AndroidJavaClass.h"

namespace Tamsine {

namespace {

// Empty pieces are kept and counted: "2024/5/" gives three, the last one empty, so it passes
// DatePick's count check and is left to the number parser. Empty text gives one piece.
std::vector<std::string> SplitPicked(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        pieces.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return pieces;
        start = end + 1;
    }
}

// A decimal integer as the platform reads one: blanks around it and a leading sign allowed.
int ParsePickedNumber(const std::string& text) {
    return Engine::Decimal::Parse(text, Engine::NumberStyles::Integer, Engine::CultureInfo::InvariantCulture())
        .ToInt32();
}

// Without a third value the shorter argument list is used, as for TimePick's two presets. The
// class handle is disposed on both paths, and the bare throw passes the original exception on.
void CallPicker(const char* method, int first, int second, std::optional<int> third, const char* callback) {
    Engine::Platform::AndroidJavaClass picker(TimePicker::PluginClass);
    try {
        if (third)
            picker.CallStatic(method, first, second, *third, NativeReceiver::ReceiverName, callback);
        else
            picker.CallStatic(method, first, second, NativeReceiver::ReceiverName, callback);
    } catch (...) {
        picker.Dispose();
        throw;
    }
    picker.Dispose();
}

}  // namespace

Engine::Rx::Observable<Engine::DateTime> TimePicker::DatePick(int year, int month, int day) {
    NativeReceiver::Initialize();
    // Runs at the call rather than on subscribing, so the picker opens even if nobody subscribes.
    CallPicker("DatePick", year, month, day, NativeReceiver::DatePickKey);
    return NativeReceiver::ReceiveObservable()
        .Where([](const std::pair<std::string, std::string>& message) { return message.first == NativeReceiver::DatePickKey; })
        .Select([](const std::pair<std::string, std::string>& message) {
            const auto pieces = SplitPicked(message.second, '/');
            if (pieces.size() != 3) return Engine::DateTime::MinValue;
            // "2024/5/5" answered at 18:30:12 gives 2024-05-05 18:30:12.
            const Engine::DateTime now = TimeUtility::LocalNow();
            return Engine::DateTime(ParsePickedNumber(pieces[0]), ParsePickedNumber(pieces[1]),
                                    ParsePickedNumber(pieces[2]), now.Hour(), now.Minute(), now.Second());
        });
}

Engine::Rx::Observable<Engine::DateTime> TimePicker::TimePick(int hour, int minute) {
    NativeReceiver::Initialize();
    CallPicker("TimePick", hour, minute, std::nullopt, NativeReceiver::TimePickKey);
    return NativeReceiver::ReceiveObservable()
        .Where([](const std::pair<std::string, std::string>& message) { return message.first == NativeReceiver::TimePickKey; })
        .Select([](const std::pair<std::string, std::string>& message) {
            const auto pieces = SplitPicked(message.second, ':');
            if (pieces.size() != 2) return Engine::DateTime::MinValue;
            const Engine::DateTime now = TimeUtility::LocalNow();
            // "7:05" answered on 2024-05-05 gives 07:05:00 on that day.
            return Engine::DateTime(now.Year(), now.Month(), now.Day(), ParsePickedNumber(pieces[0]),
                                    ParsePickedNumber(pieces[1]), 0);
        });
}

}  // namespace Tamsine
