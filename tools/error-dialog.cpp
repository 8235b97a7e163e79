// error-dialog: hands one error to the app's error processor, or opens the forced update, and
// prints the dialog and what each answer does.
//
//   error-dialog [--scene Title|Home] [--offline] [--url PAGE=ADDRESS]... SOURCE [--message TEXT]
//                [--retryable] [--id N] [--press N]
//   error-dialog [--scene Title|Home] [--url PAGE=ADDRESS]... --force-update [--return-title]
//                [--platform android|iphone|other] [--press N]
//
// SOURCE is --controllable CODE, --system CODE, --asset or --task. The processor runs over a
// session on an in-process local server, the app's scene switcher over six empty scenes (the
// current one Home unless --scene says otherwise), the layer facade and the browser stand-in.
// Output, one item per line: "none" or the dialog ("dialog LAYER", "title TEXT" when it has one,
// "body TEXT", "buttons LABEL|LABEL..."; line breaks written as \n), then "paused true|false".
// With --press N (-1: the back key): "press N", then each reaction as it happens: clear,
// "paused false", "resume ID", inquiry, "scene TYPE" (a LoadScene request, with " key=value" per
// argument and " force" for ForceLoadScene), "url ADDRESS", closed (the dialog closed by itself).
// Bad arguments: one line on stderr, exit 2.

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/config/WebUrlConfiguration.h"
#include "app/define/SceneType.h"
#include "app/define/WebUrlPage.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/SystemInfo.h"
#include "engine/platform/NetworkReachability.h"
#include "framework/asset/LoadException.h"
#include "framework/net/GrpcClientException.h"
#include "tools/ErrorDialogRig.h"

