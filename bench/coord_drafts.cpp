// The saved drafts, timed on a post-sized (750 x 1084) picture of two avatars in a room:
//   BM_DraftListOpen  the drafts screen built from its template with twelve rows, each picture
//                     decoded into its row, select mode entered and one frame run (ms)
//   BM_PngEncodeOnly  encoding that picture as the draft's PNG, the floor of a save (ms)
//   BM_SaveDraft      saving a two-avatar working copy with that picture encoded as its PNG, as a
//                     new draft while the store holds twelve, so the oldest goes (ms); its
//                     encode_ms and store_ms counters split it into the floor and the rest
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/coord/draft/DraftListItemModel.h"
#include "app/coord/draft/Model.h"
#include "app/coord/view/ICoordDraftListView.h"
#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/ui/coord/CoordDraftListItem.h"
#include "app/ui/coord/CoordDraftListView.h"
#include "bench/DraftBenchSite.h"
#include "engine/core/DateTime.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/input/Screen.h"
#include "engine/render/ImageCodec.h"
#include "engine/rx/ReactiveCollection.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"

namespace {

using Clock = std::chrono::steady_clock;
using Tamsine::Coord::Draft::DraftListItemModel;
using Tamsine::Coord::Draft::Model;
using Tamsine::UI::CoordDraftListView;
using namespace Tamsine::SaveData;

constexpr int PictureWidth = 750;
constexpr int PictureHeight = 1084;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A room (wall with a soft light, a floor) and two dressed figures, drawn flat and shaded as the
// renderer's pictures are: large runs of near colours with edges, not noise.
std::vector<std::uint8_t> TwoAvatarPicture() {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(PictureWidth) * PictureHeight * 4);
    auto put = [&rgba](int x, int y, float r, float g, float b) {
        std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * PictureWidth + x) * 4];
        p[0] = static_cast<std::uint8_t>(std::clamp(r, 0.0f, 255.0f));
        p[1] = static_cast<std::uint8_t>(std::clamp(g, 0.0f, 255.0f));
        p[2] = static_cast<std::uint8_t>(std::clamp(b, 0.0f, 255.0f));
        p[3] = 255;
    };
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x) {
            const float light = 1.0f - std::hypot(x - 375.0f, y - 250.0f) / 1400.0f;
            if (y < 760)
                put(x, y, 236 * light, 222 * light, 230 * light);
            else
                put(x, y, 180 - (y - 760) * 0.1f, 140 - ((x / 60 + y / 40) % 2) * 8.0f, 110);
        }
    // Two figures: head, hair, a dress with stripes, legs, each with a shaded side.
    for (const int centre : {250, 500}) {
        const float tint = centre == 250 ? 1.0f : 0.7f;
        for (int y = 220; y < 980; ++y)
            for (int x = centre - 130; x < centre + 130; ++x) {
                const float dx = static_cast<float>(x - centre);
                const float shade = 1.0f - std::max(0.0f, dx) / 400.0f;
                if (std::hypot(dx, y - 330.0f) < 80) {
                    const bool hair = y < 300 || std::abs(dx) > 60;
                    if (hair)
                        put(x, y, 90 * tint * shade, 60 * shade, 40 * shade);
                    else
                        put(x, y, 250 * shade, 215 * shade, 195 * shade);
                } else if (y >= 410 && y < 800 && std::abs(dx) < 60 + (y - 410) / 6.0f) {
                    const bool stripe = (y / 24) % 3 == 0;
                    put(x, y, (stripe ? 255 : 220 * tint) * shade, (stripe ? 250 : 90) * shade, (stripe ? 250 : 140 / tint) * shade);
                } else if (y >= 800 && std::abs(std::abs(dx) - 28) < 16) {
                    put(x, y, 240 * shade, 205 * shade, 185 * shade);
                }
            }
    }
    return rgba;
}

const std::vector<std::uint8_t>& Picture() {
    static const std::vector<std::uint8_t> picture = TwoAvatarPicture();
    return picture;
}

std::vector<std::uint8_t> EncodePicture() {
    std::vector<std::uint8_t> file;
    std::string error;
    if (!Engine::ImageCodec::EncodePng(Picture(), PictureWidth, PictureHeight, true, file, error)) file.clear();
    return file;
}

