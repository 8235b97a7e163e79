// plumetta: the app. It boots the boot scene with the application manager, which builds every
// application-wide service from the configuration records of resources/Config/ and loads the
// configured first scene.
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/application/ApplicationManager.h"
#include "app/application/DialogTrace.h"
#include "app/config/ServerConfiguration.h"
#include "app/define/SceneType.h"
#include "app/coord/scene/CoordScene.h"
#include "app/home/HomeScene.h"
#include "app/scenes/login/LoginScene.h"
#include "app/scenes/title/TitleScene.h"
#include "app/scenes/SceneHandler.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Application.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/input/DeepLink.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Browser.h"
#include "engine/platform/PlatformStandIns.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/render/CameraRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/SceneManager.h"
#include "engine/window/CanvasDrawSource.h"
#include "engine/window/GameWindow.h"

namespace {

using namespace Engine;

// The handler does no more than set this flag, as little else is allowed in a signal handler. The
// callback registered in main polls it and asks the application to quit from the normal frame
// loop.
volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) { stopRequested = 1; }

constexpr double defaultHeadlessDelta = 1.0 / 60.0;
// Inclusive limit of --delta: 1 is accepted, 1.5 ends in a usage error.
constexpr double maximumHeadlessDelta = 1.0;

// The checked command line. An empty optional means the flag was not given, so the configured
// value stays in force; the plain fields hold their defaults instead.
struct Options {
    bool headless = false;
    // Negative means no limit. Parse accepts 0 to 1000000000, so a frame count given by the user
    // is never mistaken for this default.
    int frames = -1;
    double delta = defaultHeadlessDelta;
    std::string screenshot;
    std::optional<std::string> openLink;
    std::optional<Tamsine::SceneType> firstScene;
    std::optional<std::string> api;
    std::optional<std::string> asset;
    std::optional<std::string> imageHost;
    std::optional<Tamsine::SceneType> untilScene;
    double timeout = 0;
    double linger = 1;
    bool trace = false;
    std::optional<InputScript> input;
};

constexpr const char* usageText =
    "usage: plumetta [--headless] [--frames N] [--delta SECONDS] [--screenshot FILE.png] [--open-link LINK]\n"
    "                [--first-scene TYPE] [--api HOST:PORT] [--asset URL] [--image-host URL]\n"
    "                [--until-scene TYPE --timeout SECONDS [--linger SECONDS]] [--trace] [--input FILE]\n"
    "  --headless          run without a window (always so without a display)\n"
    "  --frames N          stop after N frames (default: run until interrupted)\n"
    "  --delta SECONDS     length of every frame of a headless run, above 0 and at most 1 (default 1/60)\n"
    "  --screenshot FILE   write the last frame drawn to FILE as PNG\n"
    "  --open-link LINK    hand the running app LINK in its first frame, as the phone would\n"
    "  --first-scene TYPE  start in this scene (Start, Login, Title, Home, Coord, ThumbnailEditor);\n"
    "                      Home with a stored account signs it in at the title first\n"
    "  --api HOST:PORT     the first server record's API address for this run, as http://HOST:PORT;\n"
    "                      HOST must be a loopback address\n"
    "  --asset URL         the first server record's content address for this run (http or https)\n"
    "  --image-host URL    the app's image host for this run (http or https)\n"
    "  --until-scene TYPE  exit 0 once TYPE is the current scene, its transition has ended and --linger\n"
    "                      more seconds have run; exit 1 when --timeout seconds pass first\n"
    "  --timeout SECONDS   the limit of --until-scene, in seconds of real time\n"
    "  --linger SECONDS    what --until-scene runs on after reaching the scene (default 1)\n"
    "  --trace             print 'scene TYPE' on each scene change, 'dialog LAYER TITLE|BODY|BUTTON,...'\n"
    "                      on each common dialog and 'url ADDRESS' on each address opened\n"
    "  --input FILE        play a script of input, one step a line, in a window or headless:\n"
    "                        at FRAME tap X Y                  press and release at X,Y\n"
    "                        at FRAME drag X1 Y1 X2 Y2 FRAMES  press, move for FRAMES frames, release\n"
    "                        at FRAME key back                 the back key\n"
    "                        at FRAME type TEXT                TEXT into the focused text field\n"
    "                        at FRAME shot FILE.png            write the frame as drawn\n"
    "                      FRAME counts from 1; X and Y are pixels of the 750x1334 reference screen from\n"
    "                      its top-left corner; '#' starts a comment line. At most 100,000 lines of at\n"
    "                      most 4 KiB; steps after the run's end are left out with a warning\n";

