// Publishing a solo post from the outfit model, on the generated catalogue: two dressed avatars of
// mine shown in a room of a space with a top and a bottom layer, and twenty decorations (eight
// texts, four hashtags, eight balloons).
//   BM_BuildNewPostRequest      the NewPost request built from the live picture with fixed picture
//                               addresses, the avatars' outfits saved, in µs (build_us)
//   BM_SerializeNewPostRequest  the same built request serialised alone: the floor (serialize_us)
//   BM_PublishLoopback          one whole publish against the in-process local server: both heads
//                               and the picture rendered and encoded, the URL request, three PUTs,
//                               NewPost and its answer, in ms (publish_ms)
// Every publish must be answered SUCCESS, or the benchmark stops with an error; the request
// benchmarks first publish their picture once, untimed, under the same rule.
// After the run "coord_publish build_vs_serialize=R" is printed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "bench/RigBenchCatalogue.h"

#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarCreator.h"
#include "app/coord/DecoItem.h"
#include "app/coord/model/DecoModel.h"
#include "app/coord/model/Model.h"
#include "app/post/PostAtelierCreator.h"
#include "app/room/RoomCreator.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/user/AvatarData.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserProfileModel.h"
#include "engine/core/Object.h"
#include "engine/core/SystemInfo.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "localserver/HttpServer.h"
#include "tests/app/coord/model/PublishLoopback.h"
#include "tests/app/coord/model/TwoAvatarsOfMine.h"

namespace {

using Tamsine::Coord::Model;

// The outfits share the eyes; each has its own dress and hair, and A adds a brow where B adds a
// lip.
const std::vector<std::string> OutfitA{"C00001-A-001-dress01", "C00001-A-001-hair01", "C00001-A-001-eye01",
                                       "C00001-A-001-brow01"};
const std::vector<std::string> OutfitB{"C00001-A-001-dress02", "C00001-A-001-hair02", "C00001-A-001-eye01",
                                       "C00001-A-001-lip01"};
// Attached in this order, the space before its two layers. The size, 3, is also the least number
// of room entries CheckRequest accepts.
const std::vector<std::string> RoomItems{"R00001-S-001-space01", "R00001-S-001-top01", "R00001-S-001-bottom01"};
// Sets how many decorations Build() makes and the exact number a request must carry. The mix of
// kinds depends on it as well, see the loop there.
constexpr int DecorationCount = 20;
const std::string Caption = "今日のコーデ #summer";
const std::vector<std::string> Tags{"summer", "twins", "dress"};

// Joins the lists without removing duplicates: 4 + 4 + 3 gives 11 entries, with the shared eyes in
// it twice. The local server is constructed with this list.
std::vector<std::string> OwnedItems() {
    std::vector<std::string> items = OutfitA;
    items.insert(items.end(), OutfitB.begin(), OutfitB.end());
    items.insert(items.end(), RoomItems.begin(), RoomItems.end());
    return items;
}

// Words for an error message. A null response has its own text, and since protobuf gives an empty
// name for a number outside the enum, such a result, say 99, reads "result 99".
std::string ResultName(const Model::NewPostResponsePtr& response) {
    if (!response) return "no response";
    const std::string name = pb::NewPostResponse::ResultType_Name(response->result());
    return name.empty() ? "result " + std::to_string(response->result()) : name;
}

// One site serves all three benchmarks, so the scene, the server's call log and the publish check
// carry over from one to the next. Failures are kept as text in error rather than aborting, and
// Ready() turns them into a skipped benchmark.
struct PublishSite : RigBench::Catalogue {
    std::unique_ptr<PublishLoopbackTesting::PublishLoopback> loopback;
    std::unique_ptr<Tamsine::SaveData::LocalDbAccessor> db;
    // Replaced as a whole by ForgetThumbnails() after the model has been built with it. The three
    // PUTs expected per publish depend on the model seeing that replacement.
    Tamsine::ClientUser::ClientUserAvatarModel avatars = CoordModelTesting::TwoAvatarsOfMine();
    Tamsine::User::UserProfileModel profile;
    Tamsine::UserInventoryModel owned{[] { return nullptr; }, [this](const std::string& id) {
                                          return source.items() ? source.items()->GetOrDefault(id) : nullptr;
                                      }};
    std::unique_ptr<Model> model;
    std::vector<Engine::ObjectRef<Tamsine::Avatar>> bodies;
    Engine::ObjectRef<Engine::GameObject> roomRoot;
    Engine::ObjectRef<Engine::GameObject> decoRoot;

