#pragma once

#include "engine/core/DateTime.h"
#include "engine/rx/Observable.h"

namespace Tamsine {

// The native date and time pickers. Each call opens the picker preset to the given values and
// returns the stream of picked values: every later answer of that kind reaches every subscriber
// until it unsubscribes. An answer that is not the expected count of pieces gives
// DateTime::MinValue; pieces that are no decimal integers fail the stream with a FormatException
// (an impossible date or time, with an ArgumentOutOfRangeException). The time of day of a picked
// date, and the date of a picked time, are the current local time (TimeUtility.UtcNow in the
// engine's time zone). A failing plug-in call is raised.
class TimePicker {
public:
    static constexpr const char* PluginClass = "com.brivel.timepick.DateTimePicker";

    static Engine::Rx::Observable<Engine::DateTime> DatePick(int year, int month, int day);
    static Engine::Rx::Observable<Engine::DateTime> TimePick(int hour, int minute);
};

}  // namespace Tamsine
