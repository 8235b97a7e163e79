// contentdemo: runs a script from stdin against the whole content facade, as the app builds it
// (platform folder "unknown", the install secret "SecureKey" as its password), with the local
// content download speaking to a recording screen facade that opens every screen at once, under
// the test clock. Each frame (1/60 s) first waits, at most 5 s, until no worker-pool job runs and
// posted work is drained; transfers are not waited for (each gets at most a frame's real time), so
// a slow download spans frames. Events print as they happen: "dialog LAYER TITLE|BODY|BUTTONS",
// "progress V" and "error TYPE ASSET STATUS". A bad line prints one line on stderr and exits 2.

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/asset/IconSize.h"
#include "app/asset/IconType.h"
#include "app/asset/facade/AssetHandler.h"
#include "app/asset/facade/LocalAssetService.h"
#include "app/asset/facade/SoundWaiter.h"
#include "app/audio/AudioGroup.h"
#include "app/audio/BgmAsset.h"
#include "app/ui/layer/RecordingLocalAssetLayer.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/CultureInfo.h"
#include "engine/core/Paths.h"
#include "engine/render/Sprite.h"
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

// Printed by --help alone. The text is kept by hand beside the command chain in RunScriptOfDemo,
// so a command added or changed there has to be changed here too.
constexpr const char* usageText =
    "usage: contentdemo --base URL [--free-mb N] [--app-version V] < SCRIPT\n"
    "script lines:\n"
    "  manifest                      -> manifest true|false\n"
    "  notcached KEY...              -> notcached NAME...\n"
    "  size NAME...                  -> size MB\n"
    "  confirm BUFFER NAME...        -> confirm true|false (when it ends)\n"
    "  press N                       presses button N of the newest open dialog\n"
    "  download NAME...              -> download true|false (when it ends)\n"
    "  offline | online\n"
    "  item avatar|room ID [self]    -> item KIND ID NAME|none\n"
    "  icon TYPE S|L ID              -> icon TYPE SIZE ID NAME|none\n"
    "  bgm NAME                      -> bgm NAME clip=C loop=START,END|- valid=true|false, or bgm NAME none\n"
    "  se NAME | jingle NAME         -> se|jingle NAME CLIP|none\n"
    "  unloadbgm NAME\n"
    "  compress | clear | cacheclear (-> cacheclear true|false)\n"
    "  frames N | advance SECONDS | wait\n"
    "  print                         -> loaded NAME..., sounds GROUP NAME..., thumbs N\n"
    "events: dialog LAYER TITLE|BODY|BUTTON,BUTTON   progress V   error TYPE ASSET STATUS\n";

// Upper bound on the frames spent on unfinished work in RunUntilEnded and Wait. At 1/60 s a frame,
// 36000 frames are 600 s of test time, after which the script goes on even if the work has not
// ended.
constexpr int MaxFramesOfDemo = 36000;
constexpr double FrameSecondsOfDemo = 1.0 / 60.0;

// Being noreturn, it lets callers test an optional and dereference it on the next line without an
// else branch.
[[noreturn]] void BadLineOfDemo(int number, const std::string& why) { Tools::FailScriptLine("contentdemo", number, why); }

// The shortest text that reads back as the same float.
std::string FloatOfDemo(float value) { return Engine::ToString(value, Engine::CultureInfo::InvariantCulture()); }

// Keeps the rule of one event per output line: a dialog body of "a", a line break and "b" prints
// as the four characters a\nb, so whoever reads the output can split it at real line breaks.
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
    // Unset leaves the free space reported by Paths as it is, while 0 is a real value that sets it
    // to nothing.
    std::optional<double> freeMb;
};