void BM_PngEncodeOnly(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<std::uint8_t> file = EncodePicture();
        if (file.empty()) {
            state.SkipWithError("the picture did not encode");
            break;
        }
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["png_kb"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(BM_PngEncodeOnly)->Unit(benchmark::kMillisecond);

void BM_DraftListOpen(benchmark::State& state) {
    Engine::Screen::SetResolution(750, 1334);
    Engine::TestClock clock;
    Engine::GameObject* canvasObject = Engine::GameObject::CreateUI("Canvas");
    canvasObject->AddComponent<Engine::Canvas>();
    CoordDraftListView::RegisterTemplate();
    const auto screen = Engine::Template<CoordDraftListView>::Load(
        Tamsine::SubLayerTypeExtension::ToResourcePath(Tamsine::SubLayerType::CoordDraftListView));
    const std::vector<std::uint8_t> thumb = EncodePicture();
    Engine::Rx::ReactiveCollection<std::shared_ptr<DraftListItemModel>> rows;
    for (int n = 0; n < Model::DraftMaxCount; ++n) {
        auto row = std::make_shared<DraftListItemModel>();
        row->draftId = Model::DraftMaxCount - n;
        row->updatedAt = Engine::DateTime(2026, 6, 1, 12, 0, 0, Engine::DateTimeKind::Local).AddMinutes(-n);
        row->isMultiple = n % 4 == 1;
        row->postThumbBin = thumb;
        rows.Add(std::move(row));
    }
    int shown = 0;
    for (auto _ : state) {
        const auto begin = Clock::now();
        CoordDraftListView* view = screen.Instantiate(canvasObject->transform());
        view->Setup(rows);
        view->UpdateDraftCount(rows.Count(), Model::DraftMaxCount);
        const auto select = view->CreateSelectState();
        select->Enter();
        clock.Advance();
        state.SetIterationTime(Seconds(Clock::now() - begin));
        shown = 0;
        for (int i = 0; i < view->ListItems().Count(); ++i) shown += view->RowAt(i)->IsThumbShown() ? 1 : 0;
        select->Exit();
        Engine::Object::DestroyImmediate(view->gameObject());
    }
    if (shown != Model::DraftMaxCount) state.SkipWithError("not every row shows its picture");
    Engine::Object::DestroyImmediate(canvasObject);
}
BENCHMARK(BM_DraftListOpen)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SaveDraft(benchmark::State& state) {
    Engine::ScopedPaths paths;
    LocalDbAccessor db("bench");
    auto& working = db.PostTempDraftAccessor();
    CoordRoomDraftData room;
    room.RoomItemIdList = std::vector<std::string>{"T00086-S-001-space", "T00012-S-003-top"};
    working.SavePostInfo(DraftBenchSite::Avatars(0), room, Tamsine::UI::NewPostType::Avatar, false, false, std::nullopt,
                         Tamsine::Coord::EditMode::AvatarOrRoom, 0);
    AvatarMoverUnit first, second;
    first.AvatarId = 101;
    second.AvatarId = 202;
    working.SaveMover({first, second}, 0);
    Model model(&db);
    const std::vector<std::uint8_t> oldThumb = EncodePicture();
    for (int n = 0; n < Model::DraftMaxCount; ++n) {
        working.ApplyDraftId(0);
        model.SavePostDraft(oldThumb);
    }
    if (model.GetDraftCount() != Model::DraftMaxCount) {
        state.SkipWithError("the store does not hold twelve drafts");
        return;
    }
    Clock::duration encoding{}, storing{};
    for (auto _ : state) {
        // A working copy not saved before, so each save is a new draft at the limit.
        working.ApplyDraftId(0);
        const auto begin = Clock::now();
        const std::vector<std::uint8_t> thumb = EncodePicture();
        const auto encoded = Clock::now();
        const auto saved = model.SavePostDraft(thumb);
        const auto end = Clock::now();
        state.SetIterationTime(Seconds(end - begin));
        encoding += encoded - begin;
        storing += end - encoded;
        if (!saved) {
            state.SkipWithError("the working copy was not saved");
            break;
        }
    }
    // The part of a save above its floor.
    const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["encode_ms"] = Seconds(encoding) * 1e3 / runs;
    state.counters["store_ms"] = Seconds(storing) * 1e3 / runs;
    if (model.GetDraftCount() != Model::DraftMaxCount) state.SkipWithError("the store left the limit");
    model.Dispose();
}
BENCHMARK(BM_SaveDraft)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
