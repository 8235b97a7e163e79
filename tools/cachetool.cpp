// cachetool: the app's file caches on this machine's folders (PLUMETTA_DATA, PLUMETTA_CACHE).
//
//   cachetool gif [--downloadonly] URL...      GIFs by address through one GIF loader
//   cachetool voice [--password-env VAR] URL... chat voice messages (password from $VAR)
//   cachetool voice-add URL FILE               caches FILE as the voice archive of URL
//   cachetool lc put KEY FILE | get KEY FILE | exists KEY | clear
//                                              the encrypted local cache (persistent data / "lc")

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/asset/GifData.h"
#include "app/asset/GifLoader.h"
#include "app/asset/cache/ChatVoiceLoader.h"
#include "app/asset/cache/LocalCacheLoader.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"
#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/core/Paths.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Texture2D.h"
#include "framework/core/SecureKey.h"
#include "framework/core/SecureStringExtension.h"
#include "tools/ToolSupport.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Goes to stdout when help is asked for. A mistake in the arguments prints a single line through
// Fail instead.
constexpr const char* UsageText =
    "usage: cachetool gif [--downloadonly] URL...\n"
    "       cachetool voice [--password-env VAR] URL...\n"
    "       cachetool voice-add URL FILE\n"
    "       cachetool lc put KEY FILE | lc get KEY FILE | lc exists KEY | lc clear\n"
    "Folders: PLUMETTA_DATA (the local cache, \"lc\") and PLUMETTA_CACHE (GIFs, voice archives).\n";

// Ends the process through std::exit, so the destructors of the callers' locals do not run.
// Callers count on it not returning: they use a value right after the check that may call it. Code
// 2 stands for wrong arguments, 1 for work that failed.
[[noreturn]] void Fail(int code, const std::string& message) {
    std::fprintf(stderr, "cachetool: %s\n", message.c_str());
    std::exit(code);
}

// One turn of the main loop: wait briefly for posted work, then run one frame of the same length.
// Gif and Voice repeat it until their load has ended, since the loads finish on work that runs
// here.
void Pump() {
    Engine::MainThread::WaitForWork(0.02);
    Engine::Application::Frame(0.02);
}

// std::to_chars without a precision gives the shortest text that reads back as the same float, so
// 0.1f prints as "0.1" and not "0.100000001". It writes no terminating zero, hence the end taken
// from result.ptr.
std::string ShortestFloat(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Gives nullopt when the file cannot be opened or reading breaks off. An empty file is a success
// and gives an empty vector, so callers must test the optional and not the size.
std::optional<Bytes> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// Loads the addresses one after another through one loader, printing a line for each. An address
// that yields nothing prints "none" and leaves the exit code at 0.
int Gif(const std::vector<std::string>& args) {
    bool downloadOnly = false;
    std::vector<std::string> urls;
    for (const std::string& arg : args) {
        if (arg == "--downloadonly")
            downloadOnly = true;
        else if (arg.starts_with("--"))
            Fail(2, "unknown option " + arg);
        else
            urls.push_back(arg);
    }
    if (urls.empty()) Fail(2, "gif needs at least one URL");
    auto client = std::make_shared<Engine::Net::HttpClient>();
    Tamsine::GifLoader loader(client, "", Engine::Paths::temporaryCachePath() / "gif", 50, {50, 50, 0, 0});
    for (const std::string& url : urls) {
        bool completed = false;
        std::shared_ptr<Tamsine::GifData> data;
        // The callbacks write to locals of this pass by reference, so the subscription has to be
        // disposed before the pass ends. Completion without a value leaves data null.
        auto subscription = loader.LoadAsync(url, downloadOnly)
                                .Subscribe([&](const std::shared_ptr<Tamsine::GifData>& value) { data = value; },
                                           [&] { completed = true; });
        while (!completed) Pump();
        subscription.Dispose();
        if (!data) {
            std::printf("gif %s none\n", url.c_str());
            continue;
        }
        // These stand for a result without frames: "frames=0 size=0x0 delays=-". Otherwise the
        // size is that of the first frame, and delays of 0.1 and 0.25 print as "0.1,0.25".
        std::string size = "0x0";
        std::string delays = "-";
        if (!data->Frames.empty()) {
            size = std::to_string(data->Frames[0]->width()) + "x" + std::to_string(data->Frames[0]->height());
            delays.clear();
            for (float delay : data->Delays) delays += (delays.empty() ? "" : ",") + ShortestFloat(delay);
        }
        std::printf("gif %s frames=%zu size=%s delays=%s\n", url.c_str(), data->Frames.size(), size.c_str(), delays.c_str());
    }
    return 0;
}

// One password serves all the addresses, wherever the option stands among them; if it is given
// twice, the last one counts. An address that fails does not stop the rest: the exit code becomes
// 1 at the end. A null clip prints "none" and is no failure.
int Voice(const std::vector<std::string>& args) {
    std::string password;
    std::vector<std::string> urls;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--password-env") {
            if (i + 1 >= args.size()) Fail(2, "--password-env needs a variable name");
            // The increment consumes the variable's name, which would otherwise be taken for an
            // address on the next pass.
            password = Tools::Environment(args[++i].c_str());
        } else if (args[i].starts_with("--")) {
            Fail(2, "unknown option " + args[i]);
        } else {
            urls.push_back(args[i]);
        }
    }
    if (urls.empty()) Fail(2, "voice needs at least one URL");
    Tamsine::Loaders::ChatVoiceLoader loader;
    bool failed = false;
    for (const std::string& url : urls) {
        Engine::Task<std::shared_ptr<Engine::AudioClip>> play = loader.LoadVoice(url, password);
        while (!play.IsCompleted()) Pump();
        // A load that failed throws here, when its result is asked for, not while it is pumped.
        try {
            auto clip = play.Result();
            if (!clip)
                std::printf("voice %s none\n", url.c_str());
            else
                std::printf("voice %s channels=%d rate=%d frames=%d\n", url.c_str(), clip->channels(), clip->frequency(),
                            clip->samples());
        } catch (const std::exception& error) {
            failed = true;
            std::printf("voice %s error %s\n", url.c_str(), Engine::ExceptionMessage(error).c_str());
        }
    }
    return failed ? 1 : 0;
}

