// trackevent: tracks one user event through the event tracker over the local analytics and
// attribution recorders and prints what they recorded.
//
//   trackevent [--build Production|Develop|Daily|Beta] [--mid MID] EVENT [VALUE]
//
// The tracker starts with the build (Develop unless given) and a usable client package; the mid
// is set when given; EVENT (a UserEvent member name) is tracked with VALUE (empty unless given).
// Frames run until the recorders are idle; then what they recorded in this run is printed in
// order, the attribution events first:
//   attribution token=EVENT_TOKEN env=production|sandbox log=suppress|info [mid=M] [value=V]
//   analytics NAME [PARAM=VALUE]
// Bad arguments: one line on stderr, exit 2.
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/define/ClientBuildKey.h"
#include "app/define/UserEvent.h"
#include "app/system/PushAnalyticsCore.h"
#include "app/tracking/UserEventTracker.h"
#include "engine/core/Application.h"
#include "engine/core/MainThread.h"
#include "engine/platform/AnalyticsClient.h"
#include "engine/platform/AttributionClient.h"
#include "engine/platform/ClientPackage.h"

namespace {

namespace fs = std::filesystem;
using Engine::Platform::AnalyticsClient;
using Engine::Platform::AttributionClient;

// Sends one event through the tracker and prints what was appended to the attribution and
// analytics record files. ParseTrackOptions either returns complete options or ends the process.
// main notes both file sizes, starts the tracker and its core, tracks the event and runs frames
// until the calls are handed over and both recorders are idle. RecordsSince then reads from the
// noted sizes onward. Sizes must be taken before tracking starts and files read after the
// recorders are idle, or old records would be printed and new ones missed.
constexpr const char* Usage =
    "usage: trackevent [--build Production|Develop|Daily|Beta] [--mid MID] EVENT [VALUE]\n"
    "Tracks the UserEvent member EVENT with VALUE (empty by default) and prints what the local\n"
    "recorders took down in this run:\n"
    "  attribution token=EVENT_TOKEN env=production|sandbox log=suppress|info [mid=M] [value=V]\n"
    "  analytics NAME [PARAM=VALUE]\n";

// Bounds the frame loop, so a recorder that never becomes idle ends in exit code 1 instead of a
// hang. At 1/60 s a frame this is about 167 s of frame time.
constexpr int MaxFrames = 10000;

// `mid` is optional because a given but empty mid is still passed to SetUserId. For `value`,
// absent and empty are the same.
struct TrackOptions {
    Tamsine::ClientBuildKey build = Tamsine::ClientBuildKey::Develop;
    std::optional<std::string> mid;
    Tamsine::UserEvent event = Tamsine::UserEvent::Unknown;
    std::string value;
};

// std::exit does not unwind main's locals. The calls come from ParseTrackOptions, before the
// tracker or its core exists.
[[noreturn]] void Fail(const std::string& problem) {
    std::fprintf(stderr, "trackevent: %s (see trackevent --help)\n", problem.c_str());
    std::exit(2);
}

// Options may stand before, between or after the positional words, and a repeated option keeps its
// last value.
TrackOptions ParseTrackOptions(int argc, char** argv) {
    TrackOptions options;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes effect when the loop reaches it, so a bad option further left fails first, and a
        // --help that stands as an option's value is just that value.
        if (arg == "--help" || arg == "-h") {
            std::fputs(Usage, stdout);
            std::exit(0);
        }
        if (arg == "--build") {
            if (i + 1 >= argc) Fail("--build needs a build key");
            const std::string_view key = argv[++i];
            if (key == "Production") options.build = Tamsine::ClientBuildKey::Production;
            else if (key == "Develop") options.build = Tamsine::ClientBuildKey::Develop;
            else if (key == "Daily") options.build = Tamsine::ClientBuildKey::Daily;
            else if (key == "Beta") options.build = Tamsine::ClientBuildKey::Beta;
            else Fail("unknown build key " + std::string(key));
        } else if (arg == "--mid") {
            if (i + 1 >= argc) Fail("--mid needs a mid");
            options.mid = argv[++i];
        } else if (arg == "--") {
            // Lets a VALUE begin with a dash: in `EVENT -- -5` the last word is taken as it is.
            for (++i; i < argc; ++i) positional.emplace_back(argv[i]);
        } else if (arg.size() > 1 && arg.front() == '-') {
            Fail("unknown option " + std::string(arg));
        } else {
            // A lone "-" also lands here, because the option test wants more than one character.
            positional.emplace_back(arg);
        }
    }
    if (positional.empty()) Fail("an EVENT is required");
    if (positional.size() > 2) Fail("too many arguments");
    const auto event = Engine::Enums::Parse<Tamsine::UserEvent>(positional[0]);
    if (!event) Fail("unknown event " + positional[0]);
    options.event = *event;
    if (positional.size() == 2) options.value = positional[1];
    return options;
}