    // If the catalogue already failed, its message is kept and nothing is built, which leaves
    // model null.
    PublishSite() {
        if (!error.empty()) return;
        error = Build();
    }
    // Has to cope with a Build() that stopped halfway, hence the null tests on the model, roots
    // and bodies. The model is disposed and released before the loopback whose service and
    // uploader it was given, and before the store.
    ~PublishSite() {
        if (model) model->Dispose();
        model.reset();
        for (auto* root : {roomRoot.Get(), decoRoot.Get()})
            if (root) Engine::Object::DestroyImmediate(root);
        for (auto& body : bodies)
            if (Tamsine::Avatar* live = body.Get()) Engine::Object::DestroyImmediate(live->gameObject());
        loopback.reset();
        Tamsine::Post::PostAtelierCreator::SetManager(nullptr, nullptr);
        Tamsine::RoomCreator::ResetForTest();
        Tamsine::AvatarCreator::ResetForTest();
        session.reset();
        db.reset();
    }
    // Built on the first call, which each benchmark makes before its timed loop, and destroyed at
    // program exit, after main has returned.
    static PublishSite& Instance() {
        static PublishSite site;
        return site;
    }

    // Frames, with the network's answers in between, until the task ends; whether it ended.
    template <class T>
    bool Finish(const Engine::Task<T>& task) {
        // Each turn runs one frame and, if the task is still pending, pumps the clock so that
        // network answers can arrive as well. MaxFrames bounds the wait, so a task that is stuck
        // cannot hang the run.
        for (int i = 0; i < Tools::ContentSession::MaxFrames && !task.IsCompleted(); ++i) {
            session->Frame();
            if (!task.IsCompleted()) clock.PumpUntil([&] { return task.IsCompleted(); }, 0.01);
        }
        // False covers a task that failed as well as one still pending after the last frame, so
        // callers need only one test.
        return task.IsCompletedSuccessfully();
    }

    // Returns empty on success or the words for the first step that failed. What was made up to
    // then stays in the members for the destructor to clear.
    std::string Build() {
        Engine::SystemInfo::SetAppVersion("1.0.0");
        // Comes before the model, whose constructor takes the loopback's post service and
        // uploader.
        loopback = std::make_unique<PublishLoopbackTesting::PublishLoopback>(OwnedItems());
        db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>("bench-publish-user");
        model = std::make_unique<Model>(nullptr, source.items(), nullptr, nullptr, &profile, loopback->PostService(),
                                        nullptr, avatars, owned, nullptr, nullptr, loopback->uploader.get(), *db,
                                        nullptr, "", std::vector<Model::RentalShopItem>{}, Engine::DateTime(), nullptr,
                                        nullptr);
        // The outfits are passed as pointers so the tuples do not copy the vectors. The ids 41 and
        // 42 have to match the head addresses in Request().
        for (const auto& [id, outfit, x] : {std::tuple{41, &OutfitA, -1.5f}, std::tuple{42, &OutfitB, 1.5f}}) {
            auto create = Tamsine::AvatarCreator::CreateAsync(nullptr, *outfit, true, true, false);
            if (!Finish(create) || !create.Result()) return "an avatar was not built";
            Tamsine::Avatar* body = create.Result();
            body->SetPosition(x, 0, 0);
            // Recorded before the model is told, so the body is destroyed with the site even if a
            // later step fails.
            bodies.emplace_back(body);
            model->Avatar().AddAvatar(id, body, true, "a" + std::to_string(id), true);
            model->Avatar().RefreshIndex();
        }
        roomRoot = Engine::GameObject::Create("room");
        auto room = model->CreateRoomAsync(roomRoot->transform());
        if (!Finish(room) || !room.Result()) return "the room was not built";
        for (const std::string& id : RoomItems) {
            auto attach = model->AttachRoomItem(id, false, true);
            if (!Finish(attach) || !attach.Result()) return "the room item " + id + " was not placed";
        }
        decoRoot = Engine::GameObject::Create("decos");
        std::vector<Tamsine::Coord::DecoItem> decos;
        for (int i = 0; i < DecorationCount; ++i) {
            Tamsine::Coord::DecoItem item;
            // The hashtag test has to come first, as 6 and 16 are even too. It takes 1, 6, 11 and
            // 16; the remaining even numbers make 8 texts and the remaining odd ones 8 balloons,
            // 20 in all.
            if (i % 5 == 1) {
                item.DecoType = Tamsine::Coord::DecoType::HashTag;
                item.Value = "#tag" + std::to_string(i);
            } else if (i % 2 == 0) {
                item.DecoType = Tamsine::Coord::DecoType::Text;
                item.Value = "ことば " + std::to_string(i);
            } else {
                item.DecoType = Tamsine::Coord::DecoType::Balloon;
                item.BalloonKey = "balloon01";
                item.Value = "words " + std::to_string(i);
            }
            const auto step = static_cast<float>(i);
            // The decorations run along a diagonal, from (-250, -400) for i = 0 to (225, 360) for
            // i = 19, so no two share a position.
            item.Position = Engine::Vector3(-250.0f + 25.0f * step, -400.0f + 40.0f * step, 0);
            item.Scale = 1;
            Engine::GameObject* object = Engine::GameObject::Create("deco", decoRoot->transform());
            object->transform()->SetLocalPosition(item.Position);
            item.SceneObject = object;
            decos.push_back(std::move(item));
        }
        model->DecoModel().Add(std::move(decos));
        return {};
    }

