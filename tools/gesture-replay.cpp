// gesture-replay: replays a touch script against the shared pinch, rotate and swipe processors and
// prints every event they publish.
//
//   gesture-replay < SCRIPT
//
// One line per frame: touches "ID:PHASE:X,Y" separated by spaces, in list order, PHASE one of
// began, moved, stationary, ended, cancelled; an empty line is a frame without touches. A touch's
// movement is its position minus its position in the previous frame (0 when it began), its start
// position where it began. "dispose pinch|rotate|swipe" disposes that processor without a frame.
// Each event prints as "FRAME KIND STATUS FIELDS" (FRAME counts frame lines from 1):
//   pinch  SX SY DELTA            rotate  SX SY DELTA TOTAL
//   swipe  COUNT SX SY DX DY TX TY
// Numbers print in the shortest form that reads back as the same 32-bit float. A malformed line
// (or one over 1 MiB): one line on stderr, exit 2.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/utility/input/PinchProcessor.h"
#include "app/utility/input/RotateProcessor.h"
#include "app/utility/input/ScreenInput.h"
#include "app/utility/input/SwipeProcessor.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/TestClock.h"
#include "engine/input/EnhancedTouch.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/GameObject.h"

namespace {

using namespace Engine;
using namespace Tamsine::Input;

constexpr const char* usage = "usage: gesture-replay < SCRIPT";
// Far more touches than any screen has; a longer line is no touch frame.
constexpr std::size_t MaxLineBytes = 1 << 20;

struct ScriptError {
    std::string message;
};

std::string Number(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string Vec(Vector2 v) { return Number(v.x) + " " + Number(v.y); }

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

std::optional<TouchPhase> PhaseNamed(std::string_view name) {
    if (name == "began") return TouchPhase::Began;
    if (name == "moved") return TouchPhase::Moved;
    if (name == "stationary") return TouchPhase::Stationary;
    if (name == "ended") return TouchPhase::Ended;
    if (name == "cancelled") return TouchPhase::Canceled;
    return std::nullopt;
}

float Coordinate(std::string_view text, std::string_view touch) {
    float value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value))
        throw ScriptError{"bad coordinate in " + std::string(touch)};
    return value;
}

// The touches of this frame, from the fingers that were down in the previous one.
class TouchScript {
public:
    std::vector<Touch> Frame(std::string_view line) {
        std::vector<Touch> touches;
        std::map<int, Touch> down;
        std::set<int> ids;
        for (std::string_view word : Words(line)) {
            const Touch touch = Parse(word);
            if (!ids.insert(touch.fingerId).second) throw ScriptError{"touch " + std::to_string(touch.fingerId) + " appears twice"};
            touches.push_back(touch);
            if (touch.isInProgress()) down[touch.fingerId] = touch;
        }
        down_ = std::move(down);
        return touches;
    }

private:
    Touch Parse(std::string_view word) const {
        const auto first = word.find(':');
        const auto second = first == std::string_view::npos ? first : word.find(':', first + 1);
        if (second == std::string_view::npos) throw ScriptError{"expected ID:PHASE:X,Y, got " + std::string(word)};
        const std::string_view idText = word.substr(0, first);
        const std::string_view phaseText = word.substr(first + 1, second - first - 1);
        const std::string_view where = word.substr(second + 1);
        int id = -1;
        const auto parsed = std::from_chars(idText.data(), idText.data() + idText.size(), id);
        if (idText.empty() || parsed.ec != std::errc() || parsed.ptr != idText.data() + idText.size() || id < 0)
            throw ScriptError{"bad touch id in " + std::string(word)};
        const auto phase = PhaseNamed(phaseText);
        if (!phase) throw ScriptError{"bad phase in " + std::string(word)};
        const auto comma = where.find(',');
        if (comma == std::string_view::npos) throw ScriptError{"expected X,Y in " + std::string(word)};
        Touch touch;
        touch.fingerId = id;
        touch.phase = *phase;
        touch.position = {Coordinate(where.substr(0, comma), word), Coordinate(where.substr(comma + 1), word)};
        const auto previous = down_.find(id);
        if (*phase == TouchPhase::Began) {
            if (previous != down_.end()) throw ScriptError{"touch " + std::to_string(id) + " began while down"};
            touch.startPosition = touch.position;
        } else {
            if (previous == down_.end())
                throw ScriptError{"touch " + std::to_string(id) + " " + std::string(phaseText) + " without beginning"};
            touch.startPosition = previous->second.startPosition;
            touch.deltaPosition = touch.position - previous->second.position;
        }
        return touch;
    }