// Exit status 2 keeps a bad command line apart from the 1 of a run that failed. As it never
// returns, callers go on as if the checked condition holds.
[[noreturn]] void Usage(const std::string& problem) {
    std::fprintf(stderr, "plumetta: %s (see plumetta --help)\n", problem.c_str());
    std::exit(2);
}

// Moves `i` on to the value, so that the loop in Parse continues behind it: for "--frames 10
// --trace", `i` goes from 1 to 2 here and the loop resumes at 3. The value is taken as it stands,
// even if it looks like a flag.
const char* Value(int argc, char** argv, int& i, const char* what) {
    if (i + 1 >= argc) Usage(std::string(argv[i]) + " needs " + what);
    return argv[++i];
}

// The whole text must be a number: "0.5s" stops at the "s" and is refused. strtod also accepts
// "nan" and "inf", which the isfinite test turns away. `high` is inclusive, while `low` is so only
// with `lowIncluded`; hence --linger 0 is valid and --timeout 0 is not.
double Seconds(const char* text, const char* flag, double low, double high, bool lowIncluded) {
    char* end = nullptr;
    const double seconds = std::strtod(text, &end);
    const bool aboveLow = lowIncluded ? seconds >= low : seconds > low;
    if (end == text || *end != '\0' || !std::isfinite(seconds) || !aboveLow || seconds > high)
        Usage(std::string("bad ") + flag + ": " + text);
    return seconds;
}

// The name must match exactly, including case. Unknown is a member of the enumeration but cannot
// be chosen.
Tamsine::SceneType SceneTypeOf(const char* text, const char* flag) {
    for (const auto& member : Enums::Members<Tamsine::SceneType>())
        if (member.value != Tamsine::SceneType::Unknown && member.name == text) return member.value;
    Usage(std::string("bad ") + flag + ": " + text);
}

// Judges the text alone and resolves no names, so another host name that happens to lead to this
// machine is refused. Short forms such as "127.1" have two parts instead of four and are refused
// too.
bool IsLoopbackHost(std::string_view host) {
    if (host == "localhost" || host == "[::1]") return true;
    // 127.0.0.0/8, written as four decimal parts.
    if (!host.starts_with("127.")) return false;
    int parts = 0;
    std::size_t start = 0;
    // `<=` gives a trailing dot one more turn: for "127.0.0.1." `start` ends up equal to the size,
    // the part is empty and the host is refused.
    while (start <= host.size()) {
        const std::size_t dot = host.find('.', start);
        const std::string_view part = host.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string_view::npos) return false;
        // The line above has left one to three digits, so stoi can neither throw nor overflow; 256
        // to 999 are refused here.
        if (std::stoi(std::string(part)) > 255) return false;
        ++parts;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return parts == 4;
}

std::string ApiAddress(const char* text) {
    const std::string_view value = text;
    // The last colon separates the port, because an IPv6 host has colons of its own: "[::1]:8080"
    // splits into "[::1]" and "8080".
    const std::size_t colon = value.rfind(':');
    if (colon == std::string_view::npos) Usage(std::string("--api takes HOST:PORT: ") + text);
    const std::string_view host = value.substr(0, colon), port = value.substr(colon + 1);
    if (!IsLoopbackHost(host)) Usage(std::string("--api is plain http, so its host must be loopback: ") + text);
    // The order matters: the checks for emptiness, length and digits come first, so stoi never
    // meets text it would throw on. 65535 passes, 65536 and 0 do not.
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos ||
        std::stoi(std::string(port)) < 1 || std::stoi(std::string(port)) > 65535)
        Usage(std::string("bad --api port: ") + text);
    return "http://" + std::string(value);
}

std::string WebAddress(const char* text, const char* flag) {
    if (!Platform::Browser::IsWebAddress(text)) Usage(std::string(flag) + " takes an http or https address: " + text);
    return text;
}

