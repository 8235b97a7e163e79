#include "engine/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "engine/input/Input.h"
#include "engine/input/InputEvents.h"
#include "engine/input/Screen.h"
#include "engine/input/TouchScreenKeyboard.h"

namespace Engine {
namespace {

// Reference pixels beyond this are no point of any screen.
constexpr float MaxCoordinateOfScript = 100000;
constexpr int MaxMoveFramesOfScript = 100000;

[[noreturn]] void FailAt(int line, const std::string& why) {
    throw InputScript::Error("line " + std::to_string(line) + ": " + why);
}

std::vector<std::string> WordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

int IntegerOf(const std::string& word, int line, const char* what, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || value < low || value > high)
        FailAt(line, std::string(what) + " must be a whole number from " + std::to_string(low) + " to " +
                         std::to_string(high) + ", not \"" + word + "\"");
    return value;
}

float CoordinateOf(const std::string& word, int line, const char* what) {
    char* end = nullptr;
    const float value = std::strtof(word.c_str(), &end);
    if (word.empty() || end != word.c_str() + word.size() || !std::isfinite(value) ||
        std::fabs(value) > MaxCoordinateOfScript)
        FailAt(line, std::string(what) + " must be a pixel position, not \"" + word + "\"");
    return value;
}

// What follows the first `words` words of the line, without the white space around it.
std::string RestOf(const std::string& text, int words) {
    std::size_t at = 0;
    for (int i = 0; i < words; ++i) {
        at = text.find_first_not_of(" \t", at);
        at = text.find_first_of(" \t", at);
        if (at == std::string::npos) return {};
    }
    at = text.find_first_not_of(" \t", at);
    if (at == std::string::npos) return {};
    std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(at, last + 1 - at);
}

void ExpectCount(const std::vector<std::string>& words, std::size_t count, int line, const char* form) {
    if (words.size() != count) FailAt(line, std::string("expected \"") + form + "\"");
}

InputScript::Step StepOf(const std::string& text, int line) {
    const std::vector<std::string> words = WordsOf(text);
    if (words.size() < 3 || words[0] != "at") FailAt(line, "expected \"at FRAME tap|drag|key|type|shot ...\"");
    InputScript::Step step;
    step.line = line;
    step.frame = IntegerOf(words[1], line, "FRAME", 1, InputScript::MaxFrame);
    const std::string& verb = words[2];
    if (verb == "tap") {
        ExpectCount(words, 5, line, "at FRAME tap X Y");
        step.kind = InputScript::Kind::Tap;
        step.from = step.to = {CoordinateOf(words[3], line, "X"), CoordinateOf(words[4], line, "Y")};
    } else if (verb == "drag") {
        ExpectCount(words, 8, line, "at FRAME drag X1 Y1 X2 Y2 FRAMES");
        step.kind = InputScript::Kind::Drag;
        step.from = {CoordinateOf(words[3], line, "X1"), CoordinateOf(words[4], line, "Y1")};
        step.to = {CoordinateOf(words[5], line, "X2"), CoordinateOf(words[6], line, "Y2")};
        step.moveFrames = IntegerOf(words[7], line, "FRAMES", 1, MaxMoveFramesOfScript);
    } else if (verb == "key") {
        ExpectCount(words, 4, line, "at FRAME key back");
        if (words[3] != "back") FailAt(line, "the only key is \"back\"");
        step.kind = InputScript::Kind::Back;
    } else if (verb == "type") {
        step.kind = InputScript::Kind::Type;
        step.text = RestOf(text, 3);
        if (step.text.empty()) FailAt(line, "expected \"at FRAME type TEXT\"");
    } else if (verb == "shot") {
        step.kind = InputScript::Kind::Shot;
        step.text = RestOf(text, 3);
        if (step.text.size() <= 4 || step.text.substr(step.text.size() - 4) != ".png")
            FailAt(line, "expected \"at FRAME shot FILE.png\"");
    } else {
        FailAt(line, "unknown step \"" + verb + "\" (tap, drag, key, type or shot)");
    }
    return step;
}

// The frame a step's last event is in.
int LastFrameOf(const InputScript::Step& step) {
    switch (step.kind) {
        case InputScript::Kind::Tap: return step.frame + 1;
        case InputScript::Kind::Drag: return step.frame + step.moveFrames + 1;
        default: return step.frame;
    }
}

// One event of the expanded script.
struct TimedEvent {
    enum class Action { Down, Move, Up, Back, Type } action;
    int pointerId = 0;
    Vector2 position;
    std::string text;
    int line = 0;
};

struct Playback {
    int frame = 0;
    std::multimap<int, TimedEvent> events;
    std::multimap<int, InputScript::Step> shots;
    InputScript::ShotWriter writeShot;
    InputScript::Warning warn;
};

void Expand(const InputScript::Step& step, int pointerId, Playback& playback) {
    auto add = [&](int frame, TimedEvent::Action action, Vector2 reference, std::string text = {}) {
        playback.events.emplace(frame, TimedEvent{action, pointerId, reference, std::move(text), step.line});
    };
    switch (step.kind) {
        case InputScript::Kind::Tap:
            add(step.frame, TimedEvent::Action::Down, step.from);
            add(step.frame + 1, TimedEvent::Action::Up, step.from);
            break;
        case InputScript::Kind::Drag:
            add(step.frame, TimedEvent::Action::Down, step.from);
            for (int i = 1; i <= step.moveFrames; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(step.moveFrames);
                add(step.frame + i, TimedEvent::Action::Move,
                    i == step.moveFrames ? step.to : Vector2::LerpUnclamped(step.from, step.to, t));
            }
            add(step.frame + step.moveFrames + 1, TimedEvent::Action::Up, step.to);
            break;
        case InputScript::Kind::Back: add(step.frame, TimedEvent::Action::Back, {}); break;
        case InputScript::Kind::Type: add(step.frame, TimedEvent::Action::Type, {}, step.text); break;
        case InputScript::Kind::Shot: playback.shots.emplace(step.frame, step); break;
    }
}

void Send(const TimedEvent& event, const InputScript::Warning& warn) {
    switch (event.action) {
        case TimedEvent::Action::Down: InputEvents::PointerDown(event.pointerId, InputScript::ScreenPoint(event.position)); break;
        case TimedEvent::Action::Move: InputEvents::PointerMove(event.pointerId, InputScript::ScreenPoint(event.position)); break;
        case TimedEvent::Action::Up: InputEvents::PointerUp(event.pointerId, InputScript::ScreenPoint(event.position)); break;
        case TimedEvent::Action::Back: InputEvents::BackKey(); break;
        case TimedEvent::Action::Type:
            if (!TouchScreenKeyboard::current()) {
                if (warn) warn("line " + std::to_string(event.line) + ": no text field has the focus; nothing typed");
                break;
            }
            TouchScreenKeyboard::Type(event.text);
            break;
    }
}

}  // namespace