    std::map<int, Touch> down_;
};

// The processors, listened to in the order pinch, rotate, swipe.
class Replay {
public:
    Replay() {
        GameObject::Create("Screen Input")->AddComponent<ScreenInput>();
        ScreenInput::Pinch().Observable().Subscribe([this](const PinchEventData& e) {
            Print("pinch", Enums::ToString(e.status), Vec(e.startPosition) + " " + Number(e.delta));
        }).AddTo(subscriptions_);
        ScreenInput::Rotate().Observable().Subscribe([this](const RotateEventData& e) {
            Print("rotate", Enums::ToString(e.status), Vec(e.startPosition) + " " + Number(e.delta) + " " + Number(e.total));
        }).AddTo(subscriptions_);
        ScreenInput::Swipe().Observable().Subscribe([this](const SwipeEventData& e) {
            Print("swipe", Enums::ToString(e.status),
                  std::to_string(e.count) + " " + Vec(e.startPosition) + " " + Vec(e.delta) + " " + Vec(e.totalDelta));
        }).AddTo(subscriptions_);
    }

    void Line(std::string_view line) {
        const auto words = Words(line);
        if (!words.empty() && words[0] == "dispose") {
            if (words.size() != 2) throw ScriptError{"usage: dispose pinch|rotate|swipe"};
            if (words[1] == "pinch")
                ScreenInput::Pinch().Dispose();
            else if (words[1] == "rotate")
                ScreenInput::Rotate().Dispose();
            else if (words[1] == "swipe")
                ScreenInput::Swipe().Dispose();
            else
                throw ScriptError{"no processor named " + std::string(words[1])};
            return;
        }
        EnhancedTouch::ReplaceActiveTouches(script_.Frame(line));
        ++frame_;
        clock_.Advance();
    }

private:
    void Print(const char* kind, const std::string& status, const std::string& fields) const {
        std::cout << frame_ << ' ' << kind << ' ' << status << ' ' << fields << '\n';
    }

    TestClock clock_;
    TouchScript script_;
    CompositeDisposable subscriptions_;
    int frame_ = 0;
};

// The next line without its end, or nothing at the end of the input; a line over the limit stops
// being read at the limit.
std::optional<std::string> ReadLine(std::istream& in) {
    std::string line;
    bool any = false;
    for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
        any = true;
        if (c == '\n') return line;
        line.push_back(static_cast<char>(c));
        if (line.size() > MaxLineBytes) return line;
    }
    return any ? std::optional<std::string>(line) : std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << usage << "\n"
                      << "Each line is a frame of touches ID:PHASE:X,Y (began, moved, stationary, ended, cancelled)\n"
                      << "or dispose pinch|rotate|swipe; events print as FRAME KIND STATUS FIELDS.\n";
            return 0;
        }
        std::cerr << "gesture-replay: unknown argument: " << arg << "\n";
        return 2;
    }
    std::ios::sync_with_stdio(false);
    Replay replay;
    int number = 0;
    while (auto read = ReadLine(std::cin)) {
        std::string line = std::move(*read);
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        try {
            if (line.size() > MaxLineBytes) throw ScriptError{"line longer than " + std::to_string(MaxLineBytes) + " bytes"};
            replay.Line(line);
        } catch (const ScriptError& e) {
            std::cout.flush();
            std::cerr << "gesture-replay: line " << number << ": " << e.message << "\n";
            return 2;
        }
    }
    return 0;
}
