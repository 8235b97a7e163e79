// contentfetch: runs a script from stdin against a disk-cache content handler built as the content
// facade builds it (platform folder "unknown", "manifest_routes", "AssetSize", "AssetCrc", the
// copy password from the setting "SecureKey", common prefix "audio/bgm/", limits 50, 50, 0, 0),
// under the test clock. Reachability comes from the setting "Reachability".
//
//   waiter ID KEY TYPE [cache N [autorelease]] [ck [OTHER]]
//                              a waiter of TYPE (texture, sprite, text, audio, font, material) for
//                              KEY ("-": empty): plain; with "cache N" a cache waiter; with
//                              "cache N ck" an item cache waiter; with "ck [OTHER]" an item waiter
//                              paired with the cache waiter OTHER
//   manifest                   frames until the manifest load ends: "manifest valid=true|false"
//   load ID NAME [variant V] [prio]      answers "t=T answer ID NAME ASSETNAME|none"
//   bundle ID PACKAGE ASSET|- [prio]     answers "t=T answer ID PACKAGE ASSETNAME|none"
//   frames N | advance SECONDS | wait
//   clear [force] | compress | cacheclear ("cacheclear true|false") | unload NAME [force]
//   print                      "loaded NAME" per open package, "cached PATH" per file below the
//                              cache root (both sorted), "requests N M"
//
// Every published failure prints "t=T error TYPE ASSET STATUS INNER" (line breaks as \n). T is the
// test clock's time since the start. Each frame (1/60 s) first waits until no transfer, package
// open or asset load is in flight and posted work is drained (at most 5 s). A bad line prints one
// line on stderr and exits 2.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "app/asset/CKAssetCacheWaiter.h"
#include "app/asset/CKAssetWaiter.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/MainThread.h"
#include "engine/core/Paths.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/TestClock.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/tasks/ThreadPool.h"
#include "framework/asset/AssetBundleCacheHandler.h"
#include "framework/asset/AssetCacheWaiter.h"
#include "framework/asset/AssetWaiter.h"
#include "framework/asset/FontAsset.h"
#include "framework/asset/TextAsset.h"
#include "framework/core/SecureKey.h"
#include "framework/core/SecureStringExtension.h"
#include "tools/ToolSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace Brivel::Asset;

// Written by hand and shown only by --help. The real grammar is in RunScript and AddWaiterLine, so
// a change there needs one here as well.
constexpr const char* usageText =
    "usage: contentfetch --base URL [--app-version V] [--cache DIR] < SCRIPT\n"
    "script lines:\n"
    "  waiter ID KEY TYPE [cache N [autorelease]] [ck [OTHER]]   TYPE: texture sprite text audio font material\n"
    "  manifest\n"
    "  load ID NAME [variant V] [prio]\n"
    "  bundle ID PACKAGE ASSET|- [prio]\n"
    "  frames N\n"
    "  advance SECONDS\n"
    "  wait\n"
    "  clear [force]\n"
    "  compress\n"
    "  cacheclear\n"
    "  unload NAME [force]\n"
    "  print\n";

using Tools::BadScriptLine;

[[noreturn]] void BadLine(int number, const std::string& why) { Tools::FailScriptLine("contentfetch", number, why); }

// Cache counts, frames and seconds all pass through here and so share one limit. Text that is
// refused comes back empty, and each caller reports it with its own message.
std::optional<double> NumberOf(const std::string& text) { return Tools::ScriptNumber(text, 1e6); }

