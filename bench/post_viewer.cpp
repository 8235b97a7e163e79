// The post viewer swiped by one post: a PostView opened on the Back layer by a PostPresenter over a
// list of 200 posts of other users, each with 4 pictures, a 300-character caption with 12 tags and a
// shop block. BM_ViewerSwipe times one vertical step (down the list, then back up, one post at a
// time): the pooled cells rebound to the new window, the presenter's window callback and its 5 x 5
// thumbnail requests, answered by a ThumbTextureFactory whose cache already holds every picture of
// the list (warmed before timing and held in use, so none is dropped). The picture rig is absent: no
// avatar content is served here, so the presenter shows thumbnails only and its live render returns
// at once. BM_BindCell (one cell bound to another post) runs first as the peer; swipe_vs_bind is the
// ratio. Native texts are measured by the platform's text plug-in on this machine. Times are per
// step. Goal: BM_ViewerSwipe at most 3 x BM_BindCell and at most 4 ms in release.
//
// BM_GridScroll: the thumbnail grid (PostThumbListView, three cells a row) opened on the Back layer
// over 300 such posts, its picture loader answering at once from a cache that holds every first
// picture. One step scrolls the grid by one row (down the list, then back up) and runs the frame
// whose late update pools the row that left and fills the row that came in: three cells bound to
// their posts with their cached thumbnails shown. grid_vs_bind is the ratio to BM_BindCell. Goal:
// BM_GridScroll at most BM_BindCell.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/avatar/ThumbTextureFactory.h"
#include "app/config/UIConfiguration.h"
#include "app/post/Model.h"
#include "app/post/PostThumbInfo.h"
#include "app/post/cell/PostRelationGroupItem.h"
#include "app/post/presenter/PostPresenter.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/post/PostThumbListLayoutItem.h"
#include "app/ui/post/PostThumbListView.h"
#include "app/ui/post/PostView.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/user/UserFollowModel.h"
#include "bench/PostCellBenchSite.h"
#include "engine/core/Guid.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Disposable.h"
#include "engine/render/Sprite.h"
#include "engine/rx/Factories.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tasks/Task.h"
#include "engine/ui/ScrollRect.h"
#include "framework/ui/LayoutGroup.h"
#include "framework/ui/LayoutGroupScrollRect.h"

namespace {

using namespace PostCellBenchSite;
using Tamsine::Post::PostInfo;

constexpr int PostCount = 200;
constexpr int PicturesPerPost = 4;

// A list filled by hand: no server, nothing more to load.
class BenchList final : public Tamsine::Post::Model {
public:
    BenchList()
        : Model(nullptr, nullptr, nullptr, nullptr, {}, Engine::Rx::Subject<PostEvent>(), nullptr, nullptr, nullptr, {}) {
        SetCanMoreLoad(false);
    }

protected:
    Engine::Task<void> MoreLoadInternalAsync(Engine::CancellationToken) override { co_return; }
    Engine::Task<void> ReloadInternalAsync(Engine::CancellationToken) override { co_return; }
};

// The viewer open over the list, the presenter's cache warm with every picture.
struct ViewerSite {
    ViewerSite() {
        rig.cell->gameObject()->SetActive(false);
        Tamsine::UI::PostView::RegisterTemplate();
        canvasRoot = Engine::GameObject::CreateUI("CanvasRoot");
        layers = std::make_unique<Tamsine::LayerHandler>(canvasRoot->transform(), config, false);
        for (int i = 0; i < PostCount; ++i) {
            auto post = BenchPost(rig, "p" + std::to_string(i));
            const auto& pictures = post->thumbInfos.Value();
            for (std::size_t h = 0; h < pictures.size(); ++h) pictures[h]->thumbId = "t" + std::to_string(h);
            list.AddPostInfo(post);
        }
        presenter = std::make_unique<Tamsine::Post::PostPresenter>(Engine::Guid::NewGuid(), list, nullptr, *layers, nullptr,
                                                                  nullptr, follows, factory, nullptr,
                                                                  Tamsine::Post::PostPresenter::CheckContinueDraft{});
    }
    ~ViewerSite() {
        presenter.reset();
        for (auto& scope : held) scope.Dispose();
        factory.Dispose();
        if (layers) layers->Dispose();
        layers.reset();
        if (canvasRoot) Engine::Object::DestroyImmediate(canvasRoot);
    }

    // Renders every picture of the list into the cache and keeps each in use; empty when done,
    // else what went wrong.
    std::string WarmCache() {
        for (const auto& post : list.PostInfos())
            for (const auto& picture : post->thumbInfos.Value()) factory.CreateTexture(post->postId, picture, false);
        for (int frame = 0; frame < 4 * PostCount * PicturesPerPost && !factory.Queue().empty(); ++frame) rig.clock.Advance();
        rig.clock.Advance();
        if (!factory.Queue().empty()) return "the factory did not render every picture";
        if (factory.Caches().size() != static_cast<std::size_t>(PostCount * PicturesPerPost))
            return "the cache does not hold every picture";
        for (const auto& cache : factory.Caches()) held.push_back(cache.data->Scope());
        renders = 0;
        return {};
    }

