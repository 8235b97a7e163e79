// The outfit model's pictures on the generated catalogue: two dressed avatars of mine in a room
// of a space with a top and a bottom layer, four balloon stickers, back blur and the catalogue's
// warm colour filter.
//   BM_FullThumbnail     the publish copy: the whole picture rendered, halved and encoded as
//                        JPEG at quality 75, in ms per picture
//   BM_RenderOnly        the same picture rendered alone (no resize, no encode): the floor
//   BM_DraftThumbCached  a page picture asked again for an unchanged page, served from the texture
//                        factory's cache, in µs: the page read from the store and its key built
// After the run "coord_picture full_vs_render=R" is printed: the publish copy against its floor.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/RigBenchCatalogue.h"

#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarCreator.h"
#include "app/avatar/ThumbTextureFactory.h"
#include "app/coord/model/Model.h"
#include "app/post/PostAtelierCreator.h"
#include "app/room/RoomCreator.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/user/AvatarData.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserProfileModel.h"
#include "engine/core/Object.h"
#include "engine/core/Paths.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/TestClock.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "localserver/content/AvatarContentGenerator.h"
#include "tools/AvatarContentSource.h"
#include "tools/ContentSession.h"

namespace {

using Clock = std::chrono::steady_clock;

// The two outfits share eyes and face and differ in dress and hair.
const std::vector<std::string> OutfitA{"C00001-A-001-dress01", "C00001-A-001-hair01", "C00001-A-001-eye01",
                                       "C00001-A-001-face01"};
const std::vector<std::string> OutfitB{"C00001-A-001-dress02", "C00001-A-001-hair02", "C00001-A-001-eye01",
                                       "C00001-A-001-face01"};

// The constructor leaves the scene empty; Dress() has to run before a picture is asked for. Both
// roots are raw pointers owned here and destroyed in the destructor.
struct Site : RigBench::Catalogue {
    Site() {
        if (!error.empty()) std::abort();
        Engine::SystemInfo::SetAppVersion("1.0.0");
        db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>("bench-user");
        google::protobuf::RepeatedPtrField<pb::UserAvatarInfo> infos;
        for (const std::int64_t id : {41, 42}) infos.Add()->set_avatar_id(id);
        avatars = Tamsine::ClientUser::ClientUserAvatarModel(infos, {});
        factory = std::make_unique<Tamsine::ThumbTextureFactory>("bench", true, 1);
        model = std::make_unique<Tamsine::Coord::Model>(
            nullptr, source.items(), nullptr, nullptr, &profile, nullptr, nullptr, avatars, inventory, nullptr, nullptr,
            nullptr, *db, factory.get(), "", std::vector<Tamsine::Coord::Model::RentalShopItem>{}, Engine::DateTime(),
            nullptr, nullptr);
        roomRoot = Engine::GameObject::Create("room");
        decoRoot = Engine::GameObject::Create("decos");
    }
    // The model is released before the factory and store it was given. Scene objects follow, and
    // the static creators are cleared before the session ends, so that nothing from this Site is
    // left in them for the next one.
    ~Site() {
        model.reset();
        factory->Dispose();
        factory.reset();
        for (Engine::GameObject* root : {roomRoot, decoRoot}) Engine::Object::DestroyImmediate(root);
        // The references may outlive their bodies: Get() gives null for one that is already
        // destroyed, which keeps it from being destroyed twice.
        for (auto& body : bodies)
            if (Tamsine::Avatar* live = body.Get()) Engine::Object::DestroyImmediate(live->gameObject());
        Tamsine::Post::PostAtelierCreator::SetManager(nullptr, nullptr);
        Tamsine::RoomCreator::ResetForTest();
        Tamsine::AvatarCreator::ResetForTest();
        session.reset();
        db.reset();
    }
    template <class Task>
    void Finish(Task& task) {
        if (!task.IsCompleted() && !session->RunUntil([&] { return task.IsCompleted(); })) std::abort();
    }
    // Creates the body with its outfit and waits for it, then places it and records it in bodies
    // before the model hears of it, so the destructor can find it. The index is refreshed after
    // each avatar, not once at the end.
    void AddAvatar(std::int64_t id, const std::vector<std::string>& items, float x) {
        auto create = Tamsine::AvatarCreator::CreateAsync(nullptr, items, true, true, false);
        Finish(create);
        Tamsine::Avatar* body = create.Result();
        if (!body) std::abort();
        body->SetPosition(x, 0, 0);
        bodies.emplace_back(body);
        model->Avatar().AddAvatar(id, body, true, "a" + std::to_string(id), true);
        model->Avatar().RefreshIndex();
    }
    // The picture of the head comment, and page 0's working draft of it.
    void Dress() {
        AddAvatar(41, OutfitA, -1.5f);
        AddAvatar(42, OutfitB, 1.5f);
        // Each load is finished before the next one starts, so the room exists by the time its top
        // and bottom layers are attached.
        auto room = model->CreateRoomAsync(roomRoot->transform());
        Finish(room);
        auto top = model->AttachRoomItem("R00001-S-001-top01", false, true);
        Finish(top);
        auto bottom = model->AttachRoomItem("R00001-S-001-bottom01", false, true);
        Finish(bottom);
        model->FilterModel().SetSelectedBlurType(pb::BlurOption_BlurTypeEnum_BACK_BLUR);
        model->FilterModel().SetSelectedFilterId(LocalServer::Content::AvatarContentGenerator::WarmFilterId);
        // The picture is timed with its filter only when the filter really loads.
        bool filtered = false, ended = false;
        // The outcome arrives through callbacks: filtered turns true only for a non-null material,
        // while ended is set by both error and completion. Waiting on ended lets a failed load
        // stop the wait too, and the abort below then tells the two apart.
        Engine::Disposable load =
            Tamsine::Post::PostAtelierCreator::LoadPostFilterMaterialAsync(LocalServer::Content::AvatarContentGenerator::WarmFilterId)
                .Subscribe([&](const std::shared_ptr<Engine::Material>& material) { filtered = material != nullptr; },
                           [&](std::exception_ptr) { ended = true; }, [&] { ended = true; });
        if (!session->RunUntil([&] { return ended; }) || !filtered) std::abort();
        // The callbacks hold references to the locals filtered and ended, so the subscription is
        // dropped before those go out of scope.
        load.Dispose();
        std::vector<Tamsine::Coord::DecoItem> decos;
        // The four stickers stand in a row at y = 300, with x at -200, -70, 60 and 190.
        for (int i = 0; i < 4; ++i) {
            Tamsine::Coord::DecoItem item;
            item.DecoType = Tamsine::Coord::DecoType::Balloon;
            item.BalloonKey = "balloon01";
            item.Value = "words " + std::to_string(i);
            item.Position = Engine::Vector3(-200.0f + 130.0f * static_cast<float>(i), 300, 0);
            item.Scale = 1;
            Engine::GameObject* object = Engine::GameObject::Create("deco", decoRoot->transform());
            // The object gets the same position as the item's record, so the scene and the list
            // the model keeps agree.
            object->transform()->SetLocalPosition(item.Position);
            item.SceneObject = object;
            decos.push_back(std::move(item));
        }
        // The list is moved into the model, which is why the last save below reads DecoItems()
        // back instead of using decos.
        model->DecoModel().Add(std::move(decos));
        // These saves put the live picture into the store as the working draft;
        // CreateDraftThumb(0) in the cached benchmark depends on that page, whereas the full
        // thumbnail is asked of the model directly.
        model->SavePostTempDraftData();
        model->SaveMyAvatarFaceOptionAll();
        model->SaveMoverTempDraftData();
        model->SavePostFilterTempDraftData();
        model->SaveDecoTempDraftData(model->DecoModel().DecoItems());
    }