// Goes through the arguments once, from left to right; a flag given twice keeps its last value.
// Rules between flags are checked after the loop, so the order of the flags makes no difference.
// --help exits at once, before later arguments are looked at.
Options Parse(int argc, char** argv) {
    Options options;
    bool timeoutGiven = false, lingerGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(usageText, stdout);
            std::exit(0);
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames") {
            const char* text = Value(argc, argv, i, "a number");
            char* end = nullptr;
            long n = std::strtol(text, &end, 10);
            // The upper limit keeps the cast to int below exact. A number too large for long comes
            // back from strtol as the largest long, which this limit refuses as well.
            if (end == text || *end != '\0' || n < 0 || n > 1000000000) Usage(std::string("bad frame count: ") + text);
            options.frames = static_cast<int>(n);
        } else if (arg == "--delta") {
            options.delta = Seconds(Value(argc, argv, i, "a number of seconds"), "frame delta", 0, maximumHeadlessDelta, false);
        } else if (arg == "--screenshot") {
            const char* file = Value(argc, argv, i, "a file name");
            if (*file == '\0') Usage("--screenshot needs a file name");
            options.screenshot = file;
        } else if (arg == "--open-link") {
            options.openLink = Value(argc, argv, i, "a link");
        } else if (arg == "--first-scene") {
            options.firstScene = SceneTypeOf(Value(argc, argv, i, "a scene type"), "--first-scene");
        } else if (arg == "--api") {
            options.api = ApiAddress(Value(argc, argv, i, "HOST:PORT"));
        } else if (arg == "--asset") {
            options.asset = WebAddress(Value(argc, argv, i, "an address"), "--asset");
        } else if (arg == "--image-host") {
            options.imageHost = WebAddress(Value(argc, argv, i, "an address"), "--image-host");
        } else if (arg == "--until-scene") {
            options.untilScene = SceneTypeOf(Value(argc, argv, i, "a scene type"), "--until-scene");
        } else if (arg == "--timeout") {
            options.timeout = Seconds(Value(argc, argv, i, "a number of seconds"), "--timeout", 0, 86400, false);
            timeoutGiven = true;
        } else if (arg == "--linger") {
            options.linger = Seconds(Value(argc, argv, i, "a number of seconds"), "--linger", 0, 86400, true);
            lingerGiven = true;
        } else if (arg == "--trace") {
            options.trace = true;
        } else if (arg == "--input") {
            const char* file = Value(argc, argv, i, "a file name");
            try {
                // The script is loaded during parsing, so an unreadable one ends the program with
                // a usage error before a window or scene exists.
                options.input = InputScript::Load(file);
            } catch (const InputScript::Error& error) {
                Usage(std::string("--input ") + file + ": " + error.what());
            }
        } else {
            Usage("unknown argument: " + std::string(arg));
        }
    }
    // The picture is written at the end of a frame, and a run of 0 frames has none.
    if (!options.screenshot.empty() && options.frames == 0) Usage("--screenshot needs at least one frame");
    // The two "given" flags are needed because the values cannot tell: a linger of 1 may be the
    // default or may have been typed.
    if (options.untilScene && !timeoutGiven) Usage("--until-scene needs --timeout");
    if (!options.untilScene && (timeoutGiven || lingerGiven)) Usage("--timeout and --linger go with --until-scene");
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display. Without either display the run is
    // headless even if --headless was not given.
    if ((!display || !*display) && (!wayland || !*wayland)) options.headless = true;
    return options;
}

// Lays the command line's overrides over the loaded configuration. The server record is const and
// shared, so a new one with the changed addresses replaces it; if the configuration has no server,
// --api and --asset change nothing.
Tamsine::ApplicationConfiguration Configuration(const Options& options) {
    auto configuration = Tamsine::ApplicationConfiguration::Load();
    if (options.firstScene) configuration.SetDefaultSceneType(*options.firstScene);
    if ((options.api || options.asset) && configuration.Server())
        configuration.SetServer(std::make_shared<const Tamsine::ServerConfiguration>(
            configuration.Server()->WithDefaultAddresses(options.api, options.asset)));
    return configuration;
}

// Watches the running app for --until-scene and --trace, once per frame after its work.
class RunWatch {
public:
    // The --timeout clock starts here, so the watch is created shortly before the run. It keeps a
    // reference to the options, which must outlive it.
    explicit RunWatch(const Options& options) : options(options), started(std::chrono::steady_clock::now()) {}

