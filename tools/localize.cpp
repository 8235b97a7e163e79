// Runs the localisation service on the built-in resources ($PLUMETTA_RESOURCES) and their
// configuration, with a content facade that has no manifest yet, from a script on stdin:
//   url URL                 the remote sheet's address
//   load CODE local|remote  -> load true|false event|quiet
//   get KEY                 -> text KEY=VALUE (line breaks as \n)
//   culture                 -> culture NAME|none
//   font                    -> font BASE|none, then fallback PATH for each fallback in order
//   locales                 -> locales CODE,...
// Log warnings go to stderr; a bad line gives one line on stderr and exit 2.

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/asset/facade/AssetHandler.h"
#include "app/config/LocalizeConfiguration.h"
#include "app/localize/LocalizeService.h"
#include "engine/core/CultureInfo.h"
#include "engine/core/Debug.h"
#include "engine/core/MainThread.h"
#include "engine/core/TestClock.h"
#include "engine/net/HttpClient.h"
#include "engine/tasks/ThreadPool.h"
#include "engine/text/FontAsset.h"
#include "framework/core/SecureString.h"
#include "tools/ToolSupport.h"

namespace {

constexpr const char* usageTextOfLocalize =
    "usage: localize [--sheet-url URL] < SCRIPT\n"
    "Runs the localisation service on the resources root ($PLUMETTA_RESOURCES) with URL as the\n"
    "remote sheet. Script lines:\n"
    "  url URL                 set the remote sheet's address\n"
    "  load CODE local|remote  load the built-in or the remote sheet -> load true|false event|quiet\n"
    "  get KEY                 -> text KEY=VALUE (line breaks as \\n)\n"
    "  culture                 -> culture NAME|none\n"
    "  font                    -> font BASE|none, then fallback PATH per fallback in order\n"
    "  locales                 -> locales CODE,...\n";

constexpr int MaxFramesOfLocalize = 60 * 60;

void PrintOfLocalize(const std::string& line) { std::cout << line << '\n' << std::flush; }

std::string EscapedOfLocalize(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += "\\n";
        } else if (text[i] == '\n') {
            out += "\\n";
        } else {
            out += text[i];
        }
    }
    return out;
}

class LocalizeRun {
public:
    explicit LocalizeRun(std::string sheetUrl)
        : asset_(std::make_unique<Tamsine::AssetHandler>(client_, "", Brivel::SecureString(), "")) {
        auto config = Tamsine::LocalizeConfiguration::Load();
        if (!config) config = std::make_shared<const Tamsine::LocalizeConfiguration>();
        Tamsine::AssetHandler* asset = asset_.get();
        service_ = std::make_unique<Tamsine::LocalizeService>(config, std::move(sheetUrl), asset->Localize(),
                                                              asset->TextFile(), asset->Font(),
                                                              [asset] { return asset->IsValid(); });
        events_.Add(service_->RefreshFontObservable().Subscribe(
            [this](const std::shared_ptr<Engine::FontAsset>&) { ++fontEvents_; }));
    }
    ~LocalizeRun() {
        events_.Dispose();
        service_.reset();
        asset_->Dispose();
    }

    void Url(std::string url) { service_->UpdateAwsServer(std::move(url)); }

    void Load(const std::string& code, bool local) {
        const int before = fontEvents_;
        Engine::Task<bool> load = service_->LoadAsync(code, local);
        for (int frame = 0; frame < MaxFramesOfLocalize && !load.IsCompleted(); ++frame) Frame();
        const bool ok = load.IsCompletedSuccessfully() && load.Result();
        PrintOfLocalize(std::string("load ") + (ok ? "true" : "false") + (fontEvents_ > before ? " event" : " quiet"));
    }

    void Get(const std::string& key) { PrintOfLocalize("text " + key + "=" + EscapedOfLocalize(service_->Get(key))); }

    void Culture() {
        const Engine::CultureInfo* culture = service_->GetCulture();
        PrintOfLocalize("culture " + (culture ? culture->Name() : std::string("none")));
    }

    void Font() {
        const auto base = service_->GetTmpFontAsset();
        PrintOfLocalize("font " + (base ? base->name() : std::string("none")));
        if (!base) return;
        for (const auto& fallback : base->fallbackFontAssetTable()) PrintOfLocalize("fallback " + fallback->sourcePath());
    }

    void Locales() {
        std::string line = "locales ";
        bool first = true;
        for (const auto& code : service_->GetAvailableLocales()) {
            line += (first ? "" : ",") + code;
            first = false;
        }
        PrintOfLocalize(line);
    }

private:
    void Frame() {
        clock_.PumpUntil([] { return Engine::ThreadPool::IsIdle() && Engine::MainThread::PendingCount() == 0; }, 5.0);
        if (client_->PendingCount() > 0) clock_.PumpUntil([this] { return client_->PendingCount() == 0; }, 1.0 / 60);
        clock_.Advance(Engine::TestClock::DefaultDelta);
    }

    Engine::TestClock clock_;
    std::shared_ptr<Engine::Net::HttpClient> client_ = std::make_shared<Engine::Net::HttpClient>();
    std::unique_ptr<Tamsine::AssetHandler> asset_;
    std::unique_ptr<Tamsine::LocalizeService> service_;
    Engine::CompositeDisposable events_;
    int fontEvents_ = 0;
};

void RunScriptOfLocalize(LocalizeRun& run) {
    std::string line;
    int number = 0;
    while (std::getline(std::cin, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto words = Tools::Words(line);
        if (words.empty()) continue;
        const std::string& command = words[0];
        if (command == "url" && words.size() == 2) {
            run.Url(words[1]);
        } else if (command == "load" && words.size() == 3 && (words[2] == "local" || words[2] == "remote")) {
            run.Load(words[1], words[2] == "local");
        } else if (command == "get" && words.size() >= 2 && line.rfind("get ", 0) == 0) {
            // The key is the rest of the line, as it stands.
            run.Get(line.substr(4));
        } else if (command == "culture" && words.size() == 1) {
            run.Culture();
        } else if (command == "font" && words.size() == 1) {
            run.Font();
        } else if (command == "locales" && words.size() == 1) {
            run.Locales();
        } else {
            Tools::FailScriptLine("localize", number, "cannot read: " + line.substr(0, 200));
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (Tools::AsksForHelp(argc, argv)) {
        std::fputs(usageTextOfLocalize, stdout);
        return 0;
    }
    std::string sheetUrl;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--sheet-url" && i + 1 < argc) {
            sheetUrl = argv[++i];
        } else if (arg == "--sheet-url") {
            std::fprintf(stderr, "localize: --sheet-url needs an address\n");
            return 2;
        } else {
            std::fprintf(stderr, "localize: unknown option %s\n", arg.c_str());
            return 2;
        }
    }
    try {
        LocalizeRun run(sheetUrl);
        RunScriptOfLocalize(run);
    } catch (const Tools::BadScriptLine& bad) {
        std::fprintf(stderr, "%s\n", bad.message.c_str());
        return 2;
    }
    return 0;
}
