// The home scene's load to its feed end, under the test clock, against an in-process local server
// on loopback that serves the build's generated catalogue (already downloaded and cached: the
// manifest, the masters and the first load's content are fetched before timing) and a
// recommendation page of 20 posts of other users, each one dressed avatar in a room. The app's
// operator is built as at start-up and signed in as the seed's account.
//
// BM_HomeLoad (ms): from the scene switcher's request to load the home scene again to the load's
// feed end: the unload of the previous load, the curtain, the home model, the feed's request and
// its 20 posts converted, the main post viewer opened over them, the header and footer presenter.
// Each iteration lists 20 new posts, since the recommendation feed leaves out what a user watched.
// BM_ViewerOpen (ms), the peer: only the main post presenter's OpenListAsync(true, true) over the
// same loaded page, after the viewer was cleared; home_vs_viewer is the ratio.
// BM_RegistryLookup (ns): the registry's answer for a presenter already built in this load.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/application/ApplicationOperator.h"
#include "app/asset/facade/AssetHandler.h"
#include "app/define/SceneType.h"
#include "app/home/HomeScene.h"
#include "app/master/MasterHandler.h"
#include "app/post/presenter/PostThumbPresenter.h"
#include "app/scenes/SceneHandler.h"
#include "app/scenes/SceneLoadParam.h"
#include "app/ui/post/PostThumbListView.h"
#include "app/user/UserModel.h"
#include "bench/AppBenchSite.h"
#include "engine/core/Debug.h"
#include "engine/core/MainThread.h"
#include "engine/core/Object.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/input/Screen.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/NativeTextPlugin.h"
#include "engine/render/CameraRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/tasks/ThreadPool.h"
#include "engine/window/CanvasDrawSource.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/RequestArgs.h"
#include "localserver/FeedStore.h"
#include "localserver/PostStore.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "localserver/ServerClock.h"
#include "localserver/SocialStore.h"
#include "tools/LoopbackConfiguration.h"
#include "tools/LoopbackApplication.h"
#include "tools/UnaryCallCounter.h"

#ifndef PLUMETTA_BENCH_AVATAR_CONTENT
#error "PLUMETTA_BENCH_AVATAR_CONTENT names the generated catalogue"
#endif
#ifndef PLUMETTA_BENCH_MASTER
#error "PLUMETTA_BENCH_MASTER names the fixture master tables"
#endif

namespace {

// The same number as meetup_page in Seed; change the two together.
constexpr int PagePosts = 20;
// Bounds every wait for a load or a task: 6000 frames of 1/60 s are 100 seconds on the test clock,
// after which the wait counts as failed instead of hanging.
constexpr int FrameLimit = 6000;
constexpr double FrameSeconds = 1.0 / 60;

// Build signs in with the uid of the account given here. The posts are written by mid-other, the
// second user, so that the feed shows them as another user's.
constexpr const char* Seed = R"({"accounts": [{"uid": "bench-home", "signin": {"profile": {"mid": "mid-bench",
    "name": "bench", "avatars": [{"avatarId": "1", "name": "bench", "fashionList": [
    {"category": "SKIN", "id": "C00001-A-001-skinc"}, {"category": "FACELINE", "id": "C00001-A-001-face01"},
    {"category": "EYE", "id": "C00001-A-001-eye01"}, {"category": "HAIR", "id": "C00001-A-001-hair01"},
    {"category": "DRESS", "id": "C00001-A-001-dress01"}]}]}}}], "users": ["mid-other"],
    "limits": {"meetup_page": 20}})";

pb::EquippedItem Worn(pb::ItemCategory category, const char* id) {
    pb::EquippedItem item;
    item.set_category(category);
    item.set_id(id);
    return item;
}

