// contentdemo: runs a script from stdin against the whole content facade, as the app builds it
// (platform folder "unknown", the install secret "SecureKey" as its password), under the test clock.
// Each frame (1/60 s) first waits, at most 5 s, until no worker-pool job runs and posted work is
// drained; transfers are not waited for, so a slow download spans frames. Events print as they
// happen: "error TYPE ASSET STATUS" for each content failure. A bad line prints one line on stderr
// and exits 2.

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/asset/facade/AssetHandler.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Format.h"
#include "engine/core/MainThread.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/TestClock.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/tasks/ThreadPool.h"
#include "framework/asset/ContentPackage.h"
#include "framework/core/SecureKey.h"
#include "framework/core/SecureStringExtension.h"
#include "tools/ToolSupport.h"

namespace {

using Brivel::Asset::LoadException;
using Tamsine::AssetHandler;
using ItemOfDemo = std::shared_ptr<AssetHandler::ItemTemplate>;

constexpr const char* usageText =
    "usage: contentdemo --base URL [--free-mb N] [--app-version V] < SCRIPT\n"
    "script lines:\n"
    "  manifest                      -> manifest true|false\n"
    "  notcached KEY...              -> notcached NAME...\n"
    "  size NAME...                  -> size MB\n"
    "  item avatar|room ID [self]    -> item KIND ID NAME|none\n"
    "  unloadbgm NAME\n"
    "  offline | online\n"
    "  compress | clear | cacheclear (-> cacheclear true|false)\n"
    "  frames N | advance SECONDS | wait\n"
    "  print                         -> loaded NAME per open package\n"
    "events: error TYPE ASSET STATUS\n";

constexpr int MaxFramesOfDemo = 36000;
constexpr double FrameSecondsOfDemo = 1.0 / 60.0;

[[noreturn]] void BadLineOfDemo(int number, const std::string& why) { Tools::FailScriptLine("contentdemo", number, why); }

std::string OneLineOfDemo(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

struct DemoOptionsOfContent {
    std::string base;
    std::string appVersion = Engine::SystemInfo::appVersion();
    std::optional<double> freeMb;
};

class ContentDemo {
public:
    explicit ContentDemo(const DemoOptionsOfContent& options) {
        // The content builds of the local server carry the folder "unknown".
        Engine::SystemInfo::SetPlatform(Engine::RuntimePlatform::LinuxPlayer);
        Brivel::SecureString pass;
        Brivel::SecureStringExtension::Set(pass, Brivel::SecureKey::Load().Password());
        asset_ = std::make_unique<AssetHandler>(client_, options.base, std::move(pass), "", options.appVersion);
        errors_ = asset_->ErrorObservable().Subscribe([](const LoadException& error) {
            Print("error " + Engine::Enums::ToString(error.Error()) + " " + OneLineOfDemo(error.Asset()) + " " +
                  std::to_string(error.HttpStatusCode()));
        });
    }
    ~ContentDemo() {
        subscriptions_.Dispose();
        errors_.Dispose();
        asset_->Dispose();
    }

    static void Print(const std::string& line) { std::cout << line << '\n' << std::flush; }

    void Frame() {
        clock_.PumpUntil([] { return Engine::ThreadPool::IsIdle() && Engine::MainThread::PendingCount() == 0; }, 5.0);
        // A transfer gets at most a frame's real time: the test clock must not outrun the network
        // and time out the stall guard of a transfer that is merely slow.
        if (client_->PendingCount() > 0) clock_.PumpUntil([this] { return client_->PendingCount() == 0; }, FrameSecondsOfDemo);
        clock_.Advance(Engine::TestClock::DefaultDelta);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    void Advance(double seconds) {
        const double until = Engine::Time::time() + seconds - 1e-9;
        while (Engine::Time::time() < until) Frame();
    }
    template <class T>
    void RunUntilEnded(const Engine::Task<T>& task) {
        for (int frame = 0; frame < MaxFramesOfDemo && !task.IsCompleted(); ++frame) Frame();
    }
    void Wait() {
        for (int frame = 0; frame < MaxFramesOfDemo && pending_ > 0; ++frame) Frame();
    }

    void Manifest() {
        auto load = asset_->LoadManifestAsync();
        RunUntilEnded(load);
        Print(std::string("manifest ") + (load.IsCompletedSuccessfully() && load.Result() ? "true" : "false"));
    }
    void NotCached(const std::vector<std::string>& keys) {
        std::string line = "notcached";
        for (const auto& name : asset_->GetNotCachedAssetBundles(keys, {})) line += " " + name;
        Print(line);
    }
    void Size(const std::vector<std::string>& names) { Print("size " + Engine::ToString(asset_->CalcDownloadSize(names))); }

    void Item(const std::string& kind, const std::string& id, bool self) {
        Engine::Rx::Observable<ItemOfDemo> stream;
        if (kind == "avatar")
            stream = self ? asset_->AvatarSelfItem().LoadVariantAsync(id, "", true) : asset_->AvatarItem().LoadVariantAsync(id, "", true);
        else
            stream = self ? asset_->RoomSelfItem().LoadVariantAsync(id, "", true) : asset_->RoomItem().LoadVariantAsync(id, "", true);
        Watch<ItemOfDemo>(stream, [kind, id](const ItemOfDemo& item) {
            Print("item " + kind + " " + id + " " + (item ? item->name() : std::string("none")));
        });
    }

    void CacheClear() {
        auto clear = asset_->CacheClear();
        RunUntilEnded(clear);
        Print(std::string("cacheclear ") + (clear.IsCompletedSuccessfully() && clear.Result() ? "true" : "false"));
    }

    void PrintState() {
        std::vector<std::string> names = asset_->Handler().loader().AssetBundleNames();
        std::sort(names.begin(), names.end());
        for (const auto& name : names) Print("loaded " + name);
    }

    AssetHandler& asset() { return *asset_; }

private:
    // Prints the stream's one answer (or its absence) when it ends.
    template <class T>
    void Watch(const Engine::Rx::Observable<T>& stream, std::function<void(const T&)> answer) {
        ++pending_;
        auto value = std::make_shared<std::optional<T>>();
        subscriptions_.Add(stream.Subscribe([value](const T& got) { *value = got; },
                                            [this, value, answer] {
                                                answer(value->value_or(T{}));
                                                --pending_;
                                            }));
    }

    Engine::TestClock clock_;
    std::shared_ptr<Engine::Net::HttpClient> client_ = std::make_shared<Engine::Net::HttpClient>();
    std::unique_ptr<AssetHandler> asset_;
    Engine::Disposable errors_;
    Engine::CompositeDisposable subscriptions_;
    int pending_ = 0;
};

void RunScriptOfDemo(ContentDemo& demo) {
    std::string line;
    int number = 0;
    while (std::getline(std::cin, line)) {
        ++number;
        const std::vector<std::string> parts = Tools::Words(line);
        if (parts.empty()) continue;
        const std::string& command = parts[0];
        const std::size_t args = parts.size() - 1;
        const std::vector<std::string> rest(parts.begin() + 1, parts.end());
        if (command == "manifest" && args == 0) {
            demo.Manifest();
        } else if (command == "notcached") {
            demo.NotCached(rest);
        } else if (command == "size") {
            demo.Size(rest);
        } else if (command == "item" && (args == 2 || (args == 3 && parts[3] == "self")) &&
                   (parts[1] == "avatar" || parts[1] == "room")) {
            demo.Item(parts[1], parts[2], args == 3);
        } else if (command == "unloadbgm" && args == 1) {
            demo.asset().UnloadBgmAssetBundle(parts[1]);
        } else if (command == "offline" && args == 0) {
            Engine::Platform::Reachability::Set(Engine::Platform::NetworkReachability::NotReachable);
        } else if (command == "online" && args == 0) {
            Engine::Platform::Reachability::Set(Engine::Platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        } else if (command == "compress" && args == 0) {
            demo.asset().Compress();
        } else if (command == "clear" && args == 0) {
            demo.asset().Clear();
        } else if (command == "cacheclear" && args == 0) {
            demo.CacheClear();
        } else if (command == "frames" && args == 1) {
            const auto frames = Tools::ScriptNumber(parts[1], 1e6);
            if (!frames || *frames != static_cast<int>(*frames)) BadLineOfDemo(number, "frames needs a whole number");
            demo.Frames(static_cast<int>(*frames));
        } else if (command == "advance" && args == 1) {
            const auto seconds = Tools::ScriptNumber(parts[1], 1e6);
            if (!seconds) BadLineOfDemo(number, "advance needs a number of seconds");
            demo.Advance(*seconds);
        } else if (command == "wait" && args == 0) {
            demo.Wait();
        } else if (command == "print" && args == 0) {
            demo.PrintState();
        } else {
            BadLineOfDemo(number, "cannot read: " + line.substr(0, 200));
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    DemoOptionsOfContent options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(usageText, stdout);
            return 0;
        }
        const bool hasValue = i + 1 < argc;
        if (arg == "--base" && hasValue) {
            options.base = argv[++i];
        } else if (arg == "--app-version" && hasValue) {
            options.appVersion = argv[++i];
        } else if (arg == "--free-mb" && hasValue) {
            options.freeMb = Tools::ScriptNumber(argv[++i], 1e12);
            if (!options.freeMb) {
                std::fprintf(stderr, "contentdemo: --free-mb needs a number of megabytes\n");
                return 2;
            }
        } else {
            std::fprintf(stderr, "contentdemo: unknown option %s\n", arg.c_str());
            return 2;
        }
    }
    if (options.base.empty()) {
        std::fprintf(stderr, "contentdemo: --base URL is required\n");
        return 2;
    }
    try {
        ContentDemo demo(options);
        RunScriptOfDemo(demo);
        demo.Wait();
    } catch (const Tools::BadScriptLine& bad) {
        std::fprintf(stderr, "%s\n", bad.message.c_str());
        return 2;
    }
    return 0;
}