// Commands answer in two ways. Manifest and CacheClear run frames themselves until their task
// ends, so the next script line sees the result. Confirm, Download and the loads only start work
// and raise pending_; their lines print during the frames that later commands run, possibly in
// another order than the script's.
class ContentDemo {
public:
    // The platform, the password and the free space are set before the handler is built, so it
    // finds them in place from its first step. The event subscriptions come last because they need
    // the handler and the layer to exist, but before any command can cause an event.
    explicit ContentDemo(const DemoOptionsOfContent& options) {
        // The content builds of the local server carry the folder "unknown".
        Engine::SystemInfo::SetPlatform(Engine::RuntimePlatform::LinuxPlayer);
        Brivel::SecureString pass;
        Brivel::SecureStringExtension::Set(pass, Brivel::SecureKey::Load().Password());
        // The cast drops the fraction, so 1.9 becomes 1 MB.
        if (options.freeMb) Engine::Paths::SetFreeSpaceMb(static_cast<std::uint64_t>(*options.freeMb));
        // client_ is passed on but also kept here, because Frame reads its PendingCount to see the
        // handler's transfers.
        asset_ = std::make_unique<AssetHandler>(client_, options.base, std::move(pass), "", options.appVersion);
        service_ = std::make_unique<Tamsine::LocalAssetService>(layer_, *asset_, std::vector<std::string>{},
                                                                std::vector<std::string>{});
        // The three event callbacks capture nothing and call the static Print, so they do not
        // depend on the state of this object. An error line belongs to no command and can appear
        // between the answers of others.
        events_.Add(asset_->ErrorObservable().Subscribe([](const LoadException& error) {
            Print("error " + Engine::Enums::ToString(error.Error()) + " " + OneLineOfDemo(error.Asset()) + " " +
                  std::to_string(error.HttpStatusCode()));
        }));
        events_.Add(layer_.DialogObservable().Subscribe([](const Tamsine::RecordingLocalAssetLayer::Dialog& dialog) {
            std::string buttons;
            // Joins the labels with commas and puts none before the first: "Yes" and "No" give
            // "Yes,No".
            for (const auto& label : dialog.buttons) buttons += (buttons.empty() ? "" : ",") + label;
            Print("dialog " + Engine::Enums::ToString(dialog.layer) + " " + OneLineOfDemo(dialog.title) + "|" +
                  OneLineOfDemo(dialog.body) + "|" + OneLineOfDemo(buttons));
        }));
        events_.Add(layer_.ProgressObservable().Subscribe([](float value) { Print("progress " + FloatOfDemo(value)); }));
    }
    // The order matters. Stream subscriptions go first, so no late end of a stream calls back into
    // this object. Cancelling then tells confirms and downloads to stop while the service still
    // exists, and the service goes before the handler it was built on. events_ is dropped after
    // that, so errors or dialogs raised by the earlier steps can still print, but those raised by
    // the handler's own Dispose do not.
    ~ContentDemo() {
        subscriptions_.Dispose();
        cancel_.Cancel();
        service_.reset();
        events_.Dispose();
        asset_->Dispose();
    }

    // Flushes after each line so that a reader on a pipe sees events as they happen, and so that
    // output already printed stands before a later message on stderr.
    static void Print(const std::string& line) { std::cout << line << '\n' << std::flush; }