// A file that cannot be measured, such as one not yet created, counts as empty, so whatever is
// written to it later belongs to this run.
std::uintmax_t SizeOf(const fs::path& file) {
    std::error_code error;
    const auto size = fs::file_size(file, error);
    return error ? 0 : size;
}

// The records appended to the file after `offset`.
std::vector<nlohmann::json> RecordsSince(const fs::path& file, std::uintmax_t offset) {
    std::vector<nlohmann::json> records;
    // Binary mode keeps stream positions equal to the byte counts from SizeOf, also where text
    // mode would translate line ends.
    std::ifstream in(file, std::ios::binary);
    if (!in) return records;
    in.seekg(static_cast<std::streamoff>(offset));
    std::string line;
    while (std::getline(in, line)) {
        // With exceptions turned off, a malformed line yields a discarded value, which is not an
        // object and is dropped by the next test.
        auto record = nlohmann::json::parse(line, nullptr, false);
        if (record.is_object()) records.push_back(std::move(record));
    }
    return records;
}

// A missing or non-string member gives an empty string, so a fixed field still prints its name, as
// in "token=".
std::string TextOf(const nlohmann::json& object, const char* name) {
    const auto member = object.find(name);
    return member != object.end() && member->is_string() ? member->get<std::string>() : std::string();
}

}  // namespace

int main(int argc, char** argv) {
    const TrackOptions options = ParseTrackOptions(argc, argv);

    const fs::path attributionFile = AttributionClient::RecordFile();
    const fs::path analyticsFile = AnalyticsClient::RecordFile();
    // Both sizes are taken before the tracker is initialised, so that nothing from this run falls
    // below the offsets.
    const auto attributionStart = SizeOf(attributionFile);
    const auto analyticsStart = SizeOf(analyticsFile);

    Engine::Platform::ClientPackage::SetDependencyAnswer(Engine::Platform::ClientPackage::DependencyAnswer{});
    auto core = std::make_shared<Tamsine::PushAnalyticsCore>("", false, false);
    Tamsine::UserEventTracker::Initialize(options.build, core);
    core->Initialize();
    // Set ahead of TrackEvent, so that the mid is in place when the event is tracked.
    if (options.mid) Tamsine::UserEventTracker::SetUserId(*options.mid);
    Tamsine::UserEventTracker::TrackEvent(options.event, options.value);

    // Waits end in the order they began, so once this one has, every tracked call has been handed
    // to its recorder.
    auto settled = core->CheckValidAsync();
    for (int frame = 0; frame < MaxFrames; ++frame) {
        // All three are needed: a recorder that has not yet been handed its call is idle too, so
        // idleness means something only once `settled` is complete.
        if (settled.IsCompleted() && AnalyticsClient::IsIdle() && AttributionClient::IsIdle()) break;
        Engine::MainThread::WaitForWork(0.001);
        Engine::Application::Frame(1.0 / 60.0);
    }
    // The loop also ends when the frames run out, so the conditions are tested again; on failure
    // no partial records are printed.
    if (!settled.IsCompleted() || !AnalyticsClient::IsIdle() || !AttributionClient::IsIdle()) {
        std::fprintf(stderr, "trackevent: the recorders did not finish\n");
        return 1;
    }

    for (const auto& record : RecordsSince(attributionFile, attributionStart)) {
        // The file may hold records of other calls as well; they are passed over.
        if (TextOf(record, "call") != "trackEvent") continue;
        std::ostringstream line;
        line << "attribution token=" << TextOf(record, "eventToken") << " env=" << TextOf(record, "environment")
             << " log=" << TextOf(record, "logLevel");
        if (const auto parameters = record.find("callbackParameters"); parameters != record.end() && parameters->is_object()) {
            // The fixed list sets the print order, mid before value. A missing parameter is left
            // out altogether, unlike the fields above, which print empty.
            for (const char* name : {"mid", "value"})
                if (const auto value = parameters->find(name); value != parameters->end() && value->is_string())
                    line << ' ' << name << '=' << value->get<std::string>();
        }
        std::puts(line.str().c_str());
    }
    for (const auto& record : RecordsSince(analyticsFile, analyticsStart)) {
        if (TextOf(record, "call") != "logEvent") continue;
        std::ostringstream line;
        line << "analytics " << TextOf(record, "event");
        // Here the parameters are an array of name and value objects and print in array order,
        // whereas the attribution record keys them by name.
        if (const auto parameters = record.find("parameters"); parameters != record.end() && parameters->is_array())
            for (const auto& parameter : *parameters)
                line << ' ' << TextOf(parameter, "name") << '=' << TextOf(parameter, "value");
        std::puts(line.str().c_str());
    }
    Engine::Application::Shutdown();
    return 0;
}
