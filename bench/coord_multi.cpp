// The pages of a post of several pictures on the generated catalogue: five stored pages, each one
// avatar of mine shown in a dress with its face record and placement, and a room space.
//   BM_DuplicatePage  page 0 duplicated (the page list copied, all six pages stored again with the
//                     placement cache kept in step) and the copy's picture rendered through the
//                     texture factory, in ms; page 0 changes between runs so the copy is never a
//                     cache hit
//   BM_PageSaveOnly   MultiCoordModel::Save of the same six pages: the floor
// After the run "coord_multi duplicate_vs_save=R" is printed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/RigBenchCatalogue.h"

#include "app/avatar/AvatarCreator.h"
#include "app/avatar/ThumbTextureFactory.h"
#include "app/coord/model/Model.h"
#include "app/coord/model/MultiCoordModel.h"
#include "app/room/RoomCreator.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/savedata/record/PostTempDraftData.h"
#include "app/user/AvatarData.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserProfileModel.h"
#include "engine/core/Object.h"
#include "engine/core/SystemInfo.h"
#include "engine/render/Texture2D.h"

namespace {

using Clock = std::chrono::steady_clock;
// Five pages are seeded, so one duplicate makes Pages + 1 = 6; the reset before each run and the
// check after it both rest on this count.
constexpr int Pages = 5;

// The model is given profile, factory and db from here without owning them, so all three have to
// outlive it.
struct Site : RigBench::Catalogue {
    Site() {
        if (!error.empty()) std::abort();
        Engine::SystemInfo::SetAppVersion("1.0.0");
        db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>("bench-user");
        google::protobuf::RepeatedPtrField<pb::UserAvatarInfo> infos;
        infos.Add()->set_avatar_id(41);
        avatars = Tamsine::ClientUser::ClientUserAvatarModel(infos, {});
        factory = std::make_unique<Tamsine::ThumbTextureFactory>("bench", true, 1);
        model = std::make_unique<Tamsine::Coord::Model>(
            nullptr, source.items(), nullptr, nullptr, &profile, nullptr, nullptr, avatars, inventory, nullptr, nullptr,
            nullptr, *db, factory.get(), "", std::vector<Tamsine::Coord::Model::RentalShopItem>{}, Engine::DateTime(),
            nullptr, nullptr);
        // The pages go into the store before Init() below, because the run expects six pages after
        // a single duplicate. Each gets its own x: page 3 stands at {3, 0, 0}.
        for (int i = 0; i < Pages; ++i) {
            Tamsine::SaveData::PostTempDraftData page = Page(i, static_cast<float>(i));
            db->PostTempDraftAccessor().Save(page);
        }
        model->MultiCoordModel().Init();
    }
    ~Site() {
        // The model goes first because it still holds the factory's pointer and the store. The
        // creators' static state is cleared while the session is alive, so the next Site starts
        // afresh.
        model.reset();
        factory->Dispose();
        factory.reset();
        Tamsine::RoomCreator::ResetForTest();
        Tamsine::AvatarCreator::ResetForTest();
        session.reset();
        db.reset();
    }
    // Builds a draft in memory only; the caller stores it. Two pages differ in nothing but
    // PostIndex and the avatar's x, and the avatar id has to be the 41 registered in the
    // constructor.
    static Tamsine::SaveData::PostTempDraftData Page(int index, float x) {
        Tamsine::SaveData::PostTempDraftData draft;
        draft.PostIndex = index;
        Tamsine::SaveData::CoordItemDraftData entry;
        entry.AvatarId = 41;
        entry.IsShow = true;
        entry.AvatarItemIdList = {"C00001-A-001-dress01", "C00001-A-001-hair01", "C00001-A-001-eye01",
                                  "C00001-A-001-face01"};
        Tamsine::SaveData::FaceCacheDraftData nose;
        nose.Category = pb::NOSE;
        entry.FaceCacheDraftDataList = {nose};
        draft.CoordItemDraftDataList = {entry};
        Tamsine::SaveData::AvatarMoverUnit unit;
        unit.AvatarId = 41;
        unit.AvatarPos = {x, 0, 0};
        draft.AvatarMoverUnitList = {unit};
        Tamsine::SaveData::CoordRoomDraftData room;
        room.RoomItemIdList = std::vector<std::string>{"R00001-S-001-space01"};
        draft.CoordRoomDraftData = room;
        return draft;
    }
    // Drives session frames until the task completes; one that is already complete costs no frame.
    // A wait that fails aborts, since the time of unfinished work would mean nothing.
    template <class Task>
    void Finish(Task& task) {
        if (!task.IsCompleted() && !session->RunUntil([&] { return task.IsCompleted(); })) std::abort();
    }

    std::unique_ptr<Tamsine::SaveData::LocalDbAccessor> db;
    Tamsine::ClientUser::ClientUserAvatarModel avatars;
    Tamsine::User::UserProfileModel profile;
    // The lookup reads source.items() at each call rather than keeping the pointer, and answers
    // null while there is no item table.
    Tamsine::UserInventoryModel inventory{[] { return nullptr; }, [this](const std::string& id) {
                                              return source.items() ? source.items()->GetOrDefault(id) : nullptr;
                                          }};
    std::unique_ptr<Tamsine::ThumbTextureFactory> factory;
    std::unique_ptr<Tamsine::Coord::Model> model;
};

// Zero means the benchmark has not run. The library may call a benchmark several times while
// settling its iteration count, and the last call's figure stays.
double duplicateMs = 0, saveMs = 0;

void BM_DuplicatePage(benchmark::State& state) {
    Site site;
    auto& pages = site.model->MultiCoordModel().DraftModels();
    double spent = 0;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Back to five pages, page 0 in a placement not rendered before.
        if (pages.size() > Pages) site.model->DeleteTempDraft(1);
        // The y value steps by 0.01 and wraps after 1000 runs: run 1 gives 0.01, run 250 gives
        // 2.5, run 1000 gives 0. Consecutive runs therefore differ in placement.
        pages[0].PostTempDraftData->AvatarMoverUnitList[0].AvatarPos.y = static_cast<float>(++run % 1000) * 0.01f;
        site.model->MultiCoordModel().Save();
        state.ResumeTiming();
        // A separate clock covers just the duplicate and its picture, so the paused reset and save
        // above stay out of duplicateMs.
        const auto start = Clock::now();
        site.model->DuplicateTempDraft(0);
        auto picture = site.model->CreateDraftThumb(1, {});
        site.Finish(picture);
        spent += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        // Read after the clock, so the check is not part of spent. A null picture or any count but
        // six aborts.
        if (!picture.Result() || pages.size() != Pages + 1) std::abort();
    }
    duplicateMs = spent / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
BENCHMARK(BM_DuplicatePage)->Unit(benchmark::kMillisecond);

void BM_PageSaveOnly(benchmark::State& state) {
    Site site;
    // One untimed duplicate brings the list to six pages, the same number the other benchmark
    // stores.
    site.model->DuplicateTempDraft(0);
    const auto start = Clock::now();
    for (auto _ : state) site.model->MultiCoordModel().Save();
    saveMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count() /
             static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
BENCHMARK(BM_PageSaveOnly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // With a filter that selects one benchmark, the other figure stays 0; the test then prints
    // nothing and avoids dividing by zero.
    if (duplicateMs > 0 && saveMs > 0) std::printf("coord_multi duplicate_vs_save=%.2f\n", duplicateMs / saveMs);
    return 0;
}
