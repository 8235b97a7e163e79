// upload --grpc HOST:PORT --token T [--cache] [--type UPLOADTYPE] FILE
// upload --grpc HOST:PORT --token T [--cache] --files UPLOADTYPE=FILE...
// Opens a network session for the game server at HOST:PORT (plain http, on loopback), installs T
// as its access token and puts files into the object store through the uploader. One file: its
// kind from the extension (.png, .jpg or .jpeg, .wav), AVATAR_THUMB unless --type says otherwise;
// prints its display address. --files: all of them in one call; prints one line per upload type,
// "UPLOADTYPE ADDRESS ADDRESS...". --cache asks for the cache headers. A failed upload: one line
// on stderr, exit 1; bad arguments: one line on stderr, exit 2.

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/config/ServerConfiguration.h"
#include "app/network/AwsFileUploader.h"
#include "app/network/NetworkHandler.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/rx/Disposable.h"
#include "engine/tasks/Tasks.h"
#include "framework/net/GrpcClient.h"
#include "proto/upload.pb.h"
#include "tools/RecordingFadeHandler.h"
#include "tools/ToolSupport.h"

namespace {

using Tamsine::AwsFileUploader;

constexpr const char* Usage =
    "usage: upload --grpc HOST:PORT --token T [--cache] [--type UPLOADTYPE] FILE\n"
    "       upload --grpc HOST:PORT --token T [--cache] --files UPLOADTYPE=FILE...\n"
    "Uploads through a session on the game server at HOST:PORT (plain http on loopback) with the\n"
    "access token T. One FILE (.png, .jpg, .jpeg or .wav; type AVATAR_THUMB unless --type says\n"
    "otherwise): prints its display address. --files: all files in one call; prints one line per\n"
    "type, UPLOADTYPE ADDRESS ADDRESS... UPLOADTYPE is VOICE_CHAT, POST_THUMB, USER_THUMB or\n"
    "AVATAR_THUMB. --cache sends the cache headers with each file.\n";

// The object store takes no more in one body.
constexpr std::uintmax_t MaxFileBytes = std::uintmax_t{64} << 20;

// One UPLOADTYPE=FILE pair of --files. The default type is not used there, since Parse always sets
// both fields.
struct Entry {
    pb::UploadType type = pb::AVATAR_THUMB;
    std::string path;
};

// When Parse returns, grpc and token are not empty and exactly one form is filled in: file,
// perhaps with type, or files with at least one entry.
struct Arguments {
    std::string grpc;
    std::string token;
    bool cache = false;
    // Left empty when --type is absent, so that Parse can refuse --type together with --files. The
    // default of AVATAR_THUMB is applied only in main.
    std::optional<pb::UploadType> type;
    std::optional<std::string> file;
    std::vector<Entry> files;  // with --files
    bool multiple = false;
};

// For mistakes in the arguments. Parse makes these calls before main has opened a session, so
// there is nothing to shut down here, unlike in Fail.
[[noreturn]] void Refuse(const std::string& problem) {
    std::cerr << "upload: " << problem << "\n";
    std::exit(2);
}

// Ends the program from any depth. std::exit does not unwind the stack, so main's locals are not
// destroyed and the Shutdown at its end is not reached; that is why the engine is shut down here.
[[noreturn]] void Fail(const std::string& problem) {
    std::cerr << "upload: " << problem << "\n";
    Engine::Application::Shutdown();
    std::exit(1);
}

// Takes the names of the enum values exactly as the proto spells them, so "post_thumb" is refused.
pb::UploadType ParseType(const std::string& text) {
    pb::UploadType type{};
    if (!pb::UploadType_Parse(text, &type))
        Refuse("unknown upload type " + text + " (VOICE_CHAT, POST_THUMB, USER_THUMB or AVATAR_THUMB)");
    return type;
}

// Judges by the name alone and does not open the file. "photo.JPG" gives ".JPG", then ".jpg", so
// Jpeg. A dot in a directory name does no harm: "a.b/photo" gives ".b/photo", which matches
// nothing.
std::optional<AwsFileUploader::ContentType> KindOf(std::string_view path) {
    const auto dot = path.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    std::string extension(path.substr(dot));
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char outside ASCII can have.
    for (auto& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".png") return AwsFileUploader::ContentType::Png;
    if (extension == ".jpg" || extension == ".jpeg") return AwsFileUploader::ContentType::Jpeg;
    if (extension == ".wav") return AwsFileUploader::ContentType::Wav;
    return std::nullopt;
}

// Parse calls this for every path it accepts, so the later calls in main only fetch the kind and
// do not refuse.
AwsFileUploader::ContentType RequireKind(const std::string& path) {
    const auto kind = KindOf(path);
    if (!kind) Refuse("cannot tell the kind of " + path + " (.png, .jpg, .jpeg or .wav)");
    return *kind;
}

// Reads the words in any order and checks how they fit together only after the loop. A repeated
// --grpc, --token or --type replaces the earlier value, and a repeated --files adds to the list.
Arguments Parse(int argc, char** argv) {
    Arguments parsed;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--cache") {
            parsed.cache = true;
        } else if (arg == "--grpc" || arg == "--token" || arg == "--type") {
            // The word after one of these options is taken as its value whatever it looks like,
            // even if it starts with two dashes.
            if (i + 1 >= argc) Refuse(std::string(arg) + " needs a value");
            const std::string value = argv[++i];
            if (arg == "--grpc") {
                if (!Tools::IsTarget(value)) Refuse("--grpc is HOST:PORT: " + value);
                parsed.grpc = value;
            } else if (arg == "--token") {
                if (value.empty()) Refuse("--token needs a token");
                parsed.token = value;
            } else {
                parsed.type = ParseType(value);
            }
        } else if (arg == "--files") {
            parsed.multiple = true;
            // Takes words up to the next one that starts with two dashes, so --cache may follow
            // the list, but a plain FILE after it is read as an entry.
            while (i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("--")) {
                const std::string entry = argv[++i];
                // Splits at the first equals sign, so a path may contain more of them. In
                // "POST_THUMB=a=b.png" it is at 10, which gives the type POST_THUMB and the path
                // "a=b.png". An empty path is refused here, an empty type by ParseType.
                const auto equals = entry.find('=');
                if (equals == std::string::npos || equals + 1 == entry.size()) Refuse("--files takes UPLOADTYPE=FILE: " + entry);
                parsed.files.push_back({ParseType(entry.substr(0, equals)), entry.substr(equals + 1)});
            }
            if (parsed.files.empty()) Refuse("--files needs at least one UPLOADTYPE=FILE");
        } else if (arg.starts_with("-") && arg != "-") {
            Refuse("unknown option " + std::string(arg));
        } else {
            if (parsed.file) Refuse("one FILE only (use --files for several)");
            parsed.file = std::string(arg);
        }
    }
    if (parsed.grpc.empty()) Refuse("--grpc HOST:PORT is required");
    if (parsed.token.empty()) Refuse("--token T is required");
    if (parsed.multiple && (parsed.file || parsed.type)) Refuse("--files takes neither FILE nor --type");
    if (!parsed.multiple && !parsed.file) Refuse("a FILE or --files is required");
    // Checking the kinds now makes an unsupported extension an argument error with exit code 2,
    // before any connection is made.
    if (parsed.file) RequireKind(*parsed.file);
    for (const auto& entry : parsed.files) RequireKind(entry.path);
    return parsed;
}