namespace {

constexpr const char* Usage =
    "usage: error-dialog [--scene Title|Home] [--offline] [--url PAGE=ADDRESS]... SOURCE [--message TEXT]\n"
    "                    [--retryable] [--id N] [--press N]\n"
    "       error-dialog [--scene Title|Home] [--url PAGE=ADDRESS]... --force-update [--return-title]\n"
    "                    [--platform android|iphone|other] [--press N]\n"
    "\n"
    "Hands one error to the app's error processor, or opens the forced update, and prints the dialog\n"
    "and what the answer does. SOURCE: --controllable CODE, --system CODE, --asset or --task.\n"
    "  --scene Title|Home    the current scene (default Home)\n"
    "  --offline             the device has no network\n"
    "  --url PAGE=ADDRESS    a page of the web-URL configuration: OfficialX, GooglePlayStorePage, AppStorePage\n"
    "  --message TEXT        the error's message (a task exception's own text for --task)\n"
    "  --retryable           the failed call may be retried (a call error's only)\n"
    "  --id N                the failed call's request id (default 1; a call error's only)\n"
    "  --return-title        the forced update returns to the title scene\n"
    "  --platform P          the running platform for the forced update (default: this build's)\n"
    "  --press N             press button N of the dialog; -1 closes it with the back key\n"
    "Output: none, or dialog LAYER / title TEXT / body TEXT / buttons A|B; then paused true|false;\n"
    "with --press: press N and one line per reaction (clear, paused false, resume ID, inquiry,\n"
    "scene TYPE [key=value] [force], url ADDRESS, closed).\n";

// A bad argument that shows only once the dialog is there.
struct LateUsageError {
    // Thrown by Run and turned into exit code 2 by main. Refuse would call exit on the spot;
    // throwing lets the rig be destroyed and the engine shut down first.
    std::string message;
};

// None means that no source was given yet. Parse uses it to spot a second source and a missing
// one, so it never reaches Run.
enum class Source { None, Controllable, System, Asset, Task, ForceUpdate };

// The optional members keep "not given" apart from any value, because Parse must refuse some
// options next to certain sources even when they repeat a default: "--force-update --id 1" is an
// error.
struct Arguments {
    Tamsine::SceneType scene = Tamsine::SceneType::Home;
    bool offline = false;
    std::vector<Tamsine::WebUrlConfiguration::Item> urls;
    Source source = Source::None;
    // Handed to the exception as typed, without a check. It stays empty for the sources that take
    // no code.
    std::string code;
    std::optional<std::string> message;
    bool retryable = false;
    std::optional<std::uint64_t> id;
    bool returnTitle = false;
    std::optional<Engine::RuntimePlatform> platform;
    // Without a value no button is pressed and the output ends after the opening. -1 is a real
    // answer, the back key.
    std::optional<std::int32_t> press;
};

// Ends the program at once, without unwinding. That suits its callers, ParseUrl and Parse, which
// run before main touches the engine.
[[noreturn]] void Refuse(const std::string& problem) {
    std::cout.flush();
    std::cerr << "error-dialog: " << problem << " (see --help)\n";
    std::exit(2);
}

// Accepts only text that is a number from its first to its last character. "12x", " 12" and "+12"
// give nothing, nor does a value outside T: "-1" fails for an unsigned type and "2147483648" for a
// 32-bit signed one.
template <class T>
std::optional<T> WholeNumber(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

Tamsine::WebUrlConfiguration::Item ParseUrl(const std::string& value) {
    // Only the first equals sign separates, so an address may contain more of them:
    // "OfficialX=a?b=c" gives the page OfficialX and the address "a?b=c".
    const std::size_t equals = value.find('=');
    if (equals == std::string::npos) Refuse("--url takes PAGE=ADDRESS: " + value);
    const std::string page = value.substr(0, equals);
    // A starting value only. Each known name replaces it, and an unknown one ends in Refuse.
    Tamsine::WebUrlPage type = Tamsine::WebUrlPage::Unknown;
    if (page == "OfficialX")
        type = Tamsine::WebUrlPage::OfficialX;
    else if (page == "GooglePlayStorePage")
        type = Tamsine::WebUrlPage::GooglePlayStorePage;
    else if (page == "AppStorePage")
        type = Tamsine::WebUrlPage::AppStorePage;
    else
        Refuse("--url page is OfficialX, GooglePlayStorePage or AppStorePage: " + page);
    return {type, value.substr(equals + 1)};
}

// Takes the options in any order, then checks how they go together once all are known. It either
// returns a consistent set or doesn't return.
Arguments Parse(int argc, char** argv) {
    Arguments parsed;
    // The single way to set the source, so that a second one is always caught, even the same one
    // twice.
    const auto setSource = [&parsed](Source source, std::string code = {}) {
        if (parsed.source != Source::None) Refuse("only one of --controllable, --system, --asset, --task, --force-update");
        parsed.source = source;
        parsed.code = std::move(code);
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        // Takes the next word as the option's value and moves the loop past it. A word that starts
        // with a dash is taken as well, which "--press -1" depends on.
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) Refuse(std::string(option) + " needs a value");
            return argv[++i];
        };
        if (option == "--scene") {
            const std::string scene = value();
            if (scene == "Title")
                parsed.scene = Tamsine::SceneType::Title;
            else if (scene == "Home")
                parsed.scene = Tamsine::SceneType::Home;
            else
                Refuse("--scene is Title or Home: " + scene);
        } else if (option == "--offline") {
            parsed.offline = true;
        } else if (option == "--url") {
            // May be repeated; the pages are kept in the order given.
            parsed.urls.push_back(ParseUrl(value()));
        } else if (option == "--controllable") {
            setSource(Source::Controllable, value());
        } else if (option == "--system") {
            setSource(Source::System, value());
        } else if (option == "--asset") {
            setSource(Source::Asset);
        } else if (option == "--task") {
            setSource(Source::Task);
        } else if (option == "--force-update") {
            setSource(Source::ForceUpdate);
        } else if (option == "--message") {
            parsed.message = value();
        } else if (option == "--retryable") {
            parsed.retryable = true;
        } else if (option == "--id") {
            const std::string text = value();
            parsed.id = WholeNumber<std::uint64_t>(text);
            // WholeNumber returns nothing for bad text, so an id of 0 is still told apart from a
            // failure and accepted.
            if (!parsed.id) Refuse("--id is a whole number from 0: " + text);
        } else if (option == "--return-title") {
            parsed.returnTitle = true;
        } else if (option == "--platform") {
            const std::string platform = value();
            if (platform == "android")
                parsed.platform = Engine::RuntimePlatform::Android;
            else if (platform == "iphone")
                parsed.platform = Engine::RuntimePlatform::IPhonePlayer;
            else if (platform == "other")
                parsed.platform = Engine::RuntimePlatform::LinuxPlayer;
            else
                Refuse("--platform is android, iphone or other: " + platform);
        } else if (option == "--press") {
            const std::string text = value();
            parsed.press = WholeNumber<std::int32_t>(text);
            // The empty case is tested first, because reading the value of an empty optional is
            // not allowed. -1 passes and -2 is refused.
            if (!parsed.press || *parsed.press < -1) Refuse("--press is a button index from 0, or -1: " + text);
        } else {
            Refuse("unknown option: " + std::string(option));
        }
    }
    if (parsed.source == Source::None) Refuse("a source is required (--controllable, --system, --asset, --task or --force-update)");
    // These describe a failed call or task, and the forced update has none.
    if ((parsed.message || parsed.retryable || parsed.id) && parsed.source == Source::ForceUpdate)
        Refuse("--message, --retryable and --id do not go with --force-update");
    if ((parsed.returnTitle || parsed.platform) && parsed.source != Source::ForceUpdate)
        Refuse("--return-title and --platform belong to --force-update");
    if (parsed.offline && parsed.source == Source::ForceUpdate) Refuse("--offline does not go with --force-update");
    return parsed;
}

