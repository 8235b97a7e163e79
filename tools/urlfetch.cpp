// urlfetch: runs a script from stdin against a picture loader (cache folder "raw" in the temporary
// cache folder) and a text loader, both with an empty base address and the limits 50, 50, 0, 0,
// under the test clock.
//
//   image URL [downloadonly]   load a picture and keep its reference; prints on the answer
//                              "image URL W H MD5" (of the RGBA8 pixels, top row first) or "image URL none"
//   text URL                   load a text; prints "text URL BYTES MD5" or "text URL none"
//   release URL                end the references kept for URL
//   compress SECONDS | clear | clearcache true|false DAYS
//   frames N | wait            run N frames | frames until every load has answered
//   memory                     "memory NAME refs=N" per picture in memory, by name
//   disk                       "disk PATH" per file below "raw", relative to the cache folder, sorted
//
// Each frame (1/60 s) first waits until no transfer or worker-pool job is in flight and posted work
// is drained (at most 5 s). At the end of the script the downloads still running are let finish.
// A bad line prints one line on stderr and exits 2.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "app/asset/TextFileLoader.h"
#include "engine/core/Color32.h"
#include "engine/core/MainThread.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Disposable.h"
#include "engine/tasks/ThreadPool.h"
#include "framework/asset/HashCreator.h"
#include "framework/asset/RawImageLoader.h"
#include "tools/ToolSupport.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* usageText =
    "usage: urlfetch < SCRIPT\n"
    "script lines:\n"
    "  image URL [downloadonly]\n"
    "  text URL\n"
    "  release URL\n"
    "  compress SECONDS\n"
    "  clear\n"
    "  clearcache true|false DAYS\n"
    "  frames N\n"
    "  wait\n"
    "  memory\n"
    "  disk\n";

using Tools::BadScriptLine;

// A bad line ends the run after the loaders have gone.
[[noreturn]] void BadLine(int number, const std::string& why) { Tools::FailScriptLine("urlfetch", number, why); }

std::optional<double> NumberOf(const std::string& text) { return Tools::ScriptNumber(text, 1e9); }

std::string PixelsMd5(const Engine::Texture2D& texture) {
    const auto pixels = texture.GetPixels32();
    const int width = texture.width();
    const int height = texture.height();
    std::string bytes;
    bytes.reserve(pixels.size() * 4);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const auto& p = pixels[static_cast<std::size_t>(y) * width + x];
            bytes += static_cast<char>(p.r);
            bytes += static_cast<char>(p.g);
            bytes += static_cast<char>(p.b);
            bytes += static_cast<char>(p.a);
        }
    }
    return Brivel::Asset::HashCreator::ComputeMD5Hash(bytes);
}

class Fetcher {
public:
    Fetcher()
        : rawFolder_(Engine::Paths::temporaryCachePath() / "raw"),
          images_(client_, "", rawFolder_.string(), {50, 50, 0, 0}),
          texts_(client_, "", {50, 50, 0, 0}) {}

    void Image(const std::string& url, bool downloadOnly) {
        auto& references = references_[url];
        if (!references) references = std::make_shared<Engine::CompositeDisposable>();
        ++unanswered_;
        auto answered = std::make_shared<bool>(false);
        images_.LoadAsync(url, references, downloadOnly)
            .Subscribe(
                [url, answered](const std::shared_ptr<Engine::Texture2D>& texture) {
                    *answered = true;
                    if (texture && texture->IsAlive())
                        Print("image " + url + " " + std::to_string(texture->width()) + " " + std::to_string(texture->height()) +
                              " " + PixelsMd5(*texture));
                    else
                        Print("image " + url + " none");
                },
                [this, url, answered] {
                    if (!*answered) Print("image " + url + " none");
                    --unanswered_;
                });
    }

    void Text(const std::string& url) {
        ++unanswered_;
        auto answered = std::make_shared<bool>(false);
        texts_.LoadAsync(url).Subscribe(
            [url, answered](const std::optional<std::string>& text) {
                *answered = true;
                if (text)
                    Print("text " + url + " " + std::to_string(text->size()) + " " + Brivel::Asset::HashCreator::ComputeMD5Hash(*text));
                else
                    Print("text " + url + " none");
            },
            [this, url, answered] {
                if (!*answered) Print("text " + url + " none");
                --unanswered_;
            });
    }

    void Release(const std::string& url) {
        const auto found = references_.find(url);
        if (found == references_.end()) return;
        found->second->Dispose();
        references_.erase(found);
    }

