// The outfit editor's draft stores, timed:
//   BM_EditStep         one editing step on a four-picture post: SavePostInfo of picture 2 with two
//                       avatars and ten decorations (every working draft read, merged, the picture
//                       written back whole), against the same read and whole-document write of
//                       that JSON through the document database without the typed mapping
//   BM_SaveFourPictures UpdatePostDrafts of the four pictures into their saved draft while the
//                       store holds twelve (microseconds)
// Each iteration of BM_EditStep runs both ways, so both see the same machine; after the run the
// ratio of the typed step to the untyped one is printed as "drafts edit ratio=R" (the goal is 1.5
// or less).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/savedata/db/LocalDbAccessor.h"
#include "app/savedata/db/LocalDbFile.h"
#include "bench/DraftBenchSite.h"
#include "engine/core/Paths.h"
#include "framework/docdb/Database.h"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::ordered_json;
using namespace Tamsine::SaveData;
using DraftBenchSite::Avatars;

constexpr int PictureCount = 4;
constexpr std::int32_t EditedPicture = 2;

CoordRoomDraftData RoomOf(int step) {
    CoordRoomDraftData room;
    room.RoomItemIdList = std::vector<std::string>{"T00086-S-001-space", "T00012-S-00" + std::to_string(step % 9) + "-top"};
    room.PostBlurOptionData = Tamsine::Coord::PostBlurOptionData(pb::BlurOption_BlurTypeEnum_BACK_BLUR);
    room.PostFilterOptionData = Tamsine::Coord::PostFilterOptionData("F00002-F-warm-post_filter");
    return room;
}

std::vector<DecoDraftData> Decorations() {
    std::vector<DecoDraftData> decos;
    for (int n = 0; n < 10; ++n) {
        DecoDraftData deco;
        deco.DecoType = n % 2 ? Tamsine::Coord::DecoType::Giphy : Tamsine::Coord::DecoType::Text;
        deco.Value = n % 2 ? "https://media.example.com/media/abc" + std::to_string(n) + "/giphy.gif" : "text " + std::to_string(n);
        deco.TextColor = {1, 0.5f, 0.25f, 1};
        deco.Position = {static_cast<float>(n * 10), static_cast<float>(-n * 5), 0};
        deco.Rotate = static_cast<float>(n * 12);
        deco.Scale = 1.25f;
        decos.push_back(deco);
    }
    return decos;
}

// The post in the working-draft store, its documents copied into an untyped collection of a
// second file with the same key, and eleven other saved drafts plus the post's own.
struct Stores {
    Stores() {
        db = std::make_unique<LocalDbAccessor>("bench");
        auto& temp = db->PostTempDraftAccessor();
        for (int index = 0; index < PictureCount; ++index) {
            temp.SavePostInfo(Avatars(0), RoomOf(0), Tamsine::UI::NewPostType::Multi, false, false, std::nullopt,
                              Tamsine::Coord::EditMode::AvatarOrRoom, index);
            temp.SaveDeco(Decorations(), index);
            AvatarMoverUnit first, second;
            first.AvatarId = 101;
            second.AvatarId = 202;
            temp.SaveMover({first, second}, index);
            temp.SaveCaptionBody("a caption of a few words #tag", index);
        }
        raw = std::make_unique<Brivel::DocDb::Database>(Engine::Paths::persistentDataPath() / "untyped",
                                                        LocalDbFile::Key(LocalDbFile::Password()), LocalDbFile::Options());
        auto untyped = Untyped();
        for (const auto& document : temp.getCollection().Untyped().Find().ToList()) {
            Brivel::DocDb::Key key = document.key;
            untyped.Upsert(key, document.value);
        }

        std::mt19937 random(5);
        thumbnail.resize(16 * 1024);
        for (auto& byte : thumbnail) byte = static_cast<std::uint8_t>(random());
        auto& saved = db->PostDraftAccessor();
        for (int n = 0; n < 11; ++n) {
            PostDraftData other;
            other.UpdatedAt = Engine::DateTime::UtcNow().AddMinutes(-100 + n);
            other.ThumbnailBin = thumbnail;
            other.AtelierDraftDataList.resize(1);
            saved.getCollection().Insert(other);
        }
        const auto own = saved.UpdatePostDrafts(temp.GetAll(), thumbnail);
        temp.ApplyDraftId(own->Id);
    }