// The file is read before the loader exists, so an unreadable one ends the command without
// touching the cache.
int VoiceAdd(const std::vector<std::string>& args) {
    if (args.size() != 2) Fail(2, "voice-add needs URL FILE");
    const auto bytes = ReadFile(args[1]);
    if (!bytes) Fail(1, "cannot read " + args[1]);
    Tamsine::Loaders::ChatVoiceLoader loader;
    loader.AddVoice(*bytes, args[0]);
    return 0;
}

int LocalCache(const std::vector<std::string>& args) {
    if (args.empty()) Fail(2, "lc needs put, get, exists or clear");
    const std::string& verb = args[0];
    // The counts include the verb itself: "put KEY FILE" makes 3, "exists KEY" 2 and "clear" 1. 0
    // marks an unknown verb.
    const std::size_t wanted = verb == "put" || verb == "get" ? 3 : verb == "exists" ? 2 : verb == "clear" ? 1 : 0;
    if (wanted == 0) Fail(2, "unknown lc command " + verb);
    if (args.size() != wanted) Fail(2, "wrong arguments for lc " + verb);
    // The count is tested first because "clear" has no args[1] to look at.
    if (wanted >= 2 && !Tamsine::LocalCacheLoader::IsValidKey(args[1])) Fail(2, "refused key " + args[1]);

    Brivel::SecureString pass;
    Brivel::SecureStringExtension::Set(pass, Brivel::SecureKey::Load().Password());
    Tamsine::LocalCacheLoader store(Engine::Paths::persistentDataPath() / "lc", std::move(pass));
    try {
        if (verb == "clear") {
            store.ClearCache();
        } else if (verb == "exists") {
            std::printf("%s\n", store.Exists(args[1]) ? "true" : "false");
        } else if (verb == "put") {
            auto data = ReadFile(args[2]);
            // Fail exits rather than throws, so the handler below does not add a second message.
            if (!data) Fail(1, "cannot read " + args[2]);
            Tools::RunToEnd(store.WriteAsync(args[1], std::move(*data)));
        } else {
            auto data = Tools::RunToEnd(store.ReadAsync(args[1]));
            // An absent entry is an answer, not an error: it prints "null", exits with 0 and
            // leaves the output file neither created nor truncated.
            if (!data) {
                std::printf("null\n");
                return 0;
            }
            std::ofstream out(args[2], std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(data->data()), static_cast<std::streamsize>(data->size()));
            // Closed before the check because buffered bytes may reach the disk only now; a full
            // disk would otherwise go unnoticed.
            out.close();
            if (!out) Fail(1, "cannot write " + args[2]);
            std::printf("bytes %zu\n", data->size());
        }
    } catch (const std::exception& error) {
        Fail(1, "lc " + verb + " failed: " + Engine::ExceptionMessage(error));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (Tools::AsksForHelp(argc, argv)) {
        std::fputs(UsageText, stdout);
        return 0;
    }
    // Has to come before argv[1] is read and before the range from argv + 2 is built.
    if (argc < 2) Fail(2, "missing command (see --help)");
    const std::string command = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    int code = 2;
    if (command == "gif")
        code = Gif(args);
    else if (command == "voice")
        code = Voice(args);
    else if (command == "voice-add")
        code = VoiceAdd(args);
    else if (command == "lc")
        code = LocalCache(args);
    else
        Fail(2, "unknown command " + command);
    std::fflush(stdout);
    return code;
}
