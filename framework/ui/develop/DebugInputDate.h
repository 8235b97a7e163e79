#pragma once

#include <functional>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/Object.h"
#include "engine/scene/MonoBehaviour.h"
#include "framework/ui/develop/IContent.h"

namespace Engine {
class Dropdown;
class InputField;
}

namespace Brivel::Develop {

// A date and time picker: a text field with the date-time in the form "yyyy/MM/dd H:mm:ss" and a
// drop-down per field. The years run from 2018 to 2027, widened to take in the year shown; the
// days follow the chosen month. Any change builds the date-time from the six drop-downs, shows it
// and hands it to onChanged; a typed date-time that parses moves the drop-downs to it, one that
// does not is replaced by the current one. Its value is the current date-time.
class DebugInputDate final : public Engine::MonoBehaviour, public IContent<Engine::DateTime> {
public:
    static constexpr int FirstYear = 2018;
    static constexpr int LastYear = 2027;

    void Setup(Engine::DateTime now, std::function<void(Engine::DateTime)> onChanged);
    Engine::DateTime GetValue() const override { return _currentTime; }

    Engine::DateTime CurrentTime() const { return _currentTime; }
    // Stores it and tells onChanged; the drop-downs and the text stay.
    void SetCurrentTime(Engine::DateTime value);

    // The chosen option of each drop-down, as a number.
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Seconds() const;

    // The text form of a date-time.
    static std::string TextOf(Engine::DateTime value);

    Engine::ObjectRef<Engine::InputField> inputField;
    Engine::ObjectRef<Engine::Dropdown> yearDropdown;
    Engine::ObjectRef<Engine::Dropdown> monthDropdown;
    Engine::ObjectRef<Engine::Dropdown> dayDropdown;
    Engine::ObjectRef<Engine::Dropdown> hourDropdown;
    Engine::ObjectRef<Engine::Dropdown> minuteDropdown;
    Engine::ObjectRef<Engine::Dropdown> secondsDropdown;

private:
    void FillYears(int year);
    void FillDays(int year, int month);
    // Each drop-down chooses the option of its field of `value`, raising its change.
    void Select(Engine::DateTime value, bool notify);
    void OnYearOrMonthChanged();
    void OnAnyChanged();
    void OnEndEdit(const std::string& text);

    std::function<void(Engine::DateTime)> onChanged;
    Engine::DateTime _currentTime;
};

}  // namespace Brivel::Develop