    void Frame() {
        clock_.PumpUntil(
            [this] {
                return client_->PendingCount() == 0 && Engine::ThreadPool::IsIdle() && Engine::MainThread::PendingCount() == 0;
            },
            5.0);
        clock_.Advance(Engine::TestClock::DefaultDelta);
    }

    // Frames until `done` holds, for at most a minute of frames.
    template <class Done>
    void FramesUntil(Done done) {
        for (int frame = 0; frame < 3600 && !done(); ++frame) Frame();
    }
    void Wait() {
        FramesUntil([this] { return unanswered_ == 0; });
    }
    void Finish() {
        FramesUntil([this] {
            return unanswered_ == 0 && !images_.downloader().IsUpdating() && !texts_.downloader().IsUpdating() &&
                   client_->PendingCount() == 0;
        });
    }

    void Memory() {
        for (const auto& [name, info] : images_.textureCache())
            Print("memory " + name + " refs=" + std::to_string(info->referenceCount));
    }

    void Disk() {
        std::vector<std::string> files;
        std::error_code error;
        const fs::path root = Engine::Paths::temporaryCachePath();
        for (fs::recursive_directory_iterator it(rawFolder_, error), end; !error && it != end; it.increment(error))
            if (it->is_regular_file(error)) files.push_back(fs::relative(it->path(), root, error).generic_string());
        std::sort(files.begin(), files.end());
        for (const auto& file : files) Print("disk " + file);
    }

    Brivel::Asset::RawImageLoader& images() { return images_; }

private:
    static void Print(const std::string& line) { std::cout << line << '\n' << std::flush; }

    Engine::TestClock clock_;
    std::shared_ptr<Engine::Net::HttpClient> client_ = std::make_shared<Engine::Net::HttpClient>();
    fs::path rawFolder_;
    Brivel::Asset::RawImageLoader images_;
    Tamsine::TextFileLoader texts_;
    std::map<std::string, std::shared_ptr<Engine::CompositeDisposable>> references_;
    int unanswered_ = 0;
};

void RunScript(Fetcher& fetcher);

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(usageText, stdout);
            return 0;
        }
        std::fprintf(stderr, "urlfetch: unknown option %s\n", arg.c_str());
        return 2;
    }

    try {
        Fetcher fetcher;
        RunScript(fetcher);
        fetcher.Finish();
    } catch (const BadScriptLine& bad) {
        std::fprintf(stderr, "%s\n", bad.message.c_str());
        return 2;
    }
    return 0;
}

namespace {

void RunScript(Fetcher& fetcher) {
    std::string line;
    int number = 0;
    while (std::getline(std::cin, line)) {
        ++number;
        const std::vector<std::string> parts = Tools::Words(line);
        if (parts.empty()) continue;
        const std::string& command = parts[0];
        const std::size_t args = parts.size() - 1;
        if (command == "image" && (args == 1 || (args == 2 && parts[2] == "downloadonly"))) {
            fetcher.Image(parts[1], args == 2);
        } else if (command == "text" && args == 1) {
            fetcher.Text(parts[1]);
        } else if (command == "release" && args == 1) {
            fetcher.Release(parts[1]);
        } else if (command == "compress" && args == 1) {
            const auto seconds = NumberOf(parts[1]);
            if (!seconds) BadLine(number, "compress needs a number of seconds");
            fetcher.images().Compress(static_cast<float>(*seconds));
        } else if (command == "clear" && args == 0) {
            fetcher.images().Clear();
        } else if (command == "clearcache" && args == 2 && (parts[1] == "true" || parts[1] == "false")) {
            const auto days = NumberOf(parts[2]);
            if (!days || *days != static_cast<int>(*days)) BadLine(number, "clearcache needs a whole number of days");
            fetcher.images().ClearCache(parts[1] == "true", static_cast<int>(*days));
        } else if (command == "frames" && args == 1) {
            const auto frames = NumberOf(parts[1]);
            if (!frames || *frames != static_cast<int>(*frames) || *frames > 1e6) BadLine(number, "frames needs a whole number");
            for (int i = 0; i < static_cast<int>(*frames); ++i) fetcher.Frame();
        } else if (command == "wait" && args == 0) {
            fetcher.Wait();
        } else if (command == "memory" && args == 0) {
            fetcher.Memory();
        } else if (command == "disk" && args == 0) {
            fetcher.Disk();
        } else {
            BadLine(number, "cannot read: " + line.substr(0, 200));
        }
    }
}

}  // namespace
