/*
 * Plays a text script against a UI scene and prints what happens on standard output. ParseOptions
 * turns the command line into Options, the Harness constructor sets up the engine from them, and
 * Run then echoes each script line, splits it into words and offers it to Common first and to the
 * scene second. Either one replies with a number of frames, which RunFrames plays by advancing the
 * test clock. framesRun_ and eventFrame_ tie printed events to frames, while pointers_ carries the
 * pointers held down from one command to the next.
 */
#include "tools/uikit-probe/ProbeHarness.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <istream>
#include <system_error>

#include "engine/core/Color.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/core/Time.h"
#include "engine/input/InputEvents.h"
#include "engine/input/Screen.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/NativeTextPlugin.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/window/CanvasDrawSource.h"
#include "tools/JsonText.h"
#include "tools/uikit-probe/ScriptWords.h"

namespace UikitProbe {

namespace {

// Bounds that keep a script's numbers within what the engine can hold.
constexpr int MaxFramesPerCommand = 10000000;
constexpr float MaxCoordinate = 1.0e7f;

// "NAME" of `shot`: a plain file name, so a script cannot write outside DIR.
bool IsShotName(const std::string& name) {
    // Slashes already fail the character test below, so the leading dot is what must be refused
    // here: without this check ".." would pass as a name.
    if (name.empty() || name.size() > 200 || name[0] == '.') return false;
    for (unsigned char c : name)
        if (!(std::isalnum(c) || c == '-' || c == '_' || c == '.')) return false;
    return true;
}

}  // namespace

std::string Number(float value) {
    // Negative zero compares equal to zero, so this also keeps "-0" out of the output.
    if (value == 0) return "0";
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    const float magnitude = std::abs(value);
    // Plain digits are used from 1e-6 up to, but not including, 1e21, and an exponent outside that
    // range. The limit also keeps fixed notation short enough for the 64-byte buffer: below 1e21
    // there are at most 21 digits before the point.
    const auto format =
        magnitude >= 1e-6f && magnitude < 1e21f ? std::chars_format::fixed : std::chars_format::scientific;
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    return std::string(buffer, result.ptr);
}

std::string Text(std::string_view utf8) { return Tools::JsonString(utf8); }

float ParseNumber(const std::string& word, std::string_view what) {
    float value = 0;
    const char* begin = word.data();
    const char* end = begin + word.size();
    // std::from_chars accepts a minus sign but no plus sign, so a leading plus is stepped over
    // first. A lone "+" then leaves nothing to read and is refused below.
    if (begin != end && *begin == '+') ++begin;
    const auto result = std::from_chars(begin, end, value);
    // The pointer test demands that the whole word was read, so "1.5x" fails although 1.5 was
    // found. from_chars also understands "inf" and "nan", which is why the value must be finite as
    // well.
    if (begin == end || result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        Malformed("'" + word + "' is not a number (" + std::string(what) + ")");
    return value;
}

// Reads into a long long first, so a number too large for an int still gets the range message; one
// too large for a long long is reported as not a whole number. The final cast relies on callers
// passing limits that fit an int. A leading plus is not accepted here, unlike in ParseNumber.
int ParseInt(const std::string& word, std::string_view what, long long min, long long max) {
    long long value = 0;
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, value);
    if (word.empty() || result.ec != std::errc() || result.ptr != end)
        Malformed("'" + word + "' is not a whole number (" + std::string(what) + ")");
    if (value < min || value > max)
        Malformed(std::string(what) + " " + word + " is out of range " + std::to_string(min) + ".." + std::to_string(max));
    return static_cast<int>(value);
}

std::string ParseText(const std::string& word, std::string_view what) {
    std::size_t at = 0;
    std::u16string units;
    try {
        units = Tools::ParseJsonString(word, at);
    } catch (const Tools::MalformedText& error) {
        Malformed(std::string(what) + ": " + error.what());
    }
    // The parser leaves `at` just past the closing quote, so anything short of the end of the word
    // means extra characters after the string.
    if (at != word.size()) Malformed(std::string(what) + ": text after the closing quote");
    std::string utf8;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t cp = units[i];
        // Characters above U+FFFF arrive as two UTF-16 units and must be joined before encoding.
        // For D83D DE00 the sum is 0x10000 + 0xF400 + 0x200 = 0x1F600, and ++i consumes the second
        // unit. A half without its partner has no valid UTF-8 form, so it falls to the error
        // branch.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[++i] - 0xDC00);
        else if (cp >= 0xD800 && cp <= 0xDFFF)
            Malformed(std::string(what) + ": a lone surrogate");
        // The code point's size picks one to four bytes; the lead byte shows the length and each
        // following byte carries six bits. U+00E9 becomes C3 A9, and U+1F600 becomes F0 9F 98 80.
        if (cp < 0x80) {
            utf8 += static_cast<char>(cp);
        } else if (cp < 0x800) {
            utf8 += static_cast<char>(0xC0 | (cp >> 6));
            utf8 += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            utf8 += static_cast<char>(0xE0 | (cp >> 12));
            utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            utf8 += static_cast<char>(0xF0 | (cp >> 18));
            utf8 += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return utf8;
}

// Gives one piece more than there are separators: "a,,b" cut at commas yields "a", "" and "b", and
// an empty text yields a single empty piece, so the result is never empty.
std::vector<std::string> SplitAt(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

// A quote opens a string only at the start of a word. The string word ends at its closing quote
// even if no space follows, so "a"b gives two words, while a quote inside a bare word is an
// ordinary character. The quotes stay on because ParseText expects a whole JSON literal.
std::vector<std::string> SplitLine(const std::string& line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (i < line.size()) {
        if (space(line[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        if (line[i] == '"') {
            // To the closing quote that no backslash escapes.
            ++i;
            while (i < line.size() && line[i] != '"') i += line[i] == '\\' ? 2 : 1;
            // A backslash skips two characters and may carry i past the end of the line, hence >=
            // and not ==.
            if (i >= line.size()) Malformed("unterminated string");
            ++i;
        } else {
            while (i < line.size() && !space(line[i])) ++i;
        }
        words.push_back(line.substr(start, i - start));
    }
    return words;
}

namespace {

// The parsers report trouble as ScriptError, which would be the wrong kind for a command line, so
// the message is passed on in a UsageError.
float OptionNumber(const char* text, const std::string& what) {
    try {
        return ParseNumber(text, what);
    } catch (const ScriptError& error) {
        throw UsageError{error.message};
    }
}

void NeedValues(int argc, int at, int count, const std::string& flag) {
    // The last value sits at index at + count, which must be below argc. With argc 4 and a flag at
    // 2, one value fits but two do not.
    if (at + count >= argc) throw UsageError{flag + " needs " + std::to_string(count) + " value" + (count == 1 ? "" : "s")};
}

}  // namespace

// The result counts the flag itself, so a caller can add it straight to its index: 3 for --screen
// and 5 for --safe-area. The safe area is only stored here, because a later --screen may still
// change the size it has to fit; CheckSafeArea must run once all options are read.
int ParseScreenOption(int argc, char** argv, int at, Options& options) {
    const std::string arg = argv[at];
    const auto side = [](const char* text, const std::string& what) {
        try {
            return ParseInt(text, what, 1, Engine::Screen::MaxSize);
        } catch (const ScriptError& error) {
            throw UsageError{error.message};
        }
    };
    if (arg == "--screen") {
        NeedValues(argc, at, 2, arg);
        options.screenWidth = side(argv[at + 1], "screen width");
        options.screenHeight = side(argv[at + 2], "screen height");
        return 3;
    }
    if (arg == "--safe-area") {
        NeedValues(argc, at, 4, arg);
        const float x = OptionNumber(argv[at + 1], "safe area x");
        const float y = OptionNumber(argv[at + 2], "safe area y");
        const float w = OptionNumber(argv[at + 3], "safe area width");
        const float h = OptionNumber(argv[at + 4], "safe area height");
        options.safeArea = Engine::Rect(x, y, w, h);
        return 5;
    }
    return 0;
}

void CheckSafeArea(const Options& options) {
    if (!options.safeArea) return;
    const Engine::Rect& a = *options.safeArea;
    // The area may touch the screen's edges and may have no size. On a 750 by 1334 screen, y 44
    // with height 1256 ends at 1300 and passes; height 1300 would end at 1344 and is refused.
    if (a.width() < 0 || a.height() < 0 || a.x() < 0 || a.y() < 0 || a.x() + a.width() > options.screenWidth ||
        a.y() + a.height() > options.screenHeight)
        throw UsageError{"the safe area must lie within the screen"};
}

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options options;
    int i = 1;
    while (i < argc) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") return std::nullopt;
        // Zero means the word is not a screen option, and the chain goes on to the other flags.
        if (const int taken = ParseScreenOption(argc, argv, i, options)) {
            i += taken;
        } else if (arg == "--out") {
            NeedValues(argc, i, 1, arg);
            options.out = argv[i + 1];
            i += 2;
        } else if (arg == "--dpi") {
            NeedValues(argc, i, 1, arg);
            options.dpi = OptionNumber(argv[i + 1], "dpi");
            if (!(options.dpi > 0)) throw UsageError{"dpi must be above 0"};
            i += 2;
        } else if (!arg.empty() && arg[0] == '-') {
            throw UsageError{"unknown option: " + arg};
        } else {
            // The first word that is not an option is the scene's name. From there on words are
            // handed over unread, apart from --help, so the harness's own options must come before
            // the scene.
            break;
        }
    }
    if (i >= argc) throw UsageError{"no scene given"};
    options.scene = argv[i++];
    for (; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--help") return std::nullopt;
        options.sceneOptions.emplace_back(argv[i]);
    }
    CheckSafeArea(options);
    return options;
}

// The clock is created before any other engine call, mirroring the destructor, which ends it
// first. The screen's size, density and safe area are set before the canvas and its scaler exist.
Harness::Harness(const Options& options) : options_(options) {
    clock_ = std::make_unique<Engine::TestClock>();
    Engine::Screen::SetResolution(options.screenWidth, options.screenHeight);
    Engine::Screen::SetDpi(options.dpi);
    if (options.safeArea) {
        const Engine::Rect& a = *options.safeArea;
        // The engine counts y from the bottom.
        Engine::Screen::SetSafeArea(
            Engine::Rect(a.x(), static_cast<float>(options.screenHeight) - a.y() - a.height(), a.width(), a.height()));
    }
    Engine::CanvasDrawSource::Install();
    Engine::CameraRenderer::Install(false);

    nativeTextPlugin_ = std::make_shared<Engine::Platform::NativeTextPlugin>();
    nativeText_ = std::make_unique<Engine::Platform::AndroidClassRegistration>(nativeTextPlugin_->Register());

    auto* backdrop = Engine::GameObject::Create("Backdrop")->AddComponent<Engine::Camera>();
    backdrop->SetClearFlags(Engine::CameraClearFlags::SolidColor);
    backdrop->SetBackgroundColor({32 / 255.0f, 32 / 255.0f, 32 / 255.0f, 1});
    // An empty mask leaves this camera no layers to draw; it is there to fill the picture with
    // dark grey behind the overlay canvas.
    backdrop->SetCullingMask(0);

    Engine::GameObject* events = Engine::GameObject::Create("EventSystem");
    events->AddComponent<Engine::EventSystem>();
    events->AddComponent<Engine::StandaloneInputModule>();

    Engine::GameObject* canvasObject = Engine::GameObject::CreateUI("Canvas");
    auto* canvas = canvasObject->AddComponent<Engine::Canvas>();
    canvas->SetRenderMode(Engine::RenderMode::ScreenSpaceOverlay);
    auto* scaler = canvasObject->AddComponent<Engine::CanvasScaler>();
    scaler->SetUiScaleMode(Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    // The reference size equals the default screen size in Options. Place counts in these canvas
    // units, whereas ScreenPoint works in screen pixels, so the two differ once --screen changes
    // the size.
    scaler->SetReferenceResolution({ReferenceWidth, ReferenceHeight});
    scaler->SetScreenMatchMode(Engine::CanvasScaler::ScreenMatchMode::Expand);
    canvasObject->AddComponent<Engine::GraphicRaycaster>();
    canvas_ = canvasObject->transform();
}

Harness::~Harness() {
    // The engine shuts down with the clock, before the plug-in's registration ends.
    clock_.reset();
    // Left to themselves, members are destroyed in reverse order of declaration, which would end
    // nativeText_ before clock_. The explicit resets turn that order round.
    nativeText_.reset();
}

Engine::Transform* Harness::Canvas() const { return canvas_; }

// Both anchors sit on the parent's top-left corner, so the size delta is the size itself. The
// position is that of the centre, with y negated because the engine counts upwards: 10 20 100 40
// gives a centre of (60, -40).
void Harness::Place(Engine::RectTransform* rect, float x, float y, float width, float height) {
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({0, 1});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta({width, height});
    rect->SetAnchoredPosition({x + width / 2, -(y + height / 2)});
}

void Harness::Event(const std::string& what) { std::printf("%d %s\n", eventFrame_, what.c_str()); }

void Harness::Answer(const std::string& line) { std::printf("%s\n", line.c_str()); }

void Harness::RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
        // The number goes up before the clock moves, so events raised during the frame, or by the
        // hook after it, carry that frame's own number. The first frame is 1.
        eventFrame_ = ++framesRun_;
        clock_->Advance(FrameSeconds);
        if (frameHook_) frameHook_();
    }
}

Engine::Vector2 Harness::ScreenPoint(const std::string& x, const std::string& y) const {
    const float px = ParseNumber(x, "x");
    const float py = ParseNumber(y, "y");
    if (std::abs(px) > MaxCoordinate || std::abs(py) > MaxCoordinate) Malformed("a position lies too far off the screen");
    // Uses the engine's current screen height: on a screen 1334 high, a y of 34 from the top
    // becomes 1300. Points outside the screen are allowed as long as they stay within
    // MaxCoordinate.
    return {px, static_cast<float>(Engine::Screen::height()) - py};
}

// A pointer id that is left out means pointer 0, the same one that tap and drag use.
int Harness::PointerId(const std::vector<std::string>& words, std::size_t at) const {
    return at < words.size() ? ParseInt(words[at], "pointer id", 0, 1000) : 0;
}

// Renders the present state without advancing the clock. "menu" and "menu.png" write the same
// file, but only the second prints an answer.
void Harness::Shot(const std::string& name) {
    if (!IsShotName(name)) Malformed("shot takes a plain file name: " + name);
    std::error_code error;
    std::filesystem::create_directories(options_.out, error);
    // "NAME.png" names the file itself and is answered with "shot NAME".
    const bool named = name.size() > 4 && name.ends_with(".png");
    const auto file = options_.out / (named ? name : name + ".png");
    Engine::CameraRenderer::RenderFrame();
    // A failure to create the directory is held until here, so both kinds of failure give one
    // message. It is an IOException and not a ScriptError, so Run adds no line number to it.
    if (error || !Engine::Screenshot::WritePng(file.string()))
        throw Engine::IOException("cannot write " + file.string());
    if (named) Answer("shot " + name.substr(0, name.size() - 4));
}

// Expects at least one word, which Run ensures by skipping blank lines. Since it is asked before
// the scene, a scene cannot redefine a command handled here. Commands that act on input check
// their words before sending it, so a refused line sends none.
std::optional<int> Harness::Common(const std::vector<std::string>& words, Scene& scene) {
    const std::string& command = words[0];
    if (command == "frames") {
        Arity(words, 1, 1);
        return ParseInt(words[1], "frames", 0, MaxFramesPerCommand);
    }
    if (command == "wait") {
        Arity(words, 1, 1);
        const float seconds = ParseNumber(words[1], "seconds");
        // Checking the product keeps the rounded frame count within the limit for a single
        // command.
        if (seconds < 0 || seconds * 60 > MaxFramesPerCommand) Malformed("wait " + words[1] + " is out of range");
        // Rounds to the nearest frame: 0.5 seconds gives 30 frames, 0.01 gives 1 and 0.005 gives
        // none.
        return static_cast<int>(std::lround(60.0 * seconds));
    }
    if (command == "timescale") {
        Arity(words, 1, 1);
        const float scale = ParseNumber(words[1], "time scale");
        if (scale < 0 || scale > 100) Malformed("time scale " + words[1] + " is out of range 0..100");
        Engine::Time::SetTimeScale(scale);
        return 1;
    }
    if (command == "down" || command == "move" || command == "up") {
        Arity(words, 2, 3);
        const Engine::Vector2 at = ScreenPoint(words[1], words[2]);
        const int id = PointerId(words, 3);
        // pointers_ is what lets a later line tell a held pointer from a free one: down needs a
        // free id, move and up a held one.
        const bool isDown = pointers_.contains(id);
        if (command == "down") {
            if (isDown) Malformed("pointer " + std::to_string(id) + " is already down");
            Engine::InputEvents::PointerDown(id, at);
            pointers_[id] = at;
        } else {
            if (!isDown) Malformed("pointer " + std::to_string(id) + " is not down");
            if (command == "move") {
                Engine::InputEvents::PointerMove(id, at);
                pointers_[id] = at;
            } else {
                // The pointer is moved first so that it is released at the position given on this
                // line and not where it last was.
                Engine::InputEvents::PointerMove(id, at);
                Engine::InputEvents::PointerUp(id, at);
                pointers_.erase(id);
            }
        }
        return 1;
    }
    if (command == "multi") {
        Arity(words, 1, 64);
        // All words are parsed before any input is sent, so a mistake in the last one leaves the
        // pointers as they were. The map also exposes repeated ids and sends the events in
        // ascending order of id.
        std::map<int, Engine::Vector2> moves;
        for (std::size_t i = 1; i < words.size(); ++i) {
            const std::string& word = words[i];
            const auto colon = word.find(':');
            // The comma is looked for after the colon. In "1:100,200" the colon is at 1 and the
            // comma at 5, giving id 1, x "100" and y "200".
            const auto comma = word.find(',', colon == std::string::npos ? 0 : colon);
            if (colon == std::string::npos || comma == std::string::npos) Malformed("multi takes ID:X,Y: " + word);
            const int id = ParseInt(word.substr(0, colon), "pointer id", 0, 1000);
            if (moves.contains(id)) Malformed("pointer " + std::to_string(id) + " is listed twice");
            moves[id] = ScreenPoint(word.substr(colon + 1, comma - colon - 1), word.substr(comma + 1));
        }
        for (const auto& [id, at] : moves) {
            // One line can move held pointers and press new ones together, and all of it lands in
            // the same frame.
            if (pointers_.contains(id))
                Engine::InputEvents::PointerMove(id, at);
            else
                Engine::InputEvents::PointerDown(id, at);
            pointers_[id] = at;
        }
        return 1;
    }
    if (command == "release") {
        Arity(words, 1, 64);
        // The ids are gathered and checked first, so an unknown one further along the line stops
        // the command before any pointer is lifted.
        std::vector<int> ids;
        for (std::size_t i = 1; i < words.size(); ++i) {
            const int id = ParseInt(words[i], "pointer id", 0, 1000);
            if (!pointers_.contains(id)) Malformed("pointer " + std::to_string(id) + " is not down");
            ids.push_back(id);
        }
        for (int id : ids) {
            // The line names only ids, so the release position comes from the place stored in
            // pointers_.
            Engine::InputEvents::PointerUp(id, pointers_[id]);
            pointers_.erase(id);
        }
        return 1;
    }
    if (command == "tap") {
        Arity(words, 2, 2);
        const Engine::Vector2 at = ScreenPoint(words[1], words[2]);
        if (pointers_.contains(0)) Malformed("pointer 0 is already down");
        Engine::InputEvents::PointerDown(0, at);
        // The press needs a frame of its own before the release; the returned 1 makes Run play the
        // second. Pointer 0 is up again by then, so it is never entered in pointers_.
        RunFrames(1);
        Engine::InputEvents::PointerUp(0, at);
        return 1;
    }
    if (command == "drag") {
        Arity(words, 5, 5);
        const Engine::Vector2 from = ScreenPoint(words[1], words[2]);
        const Engine::Vector2 to = ScreenPoint(words[3], words[4]);
        const int steps = ParseInt(words[5], "steps", 1, 100000);
        if (pointers_.contains(0)) Malformed("pointer 0 is already down");
        Engine::InputEvents::PointerDown(0, from);
        RunFrames(1);
        // With 4 steps the pointer stops at 1/4, 1/2 and 3/4 of the way, one frame each. Counting
        // the press and the release, a drag lasts steps + 1 frames, here 5; a single step goes
        // straight to the end.
        for (int step = 1; step < steps; ++step) {
            const float t = static_cast<float>(step) / static_cast<float>(steps);
            Engine::InputEvents::PointerMove(0, Engine::Vector2::LerpUnclamped(from, to, t));
            RunFrames(1);
        }
        // The end point is sent as given, not interpolated, so the release is exactly there.
        Engine::InputEvents::PointerMove(0, to);
        Engine::InputEvents::PointerUp(0, to);
        return 1;
    }
    if (command == "back") {
        Arity(words, 0, 0);
        scene.OnBack();
        return 1;
    }
    if (command == "shot") {
        Arity(words, 1, 1);
        Shot(words[1]);
        // Taking a picture or printing uses no frames, so neither changes the timing of the
        // script.
        return 0;
    }
    if (command == "print") {
        Arity(words, 0, 0);
        scene.Print();
        return 0;
    }
    return std::nullopt;
}

void Harness::Run(std::istream& script, Scene& scene) {
    int number = 0;
    for (std::string line; std::getline(script, line);) {
        // Blank lines are counted and echoed too, so the number in an error matches the script's
        // own line.
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::printf("> %s\n", line.c_str());
        line_ = line;
        std::vector<std::string> words;
        try {
            words = SplitLine(line);
        } catch (const ScriptError& error) {
            throw ScriptError{"line " + std::to_string(number) + ": " + error.message};
        }
        if (words.empty()) continue;
        // What a command raises directly belongs to the frame that follows it: after 12 frames
        // run, its events are printed with 13.
        eventFrame_ = framesRun_ + 1;
        try {
            std::optional<int> frames = Common(words, scene);
            // No value means the command is unknown, whereas 0 is a valid reply that runs no
            // frames.
            if (!frames) frames = scene.Command(words);
            if (!frames) Malformed("unknown command: " + words[0]);
            // The frames run inside the try, so a ScriptError thrown while they play, for example
            // by the frame hook, also gets the number of this line.
            RunFrames(*frames);
        } catch (const ScriptError& error) {
            throw ScriptError{"line " + std::to_string(number) + ": " + error.message};
        }
    }
}

}  // namespace UikitProbe