    std::unique_ptr<Tamsine::SaveData::LocalDbAccessor> db;
    Tamsine::ClientUser::ClientUserAvatarModel avatars;
    Tamsine::User::UserProfileModel profile;
    Tamsine::UserInventoryModel inventory{[] { return nullptr; }, [this](const std::string& id) {
                                              return source.items() ? source.items()->GetOrDefault(id) : nullptr;
                                          }};
    std::unique_ptr<Tamsine::ThumbTextureFactory> factory;
    std::unique_ptr<Tamsine::Coord::Model> model;
    std::vector<Engine::ObjectRef<Tamsine::Avatar>> bodies;
    Engine::GameObject* roomRoot = nullptr;
    Engine::GameObject* decoRoot = nullptr;
};

// Left at 0 until the matching benchmark has run; main divides them only when both are above 0.
double fullMs = 0, renderMs = 0;

// Times the whole loop with one pair of clock reads, so anything the step does, checks and cleanup
// included, is in the figure. A null msPerItem means no ratio needs the result. The divisor is at
// least 1, which rules out dividing by zero.
template <class Step>
void Timed(benchmark::State& state, double* msPerItem, Step step) {
    const auto start = Clock::now();
    for (auto _ : state) step();
    const auto spent = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (msPerItem) *msPerItem = spent / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.SetItemsProcessed(state.iterations());
}

void BM_FullThumbnail(benchmark::State& state) {
    Site site;
    site.Dress();
    std::size_t bytes = 0;
    // The result is checked before it is read, and bytes keeps the size of the last JPEG only. The
    // picture does not change between iterations, so one size stands for the run.
    Timed(state, &fullMs, [&] {
        auto jpeg = site.model->CreateFullThumbnail({});
        site.Finish(jpeg);
        if (!jpeg.Result()) std::abort();
        bytes = jpeg.Result()->size();
    });
    state.counters["jpeg_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FullThumbnail)->Unit(benchmark::kMillisecond);

void BM_RenderOnly(benchmark::State& state) {
    Site site;
    site.Dress();
    Timed(state, &renderMs, [&] {
        auto picture = site.model->CreateFullThumbnailTexture({});
        site.Finish(picture);
        if (!picture.Result()) std::abort();
        // Each iteration makes a new texture and destroys it at once, so textures do not pile up
        // over the run. The cost of destroying it is part of renderMs.
        Engine::Object::DestroyImmediate(picture.Result().get());
    });
}
BENCHMARK(BM_RenderOnly)->Unit(benchmark::kMillisecond);

void BM_DraftThumbCached(benchmark::State& state) {
    Site site;
    site.Dress();
    // The first request is untimed and fills the cache; the texture it returns is kept as the
    // reference for the timed ones.
    auto first = site.model->CreateDraftThumb(0, {});
    site.Finish(first);
    const auto texture = first.Result();
    if (!texture) {
        state.SkipWithError("the page did not render");
        return;
    }
    Timed(state, nullptr, [&] {
        auto again = site.model->CreateDraftThumb(0, {});
        // There is no Finish() here on purpose of the measure: a cached picture has to be complete
        // on return, without a frame, and be the very same texture. A miss aborts, so a render
        // cannot slip into the cached figure.
        if (!again.IsCompleted() || again.Result() != texture) std::abort();
    });
}
BENCHMARK(BM_DraftThumbCached)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // An unknown argument ends the program with 1 before anything is timed.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Both figures are in milliseconds per picture, so the ratio has no unit: 30 ms against 20 ms
    // prints 1.50.
    if (fullMs > 0 && renderMs > 0) std::printf("coord_picture full_vs_render=%.2f\n", fullMs / renderMs);
    return 0;
}