// Keeps every item on a single line of output. The other bytes are copied as they are, so
// multi-byte UTF-8 text comes through whole.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

void PrintLines(const std::vector<std::string>& lines) {
    for (const auto& line : lines) std::cout << line << '\n';
}

// Turns the chosen source into one call on the rig's error processor or version check. It doesn't
// look for the dialog; Run waits for that afterwards.
void Hand(Tools::ErrorDialogRig& rig, const Arguments& arguments) {
    using Brivel::Net::GrpcClientException;
    switch (arguments.source) {
        case Source::Controllable:
        case Source::System: {
            // Both kinds of call error carry the same exception: the given code, the status
            // Unknown, and id 1 unless --id says otherwise. Only the processor method that
            // receives it tells them apart.
            auto error = std::make_shared<const GrpcClientException>(
                std::make_shared<const GrpcClientException::Param>(arguments.id.value_or(1), "SandboxServiceRpcClient.Echo",
                                                                   Brivel::Net::StatusCode::Unknown, arguments.code,
                                                                   arguments.message.value_or("")),
                arguments.retryable);
            if (arguments.source == Source::Controllable)
                rig.processor->OnNetworkControllableError(error);
            else
                rig.processor->OnNetworkSystemError(error);
            break;
        }
        case Source::Asset:
            rig.processor->OnAssetLoadError(
                Brivel::Asset::LoadException(Brivel::Asset::ErrorType::DownloadError, "error-dialog", 0));
            break;
        case Source::Task:
            // make_exception_ptr wraps the error without a throw here, in the form in which a
            // task's exception is passed around.
            rig.processor->OnUnobservedTaskException(
                std::make_exception_ptr(std::runtime_error(arguments.message.value_or("error-dialog"))));
            break;
        case Source::ForceUpdate: {
            Engine::Task<Tamsine::UI::DialogLayer*> opening = rig.versionCheck->OpenForceUpdateDialogAsync(arguments.returnTitle);
            // The task's result isn't awaited here. Run learns of the dialog through the rig, as
            // it does for the other sources.
            opening.Forget();
            break;
        }
        // Keeps the switch complete. Parse has already refused arguments without a source.
        case Source::None: break;
    }
}