// Returns the whole file as bytes or ends the program through Fail, so a missing file gives exit
// code 1 and not 2.
std::string ReadFile(const std::string& path) {
    std::error_code error;
    // The overload with an error code does not throw, so the system's message can go into the one
    // line of the failure.
    const auto size = std::filesystem::file_size(path, error);
    if (error) Fail("cannot read " + path + ": " + error.message());
    // The size is checked before the bytes are loaded. The limit is 64 << 20 = 67,108,864 bytes,
    // and a file of exactly that size still passes.
    if (size > MaxFileBytes) Fail(path + " is larger than 64 MiB");
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as the
    // declaration of a function.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed open sets the fail bit without the end-of-file bit, so a file whose size can be
    // read but which cannot be opened is caught here and not uploaded as empty.
    if (!in.good() && !in.eof()) Fail("cannot read " + path);
    return bytes;
}

std::shared_ptr<const Tamsine::ServerConfiguration> RecordFor(const std::string& target) {
    nlohmann::json record{{"name", "upload"},        {"api", "http://" + target}, {"reviewApi", ""},
                          {"secure", false},         {"asset", ""},               {"localizeCsv", ""},
                          {"maintenanceAndroidUrl", ""}, {"maintenanceIosUrl", ""}};
    // json::array is spelled out so that "servers" is a list of one record; main takes its front.
    nlohmann::json root{{"servers", nlohmann::json::array({record})}};
    return std::make_shared<const Tamsine::ServerConfiguration>(Tamsine::ServerConfiguration::FromJson(root.dump()));
}

// Milliseconds since the Unix epoch. main adds 3600 * 1000 = 3,600,000 to it, a time one hour
// ahead, and passes that along with the token.
std::int64_t UnixMillisNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

