/*
 * Keeps the simulated screen's values in one state object and refuses out-of-range changes before
 * storing them. The static getters and setters reach it through Display or Values, which check the
 * thread first. The values are built on first use and dropped at engine shutdown, so the next call
 * reads the setting again. SetResolution and SetOrientation both change the size through
 * ChangeResolution, the one place that publishes it.
 */
#include "engine/input/Screen.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/core/Settings.h"
#include "engine/core/Utf16.h"
#include "engine/rx/Subjects.h"

namespace Engine {
namespace {

constexpr std::string_view screenSizeSetting = "ScreenSize";

// The whole text must be the number: from_chars skips no blanks and stops at the first other
// character, so "750 " fails on last != end. A number too big for int fails through error, and 0
// or 16385 through the range.
std::optional<int> ParseSide(std::string_view text) {
    int value = 0;
    const auto end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || last != end || value < 1 || value > Screen::MaxSize) return std::nullopt;
    return value;
}

// "1080x1920" gives 1080 and 1920; "1080x1920x2" fails because the split is at the first x and
// "1920x2" is no side. One bad side drops both. A missing setting takes the default without a
// warning.
Resolution StartUpResolution() {
    const auto setting = Settings::Get(screenSizeSetting);
    if (!setting) return {Screen::DefaultWidth, Screen::DefaultHeight};
    const std::string trimmed = Trim(*setting);
    const std::string_view text = trimmed;
    const auto separator = text.find_first_of("xX");
    if (separator != std::string_view::npos) {
        const auto width = ParseSide(text.substr(0, separator));
        const auto height = ParseSide(text.substr(separator + 1));
        if (width && height) return {*width, *height};
    }
    Debug::LogWarning("The setting ScreenSize is not <width>x<height> with sides of 1 to " +
                      std::to_string(Screen::MaxSize) + "; the default size is used.");
    return {Screen::DefaultWidth, Screen::DefaultHeight};
}

// The initialisers are the start-up values, except for the size, which is 0 x 0 until
// ScreenState::Values fills it in.
struct ScreenValues {
    Resolution resolution;
    float dpi = Screen::DefaultDpi;
    std::optional<Rect> safeArea;  // nothing: the full screen
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    bool fullScreen = true;
    int sleepTimeout = SleepTimeout::SystemSetting;
};

// The stream outlives engine shutdowns; the values start over, read again from the settings.
class ScreenState {
public:
    // Dropping the values publishes nothing, so subscribers are not told that the size went back
    // to its start-up value.
    ScreenState() : shutdown_(Application::OnShutdown([this] { values_.reset(); })) {}

    // The reference points into the optional, so it must not be kept across an engine shutdown.
    ScreenValues& Values() {
        if (!values_) {
            values_.emplace();
            values_->resolution = StartUpResolution();
        }
        return *values_;
    }

    Rx::Subject<Resolution> resolutionChanged;

private:
    std::optional<ScreenValues> values_;
    PlayerLoopRegistration shutdown_;
};

ScreenState& Display(const char* what) {
    ENGINE_ASSERT_MAIN_THREAD(what);
    static ScreenState state;
    return state;
}

ScreenValues& Values(const char* what) { return Display(what).Values(); }

void CheckSide(int value, const char* name) {
    if (value < 1 || value > Screen::MaxSize)
        throw ArgumentOutOfRangeException(name, "A screen side is 1 to " + std::to_string(Screen::MaxSize) + " pixels.");
}

// An equal size returns early: the safe area stays and nothing is published. Otherwise the stream
// comes last, so a subscriber that reads Screen::height or safeArea already gets the new values.
void ChangeResolution(Resolution resolution) {
    auto& state = Display("Screen::SetResolution");
    auto& values = state.Values();
    if (values.resolution == resolution) return;
    values.resolution = resolution;
    values.safeArea.reset();
    state.resolutionChanged.OnNext(resolution);
}

}  // namespace

int Screen::width() { return Values("Screen::width").resolution.width; }

