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
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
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
#include "app/ui/post/PostView.h"
#include "app/user/UserFollowModel.h"
#include "bench/PostCellBenchSite.h"
#include "engine/core/Guid.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Task.h"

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

}  // namespace

BENCHMARK_MAIN();