// The parity of the number picks hair and dress: post 3 wears hair01 and dress01, post 4 hair02
// and dress02. A page therefore needs just two outfits from the catalogue, and both are already
// fetched by the first load.
pb::PostInfo DressedPost(const std::string& id, int number) {
    pb::PostInfo post;
    post.set_post_id(id);
    post.set_caption_body("ベンチのコーデ " + std::to_string(number));
    post.mutable_like_state()->set_count(number);
    // Must agree with the number of images added below, which is one.
    post.set_post_image_count(1);
    auto* image = post.add_image_list();
    image->set_image_id(id + "-0");
    auto* solo = image->mutable_solo_v2();
    solo->mutable_profile()->set_mid("mid-other");
    solo->mutable_profile()->set_name("other");
    auto* avatar = solo->add_avatar_list();
    // Gives each post of a page an avatar id of its own, 100 to 119 for the 20 posts.
    avatar->set_avatar_id(100 + number);
    avatar->set_name("other");
    for (const auto& item : {Worn(pb::SKIN, "C00001-A-001-skinc"), Worn(pb::FACELINE, "C00001-A-001-face01"),
                             Worn(pb::EYE, "C00001-A-001-eye01"), Worn(pb::EYEBROW, "C00001-A-001-brow01"),
                             Worn(pb::HAIR, number % 2 ? "C00001-A-001-hair01" : "C00001-A-001-hair02"),
                             Worn(pb::DRESS, number % 2 ? "C00001-A-001-dress01" : "C00001-A-001-dress02")})
        *avatar->add_fashion_list() = item;
    *solo->add_room_list() = Worn(pb::PLACE, "R00001-S-001-place01");
    return post;
}

// One signed-in app and its server, shared by the three benchmarks. The order of the fields
// matters: later initialisers read earlier fields, and destruction runs the other way round.
struct HomeBenchSite {
    Engine::ScopedPaths paths;
    Engine::TestClock clock;
    std::shared_ptr<Engine::Platform::NativeTextPlugin> nativeText =
        std::make_shared<Engine::Platform::NativeTextPlugin>();
    Engine::Platform::AndroidClassRegistration nativeTextRegistration = nativeText->Register();
    // Reads paths, so it has to be declared after it.
    std::filesystem::path masters = paths.temporaryCachePath() / "masters";
    std::shared_ptr<LocalServer::ManualServerClock> serverClock = std::make_shared<LocalServer::ManualServerClock>();
    std::unique_ptr<LocalServer::Server> server;
    Tools::UnaryCallCounter unaryCalls;
    Tamsine::ApplicationConfiguration configuration;
    Engine::ObjectRef<Engine::GameObject> root;
    std::unique_ptr<Tamsine::ApplicationOperator> app;
    Engine::ObjectRef<Tamsine::Home::HomeScene> home;
    Engine::CompositeDisposable subscriptions;
    // Raised by the subscription made in Build each time a home scene reports its feed end;
    // LoadToFeed waits for it to grow.
    int feedEnds = 0;
    // Numbers the pages so that no post id is used twice.
    int pages = 0;
    // The mean that BM_HomeLoad leaves for the ratio in BM_ViewerOpen; 0 until that benchmark has
    // ended well.
    double loadMs = 0;
    // Why the site cannot run; empty once it can.
    std::string error;

    HomeBenchSite() { error = AppBenchSite::Prepare([this] { return Build(); }); }
    // The subscriptions go first because their handlers use this object, then the app, and last
    // the server it talks to. Build can return before the app or the server exists, hence the null
    // tests.
    ~HomeBenchSite() {
        subscriptions.Dispose();
        if (app) app->Dispose();
        app.reset();
        if (server) server->Shutdown();
    }
    HomeBenchSite(const HomeBenchSite&) = delete;
    HomeBenchSite& operator=(const HomeBenchSite&) = delete;