    // Runs one frame: first the real waiting, then the step of the test clock. Results of finished
    // jobs are therefore delivered before time moves on, which keeps the output independent of how
    // fast the worker threads are.
    void Frame() {
        clock_.PumpUntil([] { return Engine::ThreadPool::IsIdle() && Engine::MainThread::PendingCount() == 0; }, 5.0);
        // A transfer gets at most a frame's real time: the test clock must not outrun the network
        // and time out the stall guard of a transfer that is merely slow.
        if (client_->PendingCount() > 0) clock_.PumpUntil([this] { return client_->PendingCount() == 0; }, FrameSecondsOfDemo);
        // The one place where this class moves the test clock. Every command that lets time pass
        // comes through here, so none can skip the waits above.
        clock_.Advance(Engine::TestClock::DefaultDelta);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    void Advance(double seconds) {
        // Rounds up to whole frames: 0.02 s takes two frames, as one reaches only 0.0167. The 1e-9
        // absorbs rounding in the sum of many 1/60 steps; without it, 60 steps that add up to just
        // under 1 would cost "advance 1" a 61st frame. Zero seconds run no frame.
        const double until = Engine::Time::time() + seconds - 1e-9;
        while (Engine::Time::time() < until) Frame();
    }
    template <class T>
    void RunUntilEnded(const Engine::Task<T>& task) {
        // The task is tested before each frame, so one that has already ended costs no test time.
        // The loop can also stop at the frame limit with the task still open, so callers must
        // check how it ended before they read Result.
        for (int frame = 0; frame < MaxFramesOfDemo && !task.IsCompleted(); ++frame) Frame();
    }
    // Waits for all outstanding answers, not just the newest. A confirm whose dialog still waits
    // for a press can hold pending_ above zero until the frame limit is used up, so a script
    // should press before it waits.
    void Wait() {
        for (int frame = 0; frame < MaxFramesOfDemo && pending_ > 0; ++frame) Frame();
    }

    void Manifest() {
        auto load = asset_->LoadManifestAsync();
        RunUntilEnded(load);
        // Result is read only behind the success test. A load that failed, was cancelled or is
        // still running after the frame limit prints false, the same as one that ended with false.
        Print(std::string("manifest ") + (load.IsCompletedSuccessfully() && load.Result() ? "true" : "false"));
    }
    void NotCached(const std::vector<std::string>& keys) {
        std::string line = "notcached";
        // The names keep the order in which the handler gives them. With nothing to report the
        // line is the bare word "notcached".
        for (const auto& name : asset_->GetNotCachedAssetBundles(keys, {})) line += " " + name;
        Print(line);
    }
    void Size(const std::vector<std::string>& names) { Print("size " + Engine::ToString(asset_->CalcDownloadSize(names))); }

    void Item(const std::string& kind, const std::string& id, bool self) {
        // Only "avatar" is tested; any other kind takes the room branch. That holds because the
        // script reader lets through just "avatar" and "room".
        Engine::Rx::Observable<ItemOfDemo> stream;
        if (kind == "avatar")
            stream = self ? asset_->AvatarSelfItem().LoadVariantAsync(id, "", true) : asset_->AvatarItem().LoadVariantAsync(id, "", true);
        else
            stream = self ? asset_->RoomSelfItem().LoadVariantAsync(id, "", true) : asset_->RoomItem().LoadVariantAsync(id, "", true);
        // kind and id are captured by value, since the references point into the words of the
        // current script line, which are gone by the time the answer arrives in a later frame.
        Watch<ItemOfDemo>(stream, [kind, id](const ItemOfDemo& item) {
            Print("item " + kind + " " + id + " " + (item ? item->name() : std::string("none")));
        });
    }

    void Confirm(double buffer, const std::vector<std::string>& names) {
        // Returns as soon as the task is started. If it ran frames until the end, the script could
        // never reach the "press" line that answers the dialog.
        Answer(service_->DownloadConfirm(names, buffer, cancel_.Token()), "confirm");
    }
    // False means that there was no such button to press; the script reader turns that into a bad
    // line.
    bool Press(int index) { return layer_.Press(index); }
    void Download(const std::vector<std::string>& names) {
        Answer(service_->DownloadAssetAsync(names, cancel_.Token()), "download");
    }

    void Icon(const std::string& typeName, Tamsine::IconType type, const std::string& sizeName, Tamsine::IconSize size,
              const std::string& id) {
        // Built up front and copied into the callback, because the arguments do not outlive the
        // script line.
        const std::string head = "icon " + typeName + " " + sizeName + " " + id + " ";
        auto stream = asset_->ThumbIcon().LoadIconAsync(type, size, id, "");
        // The loader may hand back no stream at all. That is answered at once and never counted in
        // pending_, since there is no end to wait for.
        if (!stream) {
            Print(head + "none");
            return;
        }
        Watch<std::shared_ptr<Engine::Sprite>>(stream, [head](const std::shared_ptr<Engine::Sprite>& sprite) {
            Print(head + (sprite ? sprite->name() : std::string("none")));
        });
    }
    void Bgm(const std::string& name) {
        Watch<std::shared_ptr<Tamsine::BgmAsset>>(asset_->Audio()->LoadBgmAsync(name, ""),
                                                  [name](const std::shared_ptr<Tamsine::BgmAsset>& bgm) {
            // A missing asset and an asset without a clip print the same "none"; the lines below
            // rely on Clip being set.
            if (!bgm || !bgm->Clip) {
                Print("bgm " + name + " none");
                return;
            }
            std::string line = "bgm " + name + " clip=" + bgm->Clip->name() + " loop=";
            // Having a loop point and having a valid one are separate facts. A loop from 1.5 to
            // 90.25 prints "loop=1.5,90.25" followed by whatever IsValid says, while an absent one
            // prints "-" and always counts as not valid.
            if (bgm->LoopPoint)
                line += FloatOfDemo(bgm->LoopPoint->start) + "," + FloatOfDemo(bgm->LoopPoint->end) +
                        " valid=" + (bgm->LoopPoint->IsValid() ? "true" : "false");
            else
                line += "- valid=false";
            Print(line);
        });
    }
    // The group alone decides what is loaded; kind is only the word repeated in the answer.
    void Sound(const std::string& kind, Tamsine::Audio::AudioGroup group, const std::string& name) {
        Watch<std::shared_ptr<Engine::AudioClip>>(asset_->Audio()->LoadAsync(group, name, ""),
                                                  [kind, name](const std::shared_ptr<Engine::AudioClip>& clip) {
            Print(kind + " " + name + " " + (clip ? clip->name() : std::string("none")));
        });
    }

    void CacheClear() {
        // Runs to its end like Manifest, so a "print" on the next line already shows the state
        // after the clearing.
        auto clear = asset_->CacheClear();
        RunUntilEnded(clear);
        Print(std::string("cacheclear ") + (clear.IsCompletedSuccessfully() && clear.Result() ? "true" : "false"));
    }

    void PrintState() {
        std::vector<std::string> names = asset_->Handler().loader().AssetBundleNames();
        // Sorted so that the output does not change with the order in which packages were opened.
        std::sort(names.begin(), names.end());
        for (const auto& name : names) Print("loaded " + name);
        // Both groups print a line even when they hold no clips, so a reader can count on finding
        // them.
        for (const auto group : {Tamsine::Audio::AudioGroup::Se, Tamsine::Audio::AudioGroup::Jingle}) {
            std::string line = "sounds " + Engine::Enums::ToString(group);
            for (const auto& [name, clip] : asset_->Audio()->Clips(group)) line += " " + name;
            Print(line);
        }
        Print("thumbs " + std::to_string(asset_->ThumbIcon().CachedCount()));
    }

    // For commands that have no answer to print: unloadbgm, compress and clear go straight to the
    // handler, and their effect shows in a later "print".
    AssetHandler& asset() { return *asset_; }

private:
    // Prints "WHAT true|false" when the task ends (false for a failure or cancellation).
    void Answer(Engine::Task<bool> task, std::string what) {
        // Raised before the coroutine exists, so a task that has already ended finds the count in
        // place when the body reaches its decrement.
        ++pending_;
        // The lambda captures nothing and takes everything as parameters by value. Parameters are
        // kept in the coroutine's frame, whereas captures would live in the closure, which is
        // destroyed when Answer returns while the coroutine may still be suspended.
        auto watch = [](ContentDemo* self, Engine::Task<bool> task, std::string what) -> Engine::Task<void> {
            bool result = false;
            try {
                result = co_await task;
            } catch (const std::exception&) {
                result = false;
            }
            Print(what + (result ? " true" : " false"));
            // Lowered after the print, so once Wait sees zero the line is already out.
            --self->pending_;
        };
        // Holds the coroutine's task for as long as this object lives, since nobody else keeps it.
        watches_.push_back(watch(this, std::move(task), std::move(what)));
    }

    // Prints the stream's one answer (or its absence) when it ends.
    template <class T>
    void Watch(const Engine::Rx::Observable<T>& stream, std::function<void(const T&)> answer) {
        ++pending_;
        // Shared by both callbacks, which outlive this call. A later value replaces an earlier
        // one, and nothing prints until the stream ends.
        auto value = std::make_shared<std::optional<T>>();
        subscriptions_.Add(stream.Subscribe([value](const T& got) { *value = got; },
                                            [this, value, answer] {
                                                // A stream that ended without a value passes an
                                                // empty T on, here a null pointer, so the answer
                                                // callbacks need only one test for "none".
                                                answer(value->value_or(T{}));
                                                --pending_;
                                            }));
    }

    // Members are destroyed in reverse order, so the clock, the client and the layer outlive the
    // handler and the service that use them. Keep this order when adding members.
    Engine::TestClock clock_;
    std::shared_ptr<Engine::Net::HttpClient> client_ = std::make_shared<Engine::Net::HttpClient>();
    Tamsine::RecordingLocalAssetLayer layer_;
    std::unique_ptr<AssetHandler> asset_;
    std::unique_ptr<Tamsine::LocalAssetService> service_;
    Engine::CancellationTokenSource cancel_;
    // Kept apart from subscriptions_ because the destructor drops the two at different moments.
    Engine::CompositeDisposable events_;
    Engine::CompositeDisposable subscriptions_;
    std::vector<Engine::Task<void>> watches_;
    // Answers still owed by Answer and Watch; Wait runs frames until it is zero.
    int pending_ = 0;
};

// Each branch tests the word count together with the command, so a known command with the wrong
// number of words falls through to the last branch: "frames" alone is reported as a line that
// cannot be read.
void RunScriptOfDemo(ContentDemo& demo) {
    std::string line;
    int number = 0;
    while (std::getline(std::cin, line)) {
        // Blank lines count too, so the number in a message matches the line of the input.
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
        } else if (command == "confirm" && args >= 1) {
            const auto buffer = Tools::ScriptNumber(parts[1], 1e12);
            if (!buffer) BadLineOfDemo(number, "confirm needs a buffer in megabytes");
            // "confirm 10 a b" gives the buffer 10 and the names a and b. With only a buffer, the
            // range is empty and no names are passed.
            demo.Confirm(*buffer, std::vector<std::string>(parts.begin() + 2, parts.end()));
        } else if (command == "press" && args == 1) {
            const auto index = Tools::ScriptNumber(parts[1], 1e6);
            // The cast cuts off the fraction, so 2.5 becomes 2, differs from the number read and
            // is refused.
            if (!index || *index != static_cast<int>(*index)) BadLineOfDemo(number, "press needs a button number");
            if (!demo.Press(static_cast<int>(*index))) BadLineOfDemo(number, "no open dialog has button " + parts[1]);
        } else if (command == "download") {
            demo.Download(rest);
        } else if (command == "icon" && args == 3) {
            const auto type = Engine::Enums::Parse<Tamsine::IconType>(parts[1]);
            const auto size = Engine::Enums::Parse<Tamsine::IconSize>(parts[2]);
            if (!type) BadLineOfDemo(number, "unknown icon type " + parts[1].substr(0, 200));
            if (!size) BadLineOfDemo(number, "icon size is S or L");
            // The words as typed go along with the parsed values, so the answer repeats the
            // script's own spelling.
            demo.Icon(parts[1], *type, parts[2], *size, parts[3]);
        } else if (command == "bgm" && args == 1) {
            demo.Bgm(parts[1]);
        } else if (command == "se" && args == 1) {
            demo.Sound("se", Tamsine::Audio::AudioGroup::Se, parts[1]);
        } else if (command == "jingle" && args == 1) {
            demo.Sound("jingle", Tamsine::Audio::AudioGroup::Jingle, parts[1]);
        } else if (command == "item" && (args == 2 || (args == 3 && parts[3] == "self")) &&
                   (parts[1] == "avatar" || parts[1] == "room")) {
            // Three words after the command can only mean that the last one is "self", as the
            // condition above has checked.
            demo.Item(parts[1], parts[2], args == 3);
        } else if (command == "unloadbgm" && args == 1) {
            demo.asset().UnloadBgmAssetBundle(parts[1]);
        } else if (command == "offline" && args == 0) {
            // Reachability is set through a static call and not on the demo, so it stays in force
            // for all later lines until "online".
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
            // Cuts the echoed line to 200 characters to keep the message short.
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
        // An option that needs a value but stands last matches none of the branches and ends as an
        // unknown option with exit code 2.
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
    // Checked after all options are read, so their order is free and --help works without a base.
    if (options.base.empty()) {
        std::fprintf(stderr, "contentdemo: --base URL is required\n");
        return 2;
    }
    try {
        // Built inside the try block, so after a bad line the destructor has already shut
        // everything down before the message is printed.
        ContentDemo demo(options);
        RunScriptOfDemo(demo);
        // The script may end with answers still owed; without this wait the destructor would drop
        // their subscriptions and the lines would be lost.
        demo.Wait();
    } catch (const Tools::BadScriptLine& bad) {
        std::fprintf(stderr, "%s\n", bad.message.c_str());
        return 2;
    }
    return 0;
}