    void Frame() {
        auto* manager = Manager();
        // The manager or its scene handler may not exist yet in a frame, so null is passed on and
        // both helpers test for it.
        Tamsine::SceneHandler* scenes = manager ? manager->Scenes() : nullptr;
        if (options.trace) Trace(manager, scenes);
        if (options.untilScene) Until(scenes);
    }
    int exitCode = 0;
    // --until-scene ended the run, either way.
    bool done = false;

private:
    static Tamsine::ApplicationManager* Manager() { return Tamsine::ApplicationManager::Current(); }

    // Attaches to its sources as soon as they exist, once each, then prints what is new since the
    // last frame.
    void Trace(Tamsine::ApplicationManager* manager, Tamsine::SceneHandler* scenes) {
        if (scenes && !sceneSubscription) {
            sceneSubscription = true;
            // Skip(1) drops the first value delivered after subscribing, so printing begins with
            // the second.
            subscriptions.Add(scenes->ChangedObservable().Skip(1).Subscribe([](Tamsine::SceneType type) {
                std::cout << "scene " << Enums::ToString(type) << std::endl;
            }));
        }
        if (manager && manager->Operator() && !dialogs)
            dialogs.emplace(*manager->Operator()->Layer(), [](const std::string& line) { std::cout << line << std::endl; });
        if (dialogs) dialogs->Poll();
        const auto& opened = Platform::Browser::Instance().Opened();
        // `urlsSeen` is the index of the first address not yet printed: with 2 seen and 3 opened,
        // only opened[2] is printed. This relies on the list growing at its end.
        for (; urlsSeen < opened.size(); ++urlsSeen) std::cout << "url " << opened[urlsSeen] << std::endl;
    }

    // Uses two clocks: the timeout runs on real time, the linger on the engine's unscaled time.
    // With the scene reached at 12.0 and a linger of 1, the run ends in the first frame at 13.0 or
    // later.
    void Until(Tamsine::SceneHandler* scenes) {
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        // Set once and not cleared, so leaving the scene during the linger does not restart the
        // wait.
        if (!reachedAt && scenes && scenes->CurrentType() == *options.untilScene && !scenes->TransitionRunning())
            reachedAt = Time::unscaledTimeAsDouble();
        // Tested before the timeout, so a frame in which both are due ends in success. A timeout
        // that passes while the linger is still running ends in failure.
        if (reachedAt && Time::unscaledTimeAsDouble() - *reachedAt >= options.linger) {
            done = true;
            Application::Quit(0);
            return;
        }
        if (elapsed > options.timeout) {
            std::fprintf(stderr, "plumetta: %s was not reached within %g s\n",
                         Enums::ToString(*options.untilScene).c_str(), options.timeout);
            exitCode = 1;
            done = true;
            Application::Quit(1);
        }
    }

    const Options& options;
    std::chrono::steady_clock::time_point started;
    std::optional<double> reachedAt;
    bool sceneSubscription = false;
    std::optional<Tamsine::DialogTracer> dialogs;
    std::size_t urlsSeen = 0;
    CompositeDisposable subscriptions;
};

}  // namespace