    // Returns the reason for a failure, or an empty string when the site is ready. The steps
    // depend on each other: server and seed, app, sign-in, manifest, masters, then a first load.
    std::string Build() {
        const std::filesystem::path content = PLUMETTA_BENCH_AVATAR_CONTENT;
        if (!std::filesystem::is_directory(content / "tree")) return "no generated catalogue (build the avatar_content target)";
        std::filesystem::create_directories(masters);
        // The catalogue's folder comes second, so its table replaces a fixture table of the same
        // file name. The copies must be complete before the server loads the folder below.
        for (const std::filesystem::path& from : {std::filesystem::path(PLUMETTA_BENCH_MASTER), content / "master"})
            for (const auto& entry : std::filesystem::directory_iterator(from))
                if (entry.path().extension() == ".json")
                    std::filesystem::copy_file(entry.path(), masters / entry.path().filename(),
                                               std::filesystem::copy_options::overwrite_existing);
        Engine::Screen::SetResolution(750, 1334);
        Engine::CameraRenderer::Install(false);
        Engine::CanvasDrawSource::Install();
        LocalServer::ServerOptions options;
        // The site keeps hold of this clock and moves it in Frame, so the server's time follows
        // the test clock.
        options.clock = serverClock;
        options.staticRoot = content / "tree";
        server = std::make_unique<LocalServer::Server>(options);
        server->master().LoadFolder(masters);
        server->Start();
        const auto uids = LocalServer::ApplySeedText(*server, Seed);
        // The first load below needs a page to show, so one is listed before the app starts.
        NewPage();

        configuration = Tools::LoopbackContentConfiguration(*server);
        Tamsine::Home::HomeScene::Register();
        app = Tools::StartApplication(root, configuration, unaryCalls);

        auto& user = *app->UserModel();
        user.Auth().UpdateUid(uids.front());
        Engine::Task<Tamsine::User::UserModel::SignInResult> signing =
            user.SignInAsync(std::make_shared<const Brivel::Net::RequestArgs>());
        // Finish runs the frames the task needs. The result is read only after it returned true,
        // since a task that failed or timed out has none.
        if (!Finish(signing) || signing.Result().first != pb::SignInResponse::SUCCESS) return "the sign-in failed";
        Engine::Task<bool> manifest = app->Asset()->LoadManifestAsync();
        if (!Finish(manifest) || !manifest.Result()) return "the catalogue's manifest did not load";
        Engine::Task<bool> loading = app->Master()->LoadAsync({});
        if (!Finish(loading) || !loading.Result()) return "the masters did not load";

        // Each load brings a new HomeScene object, so the scene is looked up again after every
        // scene load. This must be in place before the first LoadToFeed, which would otherwise
        // never see a feed end.
        subscriptions.Add(Engine::SceneManager::sceneLoaded().Subscribe(
            [this](const std::pair<Engine::Scene, Engine::LoadSceneMode>& loaded) {
                // The comparison with home keeps a scene that is already known from being
                // subscribed twice, which would count one feed end as two.
                for (Engine::GameObject* object : loaded.first.GetRootGameObjects())
                    if (auto* scene = object->GetComponent<Tamsine::Home::HomeScene>(); scene && scene != home.Get()) {
                        home = Engine::ObjectRef<Tamsine::Home::HomeScene>(scene);
                        subscriptions.Add(scene->LoadEndObservable().Subscribe([this](Tamsine::Home::HomeScene::LoadEnd end) {
                            // Other kinds of load end are ignored, so a load that ends without its
                            // feed runs into the frame limit.
                            if (end == Tamsine::Home::HomeScene::LoadEnd::Feed) ++feedEnds;
                        }));
                    }
            }));
        // The first load fetches the content the posts wear; the timed ones find it cached.
        if (!LoadToFeed()) return "the first load did not reach the feed";
        // Two seconds on the test clock, for work that goes on after the feed end to finish before
        // anything is timed.
        for (int i = 0; i < 120; ++i) Frame();
        return {};
    }

    // The recommendation page the next load gets.
    void NewPage() {
        // Ids are built from page and position. Build makes page 1, so the first timed load gets
        // bench-2-0 to bench-2-19.
        std::vector<std::string> ids;
        ++pages;
        for (int i = 0; i < PagePosts; ++i) {
            const std::string id = "bench-" + std::to_string(pages) + "-" + std::to_string(i);
            // Each post goes into both stores before the feed lists its id, so the feed never
            // names a post the server lacks.
            server->social().AddPost(id);
            server->posts().AddPost(DressedPost(id, i));
            ids.push_back(id);
        }
        server->feeds().SetMeetUp(std::move(ids));
    }

    // True when no unary call, main-thread callback, pool job or HTTP request is outstanding.
    // Before the app exists there is no HTTP client to ask.
    bool Idle() {
        const auto* http = app ? app->Asset()->HttpClient().get() : nullptr;
        return unaryCalls.Live() == 0 && Engine::MainThread::PendingCount() == 0 && Engine::ThreadPool::IsIdle() &&
               (!http || http->PendingCount() == 0);
    }

    // Waits for background work first and then steps the clock by one frame, so the number of
    // frames a load takes depends little on thread speed. The wait is real time and counts in the
    // measured times. It is bounded, and the frame runs even if work is still pending.
    void Frame() {
        clock.PumpUntil([this] { return Idle(); }, 5);
        clock.Advance(FrameSeconds);
        // Ticks since the Unix epoch divided by the ticks in a millisecond.
        serverClock->SetUnixMilliseconds((Engine::Clocks::WallTicks() - Engine::Clocks::UnixEpochTicks) /
                                         (Engine::Clocks::TicksPerSecond / 1000));
    }