    // Every benchmark calls this first and returns on false; the skip message is already set by
    // then.
    bool Ready(benchmark::State& state) {
        if (error.empty() && model) return true;
        state.SkipWithError(error.empty() ? "the model is gone" : error.c_str());
        return false;
    }

    // Outfits with no stored thumbnail: the next publish renders and uploads both heads.
    void ForgetThumbnails() { avatars = CoordModelTesting::TwoAvatarsOfMine(); }
    // One publish of the picture, outfits saved; empty when the server answered SUCCESS.
    std::string Publish() {
        // The caption, tags and first flag match those in Request(), so the post that gets checked
        // is built from the same input as the one that is timed.
        auto publish = model->SaveCoord(true, Caption, Tags, {});
        if (!Finish(publish)) return "the publish did not end";
        const Model::NewPostResponsePtr response = publish.Result();
        // Only a response that exists and says SUCCESS counts; a null one falls through to
        // ResultName().
        if (response && response->result() == pb::NewPostResponse::SUCCESS) return {};
        return "the publish was answered " + ResultName(response);
    }
    // The picture the requests are built from publishes, once per run: a request the server
    // refuses is not the one to time.
    const std::string& PublishesOnce() {
        // The flag is set before the attempt, so a refusal is remembered and not tried again: the
        // second request benchmark gets the same stored message.
        if (!publishChecked) {
            publishChecked = true;
            ForgetThumbnails();
            publishError = Publish();
        }
        return publishError;
    }
    bool publishChecked = false;
    std::string publishError;

    // Counts every NewPost since the server started, earlier benchmarks included, so callers
    // compare two readings.
    std::size_t NewPostCount() const { return loopback->server->rpcScript().CallsOf("/pb.PostService/NewPost").size(); }
    std::size_t PutCount() const {
        std::size_t puts = 0;
        // The comparison adds 1 for a PUT and 0 for any other method.
        for (const auto& request : loopback->server->http().Requests()) puts += request.method == "PUT";
        return puts;
    }

    // Builds a new request from the model's current state on each call. With the picture addresses
    // supplied here, it needs no render or upload, which leaves only the building to be timed.
    pb::NewPostRequest Request() const {
        const Model::AvatarThumbUrls heads{{41, "https://files.bench.test/file/head-41.jpg"},
                                           {42, "https://files.bench.test/file/head-42.jpg"}};
        return model->BuildNewPostRequest(heads, "https://files.bench.test/file/post.jpg", true, Caption, Tags);
    }
    // The request must carry the whole picture, or the build timed is not the one named.
    std::string CheckRequest(const pb::NewPostRequest& request) const {
        if (request.post_image_list_size() != 1) return "the request has no picture";
        const pb::NewPostImage& image = request.post_image_list(0);
        // Both lists matter: the avatars shown in the picture, and the outfit updates that go
        // along with the post.
        if (image.avatar_list_size() != 2 || request.update_avatar_list_size() != 2)
            return "the request does not carry both avatars";
        // A minimum, as the room may contribute more entries than the three attached here; the
        // decorations below have to match exactly.
        if (image.room_list_size() < static_cast<int>(RoomItems.size())) return "the request does not carry the room";
        if (image.deco_list_size() != DecorationCount) return "the request does not carry the twenty decorations";
        return {};
    }
};

double buildUs = 0, serializeUs = 0;

// Runs the loop between two clock reads and returns the mean, or 0 if no iteration ran. Main
// treats 0 as no result.
template <class Step>
double MicrosPerIteration(benchmark::State& state, Step&& step) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) step();
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    return state.iterations() > 0 ? us / static_cast<double>(state.iterations()) : 0;
}