    Brivel::DocDb::Collection Untyped() { return raw->GetCollection("PostDraftV2", Brivel::DocDb::KeyType::Int); }

    Engine::ScopedPaths paths;
    std::unique_ptr<LocalDbAccessor> db;
    std::unique_ptr<Brivel::DocDb::Database> raw;
    std::vector<std::uint8_t> thumbnail;
};

Stores& SharedStores() {
    static Stores stores;
    return stores;
}

// The same step on the JSON alone: read every document, take picture 2, set what SavePostInfo
// sets, merge the avatars by id, write the document back whole.
void UntypedEditStep(Brivel::DocDb::Collection& collection, const ordered_json& avatars, const ordered_json& room) {
    for (auto& document : collection.Find().ToList()) {
        auto& value = document.value;
        if (value.value("PostIndex", 0) != EditedPicture) continue;
        value["CoordRoomDraftData"] = room;
        value["CurrentType"] = "Multi";
        value["IsMashUp"] = false;
        value["IsMix"] = false;
        value["EditMode"] = "AvatarOrRoom";
        auto& stored = value["CoordItemDraftDataList"];
        for (const auto& avatar : avatars) {
            bool found = false;
            for (auto& entry : stored) {
                if (entry["AvatarId"] != avatar["AvatarId"]) continue;
                entry["AvatarItemIdList"] = avatar["AvatarItemIdList"];
                entry["IsShow"] = avatar["IsShow"];
                found = true;
                break;
            }
            if (!found) stored.push_back(avatar);
        }
        collection.Update(document.key, value);
        return;
    }
}

double editRatio = 0;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_EditStep(benchmark::State& state) {
    auto& stores = SharedStores();
    auto& temp = stores.db->PostTempDraftAccessor();
    auto untyped = stores.Untyped();
    Clock::duration typed{}, plain{};
    int step = 0;
    for (auto _ : state) {
        ++step;
        const auto avatars = Avatars(step);
        const auto room = RoomOf(step);
        const ordered_json avatarsJson = LocalDbAccessor::Mapper().Serialize(avatars);
        const ordered_json roomJson = LocalDbAccessor::Mapper().Serialize(room);
        const auto start = Clock::now();
        temp.SavePostInfo(avatars, room, Tamsine::UI::NewPostType::Multi, false, false, std::nullopt,
                          Tamsine::Coord::EditMode::AvatarOrRoom, EditedPicture);
        const auto middle = Clock::now();
        UntypedEditStep(untyped, avatarsJson, roomJson);
        const auto end = Clock::now();
        typed += middle - start;
        plain += end - middle;
    }
    const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["typed_ms"] = Milliseconds(typed) / runs;
    state.counters["untyped_ms"] = Milliseconds(plain) / runs;
    editRatio = plain.count() > 0 ? Milliseconds(typed) / Milliseconds(plain) : 0;
    state.counters["ratio"] = editRatio;
}
BENCHMARK(BM_EditStep)->Unit(benchmark::kMillisecond);

void BM_SaveFourPictures(benchmark::State& state) {
    auto& stores = SharedStores();
    auto& temp = stores.db->PostTempDraftAccessor();
    auto& saved = stores.db->PostDraftAccessor();
    const auto working = temp.GetAll();
    for (auto _ : state) {
        auto draft = saved.UpdatePostDrafts(working, stores.thumbnail);
        benchmark::DoNotOptimize(draft);
    }
    if (saved.GetCollectionCount() != 12) state.SkipWithError("the store does not hold twelve drafts");
}
BENCHMARK(BM_SaveFourPictures)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (editRatio > 0) std::printf("drafts edit ratio=%.2f\n", editRatio);
    return 0;
}