    std::string Open() {
        Engine::Task<void> opening = presenter->OpenListAsync(false, false);
        for (int frame = 0; frame < 30 && !opening.IsCompleted(); ++frame) rig.clock.Advance();
        if (!opening.IsCompleted()) return "the viewer did not open";
        try {
            opening.Result();
        } catch (const std::exception& error) {
            return std::string("the viewer failed to open: ") + error.what();
        }
        view = presenter->PostView();
        if (!view || view->Clones().size() != 5) return "the viewer was not bound to the list";
        return {};
    }

    // What the viewer shows after stepping to `index`: the cell on that post, its first picture's
    // thumbnail from the cache, and no rendering asked of the factory.
    std::string ShownStepError(int index) const {
        if (view->CurrentIndex().Value() != index) return "the viewer is not on the post stepped to";
        const auto post = list.GetPostInfo(index);
        const Tamsine::UI::PostRelationGroupItem* cell = view->GetCurrentGroupItem();
        if (!cell || !post || cell->CurrentPostId != post->postId) return "the current cell does not show the post";
        for (const auto& picture : post->thumbInfos.Value()) {
            const auto thumb = picture->thumbTex.Value();
            if (!thumb || !thumb->texture()) return "a picture of the current post has no thumbnail";
        }
        if (renders != 0 || !factory.Queue().empty()) return "a thumbnail was rendered instead of taken from the cache";
        return {};
    }