// Sets everything up before the loop starts, runs it, then takes the callbacks down and picks the
// exit status. Callbacks that capture local variables by reference are disposed of after the run,
// while those variables still exist.
int main(int argc, char** argv) {
    const Options options = Parse(argc, argv);
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    // Keep the returned registration for the whole run. An interrupt asks for status 0, yet main
    // still returns 1 if --until-scene had not finished.
    auto stopWatch = PlayerLoop::Register(
        FramePhase::Input,
        [] {
            if (stopRequested) Application::Quit(0);
        },
        0, PlayerLoopLifetime::Process);

    CameraRenderer::Install();
    CanvasDrawSource::Install();
    Platform::PlatformStandIns::Install();
    // The last argument, 1, lets the flag win over a value already in the environment.
    if (options.imageHost) setenv(Settings::EnvironmentName("ImageHost").c_str(), options.imageHost->c_str(), 1);
    // A copy, because the options are const and a window that fails to open switches the run to
    // headless.
    bool headless = options.headless;
    if (!headless && !GameWindow::Open()) {
        std::fprintf(stderr, "plumetta: no window, running headless\n");
        headless = true;
    }
    // Nothing shows a headless frame as it happens: its time is the fixed delta, not the machine's.
    if (headless) Time::SetCaptureDeltaTime(options.delta);
    // Headless runs (and machines without sound) mix into the null sink.
    if (!headless) AudioOutput::Open();

    // The scenes and the boot scene are registered before LoadScene, which asks for the boot scene
    // by its name.
    Tamsine::Home::HomeScene::Register();
    Tamsine::Coord::CoordScene::Register();
    Tamsine::Title::TitleScene::Register();
    Tamsine::Login::LoginScene::Register();
    Tamsine::ApplicationManager::RegisterBootScene(Configuration(options));
    SceneManager::LoadScene(Tamsine::ApplicationManager::BootSceneName);

    // Declared outside the `if` so that the registration lasts through the run; `shot` below is
    // placed outside its block for the same reason.
    PlayerLoopRegistration openLink;
    if (options.openLink) {
        openLink = PlayerLoop::Register(
            FramePhase::Update,
            [link = *options.openLink, opened = false]() mutable {
                // The callback is called in every Update, so its own flag limits it to handing
                // over the link once, in the first.
                if (opened) return;
                opened = true;
                DeepLink::Activate(link);
            },
            0, PlayerLoopLifetime::Process);
    }
    RunWatch watch(options);
    // The end-of-frame callbacks depend on their order numbers: the frame is counted at 0, the
    // watch runs at 1000 and the screenshot at 2000. The screenshot thus sees both the new count
    // and a quit that the watch has just requested.
    PlayerLoopRegistration watching =
        PlayerLoop::Register(FramePhase::EndOfFrame, [&watch] { watch.Frame(); }, 1000, PlayerLoopLifetime::Process);

    // The screenshot is taken at the end of the last frame, after the frame is drawn and after the
    // run's watch has asked to quit (--until-scene), so that frame is the one written.
    bool screenshotWritten = false, screenshotFailed = false;
    int framesRun = 0;
    PlayerLoopRegistration counting =
        PlayerLoop::Register(FramePhase::EndOfFrame, [&framesRun] { ++framesRun; }, 0, PlayerLoopLifetime::Process);
    PlayerLoopRegistration shot;
    if (!options.screenshot.empty()) {
        shot = PlayerLoop::Register(
            FramePhase::EndOfFrame,
            [&] {
                // With --frames 3 the counter already stands at 3 in the third frame, so that one
                // is written. Without a limit `frames` is -1 and never matches, which leaves a
                // requested quit as the trigger.
                const bool last = framesRun == options.frames || Application::isQuitRequested();
                if (!last || screenshotWritten) return;
                screenshotWritten = true;
                screenshotFailed = !Screenshot::WritePng(options.screenshot);
            },
            2000, PlayerLoopLifetime::Process);
    }
    std::vector<PlayerLoopRegistration> playing;
    // The script gets two callbacks, one that writes its "shot" pictures and one that reports its
    // messages on stderr.
    if (options.input)
        playing = options.input->Play([](const std::string& file) { return Screenshot::WritePng(file); },
                                      [](const std::string& line) { std::fprintf(stderr, "plumetta: --input %s\n", line.c_str()); });
    // Returns when the frame limit is reached or a quit was requested; the teardown below relies
    // on no further frames running.
    int code = Application::Run(options.frames);
    playing.clear();
    shot.Dispose();
    counting.Dispose();
    // `framesRun` keeps its final value after the counter is disposed of, and steps set for later
    // frames are reported without changing the exit status.
    if (options.input)
        if (const std::size_t left = options.input->Unplayed(framesRun))
            std::fprintf(stderr, "plumetta: --input: %zu step(s) after the run's end (frame %d) were left out\n", left,
                         framesRun);
    watching.Dispose();
    openLink.Dispose();
    GameWindow::Close();
    // A failed screenshot outranks the other results: the status is 1 even if the awaited scene
    // was reached.
    if (screenshotFailed) {
        std::fprintf(stderr, "plumetta: could not write %s\n", options.screenshot.c_str());
        return 1;
    }
    // Frames ran out (or the run was interrupted) before the scene was reached.
    if (options.untilScene && !watch.done) return 1;
    // A nonzero code from the loop comes first; otherwise the watch's own result is used, which is
    // 1 after a timeout.
    return code != 0 ? code : watch.exitCode;
}
