#pragma once

// The harness of uikit-probe: one UI scene built headless under the test clock and driven by a
// script on stdin. It owns the clock, the screen, the canvas and the pointers, runs the common
// commands and hands the others to the scene.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"

namespace Engine {
class RectTransform;
class TestClock;
class Transform;
namespace Platform {
class AndroidClassRegistration;
class NativeTextPlugin;
}  // namespace Platform
}  // namespace Engine

namespace UikitProbe {

// A command line the probe cannot use (exit 2); the message says why.
struct UsageError {
    std::string message;
};

// A script line the probe cannot run (exit 2).
struct ScriptError {
    std::string message;
};

// The shortest digits that read back as the same 32-bit float; zero of either sign is "0".
std::string Number(float value);
// UTF-8 text as a JSON string.
std::string Text(std::string_view utf8);

// Words of script lines and options. `what` names the argument in messages.
float ParseNumber(const std::string& word, std::string_view what);
int ParseInt(const std::string& word, std::string_view what, long long min, long long max);
// A JSON string literal (the whole word) as UTF-8.
std::string ParseText(const std::string& word, std::string_view what);

// A script line split at white space; a JSON string is one word, quotes included.
std::vector<std::string> SplitLine(const std::string& line);
// A word cut at every `separator`, empty pieces kept.
std::vector<std::string> SplitAt(const std::string& text, char separator);

// What a scene adds to the common commands.
class Scene {
public:
    virtual ~Scene() = default;
    // Runs a scene command and gives the frames to run after it (1 for most), or nothing when
    // the scene has no such command. Bad arguments throw ScriptError.
    virtual std::optional<int> Command(const std::vector<std::string>& words) = 0;
    // The scene's state lines, printed through Harness::Answer.
    virtual void Print() = 0;
    // The back key; scenes without a facade ignore it.
    virtual void OnBack() {}
};

class Harness;

// One entry of the scene table: the scene's name, its usage line (options after the name), the
// lines of the usage text that describe its commands, events and print lines (each indented by
// four spaces and ending in a new line), and what builds it from its options (UsageError for bad
// ones).
struct SceneEntry {
    const char* name;
    const char* usage;
    const char* help;
    std::function<std::unique_ptr<Scene>(Harness&, const std::vector<std::string>& options)> make;
};

struct Options {
    std::filesystem::path out = ".";
    int screenWidth = 750;
    int screenHeight = 1334;
    float dpi = 326;
    // Pixels from the top-left corner, y down; the full screen when unset.
    std::optional<Engine::Rect> safeArea;
    std::string scene;
    std::vector<std::string> sceneOptions;
};

// Reads `--screen W H` or `--safe-area X Y W H` at argv[at] into options and gives the words it
// took, 0 when argv[at] is another option; UsageError for missing or bad values.
int ParseScreenOption(int argc, char** argv, int at, Options& options);
// UsageError unless the safe area, when set, lies within the screen.
void CheckSafeArea(const Options& options);

// Reads the command line; --help gives nothing (the caller prints the usage). UsageError for a
// bad option or a missing scene.
std::optional<Options> ParseOptions(int argc, char** argv);

class Harness {
public:
    static constexpr double FrameSeconds = 1.0 / 60.0;
    static constexpr float ReferenceWidth = 750;
    static constexpr float ReferenceHeight = 1334;

    explicit Harness(const Options& options);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Where pictures go (--out).
    const std::filesystem::path& Out() const { return options_.out; }
    // The overlay canvas the scene builds under.
    Engine::Transform* Canvas() const;
    // Places `rect` as X Y W H: canvas units from the top-left corner of its parent, y down, with
    // its pivot in its centre.
    static void Place(Engine::RectTransform* rect, float x, float y, float width, float height);

    // An event of the scene: "F WHAT", F the frame it was raised in (0 while the scene is built).
    void Event(const std::string& what);
    // An answer to a query, printed at once.
    void Answer(const std::string& line);

    // Runs the script to its end with the scene; ScriptError for a line it cannot run.
    void Run(std::istream& script, Scene& scene);
    void RunFrames(int count);
    int FramesRun() const { return framesRun_; }
    // For a command that ran frames before it acts: what it raises from now on belongs to the
    // frame to come, as a command's events do.
    void RaiseInNextFrame() { eventFrame_ = framesRun_ + 1; }
    // The script line being run, as written (for a command whose last argument is the rest of it).
    const std::string& Line() const { return line_; }
    // The test clock the frames advance; for a scene that pumps the main thread's queue itself.
    Engine::TestClock& Clock() { return *clock_; }
    // Runs after each frame's clock step (empty: nothing); a scene clears it before it goes.
    void SetFrameHook(std::function<void()> hook) { frameHook_ = std::move(hook); }

private:
    // Runs a common command and gives its frames; nothing when it is not one.
    std::optional<int> Common(const std::vector<std::string>& words, Scene& scene);
    // Screen pixels from the top-left, y down, as the engine's (from the bottom-left).
    Engine::Vector2 ScreenPoint(const std::string& x, const std::string& y) const;
    int PointerId(const std::vector<std::string>& words, std::size_t at) const;
    void Shot(const std::string& name);

    Options options_;
    std::unique_ptr<Engine::TestClock> clock_;
    std::shared_ptr<Engine::Platform::NativeTextPlugin> nativeTextPlugin_;
    std::unique_ptr<Engine::Platform::AndroidClassRegistration> nativeText_;
    Engine::Transform* canvas_ = nullptr;
    // Pointers down and where they are (engine screen pixels).
    std::map<int, Engine::Vector2> pointers_;
    int framesRun_ = 0;
    int eventFrame_ = 0;
    std::string line_;
    std::function<void()> frameHook_;
};

}  // namespace UikitProbe