// Prints in a fixed order: the dialog, the pause state, what happened while it opened, then the
// press and its effects. A bad button shows only after the first lines are out, so it is reported
// by an exception.
int Run(const Arguments& arguments) {
    Tools::ErrorDialogRig::Options options;
    options.scene = arguments.scene;
    options.urls = arguments.urls;
    Tools::ErrorDialogRig rig(options);
    // Set before the error is handed over, so that the processor already finds the network gone.
    if (arguments.offline) Engine::Platform::Reachability::Set(Engine::Platform::NetworkReachability::NotReachable);
    Hand(rig, arguments);
    // No dialog is a valid result, not a failure. The pause state still follows, and so does the
    // press if one was asked for.
    if (!rig.WaitForDialog(0)) {
        std::cout << "none\n";
    } else {
        const auto view = rig.ViewOf(0);
        std::cout << "dialog " << Engine::Enums::ToString(view->layer) << '\n';
        if (!view->title.empty()) std::cout << "title " << Escaped(view->title) << '\n';
        std::cout << "body " << Escaped(view->body) << '\n';
        std::string buttons;
        // The separator goes before each label but the first: "Yes" and "No" become "Yes|No".
        for (const auto& label : view->labels) buttons += (buttons.empty() ? "" : "|") + Escaped(label);
        std::cout << "buttons " << buttons << '\n';
    }
    std::cout << "paused " << (rig.Paused() ? "true" : "false") << '\n';
    // What happened on its own while the dialog opened.
    PrintLines(rig.TakeReactions());
    if (arguments.press) {
        std::cout << "press " << *arguments.press << '\n';
        // With no dialog open there is nothing to press, and the run goes on without an error.
        // With one open, a press that the rig turns down means the button doesn't exist.
        if (rig.TopOpenDialog() && !rig.Press(*arguments.press))
            throw LateUsageError{"the dialog has no button " + std::to_string(*arguments.press)};
        PrintLines(rig.TakeReactions());
        // Late effects of the answer: transitions, dialogs closing by themselves.
        rig.Frames(120);
        PrintLines(rig.TakeReactions());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Looks through all arguments before Parse does, so --help wins even next to options that
    // would be refused.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || (arg == "-h")) {
            std::cout << Usage;
            return 0;
        }
    }
    const Arguments arguments = Parse(argc, argv);
    // Set before Run builds the rig, so the version check finds the chosen platform from the
    // start. Without --platform the build's own values stay untouched.
    if (arguments.platform) {
        Engine::SystemInfo::SetPlatform(*arguments.platform);
        Engine::SystemInfo::SetIsEditor(false);
    }
    // Errors, exceptions and asserts go to stderr and all other log messages are dropped, so
    // stdout holds nothing but the described lines.
    Engine::Debug::SetLogHandler([](Engine::LogType type, const std::string& message, const Engine::Object*) {
        if (type == Engine::LogType::Error || type == Engine::LogType::Exception || type == Engine::LogType::Assert)
            std::cerr << "error-dialog: " << message << '\n';
    });
    int code = 0;
    try {
        code = Run(arguments);
    } catch (const LateUsageError& refused) {
        // Sends out the lines already printed, so that they come before the error when both
        // streams go to the same place.
        std::cout.flush();
        std::cerr << "error-dialog: " << refused.message << " (see --help)\n";
        code = 2;
    } catch (const std::exception& failed) {
        std::cout.flush();
        std::cerr << "error-dialog: " << failed.what() << '\n';
        code = 1;
    }
    std::cout.flush();
    // Reached after success and after both handled failures. The rig was local to Run, so it is
    // gone by now.
    Engine::Application::Shutdown();
    return code;
}