int main(int argc, char** argv) {
    // Tested before Parse, which would otherwise refuse a call for help for lack of --grpc and
    // --token.
    if (Tools::AsksForHelp(argc, argv)) {
        std::cout << Usage;
        return 0;
    }
    const auto arguments = Parse(argc, argv);

    // What went wrong on the way, for the one line of a failure; the engine's own log stays quiet.
    std::string reason;
    // Keeps the first line of the first message that is not plain log output, as the first one
    // tends to be nearest the cause. If there is no line break, find gives npos and substr keeps
    // the whole message.
    Engine::Debug::SetLogHandler([&reason](Engine::LogType type, const std::string& message, const Engine::Object*) {
        if (type != Engine::LogType::Log && reason.empty()) reason = message.substr(0, message.find('\n'));
    });

    std::vector<std::string> lines;
    {
        // These locals depend on one another in the order of their declaration: the network and
        // the uploader's loading scope both use fade, and the uploader uses the network. They are
        // destroyed in reverse, and the block ends before the Shutdown below.
        Tools::RecordingFadeHandler fade;
        Tamsine::NetworkHandler network(RecordFor(arguments.grpc), fade);
        Engine::CompositeDisposable watching;
        // Unlike the log handler, this replaces whatever reason holds, so an error code from the
        // network takes precedence over an earlier log line. An empty pointer leaves the reason
        // alone.
        const auto noteError = [&reason](const Tamsine::NetworkHandler::ErrorPointer& e) {
            if (e) reason = e->MessageCode();
        };
        // Both streams are watched before the session is created, so an error raised while it
        // starts is already noted.
        watching.Add(network.SystemErrorObservable().Subscribe(noteError));
        watching.Add(network.ControllableErrorObservable().Subscribe(noteError));
        network.CreateSession(network.Servers().front());
        const auto core = network.GetClientEntity();
        if (!core) Fail("no session for " + arguments.grpc);
        // No refresh here: a refused token ends the session.
        core->UpdateToken(arguments.token, UnixMillisNow() + 3600 * 1000, [] { return Engine::Tasks::FromResult(false); });

        AwsFileUploader uploader(network, [&fade] { return fade.LoadingScope(); });
        if (arguments.file) {
            auto bytes = ReadFile(*arguments.file);
            const auto type = arguments.type.value_or(pb::AVATAR_THUMB);
            // Starts empty and is filled by the switch, which has a case for each kind that KindOf
            // can return.
            Engine::Task<std::optional<std::string>> task;
            switch (RequireKind(*arguments.file)) {
                case AwsFileUploader::ContentType::Png: task = uploader.UploadPngAsync(std::move(bytes), type, arguments.cache); break;
                case AwsFileUploader::ContentType::Jpeg: task = uploader.UploadJpegAsync(std::move(bytes), type, arguments.cache); break;
                case AwsFileUploader::ContentType::Wav: task = uploader.UploadWavAsync(std::move(bytes), type, arguments.cache); break;
            }
            // Waits here until the task has finished. An empty result means the upload failed, and
            // the text gathered in reason, if any, completes the message.
            const auto address = Tools::RunToEnd(task);
            if (!address) Fail("the upload of " + *arguments.file + " failed" + (reason.empty() ? "" : ": " + reason));
            lines.push_back(*address);
        } else {
            std::vector<AwsFileUploader::FileData> files;
            // All files are read into memory before the upload call is made, so one unreadable or
            // oversized file ends the program with nothing sent.
            for (const auto& entry : arguments.files) files.emplace_back(entry.type, RequireKind(entry.path), ReadFile(entry.path));
            auto task = uploader.UploadFilesAsync(std::move(files), arguments.cache);
            const auto groups = Tools::RunToEnd(task);
            if (!groups) Fail(std::string("the upload failed") + (reason.empty() ? "" : ": " + reason));
            // One line per group, with the type's name followed by its addresses: two files of
            // POST_THUMB share a line as "POST_THUMB ADDRESS ADDRESS". The lines follow the order
            // of the groups, not that of the command line.
            for (const auto& [type, addresses] : *groups) {
                std::string line = pb::UploadType_Name(type);
                for (const auto& address : addresses) line += ' ' + address;
                lines.push_back(std::move(line));
            }
        }
    }
    // Printed only after everything has succeeded, since Fail exits earlier, so a failed run
    // writes no addresses to standard output.
    for (const auto& line : lines) std::cout << line << "\n";
    Engine::Application::Shutdown();
    return 0;
}