// Error texts and inner messages may span several lines; writing each break as two visible
// characters keeps one event on one line.
std::string OneLine(std::string text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

struct Options {
    std::string base;
    std::string appVersion = Engine::SystemInfo::appVersion();
    // Empty means the folder "ab" below the persistent data path.
    std::string cache;
};

// One waiter, whatever its asset type.
struct WaiterEntry {
    // The only record of the asset type once the waiter is stored without it. It is compared as
    // text when an item waiter asks for a cache waiter to pair with.
    std::string type;
    // True only if `waiter` holds an AssetCacheWaiter of the entry's type, which is what makes the
    // cast back in AddWaiter valid.
    bool cache = false;
    // The two functions hide the asset type, so Load and Bundle work for any entry. The answer
    // receives the asset's name, or an empty text when there is no asset.
    std::function<void(const std::string& name, const std::string& variant, bool prio, std::function<void(std::string)> answer)> load;
    std::function<void(const std::string& package, const std::string& asset, bool prio, std::function<void(std::string)> answer)> bundle;
    // A pointer to void may only be cast back to the exact type it was stored as, so cache waiters
    // must go in as AssetCacheWaiter and not as a derived class.
    std::shared_ptr<void> waiter;  // the typed waiter; a cache waiter for `cache`
};

// Owns the handler, the waiters and the clock. Loads only start here and print their answers in
// later frames; unanswered_ counts those still open, and Idle combines it with the handler's own
// unfinished work to decide when Wait may stop.
class Fetcher {
public:
    explicit Fetcher(const Options& options) {
        LoadParameter parameter;
        parameter.BaseUrl = options.base;
        parameter.PlatformFolder = "unknown";
        parameter.CachePath = options.cache.empty() ? (Engine::Paths::persistentDataPath() / "ab").string() : options.cache;
        // Shared because the parameter object keeps a pointer to the password beyond this block.
        auto copyPassword = std::make_shared<Brivel::SecureString>();
        Brivel::SecureStringExtension::Set(*copyPassword, Brivel::SecureKey::Load().Password());
        parameter.CrcCachePassword = copyPassword;
        parameter.CommonAssetBundles = {"audio/bgm/"};
        parameter.DownloadParam = {50, 50, 0, 0};
        parameter.LoadParam = {50, 50, 0, 0};
        // Kept so that Print can list the files on disk below the same root the handler was given.
        cacheRoot_ = parameter.CachePath;
        // Taken before the handler is built, so every time stamp, even of an error during its
        // first work, counts from here.
        start_ = Engine::Time::time();
        handler_ = std::make_unique<AssetBundleCacheHandler>(client_, parameter, options.appVersion);
        errors_ = handler_->ErrorObservable().Subscribe([this](const LoadException& error) {
            std::string inner;
            // Most failures need not carry an inner exception; without one the text stays empty
            // and the line ends after the status.
            if (error.InnerException()) inner = Engine::ExceptionMessage(error.InnerException());
            Print(Stamp() + " error " + Engine::Enums::ToString(error.Error()) + " " + OneLine(error.Asset()) + " " +
                  std::to_string(error.HttpStatusCode()) + " " + OneLine(inner));
        });
    }
    // The error subscription goes first because its callback uses this object, so failures raised
    // while the handler shuts down print nothing.
    ~Fetcher() {
        errors_.Dispose();
        handler_->Dispose();
    }

    bool HasWaiter(const std::string& id) const { return waiters_.count(id) > 0; }
    // Null for an unknown ID. The pointer stays valid while further waiters are added, because a
    // map does not move its entries and nothing here erases them.
    const WaiterEntry* Waiter(const std::string& id) const {
        const auto found = waiters_.find(id);
        return found == waiters_.end() ? nullptr : &found->second;
    }

    // Builds one of four kinds of waiter and registers it. The caller must have checked that the
    // ID is free and that `other`, if given, names a cache waiter of the same T, since neither is
    // tested again here.
    template <class T>
    void AddWaiter(const std::string& id, const std::string& type, const std::string& key, std::optional<int> cacheCount,
                   bool autoRelease, bool ck, const std::string& other) {
        WaiterEntry entry;
        entry.type = type;
        std::shared_ptr<AssetWaiter<T>> waiter;
        // The combined case must come first; the tests below look at one of the two conditions
        // only and would catch it as a plain cache waiter.
        if (cacheCount && ck) {
            auto made = std::make_shared<Tamsine::CKAssetCacheWaiter<T>>(key, *cacheCount);
            // Converted to the base class before the type is erased. The stored address is then
            // that of the AssetCacheWaiter part, which is what the cast for a later "ck OTHER"
            // expects.
            entry.waiter = std::static_pointer_cast<AssetCacheWaiter<T>>(made);
            entry.cache = true;
            waiter = made;
        } else if (cacheCount) {
            auto made = std::make_shared<AssetCacheWaiter<T>>(key, *cacheCount, autoRelease);
            entry.waiter = made;
            entry.cache = true;
            waiter = made;
        } else if (ck) {
            std::shared_ptr<AssetCacheWaiter<T>> pair;
            // Without OTHER the pointer stays empty, and the new waiter gets null as its partner.
            if (!other.empty()) pair = std::static_pointer_cast<AssetCacheWaiter<T>>(waiters_.at(other).waiter);
            auto made = std::make_shared<Tamsine::CKAssetWaiter<T>>(key, pair.get());
            // The item waiter receives only a raw pointer to its partner, so the shared ownership
            // is held here.
            keep_.push_back(pair);
            waiter = made;
            entry.waiter = made;
        } else {
            waiter = std::make_shared<AssetWaiter<T>>(key);
            entry.waiter = waiter;
        }
        // Registered before the entry enters the map, so no script line can load through a waiter
        // that the handler does not know.
        handler_->AddWaiter(waiter);
        // The closure holds the typed waiter itself, so it can start loads for as long as the
        // entry exists.
        entry.load = [this, waiter](const std::string& name, const std::string& variant, bool prio, auto answer) {
            this->Watch(waiter->LoadVariantAsync(name, variant, prio), std::move(answer));
        };
        entry.bundle = [this, waiter](const std::string& package, const std::string& asset, bool prio, auto answer) {
            this->Watch(waiter->LoadBundleAsync(package, asset, prio), std::move(answer));
        };
        waiters_.emplace(id, std::move(entry));
    }

    void Manifest() {
        auto load = handler_->LoadManifestHashAsync();
        // Remembered because the loop below may give up after its 36000 frames, or 600 s of test
        // time; Idle then still sees the load as unfinished.
        manifestLoads_.push_back(load);
        for (int frame = 0; frame < 36000 && !load.IsCompleted(); ++frame) Frame();
        // Reports whether the handler is valid now, not how this task ended, so the line also has
        // a meaning if the load failed or is still running.
        Print(std::string("manifest valid=") + (handler_->IsValid() ? "true" : "false"));
    }

    void Load(const WaiterEntry& waiter, const std::string& id, const std::string& name, const std::string& variant, bool prio) {
        // ID and name are copied into the callback because the script line they come from is gone
        // when the answer arrives.
        waiter.load(name, variant, prio, [this, id, name](const std::string& asset) { Answer(id, name, asset); });
    }
    void Bundle(const WaiterEntry& waiter, const std::string& id, const std::string& package, const std::string& asset, bool prio) {
        // The answer repeats the package and not the requested asset, which may be empty.
        waiter.bundle(package, asset, prio, [this, id, package](const std::string& got) { Answer(id, package, got); });
    }

    void Frame() {
        // All three conditions must hold at the same moment, since a finished transfer can post
        // work that in turn starts a job. Because transfers are included, a download that takes
        // less than the real-time limit fits in a single frame, and its speed does not show in the
        // printed times.
        clock_.PumpUntil(
            [this] {
                return client_->PendingCount() == 0 && Engine::ThreadPool::IsIdle() && Engine::MainThread::PendingCount() == 0;
            },
            5.0);
        clock_.Advance(Engine::TestClock::DefaultDelta);
    }
    void Advance(double seconds) {
        // Runs whole frames until the target is reached: 0.05 s takes three. The small slack keeps
        // a sum of three steps that lands a hair below 0.05 from costing a fourth.
        const double until = Engine::Time::time() + seconds - 1e-9;
        while (Engine::Time::time() < until) Frame();
    }
    // True when nothing more will happen without a new command. Answers alone are not enough:
    // timers, queued deletions and package opens can still be pending after the last answer, and a
    // "print" taken then would show a state in transition.
    bool Idle() const {
        const bool manifests = std::all_of(manifestLoads_.begin(), manifestLoads_.end(),
                                           [](const auto& load) { return load.IsCompleted(); });
        return unanswered_ == 0 && manifests && !handler_->downloadHandler().IsUpdating() &&
               !handler_->loader().IsUpdating() && handler_->PendingTimerCount() == 0 &&
               handler_->DeleteQueueCount() == 0 && handler_->PendingOpenCount() == 0 && client_->PendingCount() == 0;
    }
    // Tests before each frame, so an idle handler costs no test time, and gives up at the same
    // limit as Manifest.
    void Wait() {
        for (int frame = 0; frame < 36000 && !Idle(); ++frame) Frame();
    }

    void Print() {
        for (const auto& name : handler_->loader().AssetBundleNames()) Print("loaded " + name);
        std::vector<std::string> files;
        // Passing an error code keeps the walk from throwing. A cache root that does not exist yet
        // simply lists no files.
        std::error_code error;
        // Any error stops the walk and keeps the files found so far. Paths are printed relative to
        // the root with forward slashes, so a file y in the folder x reads "x/y" wherever the
        // cache lies.
        for (fs::recursive_directory_iterator it(cacheRoot_, error), end; !error && it != end; it.increment(error))
            if (it->is_regular_file(error)) files.push_back(fs::relative(it->path(), cacheRoot_, error).generic_string());
        // A directory walk has no fixed order; sorting makes the output repeatable.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) Print("cached " + file);
        const auto [names, assets] = handler_->GetRequestCount();
        Print("requests " + std::to_string(names) + " " + std::to_string(assets));
    }

    AssetBundleCacheHandler& handler() { return *handler_; }

    // Static, so the script loop can print its own "cacheclear" line without an instance. Each
    // line is flushed at once for readers on a pipe.
    static void Print(const std::string& line) { std::cout << line << '\n' << std::flush; }

private:
    // Test time since construction with three decimals: after two frames, 0.0333 s, it reads
    // "t=0.033".
    std::string Stamp() const {
        char text[64];
        std::snprintf(text, sizeof text, "t=%.3f", Engine::Time::time() - start_);
        return text;
    }

    void Answer(const std::string& id, const std::string& name, const std::string& asset) {
        Print(Stamp() + " answer " + id + " " + name + " " + (asset.empty() ? "none" : asset));
    }

    template <class T>
    void Watch(const Engine::Rx::Observable<std::shared_ptr<T>>& stream, std::function<void(std::string)> answer) {
        // Raised before subscribing, because a stream may deliver its value and end within the
        // Subscribe call.
        ++unanswered_;
        // Lets the end callback know whether a value came; it is shared because both callbacks
        // outlive this call.
        auto answered = std::make_shared<bool>(false);
        auto subscription = std::make_shared<Engine::Disposable>();
        *subscription = stream.Subscribe(
            [answer, answered](const std::shared_ptr<T>& asset) {
                *answered = true;
                // Prints as soon as the value arrives, without waiting for the end. A null asset
                // becomes an empty name and so "none".
                answer(asset ? asset->name() : std::string());
            },
            [this, answer, answered] {
                // Only a stream that ended without any value still owes its line. The count falls
                // at the end of the stream and not at the value, so Wait also covers what happens
                // in between.
                if (!*answered) answer({});
                --unanswered_;
            });
        subscriptions_.Add(*subscription);
    }

    // Declared first and so destroyed last: the clock and the client are still there while the
    // handler and the waiters go.
    Engine::TestClock clock_;
    std::shared_ptr<Engine::Net::HttpClient> client_ = std::make_shared<Engine::Net::HttpClient>();
    fs::path cacheRoot_;
    double start_ = 0;
    std::unique_ptr<AssetBundleCacheHandler> handler_;
    Engine::Disposable errors_;
    std::map<std::string, WaiterEntry> waiters_;
    std::vector<std::shared_ptr<void>> keep_;
    // Every manifest load started, kept for Idle, which is not satisfied until each has completed.
    std::vector<Engine::Task<void>> manifestLoads_;
    Engine::CompositeDisposable subscriptions_;
    int unanswered_ = 0;
};

// Reads the words from left to right with i as the position. In "waiter w1 - sprite cache 3
// autorelease", i starts at 4 on "cache", moves to 6 past the number and to 7 past "autorelease",
// which is the word count, so the line is complete.
void AddWaiterLine(Fetcher& fetcher, int number, const std::vector<std::string>& parts) {
    if (parts.size() < 4) BadLine(number, "waiter needs ID KEY TYPE");
    const std::string& id = parts[1];
    // Must be refused here: AddWaiter would register the second waiter with the handler while the
    // map kept the first one under this ID.
    if (fetcher.HasWaiter(id)) BadLine(number, "waiter " + id + " exists already");
    // Words on a line cannot be empty, so "-" stands for the empty key.
    const std::string key = parts[2] == "-" ? "" : parts[2];
    const std::string& type = parts[3];
    std::optional<int> cacheCount;
    bool autoRelease = false;
    bool ck = false;
    std::string other;
    std::size_t i = 4;
    if (i < parts.size() && parts[i] == "cache") {
        // If "cache" is the last word there is no number to read, and the line fails with the same
        // message as a wrong number.
        const auto count = i + 1 < parts.size() ? NumberOf(parts[i + 1]) : std::nullopt;
        if (!count || *count != static_cast<int>(*count)) BadLine(number, "cache needs a whole number");
        cacheCount = static_cast<int>(*count);
        i += 2;
        if (i < parts.size() && parts[i] == "autorelease") {
            autoRelease = true;
            ++i;
        }
    }
    if (i < parts.size() && parts[i] == "ck") {
        ck = true;
        ++i;
        if (i < parts.size()) {
            // Whatever follows "ck" is taken as the partner's ID, which makes sense only for an
            // item waiter without a cache of its own.
            if (cacheCount) BadLine(number, "an item cache waiter pairs with no other waiter");
            other = parts[i++];
            const auto* pair = fetcher.Waiter(other);
            // This check is what allows AddWaiter to cast the stored pointer without testing it:
            // the partner exists, is a cache waiter and has the same asset type.
            if (!pair || !pair->cache || pair->type != type) BadLine(number, other + " is not a cache waiter of " + type);
        }
    }
    // Anything left over is an error. i cannot pass the end, because it steps over a number only
    // after finding one, so parts[i] exists here.
    if (i != parts.size()) BadLine(number, "cannot read: " + parts[i].substr(0, 200));
    if (ck && autoRelease) BadLine(number, "an item cache waiter does not release by itself");

    // Turns the type's name into the template argument. An unknown name is noticed only here,
    // after the options have been checked, so a mistake in those is reported first.
    if (type == "texture") fetcher.AddWaiter<Engine::Texture2D>(id, type, key, cacheCount, autoRelease, ck, other);
    else if (type == "sprite") fetcher.AddWaiter<Engine::Sprite>(id, type, key, cacheCount, autoRelease, ck, other);
    else if (type == "text") fetcher.AddWaiter<TextAsset>(id, type, key, cacheCount, autoRelease, ck, other);
    else if (type == "audio") fetcher.AddWaiter<Engine::AudioClip>(id, type, key, cacheCount, autoRelease, ck, other);
    else if (type == "font") fetcher.AddWaiter<FontAsset>(id, type, key, cacheCount, autoRelease, ck, other);
    else if (type == "material") fetcher.AddWaiter<Engine::Material>(id, type, key, cacheCount, autoRelease, ck, other);
    else BadLine(number, "unknown type " + type.substr(0, 200));
}

void RunScript(Fetcher& fetcher) {
    std::string line;
    int number = 0;
    while (std::getline(std::cin, line)) {
        ++number;
        const std::vector<std::string> parts = Tools::Words(line);
        if (parts.empty()) continue;
        const std::string& command = parts[0];
        const std::size_t args = parts.size() - 1;
        // Never returns null, since BadLine does not return; callers may dereference the result
        // directly.
        const auto waiterOf = [&](const std::string& id) {
            const auto* waiter = fetcher.Waiter(id);
            if (!waiter) BadLine(number, "no waiter " + id.substr(0, 200));
            return waiter;
        };
        if (command == "waiter") {
            AddWaiterLine(fetcher, number, parts);
        } else if (command == "manifest" && args == 0) {
            fetcher.Manifest();
        } else if (command == "load" && args >= 2) {
            std::string variant;
            bool prio = false;
            std::size_t i = 3;
            // The word after "variant" has to exist. In "load w1 bg variant" it does not, so i
            // stays at 3 and the line is refused below. "load w1 bg variant hd prio" moves i from
            // 3 to 5 and then 6, the end.
            if (i + 1 < parts.size() && parts[i] == "variant") {
                variant = parts[i + 1];
                i += 2;
            }
            if (i < parts.size() && parts[i] == "prio") {
                prio = true;
                ++i;
            }
            if (i != parts.size()) BadLine(number, "cannot read: " + line.substr(0, 200));
            fetcher.Load(*waiterOf(parts[1]), parts[1], parts[2], variant, prio);
        } else if (command == "bundle" && (args == 3 || (args == 4 && parts[4] == "prio"))) {
            // A "-" passes an empty asset name. A fourth argument can only be "prio", as the
            // condition has checked.
            fetcher.Bundle(*waiterOf(parts[1]), parts[1], parts[2], parts[3] == "-" ? "" : parts[3], args == 4);
        } else if (command == "frames" && args == 1) {
            const auto frames = NumberOf(parts[1]);
            if (!frames || *frames != static_cast<int>(*frames)) BadLine(number, "frames needs a whole number");
            for (int i = 0; i < static_cast<int>(*frames); ++i) fetcher.Frame();
        } else if (command == "advance" && args == 1) {
            const auto seconds = NumberOf(parts[1]);
            if (!seconds) BadLine(number, "advance needs a number of seconds");
            fetcher.Advance(*seconds);
        } else if (command == "wait" && args == 0) {
            fetcher.Wait();
        } else if (command == "clear" && (args == 0 || (args == 1 && parts[1] == "force"))) {
            fetcher.handler().Clear(args == 1);
        } else if (command == "compress" && args == 0) {
            fetcher.handler().Compress();
        } else if (command == "cacheclear" && args == 0) {
            // The handler answers this directly, so no frames run and no test time passes.
            Fetcher::Print(std::string("cacheclear ") + (fetcher.handler().CacheClear() ? "true" : "false"));
        } else if (command == "unload" && (args == 1 || (args == 2 && parts[2] == "force"))) {
            // The two forms are different calls on the handler and not one call with a flag.
            if (args == 2)
                fetcher.handler().ForceUnloadAssetBundle(parts[1]);
            else
                fetcher.handler().CleanRequest(parts[1]);
        } else if (command == "print" && args == 0) {
            fetcher.Print();
        } else {
            BadLine(number, "cannot read: " + line.substr(0, 200));
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(usageText, stdout);
            return 0;
        }
        // A last option without its value matches no branch and is reported as unknown.
        const bool hasValue = i + 1 < argc;
        if (arg == "--base" && hasValue) {
            options.base = argv[++i];
        } else if (arg == "--app-version" && hasValue) {
            options.appVersion = argv[++i];
        } else if (arg == "--cache" && hasValue) {
            options.cache = argv[++i];
        } else {
            std::fprintf(stderr, "contentfetch: unknown option %s\n", arg.c_str());
            return 2;
        }
    }
    if (options.base.empty()) {
        std::fprintf(stderr, "contentfetch: --base URL is required\n");
        return 2;
    }
    try {
        // Inside the try block, so a bad line first destroys the fetcher and its handler, and only
        // then prints its message.
        Fetcher fetcher(options);
        RunScript(fetcher);
        // Lets loads started by the last lines print their answers before the fetcher is
        // destroyed.
        fetcher.Wait();
    } catch (const BadScriptLine& bad) {
        std::fprintf(stderr, "%s\n", bad.message.c_str());
        return 2;
    }
    return 0;
}
