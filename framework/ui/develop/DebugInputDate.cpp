/*
 * Keeps a text field and six drop-downs showing one date-time, held in _currentTime. Setup fills
 * the lists, selects the start value silently and only then attaches the listeners. After that a
 * drop-down change rebuilds the date-time from all six choices, while a finished text edit is
 * parsed and pushed into the drop-downs. Both routes store the result through SetCurrentTime,
 * which also calls the callback.
 */
#include "framework/ui/develop/DebugInputDate.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/CultureInfo.h"
#include "engine/core/Format.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "framework/ui/develop/DebugNumberText.h"

namespace Brivel::Develop {
namespace {

// TextOf writes and OnEndEdit parses with this one culture, so the field's own text is read back
// by the same conventions.
const Engine::CultureInfo& DebugDateCulture() { return Engine::CultureInfo::GetCultureInfo("ja-JP"); }

std::vector<std::string> DebugDateOptions(int first, int last, const char* format) {
    std::vector<std::string> options;
    for (int n = first; n <= last; ++n) options.push_back(Engine::Format(format, n));
    return options;
}

// Reads the option's text rather than its position, because the lists start at different numbers:
// position 2 is "03" among the months but "02" among the hours. A missing or empty drop-down, or a
// text that is no integer, gives 0.
int DebugDateChosen(const Engine::Dropdown* dropdown) {
    if (!dropdown || dropdown->options().empty()) return 0;
    const auto value = Detail::ParseInt64(dropdown->options()[static_cast<std::size_t>(dropdown->value())].text);
    return value ? static_cast<int>(*value) : 0;
}

// The position of the option with that text, or -1.
int DebugDatePosition(const Engine::Dropdown* dropdown, const std::string& text) {
    const auto& options = dropdown->options();
    for (std::size_t i = 0; i < options.size(); ++i)
        if (options[i].text == text) return static_cast<int>(i);
    return -1;
}

}  // namespace

std::string DebugInputDate::TextOf(Engine::DateTime value) {
    return value.ToString("yyyy/MM/dd H:mm:ss", DebugDateCulture());
}

int DebugInputDate::Year() const { return DebugDateChosen(yearDropdown.Get()); }
int DebugInputDate::Month() const { return DebugDateChosen(monthDropdown.Get()); }
int DebugInputDate::Day() const { return DebugDateChosen(dayDropdown.Get()); }
int DebugInputDate::Hour() const { return DebugDateChosen(hourDropdown.Get()); }
int DebugInputDate::Minute() const { return DebugDateChosen(minuteDropdown.Get()); }
int DebugInputDate::Seconds() const { return DebugDateChosen(secondsDropdown.Get()); }

// The new value is stored before the callback runs, so a callback that asks GetValue already gets
// it.
void DebugInputDate::SetCurrentTime(Engine::DateTime value) {
    _currentTime = value;
    if (onChanged) onChanged(value);
}

// The range stretches only as far as the given year needs: 2030 gives 2018 to 2030, 2010 gives
// 2010 to 2027, and 2020 leaves the usual range.
void DebugInputDate::FillYears(int year) {
    Engine::Dropdown* years = yearDropdown.Get();
    if (!years) return;
    const int first = std::min(FirstYear, year), last = std::max(LastYear, year);
    years->ClearOptions();
    years->AddOptions(DebugDateOptions(first, last, "{0:0000}"));
}

void DebugInputDate::FillDays(int year, int month) {
    Engine::Dropdown* days = dayDropdown.Get();
    if (!days) return;
    // Taken before the list is cleared, so that the chosen day can be carried over to the new
    // month.
    const int position = days->value();
    days->ClearOptions();
    days->AddOptions(DebugDateOptions(1, Engine::DateTime::DaysInMonth(year, month), "{0:00}"));
    // A day the new month lacks becomes its last one: from 31 (position 30) to April with 30
    // options, min(30, 29) picks position 29, the text "30". This is silent because
    // OnYearOrMonthChanged reports the change itself afterwards.
    days->SetValueWithoutNotify(std::min(position, static_cast<int>(days->options().size()) - 1));
}

void DebugInputDate::Setup(Engine::DateTime now, std::function<void(Engine::DateTime)> changed) {
    _currentTime = now;
    onChanged = std::move(changed);
    Engine::InputField* field = inputField.Get();
    Engine::Dropdown* dropdowns[] = {yearDropdown.Get(), monthDropdown.Get(), dayDropdown.Get(),
                                     hourDropdown.Get(), minuteDropdown.Get(), secondsDropdown.Get()};
    // With the field or one of the drop-downs unassigned nothing is wired, yet the value and the
    // callback are already stored, so GetValue still answers. The code below relies on this check
    // when it uses the drop-downs directly.
    if (!field || std::find(std::begin(dropdowns), std::end(dropdowns), nullptr) != std::end(dropdowns)) return;
    field->SetTextWithoutNotify(TextOf(now));

    // Listeners of an earlier Setup go first, so refilling the lists cannot call them.
    for (Engine::Dropdown* d : dropdowns) d->onValueChanged().RemoveAllListeners();
    FillYears(now.Year());
    monthDropdown->ClearOptions();
    monthDropdown->AddOptions(DebugDateOptions(1, 12, "{0:00}"));
    dayDropdown->ClearOptions();
    dayDropdown->AddOptions(DebugDateOptions(1, Engine::DateTime::DaysInMonth(now.Year(), now.Month()), "{0:00}"));
    hourDropdown->ClearOptions();
    hourDropdown->AddOptions(DebugDateOptions(0, 23, "{0:00}"));
    minuteDropdown->ClearOptions();
    minuteDropdown->AddOptions(DebugDateOptions(0, 59, "{0:00}"));
    secondsDropdown->ClearOptions();
    secondsDropdown->AddOptions(DebugDateOptions(0, 59, "{0:00}"));
    Select(now, false);

    // The listeners look the picker up through this reference at each call and do nothing once it
    // yields null.
    const Engine::ObjectRef<DebugInputDate> self(this);
    const auto yearOrMonth = [self](int) {
        if (DebugInputDate* picker = self.Get()) picker->OnYearOrMonthChanged();
    };
    const auto any = [self](int) {
        if (DebugInputDate* picker = self.Get()) picker->OnAnyChanged();
    };
    yearDropdown->onValueChanged().AddListener(yearOrMonth);
    monthDropdown->onValueChanged().AddListener(yearOrMonth);
    for (Engine::Dropdown* d : {dayDropdown.Get(), hourDropdown.Get(), minuteDropdown.Get(), secondsDropdown.Get()})
        d->onValueChanged().AddListener(any);
    field->onEndEdit().RemoveAllListeners();
    field->onEndEdit().AddListener([self](const std::string& text) {
        if (DebugInputDate* picker = self.Get()) picker->OnEndEdit(text);
    });
}

void DebugInputDate::Select(Engine::DateTime value, bool notify) {
    // A year beyond the options widens them, so it can always be chosen.
    if (DebugDatePosition(yearDropdown.Get(), Engine::Format("{0:0000}", value.Year())) < 0) FillYears(value.Year());
    // These formats must match the ones that made the options, since the choice is found by
    // comparing texts: month 3 is looked up as "03", and "3" would not be found.
    const std::pair<Engine::Dropdown*, std::string> fields[] = {
        {yearDropdown.Get(), Engine::Format("{0:0000}", value.Year())},
        {monthDropdown.Get(), Engine::Format("{0:00}", value.Month())},
        {dayDropdown.Get(), Engine::Format("{0:00}", value.Day())},
        {hourDropdown.Get(), Engine::Format("{0:00}", value.Hour())},
        {minuteDropdown.Get(), Engine::Format("{0:00}", value.Minute())},
        {secondsDropdown.Get(), Engine::Format("{0:00}", value.Second())},
    };
    for (const auto& [dropdown, text] : fields) {
        if (!dropdown) continue;
        // Looked up inside the loop, not beforehand: with notify on, setting the year or month can
        // refill the days, so the day must be searched in the list as it is by then. That is also
        // why year and month come before day.
        const int position = DebugDatePosition(dropdown, text);
        if (notify)
            dropdown->SetValue(position);
        else
            dropdown->SetValueWithoutNotify(position);
    }
}

void DebugInputDate::OnYearOrMonthChanged() {
    // The days are refilled first, so the day that OnAnyChanged reads exists in the chosen month
    // and the date can be built.
    FillDays(Year(), Month());
    OnAnyChanged();
}

void DebugInputDate::OnAnyChanged() {
    const Engine::DateTime built(Year(), Month(), Day(), Hour(), Minute(), Seconds());
    // Set without an event, so showing the result does not count as another edit.
    if (Engine::InputField* field = inputField.Get()) field->SetTextWithoutNotify(TextOf(built));
    SetCurrentTime(built);
}

void DebugInputDate::OnEndEdit(const std::string& text) {
    if (const auto parsed = Engine::DateTime::TryParse(text, DebugDateCulture())) {
        SetCurrentTime(*parsed);
        Select(*parsed, true);
    }
    // Runs whether or not the text parsed: a rejected text gives way to the unchanged current
    // value, an accepted one is rewritten in the form of TextOf.
    if (Engine::InputField* field = inputField.Get()) field->SetTextWithoutNotify(TextOf(_currentTime));
}

}  // namespace Brivel::Develop