    CellRig rig;
    Tamsine::UIConfiguration config;
    Engine::GameObject* canvasRoot = nullptr;
    std::unique_ptr<Tamsine::LayerHandler> layers;
    BenchList list;
    Tamsine::UserFollowModel follows{[] { return std::shared_ptr<Brivel::Net::GrpcClient>(); }, [](const std::string&) {}};
    int renders = 0;
    // Each request renders a small picture at once.
    Tamsine::ThumbTextureFactory factory{
        "viewer", false, 1,
        [this](Tamsine::ThumbnailCreator&, const Tamsine::ThumbTextureFactory::QueueData&)
            -> Engine::Task<Tamsine::ThumbnailCreator::TexturePtr> {
            ++renders;
            co_return Engine::Texture2D::Create(8, 8);
        }};
    std::vector<Engine::Disposable> held;
    std::unique_ptr<Tamsine::Post::PostPresenter> presenter;
    Tamsine::UI::PostView* view = nullptr;
};

BENCHMARK(BM_BindCell)->Unit(benchmark::kMicrosecond);

void BM_ViewerSwipe(benchmark::State& state) {
    ViewerSite site;
    for (const std::string& error : {site.WarmCache(), site.Open()}) {
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    int index = 0;
    int step = 1;
    std::chrono::steady_clock::duration swiped{};
    for (auto _ : state) {
        if (index + step < 0 || index + step >= PostCount) step = -step;
        index += step;
        const auto start = std::chrono::steady_clock::now();
        site.view->SetIndex(index, 0, true, false);
        swiped += std::chrono::steady_clock::now() - start;
        state.PauseTiming();
        const std::string error = site.ShownStepError(index);
        // The cells' replaced parts go at the frame's end, as between two swipes.
        site.rig.clock.Advance();
        state.ResumeTiming();
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    if (state.iterations() > 0 && lastBindCellUs > 0) {
        const double swipeUs = std::chrono::duration<double, std::micro>(swiped).count() / static_cast<double>(state.iterations());
        state.counters["swipe_vs_bind"] = swipeUs / lastBindCellUs;
    }
}
BENCHMARK(BM_ViewerSwipe)->Unit(benchmark::kMicrosecond);

constexpr int GridPostCount = 300;
constexpr int GridColumns = 3;

// The grid open over 300 posts, every first picture in the loader's cache.
struct GridSite {
    GridSite() {
        rig.cell->gameObject()->SetActive(false);
        Tamsine::UI::PostThumbListView::RegisterTemplate();
        canvasRoot = Engine::GameObject::CreateUI("CanvasRoot");
        layers = std::make_unique<Tamsine::LayerHandler>(canvasRoot->transform(), config, false);
        for (int i = 0; i < GridPostCount; ++i) {
            auto post = BenchPost(rig, "p" + std::to_string(i));
            const std::string url = "thumb/" + post->postId;
            post->thumbInfos.Value().front()->thumbUrl = url;
            cache[url] = Engine::Texture2D::Create(8, 8);
            posts.push_back(post);
        }
        auto loading = Engine::Texture2D::Create(4, 4);
        Tamsine::UI::ExRawImage::SetLoadMethod(
            Engine::Sprite::Create(loading, Engine::Rect(0, 0, 4, 4), {0.5f, 0.5f}),
            [this](const std::string& url, Engine::CancellationToken) -> Engine::Rx::Observable<std::shared_ptr<Engine::Texture2D>> {
                const auto found = cache.find(url);
                if (found == cache.end()) ++misses;
                return Engine::Rx::Return(found == cache.end() ? nullptr : found->second);
            },
            [](float) {});
    }
    ~GridSite() {
        if (layers) layers->Dispose();
        layers.reset();
        rig.clock.Advance();
        Tamsine::UI::ExRawImage::SetLoadMethod(nullptr, Tamsine::UI::ExRawImage::LoadDelegate(),
                                               Tamsine::UI::ExRawImage::CompressDelegate());
        if (canvasRoot) Engine::Object::DestroyImmediate(canvasRoot);
    }

    std::string Open() {
        Engine::Task<Tamsine::UI::PostThumbListView*> opening =
            layers->AddAsync<Tamsine::UI::PostThumbListView>(Tamsine::LayerType::Back, Tamsine::SubLayerType::PostThumbView);
        for (int frame = 0; frame < 30 && !opening.IsCompleted(); ++frame) rig.clock.Advance();
        if (!opening.IsCompleted()) return "the grid did not open";
        view = opening.Result();
        if (!view) return "the grid did not open";
        view->Setup(GridPostCount, [this](std::int32_t i) { return i >= 0 && i < GridPostCount ? posts[i] : nullptr; }, false);
        view->UpdateCount(GridPostCount);
        rig.clock.AdvanceFrames(6);
        group = view->scrollGroup ? view->scrollGroup->LayoutGroup() : nullptr;
        Engine::ScrollRect* scroll = view->scrollGroup ? view->scrollGroup->ScrollRect() : nullptr;
        content = scroll ? scroll->content() : nullptr;
        if (!group || !content || group->activeItems().empty()) return "the grid shows no cells";
        const Engine::Rect second = group->GetLocalPosition(GridColumns);
        rowHeight = group->GetLocalPosition(0).y() - second.y();
        if (rowHeight <= 0) return "the grid is not laid out in rows";
        // The last row the top of the viewport can reach with the grid still filling it.
        lastTopRow = GridPostCount / GridColumns - 6;
        return ShownError(0);
    }

    // Every cell of the grid shows its own post with its cached thumbnail, the row at `topRow` and
    // the one under the viewport's bottom among them; else what is wrong.
    std::string ShownError(int topRow) const {
        if (misses != 0) return "a thumbnail was not in the cache";
        const auto cells = group->activeItems();
        bool top = false, bottom = false;
        const int bottomRow = topRow + 3;
        for (const auto& [index, item] : cells) {
            auto* cell = dynamic_cast<Tamsine::UI::PostThumbListLayoutItem*>(item);
            if (!cell || !cell->gameObject()->activeSelf()) continue;
            if (cell->CurrentId() != posts[static_cast<std::size_t>(index)]->postId) return "a cell shows another post";
            const auto shown = cache.at("thumb/" + cell->CurrentId());
            if (!cell->rawImage || cell->rawImage->texture() != shown.get()) return "a cell does not show its thumbnail";
            top = top || index / GridColumns == topRow;
            bottom = bottom || index / GridColumns == bottomRow;
        }
        if (!top || !bottom) return "the rows in view have no cells";
        return {};
    }

    CellRig rig;
    Tamsine::UIConfiguration config;
    Engine::GameObject* canvasRoot = nullptr;
    std::unique_ptr<Tamsine::LayerHandler> layers;
    std::vector<std::shared_ptr<PostInfo>> posts;
    std::map<std::string, std::shared_ptr<Engine::Texture2D>> cache;
    int misses = 0;
    Tamsine::UI::PostThumbListView* view = nullptr;
    Brivel::UI::LayoutGroup* group = nullptr;
    Engine::RectTransform* content = nullptr;
    float rowHeight = 0;
    int lastTopRow = 0;
};

void BM_GridScroll(benchmark::State& state) {
    GridSite site;
    if (const std::string error = site.Open(); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    int row = 0;
    int step = 1;
    std::chrono::steady_clock::duration scrolled{};
    for (auto _ : state) {
        if (row + step < 0 || row + step > site.lastTopRow) step = -step;
        row += step;
        const auto start = std::chrono::steady_clock::now();
        site.content->SetAnchoredPosition({0, static_cast<float>(row) * site.rowHeight});
        site.rig.clock.Advance();
        scrolled += std::chrono::steady_clock::now() - start;
        state.PauseTiming();
        const std::string error = site.ShownError(row);
        state.ResumeTiming();
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    if (state.iterations() > 0 && lastBindCellUs > 0) {
        const double rowUs = std::chrono::duration<double, std::micro>(scrolled).count() / static_cast<double>(state.iterations());
        state.counters["grid_vs_bind"] = rowUs / lastBindCellUs;
    }
}
BENCHMARK(BM_GridScroll)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
