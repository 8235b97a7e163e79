/*
 * Drives the localize service and its source loader end to end, over temporary resource files, a
 * local HTTP server for the remote sheet and fake loaders for content assets. A load started by a
 * test moves on only while the clock is pumped and advanced, so tests wait through the fixture's
 * helpers. The tests then compare what a load leaves behind: texts, loaded code, culture, fallback
 * fonts and refresh events, which do not all change together when a step fails. The shared
 * validity flag switches between built-in files and content assets.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/asset/TextFileLoader.h"
#include "app/config/LocalizeConfiguration.h"
#include "app/localize/LocalizeService.h"
#include "engine/core/CultureInfo.h"
#include "engine/core/Paths.h"
#include "engine/core/Resources.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/TestClock.h"
#include "engine/net/HttpClient.h"
#include "engine/rx/Factories.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/text/Font.h"
#include "engine/text/FontAsset.h"
#include "framework/asset/FontAsset.h"
#include "framework/asset/TextAsset.h"
#include "framework/core/DataCompressor.h"
#include "localserver/HttpServer.h"
#include "tests/support/LogCapture.h"

namespace Tamsine {
namespace localize_service_test {

namespace fs = std::filesystem;
using Engine::LogType;
using Engine::Testing::LogCapture;

constexpr const char* kCjkFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

// The locales differ on purpose: ja has both an extra font and an Android font name, en has just
// the font name, fr has neither, and ko has a language for which no culture is found.
constexpr const char* kConfig = R"({"locales": [
    {"key": "ja", "language": "Japanese", "additionalFonts": true, "androidFontName": "NotoSansCJK-Regular",
     "iosFontName": "", "winFontName": "", "osxFontName": ""},
    {"key": "en", "language": "English", "additionalFonts": false, "androidFontName": "NotoSerif-Regular"},
    {"key": "fr", "language": "French", "additionalFonts": false},
    {"key": "ko", "language": "Korean", "additionalFonts": false}]})";

// The comment line, and the only_ja row with its empty cells, are part of the input the reader has
// to accept.
constexpr const char* kBuiltInSheet =
    "# built-in texts\nkey,ja,en,fr,ko\ngreeting,こんにちは,Hello,Bonjour,안녕\nonly_ja,日本語,,,\n";
// Semicolons here, commas above: both separators must be read. The greetings differ as well, so a
// text tells which sheet it came from.
constexpr const char* kRemoteSheet = "key;ja;en;fr;ko\ngreeting;リモート;Remote;Distant;원격\n";

// Stands in for a content loader. A request is recorded, then answered at once from the assets
// map, with a null pointer for a name that is not there. With hold set the caller gets the pending
// subject instead, which leaves a load stopped at that step. The bundle and variant forms record
// nothing and answer null.
template <class T>
class FakeLoader : public Brivel::Asset::IAssetLoader<T> {
public:
    using Stream = Engine::Rx::Observable<std::shared_ptr<T>>;

    Stream LoadAsync(const std::string& assetName, bool prioritize) override {
        // Recorded before the hold check, so a test can see a request that is still unanswered.
        requests.push_back({assetName, prioritize});
        if (hold) return pending;
        const auto found = assets.find(assetName);
        return Engine::Rx::Return(found == assets.end() ? std::shared_ptr<T>() : found->second);
    }
    Stream LoadVariantAsync(const std::string&, const std::string&, bool) override { return Nothing(); }
    Stream LoadBundleAsync(const std::string&, const std::string&, bool) override { return Nothing(); }
    Stream LoadBundleVariantAsync(const std::string&, const std::string&, const std::string&, bool) override {
        return Nothing();
    }

    struct Call {
        std::string name;
        bool prioritize;
    };
    std::vector<Call> requests;
    std::map<std::string, std::shared_ptr<T>> assets;
    // Requests stay unanswered until `pending` answers them.
    bool hold = false;
    Engine::Rx::Subject<std::shared_ptr<T>> pending;

private:
    static Stream Nothing() { return Engine::Rx::Return(std::shared_ptr<T>()); }
};

// Gives every test its own resource folder, site folder, server and service. The service works on
// references to the loaders held here, so it has to go before them.
class LocalizeServiceTest : public testing::Test {
protected:
    // The order matters: the platform is set before the service exists because the service takes
    // it when it starts, and the server runs before MakeService asks for its address. The four
    // built-in sheets hold the same bytes under different names.
    void SetUp() override {
        Engine::SystemInfo::SetPlatform(Engine::RuntimePlatform::Android);
        resources = paths.root() / "resources";
        fs::create_directories(resources / "Localize");
        fs::create_directories(resources / "Fonts");
        fs::create_directories(paths.root() / "site");
        for (const char* code : {"ja", "en", "fr", "ko"}) WriteSheet(code, kBuiltInSheet);
        std::ofstream(paths.root() / "site" / "remote.csv") << kRemoteSheet;
        // The built-in locale font of ja: a link keeps the test free of a copy of the file.
        fs::create_symlink(kCjkFont, resources / "Fonts" / "include_ja.ttc");
        Engine::Resources::SetRoot(resources);
        server.Start();
        textFiles = std::make_unique<TextFileLoader>(client, "", Brivel::Asset::ParallelLoadParam{50, 50, 0, 0});
        service = MakeService();
        // Subscribed to this first service alone; a service a test makes later adds nothing to
        // events.
        service->RefreshFontObservable().Subscribe([this](const std::shared_ptr<Engine::FontAsset>& font) {
            events.push_back(font);
        });
    }
    // The service goes first, then the file loader it refers to, then the server. The resource
    // root and the platform are global, so they are put back for the next test.
    void TearDown() override {
        service.reset();
        textFiles.reset();
        server.Stop();
        Engine::Resources::SetRoot({});
        Engine::SystemInfo::Reset();
    }

    std::unique_ptr<LocalizeService> MakeService() {
        auto config = std::make_shared<const LocalizeConfiguration>(LocalizeConfiguration::FromJson(kConfig));
        // The lambda reads the flag at the time of each call, so a test can flip valid after the
        // service is built.
        return std::make_unique<LocalizeService>(config, server.BaseUrl() + "/remote.csv", texts, *textFiles, fonts,
                                                 [this] { return valid; });
    }
    // Packs a whole CSV under the code's file name, the form the built-in sheets have. The text is
    // not checked, so tests also use it to write broken sheets.
    void WriteSheet(const std::string& code, std::string_view sheet) {
        const auto bytes = Brivel::DataCompressor::CompressFromString(sheet);
        std::ofstream(resources / "Localize" / (code + ".bytes"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Plays at most 300 frames: each waits for the HTTP requests in flight, then advances the
    // clock so that continuations run. A task that never ends fails the test and gives false
    // instead of hanging, and Result() is read only once the task is complete.
    bool Run(Engine::Task<bool> task) {
        for (int frame = 0; frame < 300 && !task.IsCompleted(); ++frame) {
            clock.PumpUntil([&] { return client->PendingCount() == 0; }, 5);
            clock.Advance();
        }
        EXPECT_TRUE(task.IsCompleted());
        return task.IsCompleted() && task.Result();
    }
    bool Load(const std::string& code, bool local) { return Run(service->LoadAsync(code, local)); }
    // Keeps the order of the fallback table, since the tests compare order as well as content.
    std::vector<std::string> FallbackPaths() const {
        std::vector<std::string> found;
        for (const auto& fallback : service->GetTmpFontAsset()->fallbackFontAssetTable())
            found.push_back(fallback->sourcePath());
        return found;
    }

    Engine::TestClock clock;
    Engine::ScopedPaths paths;
    fs::path resources;
    // The initializer runs before SetUp and uses paths, so paths must stay declared above it, and
    // the site folder is created here as well.
    LocalServer::HttpServer server{[this] {
        LocalServer::HttpServerOptions options;
        fs::create_directories(paths.root() / "site");
        options.staticRoot = paths.root() / "site";
        return options;
    }()};
    std::shared_ptr<Engine::Net::HttpClient> client = std::make_shared<Engine::Net::HttpClient>();
    std::unique_ptr<TextFileLoader> textFiles;
    FakeLoader<Brivel::Asset::TextAsset> texts;
    FakeLoader<Brivel::Asset::FontAsset> fonts;
    // Stands for the manifest's validity: false means built-in files, true means content assets.
    bool valid = false;
    std::unique_ptr<LocalizeService> service;
    std::vector<std::shared_ptr<Engine::FontAsset>> events;
};

TEST_F(LocalizeServiceTest, BeforeAnyLoadThereAreNoTextsCultureOrEvent) {
    EXPECT_EQ(service->Get("greeting"), "");
    EXPECT_EQ(service->GetCulture(), nullptr);
    EXPECT_EQ(service->GetAvailableLocales(), (std::vector<std::string>{"ja", "en", "fr", "ko"}));
    EXPECT_TRUE(events.empty());
}

TEST_F(LocalizeServiceTest, LoadsTheBuiltInSheetWithCultureFontAndEvent) {
    service->UpdateLanguageCode("ja");
    // LoadLocalAsync takes no code; it loads the one set by UpdateLanguageCode just before.
    EXPECT_TRUE(Run(service->LoadLocalAsync()));
    EXPECT_EQ(service->Get("greeting"), "こんにちは");
    EXPECT_EQ(service->Get("absent"), "");
    EXPECT_EQ(service->LoadedLanguageCode(), "ja");
    EXPECT_TRUE(service->UseLocal());
    ASSERT_NE(service->GetCulture(), nullptr);
    EXPECT_EQ(service->GetCulture()->Name(), "ja-JP");
    ASSERT_EQ(events.size(), 1u);
    ASSERT_TRUE(events[0]);
    EXPECT_EQ(events[0], service->GetTmpFontAsset());
    EXPECT_EQ(events[0]->name(), "Noto Sans");
}

TEST_F(LocalizeServiceTest, ReloadRulesFollowTheCodeAndTheSource) {
    // The events field is the running total after the step, so a repeated number means that the
    // step raised none.
    struct Step {
        const char* code;
        bool local;
        bool result;
        std::size_t events;
        const char* greeting;
    };
    const Step steps[] = {
        {"ja", true, true, 1, "こんにちは"},
        {"ja", true, true, 1, "こんにちは"},  // the pair held: no reload, no event
        {"ja", false, true, 2, "リモート"},
        {"ja", false, true, 2, "リモート"},
        {"en", false, true, 3, "Remote"},
        {"en", true, true, 4, "Hello"},
        {"xx", true, false, 4, "Hello"},  // not configured: nothing changes
        {"ja", true, true, 5, "こんにちは"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.code) + (step.local ? " local" : " remote"));
        EXPECT_EQ(Load(step.code, step.local), step.result);
        EXPECT_EQ(events.size(), step.events);
        EXPECT_EQ(service->Get("greeting"), step.greeting);
    }
    // Four steps ask for the remote sheet, but the second ja one is the pair already held. That
    // leaves ja once and en once: a sheet is downloaded again for a new code, even though the file
    // has both columns.
    EXPECT_EQ(server.RequestCount("/remote.csv"), 2u);
}

// A sheet that cannot be read makes the load return false, but it does not stop the other steps.
// Texts, code and source stay those of the last good load, while culture, fonts and event move on
// to the new locale.
TEST_F(LocalizeServiceTest, UnreadableSheetsKeepTheTextsAndDoNotCountAsLoaded) {
    ASSERT_TRUE(Load("ja", true));
    LogCapture log;
    struct Case {
        const char* name;
        std::function<void()> breakSheet;
        bool local;
    };
    // The cases cover the ways to fail: bytes that do not inflate, a row with two cells under a
    // three-column header, a missing file, an empty download and a download that is not found.
    const Case cases[] = {
        {"not deflate", [this] { std::ofstream(resources / "Localize" / "ja.bytes") << "plain, not deflated"; }, true},
        {"short row", [this] { WriteSheet("ja", "key,en,ja\ngreeting,x\n"); }, true},
        {"missing", [this] { fs::remove(resources / "Localize" / "ja.bytes"); }, true},
        {"remote empty", [this] { std::ofstream(paths.root() / "site" / "remote.csv", std::ios::trunc); }, false},
        {"remote gone", [this] { fs::remove(paths.root() / "site" / "remote.csv"); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Another code loaded first, so that the broken pair is not the one held.
        ASSERT_TRUE(Load("en", true));
        const std::size_t before = events.size();
        c.breakSheet();
        EXPECT_FALSE(Load("ja", c.local));
        EXPECT_EQ(service->Get("greeting"), "Hello") << "the texts held stay";
        EXPECT_EQ(service->LoadedLanguageCode(), "en");
        // Holds for the remote cases too, because the source is still that of the local en load.
        EXPECT_TRUE(service->UseLocal());
        // The culture, the fonts and the event still follow the load.
        EXPECT_EQ(service->GetCulture()->Name(), "ja-JP");
        EXPECT_EQ(events.size(), before + 1);
        EXPECT_EQ(service->Fonts().currentLocale(), "ja");

        // Mended, the same pair reads again.
        WriteSheet("ja", kBuiltInSheet);
        std::ofstream(paths.root() / "site" / "remote.csv", std::ios::trunc) << kRemoteSheet;
        // This is the same code and source as the failed load. It is read again only because the
        // failure left en as the loaded pair; had ja been recorded, the load would be skipped and
        // the old texts would stay.
        EXPECT_TRUE(Load("ja", c.local));
        EXPECT_EQ(service->Get("greeting"), c.local ? "こんにちは" : "リモート");
        EXPECT_EQ(service->LoadedLanguageCode(), "ja");
    }
    EXPECT_TRUE(log.Contains(LogType::Warning, "sheet"));
}

// A missing column is not an unreadable sheet: the load succeeds with no texts, so the ja greeting
// is gone instead of being kept.
TEST_F(LocalizeServiceTest, ASheetWithoutTheCodesColumnEmptiesTheTexts) {
    ASSERT_TRUE(Load("ja", true));
    WriteSheet("en", "key,ja\ngreeting,x\n");
    EXPECT_TRUE(Load("en", true));
    EXPECT_EQ(service->Get("greeting"), "");
}

// The opposite split to an unreadable sheet: texts and loaded code are already ko when the culture
// lookup fails, while the culture stays that of ja. The one event counted is from the ja load, so
// the failed load raises none.
TEST_F(LocalizeServiceTest, ALanguageWithoutCultureFailsAfterTheTextsAreIn) {
    ASSERT_TRUE(Load("ja", true));
    EXPECT_FALSE(Load("ko", true));
    EXPECT_EQ(service->Get("greeting"), "안녕");
    EXPECT_EQ(service->LoadedLanguageCode(), "ko");
    EXPECT_EQ(service->GetCulture()->Name(), "ja-JP");
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(LocalizeServiceTest, AFailedFontStepFailsTheLoadButTheSheetStillReplacesTheTexts) {
    ASSERT_TRUE(Load("en", true));
    // Set after the en load, so that load still ran with an invalid manifest.
    valid = true;  // ja's extra font now comes from the content
    fonts.hold = true;
    Engine::CancellationTokenSource cancel;
    Engine::Task<bool> load = service->LoadAsync("ja", true, cancel.Token());
    EXPECT_FALSE(load.IsCompleted());
    // LoadAsync has already asked for the font before it returns; no frame has been played yet.
    ASSERT_EQ(fonts.requests.size(), 1u);
    EXPECT_EQ(fonts.requests[0].name, "ja");
    EXPECT_TRUE(fonts.requests[0].prioritize);
    // The held request is never answered, so cancelling is what ends the font step.
    cancel.Cancel();
    EXPECT_FALSE(Run(load));
    // The sheet step finishes on its own and its texts are in, yet the code, the culture and the
    // event count remain those of the en load.
    EXPECT_EQ(service->Get("greeting"), "こんにちは");
    EXPECT_EQ(service->LoadedLanguageCode(), "en");
    EXPECT_EQ(service->GetCulture()->Name(), "en-US");
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(LocalizeServiceTest, FallbacksAreTheLocaleFontThenTheSystemFont) {
    ASSERT_TRUE(Load("ja", true));
    const auto& fontManager = service->Fonts();
    ASSERT_TRUE(fontManager.localeFont());
    ASSERT_TRUE(fontManager.dynamicFont());
    // Both entries lead to the same file on disk, the first through the link made in SetUp. They
    // can be told apart because sourcePath keeps the path the font was opened with.
    EXPECT_EQ(FallbackPaths(),
              (std::vector<std::string>{(resources / "Fonts" / "include_ja.ttc").string(), kCjkFont}));
    const auto& system = *fontManager.dynamicFont();
    const auto& base = *service->GetTmpFontAsset();
    EXPECT_EQ(system.faceIndex(), 0);
    EXPECT_EQ(system.renderMode(), Engine::GlyphRenderMode::SDFAA);
    EXPECT_EQ(system.atlasWidth(), 512);
    EXPECT_EQ(system.atlasHeight(), 512);
    // Sampling size and padding must equal those of the base font, whatever they are, while the
    // atlas size is fixed at 512 by 512.
    EXPECT_EQ(system.samplingPointSize(), base.samplingPointSize());
    EXPECT_EQ(system.atlasPadding(), base.atlasPadding());

    // No extra fonts, but a platform font name: the system font alone.
    ASSERT_TRUE(Load("en", true));
    ASSERT_EQ(FallbackPaths().size(), 1u);
    EXPECT_EQ(fs::path(FallbackPaths()[0]).filename(), "NotoSerif-Regular.ttf");

    // Neither: no fallbacks.
    ASSERT_TRUE(Load("fr", true));
    EXPECT_TRUE(FallbackPaths().empty());

    // On another platform ja names no font (the platform is the one the service starts on).
    Engine::SystemInfo::SetPlatform(Engine::RuntimePlatform::LinuxPlayer);
    // A new service holds no loaded pair, so this load runs in full and its table shows nothing
    // left from the earlier locales.
    service = MakeService();
    ASSERT_TRUE(Load("ja", false));
    EXPECT_EQ(FallbackPaths(), (std::vector<std::string>{(resources / "Fonts" / "include_ja.ttc").string()}));
}

// The locale font is kept as long as the locale and the manifest's validity stay the same. Whether
// the sheet is local or remote plays no part in that choice.
TEST_F(LocalizeServiceTest, TheLocaleFontFollowsTheManifestsValidity) {
    auto content = std::make_shared<Brivel::Asset::FontAsset>("ja", Engine::Font::CreateFromFile(kCjkFont));
    fonts.assets["ja"] = content;
    struct Step {
        const char* code;
        bool local;
        bool valid;
        const char* source;  // "built-in", "content" or the same font as the step before
        std::size_t contentRequests;
    };
    // The ja steps in a row alternate local and remote because a load of the pair already held
    // would be skipped and never reach the fonts. In the third step validity turns true, so the
    // content is asked once; the fourth reuses that font and the count stays at 1.
    const Step steps[] = {
        {"ja", true, false, "built-in", 0},
        {"ja", false, false, "same", 0},    // validity as before: reused
        {"ja", true, true, "content", 1},   // the manifest became valid: from the content now
        {"ja", false, true, "same", 1},
        {"ja", true, false, "built-in", 1},  // and back
        {"en", true, false, "none", 1},
        {"ja", true, false, "built-in", 1},  // another locale was set up between: loaded again
    };
    std::shared_ptr<Engine::FontAsset> previous;
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.code) + (step.local ? " local" : " remote") + (step.valid ? " valid" : ""));
        valid = step.valid;
        ASSERT_TRUE(Load(step.code, step.local));
        const auto locale = service->Fonts().localeFont();
        const std::string source = step.source;
        if (source == "same") {
            EXPECT_EQ(locale, previous);
        } else if (source == "built-in") {
            ASSERT_TRUE(locale);
            EXPECT_NE(locale, previous);
            EXPECT_EQ(locale->sourcePath(), (resources / "Fonts" / "include_ja.ttc").string());
            EXPECT_TRUE(service->Fonts().useLocal());
        } else if (source == "content") {
            // The very font object of the content asset is expected here, not another one made
            // from the same file.
            EXPECT_EQ(locale, content->asset());
            EXPECT_FALSE(service->Fonts().useLocal());
        }
        if (source != "none") {
            ASSERT_FALSE(service->GetTmpFontAsset()->fallbackFontAssetTable().empty());
            // For ja the system font is in the table too, so being at the front means the locale
            // font is tried first.
            EXPECT_EQ(service->GetTmpFontAsset()->fallbackFontAssetTable().front(), locale);
        }
        EXPECT_EQ(fonts.requests.size(), step.contentRequests);
        previous = locale;
    }
}

TEST_F(LocalizeServiceTest, DisposeEmptiesTheTextsAndReleasesTheFonts) {
    ASSERT_TRUE(Load("ja", true));
    // The service object lives on after Dispose, and its getters must still answer, with empty
    // values.
    service->Dispose();
    EXPECT_EQ(service->Get("greeting"), "");
    EXPECT_EQ(service->GetTmpFontAsset(), nullptr);
    EXPECT_EQ(service->Fonts().currentLocale(), "");
}

// The task outlives the service that started it. When the delayed answer comes, the load must not
// report success for a service that is gone.
TEST_F(LocalizeServiceTest, AServiceDestroyedWhileARemoteSheetDownloadsIsLeftAlone) {
    server.ScriptDelay("/remote.csv", 0.2);
    Engine::Task<bool> load = service->LoadAsync("ja", false);
    EXPECT_FALSE(load.IsCompleted());
    service.reset();
    // Played by hand instead of through Run, which would fail the test if the task never
    // completed; here that is an accepted end, as is a result of false.
    for (int frame = 0; frame < 300 && !load.IsCompleted(); ++frame) {
        clock.PumpUntil([&] { return client->PendingCount() == 0; }, 5);
        clock.Advance();
    }
    textFiles.reset();
    EXPECT_TRUE(!load.IsCompleted() || !load.Result());
}

// Borrows the fixture's files, fakes and validity flag to test the source loader directly, without
// the service's culture and font steps.
class LocalizeSourceLoaderTest : public LocalizeServiceTest {};

TEST_F(LocalizeSourceLoaderTest, TheContentSheetIsUsedOnlyWhileTheManifestIsValid) {
    const auto deflated = Brivel::DataCompressor::CompressFromString("key,ja\ngreeting,コンテンツ\n");
    texts.assets["ja"] = std::make_shared<Brivel::Asset::TextAsset>("ja", deflated);
    // Two bytes that are not a deflated sheet, so the asset is found but cannot be read.
    texts.assets["en"] = std::make_shared<Brivel::Asset::TextAsset>("en", std::vector<std::uint8_t>{'x', 'y'});
    Localize::LocalizeSourceLoader loader(texts, *textFiles, [this] { return valid; });
    struct Case {
        const char* locale;
        bool valid;
        bool result;
        const char* greeting;
    };
    // With an invalid manifest ja comes from the built-in file. With a valid one, en (unreadable
    // asset) and fr (no asset) fail although both have a built-in sheet, so there is no falling
    // back.
    const Case cases[] = {
        {"ja", false, true, "こんにちは"},
        {"ja", true, true, "コンテンツ"},
        {"JA", true, true, nullptr},  // the asset's name is the lower-case code
        {"en", true, false, nullptr},
        {"fr", true, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        valid = c.valid;
        Localize::LocalizeDictionary result;
        EXPECT_EQ(Run(loader.LoadExternalAsync(c.locale, result)), c.result);
        if (c.greeting) {
            EXPECT_EQ(result.at("greeting"), c.greeting);
        }
    }
    std::vector<std::string> names;
    for (const auto& request : texts.requests) {
        names.push_back(request.name);
        EXPECT_FALSE(request.prioritize);
    }
    // Five cases but four names: the first never asks for content, and JA is asked for as ja.
    // Unlike the locale font, sheets are requested without priority.
    EXPECT_EQ(names, (std::vector<std::string>{"ja", "ja", "en", "fr"}));
}

}  // namespace localize_service_test
}  // namespace Tamsine