void BM_BuildNewPostRequest(benchmark::State& state) {
    PublishSite& site = PublishSite::Instance();
    if (!site.Ready(state)) return;
    // The publish and the request check both happen before the loop, so neither is in build_us.
    if (const std::string& refused = site.PublishesOnce(); !refused.empty())
        return state.SkipWithError(refused.c_str());
    if (const std::string wrong = site.CheckRequest(site.Request()); !wrong.empty())
        return state.SkipWithError(wrong.c_str());
    buildUs = MicrosPerIteration(state, [&] {
        // The request is created and destroyed inside the step, so freeing it is part of the time.
        pb::NewPostRequest request = site.Request();
        benchmark::DoNotOptimize(request);
    });
    state.counters["build_us"] = buildUs;
}
BENCHMARK(BM_BuildNewPostRequest)->Unit(benchmark::kMicrosecond);

void BM_SerializeNewPostRequest(benchmark::State& state) {
    PublishSite& site = PublishSite::Instance();
    if (!site.Ready(state)) return;
    if (const std::string& refused = site.PublishesOnce(); !refused.empty())
        return state.SkipWithError(refused.c_str());
    // Built once, outside the timing, so each iteration serialises the same message.
    const pb::NewPostRequest request = site.Request();
    if (const std::string wrong = site.CheckRequest(request); !wrong.empty()) return state.SkipWithError(wrong.c_str());
    // Declared outside the loop so the buffer can be reused between iterations, and so its size
    // can be reported afterwards.
    std::string bytes;
    serializeUs = MicrosPerIteration(state, [&] {
        bytes.clear();
        if (!request.SerializeToString(&bytes)) std::abort();
        benchmark::DoNotOptimize(bytes);
    });
    state.counters["serialize_us"] = serializeUs;
    state.counters["request_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_SerializeNewPostRequest)->Unit(benchmark::kMicrosecond);

void BM_PublishLoopback(benchmark::State& state) {
    PublishSite& site = PublishSite::Instance();
    if (!site.Ready(state)) return;
    // Baselines for the checks at the end: the shared server may already have logged publishes
    // from the other benchmarks.
    const std::size_t postsBefore = site.NewPostCount(), putsBefore = site.PutCount();
    double totalMs = 0;
    for (auto _ : state) {
        // Done before the clock starts. Without it, thumbnails stored by the previous publish
        // could spare the heads, and fewer than three PUTs would be sent.
        site.ForgetThumbnails();
        const auto start = std::chrono::steady_clock::now();
        const std::string refused = site.Publish();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (!refused.empty()) return state.SkipWithError(refused.c_str());
        // The library wants seconds: a publish of 250 ms is reported as 0.25.
        state.SetIterationTime(ms / 1000);
        totalMs += ms;
    }
    const auto runs = static_cast<std::size_t>(state.iterations());
    if (site.NewPostCount() - postsBefore != runs) return state.SkipWithError("not every publish sent one NewPost");
    // Two heads and one picture make three PUTs per publish, so 10 runs must add exactly 30.
    if (site.PutCount() - putsBefore != 3 * runs)
        return state.SkipWithError("not every publish put both heads and the picture");
    state.counters["publish_ms"] = state.iterations() > 0 ? totalMs / static_cast<double>(state.iterations()) : 0;
}
// Manual time makes the library use the value from SetIterationTime(), which leaves out
// ForgetThumbnails().
BENCHMARK(BM_PublishLoopback)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Skipped benchmarks leave their figure at 0, and then no ratio is printed.
    if (buildUs > 0 && serializeUs > 0) std::printf("coord_publish build_vs_serialize=%.1f\n", buildUs / serializeUs);
    return 0;
}