InputScript InputScript::Parse(std::istream& in) {
    InputScript script;
    std::string text;
    int line = 0;
    for (;;) {
        text.clear();
        bool ended = true;
        for (int c; (c = in.get()) != std::char_traits<char>::eof();) {
            ended = false;
            if (c == '\n') break;
            if (text.size() == MaxLineBytes) FailAt(line + 1, "longer than " + std::to_string(MaxLineBytes) + " bytes");
            text.push_back(static_cast<char>(c));
        }
        if (ended && text.empty()) break;
        if (++line > static_cast<int>(MaxLines)) FailAt(line, "a script holds at most " + std::to_string(MaxLines) + " lines");
        const std::size_t first = text.find_first_not_of(" \t\r");
        if (first == std::string::npos || text[first] == '#') continue;
        script.steps_.push_back(StepOf(text, line));
    }
    return script;
}

InputScript InputScript::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Error("cannot read " + file.string());
    return Parse(in);
}

Vector2 InputScript::ScreenPoint(Vector2 reference) {
    const float width = static_cast<float>(Screen::width()), height = static_cast<float>(Screen::height());
    return {reference.x * width / ReferenceWidth, height - reference.y * height / ReferenceHeight};
}

std::vector<PlayerLoopRegistration> InputScript::Play(ShotWriter writeShot, Warning warn) const {
    auto playback = std::make_shared<Playback>();
    playback->writeShot = std::move(writeShot);
    playback->warn = std::move(warn);
    int pointerId = 0;
    for (const Step& step : steps_) Expand(step, ++pointerId, *playback);

    std::vector<PlayerLoopRegistration> registrations;
    // Before Input reads the queue, so the events are seen in their own frame.
    registrations.push_back(PlayerLoop::Register(
        FramePhase::Input,
        [playback] {
            const int frame = ++playback->frame;
            auto [begin, end] = playback->events.equal_range(frame);
            for (auto it = begin; it != end; ++it) Send(it->second, playback->warn);
            playback->events.erase(begin, end);
        },
        Input::ProcessingOrder - 1000, PlayerLoopLifetime::Process));
    // Last of the frame: the picture is what the frame drew.
    registrations.push_back(PlayerLoop::Register(
        FramePhase::EndOfFrame,
        [playback] {
            auto [begin, end] = playback->shots.equal_range(playback->frame);
            for (auto it = begin; it != end; ++it) {
                const bool written = playback->writeShot && playback->writeShot(it->second.text);
                if (!written && playback->warn)
                    playback->warn("line " + std::to_string(it->second.line) + ": could not write " + it->second.text);
            }
            playback->shots.erase(begin, end);
        },
        1000000, PlayerLoopLifetime::Process));
    return registrations;
}

std::size_t InputScript::Unplayed(int framesRun) const {
    return static_cast<std::size_t>(
        std::count_if(steps_.begin(), steps_.end(), [framesRun](const Step& step) { return LastFrameOf(step) > framesRun; }));
}

}  // namespace Engine