    // Runs frames until the task ends or the limit is reached. A task that is already complete
    // costs no frame; one that failed or is still running gives false.
    template <class T>
    bool Finish(const Engine::Task<T>& task) {
        for (int i = 0; i < FrameLimit && !task.IsCompleted(); ++i) Frame();
        return task.IsCompletedSuccessfully();
    }

    bool LoadToFeed() {
        // Taken before the request, so a feed end that came during the call itself would still be
        // counted.
        const int before = feedEnds;
        app->SceneEntity().LoadScene(Tamsine::SceneType::Home, Tamsine::SceneLoadParam(), {});
        for (int i = 0; i < FrameLimit && feedEnds == before; ++i) Frame();
        return feedEnds > before;
    }

    // Built by the first benchmark that asks and kept until the process exits, so start-up and the
    // first load are paid once, outside the timed sections. A failed build is not tried again:
    // each benchmark reports the same error.
    static HomeBenchSite& Instance() {
        static HomeBenchSite site;
        return site;
    }
};

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

void BM_HomeLoad(benchmark::State& state) {
    HomeBenchSite& site = HomeBenchSite::Instance();
    if (!site.error.empty()) {
        state.SkipWithError(site.error.c_str());
        return;
    }
    double total = 0;
    for (auto _ : state) {
        // Listing the posts is the server's preparation and stays outside the time.
        site.NewPage();
        const auto start = Clock::now();
        if (!site.LoadToFeed()) {
            state.SkipWithError("a load did not reach the feed");
            return;
        }
        const double ms = Milliseconds(start);
        total += ms;
        // The library takes seconds: 250 ms is passed as 0.25.
        state.SetIterationTime(ms / 1000);
    }
    // A failed load returns before this line, which leaves loadMs at 0 and the ratio unreported.
    site.loadMs = state.iterations() ? total / static_cast<double>(state.iterations()) : 0;
    state.counters["load_ms"] = site.loadMs;
}
// Registered before BM_ViewerOpen, which by default runs later and reads loadMs.
BENCHMARK(BM_HomeLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ViewerOpen(benchmark::State& state) {
    HomeBenchSite& site = HomeBenchSite::Instance();
    auto* scene = site.home.Get();
    auto* main = scene ? scene->MainPostPresenter() : nullptr;
    // Either the site failed or no home scene with a main presenter is there; the site's own error
    // is preferred in the message.
    if (!site.error.empty() || !main) {
        state.SkipWithError(site.error.empty() ? "no main feed" : site.error.c_str());
        return;
    }
    double total = 0;
    for (auto _ : state) {
        // Clearing, and the two frames in which it takes effect, come before the start time, so
        // each iteration opens from an emptied viewer and only the opening is measured.
        main->Clear();
        for (int i = 0; i < 2; ++i) site.Frame();
        const auto start = Clock::now();
        Engine::Task<void> opening = main->OpenListAsync(true, true);
        if (!site.Finish(opening)) {
            state.SkipWithError("the viewer did not open");
            return;
        }
        const double ms = Milliseconds(start);
        total += ms;
        state.SetIterationTime(ms / 1000);
    }
    const double viewerMs = state.iterations() ? total / static_cast<double>(state.iterations()) : 0;
    state.counters["open_ms"] = viewerMs;
    // Left out when BM_HomeLoad did not run, as with a filter. A load of 300 ms against an opening
    // of 100 ms gives 3.
    if (viewerMs > 0 && site.loadMs > 0) state.counters["home_vs_viewer"] = site.loadMs / viewerMs;
}
BENCHMARK(BM_ViewerOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_RegistryLookup(benchmark::State& state) {
    HomeBenchSite& site = HomeBenchSite::Instance();
    auto* scene = site.home.Get();
    // This test already asks for the presenter once, so the timed loop meets only one that has
    // been built.
    if (!site.error.empty() || !scene || !scene->MainPostPresenter()) {
        state.SkipWithError(site.error.empty() ? "no main feed" : site.error.c_str());
        return;
    }
    // DoNotOptimize keeps the compiler from dropping a call whose answer is not used.
    for (auto _ : state) benchmark::DoNotOptimize(scene->MainPostPresenter());
}
BENCHMARK(BM_RegistryLookup)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