int Screen::height() { return Values("Screen::height").resolution.height; }

void Screen::SetResolution(int width, int height) {
    // Both sides are checked before anything changes, so a bad height does not leave a new width
    // behind.
    CheckSide(width, "width");
    CheckSide(height, "height");
    ChangeResolution({width, height});
}

Resolution Screen::currentResolution() { return Values("Screen::currentResolution").resolution; }

Rx::Observable<Resolution> Screen::resolutionObservable() {
    return Display("Screen::resolutionObservable").resolutionChanged.AsObservable();
}

float Screen::dpi() { return Values("Screen::dpi").dpi; }

void Screen::SetDpi(float dpi) {
    // NaN needs the isfinite test, because NaN <= 0 is false.
    if (!std::isfinite(dpi) || dpi <= 0) throw ArgumentOutOfRangeException("dpi", "The dpi must be finite and above 0.");
    Values("Screen::SetDpi").dpi = dpi;
}

Rect Screen::safeArea() {
    const auto& values = Values("Screen::safeArea");
    if (values.safeArea) return *values.safeArea;
    // Worked out at each call rather than stored, so an unset safe area follows the size.
    return {0, 0, static_cast<float>(values.resolution.width), static_cast<float>(values.resolution.height)};
}

void Screen::SetSafeArea(const Rect& area) {
    auto& values = Values("Screen::SetSafeArea");
    const bool finite = std::isfinite(area.x()) && std::isfinite(area.y()) && std::isfinite(area.width()) &&
                        std::isfinite(area.height());
    // The edges may touch the screen's: at 750 x 1334 a yMax of 1334 passes and 1335 does not. An
    // area without width or height passes too.
    const bool inside = finite && area.x() >= 0 && area.y() >= 0 && area.width() >= 0 && area.height() >= 0 &&
                        area.xMax() <= static_cast<float>(values.resolution.width) &&
                        area.yMax() <= static_cast<float>(values.resolution.height);
    if (!inside) throw ArgumentException("The safe area " + area.ToString() + " does not lie within the screen.", "area");
    values.safeArea = area;
}

ScreenOrientation Screen::orientation() { return Values("Screen::orientation").orientation; }

void Screen::SetOrientation(ScreenOrientation orientation) {
    if (!Enums::IsDefined(orientation))
        throw ArgumentOutOfRangeException("orientation", "Unknown orientation " + Enums::ToString(orientation) + ".");
    auto& values = Values("Screen::SetOrientation");
    // Stored before the size changes, so subscribers to the size read the new orientation.
    values.orientation = orientation;
    const Resolution size = values.resolution;
    const bool landscape = orientation == ScreenOrientation::LandscapeLeft || orientation == ScreenOrientation::LandscapeRight;
    const bool portrait = orientation == ScreenOrientation::Portrait || orientation == ScreenOrientation::PortraitUpsideDown;
    // Swaps only when the size contradicts the orientation: 750 x 1334 turned to LandscapeLeft
    // becomes 1334 x 750, and going on to LandscapeRight publishes nothing. A square screen never
    // swaps.
    if ((landscape && size.height > size.width) || (portrait && size.width > size.height))
        ChangeResolution({size.height, size.width});
}

bool Screen::fullScreen() { return Values("Screen::fullScreen").fullScreen; }

void Screen::SetFullScreen(bool fullScreen) { Values("Screen::SetFullScreen").fullScreen = fullScreen; }

int Screen::sleepTimeout() { return Values("Screen::sleepTimeout").sleepTimeout; }

void Screen::SetSleepTimeout(int value) {
    // Of the values below 1 only -1 and -2 pass.
    if (value == 0 || (value < 0 && value != SleepTimeout::NeverSleep && value != SleepTimeout::SystemSetting))
        throw ArgumentOutOfRangeException("value", "A sleep timeout is a number of seconds, NeverSleep or SystemSetting.");
    Values("Screen::SetSleepTimeout").sleepTimeout = value;
}

}  // namespace Engine
