/*
 * Builds the surroundings a post viewer needs and gives tests short steps from a seeded feed to an
 * open viewer. SeedFeed, MakePresenter and Open have to run in that order, and OpenOn does the
 * three at once. Time moves through `clock`, so Run drives a task frame by frame and Swipe
 * advances frames after its events. The second fixture adds a thumbnail-grid presenter on top,
 * reusing the layers, the follow model and the thumbnail factory of the first. Much of the UI
 * setup is static state, which is why both SetUp and TearDown put it into a known condition.
 */
#pragma once

// The post viewer presenter over a new-arrival list of the local server, with the layer facade on
// the 750 x 1334 reference screen, the thumbnail factory behind a recording presenter, and a finger
// that swipes on the open viewer.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <type_traits>
#include <string>
#include <utility>
#include <vector>

#include "app/avatar/ThumbTextureFactory.h"
#include "app/config/UIConfiguration.h"
#include "app/post/NewArrivalPostModel.h"
#include "app/post/PostAtelierCreator.h"
#include "app/post/PostThumbInfo.h"
#include "app/post/cell/PostRelationGroupItem.h"
#include "app/post/presenter/PostPresenter.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/layer/TopToastLayer.h"
#include "app/ui/post/PostMixListView.h"
#include "app/ui/post/PostThumbListLayoutItem.h"
#include "app/ui/post/PostThumbListView.h"
#include "app/ui/post/PostView.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/post/presenter/PostThumbPresenter.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Factories.h"
#include "framework/ui/LayoutGroup.h"
#include "framework/ui/LayoutGroupScrollRect.h"
#include "app/ui/scroll/SwipeCellScroller.h"
#include "app/utility/device/Vibration.h"
#include "app/utility/graphics/CanvasExtension.h"
#include "app/utility/input/SwipeProcessor.h"
#include "engine/input/Screen.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/RecordingNativeTextPlugin.h"
#include "engine/platform/Vibrator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "tests/app/post/FeedFixture.h"

namespace PostPresenterTesting {

using Ids = std::vector<std::string>;
using PostListTesting::IdsOfList;
using Index = std::pair<std::int32_t, std::int32_t>;

// Records the thumbnail requests and live textures, then does what the presenter does.
class RecordingPresenter : public Tamsine::Post::PostPresenter {
public:
    using PostPresenter::PostPresenter;
    using PostPresenter::OnFollow;
    using PostPresenter::OnPinch;

    // Writes the presenter's own flag, so a pinch can be tested with or without a finger on the
    // post and without sending pointer events.
    void Touch(bool touching) { isPostTouching = touching; }

    // Both lists hold (post, picture) pairs in the order of the calls, duplicates included.
    std::vector<Index> thumbRequests;
    std::vector<Index> liveSets;
    int staleSets = 0;

protected:
    void RequestThumbTexture(const PostInfoPtr& post, const std::shared_ptr<Tamsine::Post::PostThumbInfo>& picture,
                             std::int32_t vIndex, std::int32_t hIndex) override {
        // Noted before the call is passed on, so a request counts even if it is cancelled or
        // yields no texture.
        thumbRequests.emplace_back(vIndex, hIndex);
        PostPresenter::RequestThumbTexture(post, picture, vIndex, hIndex);
    }
    // Just takes notes. A set is stale when its post is not the current one at that moment: with
    // the current index at 2, a texture arriving for post 1 adds one to `staleSets`. The picture
    // index is not compared.
    void OnLiveTextureSet(std::int32_t vIndex, std::int32_t hIndex) override {
        liveSets.emplace_back(vIndex, hIndex);
        // A render asked for before the newest one.
        if (vIndex != vIndexRp.Value()) ++staleSets;
    }
};

class PostPresenterFixture : public PostListTesting::FeedFixture {
protected:
    using PostView = Tamsine::UI::PostView;
    using UiEvent = Tamsine::Post::UiEvent;
    // Swipe travel in screen pixels, long enough to move by one post or one picture in a single
    // swipe.
    static constexpr float Page = 800;

    void SetUp() override {
        FeedFixture::SetUp();
        // The canvas extension gets the same 750 x 1334 as the screen, so canvas units and screen
        // pixels agree. Both are set before the first UI object is created.
        Engine::Screen::SetResolution(750, 1334);
        Engine::Screen::SetDpi(326);
        Tamsine::CanvasExtension::SetStaticValues({750, 1334});
        Tamsine::UI::ExButton::SetAnyProcess(false);
        Tamsine::Vibration::SetIsPlay(true);
        // The vibrator is shared by the whole process, so it is reset before and after each test.
        Engine::Platform::Vibrator::Instance().Reset();
        Engine::Platform::Vibrator::Instance().SetHasVibrator(true);
        Tamsine::Post::PostAtelierCreator::ResetForTest();
        // The root comes before the layers because the handler is built on its transform.
        canvasRoot = Engine::GameObject::CreateUI("CanvasRoot");
        layers = std::make_unique<Tamsine::LayerHandler>(canvasRoot->transform(), config, false);
        Tamsine::UI::PostRelationGroupItem::RegisterTemplate();
        PostView::RegisterTemplate();
    }
    void TearDown() override {
        // The presenter was built on the thumbnail factory and the layers, so it has to go before
        // either of them.
        presenter.reset();
        thumbs.reset();
        if (layers) layers->Dispose();
        layers.reset();
        // Gives work queued by the disposal a chance to run while the base fixture is still up.
        clock.AdvanceFrames(2);
        Tamsine::UI::ExButton::SetAnyProcess(false);
        // Replaces whatever static callbacks a test installed, so that none with captured test
        // state is called by a later one.
        Tamsine::UI::ExButton::SetPlaySeMethod([](const std::string&, float) {});
        Tamsine::AbstractSubLayer::SetStaticMethod(nullptr, {});
        Engine::Platform::Vibrator::Instance().Reset();
        FeedFixture::TearDown();
    }

    // Puts posts n0 .. n{count-1} of "other" on the new-arrival feed, `pictures` pictures each,
    // pages of `page` posts.
    void SeedFeed(int count, int page, int pictures = 1, const std::string& prefix = "n") {
        Ids ids;
        for (int i = 0; i < count; ++i) {
            ids.push_back(prefix + std::to_string(i));
            // The post is added under its id before the feed lists that id below, so the feed
            // refers to posts the server knows.
            AddWirePost(PostListTesting::SoloPost(ids.back(), "other", pictures));
        }
        server->feeds().SetNewPosts(ids);
        // With 3 posts and pages of 10 the first load brings the whole list; with more posts than
        // `page` the rest has to be loaded by paging.
        server->feeds().SetLimits(LocalServer::FeedLimits{page, page});
    }

    // The list's first page loaded and the presenter over it (not opened).
    RecordingPresenter& MakePresenter() {
        // A plain pointer to the feed that MakeFeed returns by reference; this class does not
        // delete it.
        list = &MakeFeed<Tamsine::Post::NewArrivalPostModel>();
        // The load is finished before the presenter is built, so the presenter starts on a list
        // that already has its first page.
        Await(list->LoadAsync(true));
        thumbs = std::make_unique<Tamsine::ThumbTextureFactory>(
            "post", false, 1,
            [](Tamsine::ThumbnailCreator&, const Tamsine::ThumbTextureFactory::QueueData& entry)
                -> Engine::Task<Tamsine::ThumbnailCreator::TexturePtr> {
                // A thumbnail that takes a while, so cancellations can reach it.
                try {
                    // The wait takes the entry's cancellation token, so a cancelled request ends
                    // early through the exception caught below instead of staying for all 60
                    // frames.
                    Engine::Task<void> waiting = Engine::Tasks::DelayFrame(60, entry.ct);
                    co_await waiting;
                } catch (const Engine::OperationCanceledException&) {
                }
                // Reached after the full wait and after a cancellation alike, so thumbnails from
                // this factory end as null.
                co_return nullptr;
            });
        // Feed, layers, follow model and thumbnail factory are real objects; the other
        // collaborators are null.
        presenter = std::make_unique<RecordingPresenter>(Engine::Guid::NewGuid(), *list, nullptr, *layers, nullptr,
                                                         nullptr, follows, *thumbs, nullptr, nullptr);
        return *presenter;
    }
    // Runs frames, letting the server's answers in between, until the task completes.
    template <class T>
    T Run(Engine::Task<T> task, int frames = 200) {
        // A task that is already complete costs no frame. Otherwise each round moves one frame and
        // then gives the server's answers a short time to arrive.
        for (int i = 0; i < frames && !task.IsCompleted(); ++i) {
            clock.Advance();
            // The small limit keeps a task that waits for frames alone from being held up in each
            // round.
            clock.PumpUntil([&] { return task.IsCompleted(); }, 0.01);
        }
        EXPECT_TRUE(task.IsCompleted()) << "not done in " << frames << " frames";
        // For T = void this returns a void expression, which C++ allows, so one template serves
        // both kinds of task.
        return task.Result();
    }
    // Reads the presenter again after the run, so an action that destroys the presenter cannot be
    // used here; such a test runs OpenListAsync itself. If the action merely clears it, the
    // presenter still exists.
    PostView* Open(bool isBackKeyThrough = false, Tamsine::Post::PostPresenter::PostViewOpenAction action = {}) {
        Run(presenter->OpenListAsync(isBackKeyThrough, false, std::move(action)));
        clock.AdvanceFrames(2);
        return presenter->PostView();
    }
    RecordingPresenter& OpenOn(int count, int page, int pictures = 1, const std::string& prefix = "n") {
        SeedFeed(count, page, pictures, prefix);
        MakePresenter();
        // EXPECT and not ASSERT, since the fatal form needs a function that returns void.
        EXPECT_NE(Open(), nullptr);
        return *presenter;
    }

    PostView* View() const { return presenter->PostView(); }
    std::int32_t Current() const { return presenter->GetCurrentIndex(); }
    // The pair is (post, picture). It goes through the open view, so a viewer must be showing.
    Index CurrentIndices() const { return {View()->CurrentIndex().Value(), View()->CurrentThumbIndex().Value()}; }

    // ---- a finger on the viewer; travel in screen pixels, positive asks for the next post or picture.
    void Swipe(float travel, bool horizontal = false, int framesAfter = 2) {
        PostView* view = View();
        // A failed assertion leaves Swipe but not the calling test, which goes on with its next
        // line.
        ASSERT_NE(view, nullptr);
        Engine::PointerEventData down;
        view->scroller->OnPointerDown(down);
        // Puts the whole travel on one axis: Swipe(800) gives {0, 800}, and the horizontal form
        // gives {800, 0}.
        const auto total = [horizontal](float t) { return horizontal ? Engine::Vector2{t, 0} : Engine::Vector2{0, t}; };
        using Status = Tamsine::Input::SwipeStatus;
        // The gesture starts in the middle of the 750 x 1334 screen. The last argument is the
        // distance from the start and not from the previous event, so a swipe of 800 reports 0,
        // 400, 800 and 800. The End event repeats the full travel because it is still the total.
        view->scroller->OnSwipe(Tamsine::Input::SwipeEventData(Status::Begin, 1, {375, 667}, {0, 0}, {0, 0}));
        view->scroller->OnSwipe(Tamsine::Input::SwipeEventData(Status::Running, 1, {375, 667}, {0, 0}, total(travel / 2)));
        view->scroller->OnSwipe(Tamsine::Input::SwipeEventData(Status::Running, 1, {375, 667}, {0, 0}, total(travel)));
        view->scroller->OnSwipe(Tamsine::Input::SwipeEventData(Status::End, 1, {375, 667}, {0, 0}, total(travel)));
        clock.AdvanceFrames(framesAfter);
    }
    void SwipeDown(int steps) {
        // Each swipe finishes with its own frames before the next begins, so the steps are
        // separate gestures and not one long drag.
        for (int i = 0; i < steps; ++i) Swipe(Page);
    }
    // The messages of the top toasts on screen.
    Ids TopToasts() const {
        Ids texts;
        for (auto* toast : canvasRoot->GetComponentsInChildren<Tamsine::UI::TopToastLayer>())
            if (toast->messageText) texts.push_back(toast->messageText->text());
        return texts;
    }
    // Counts what the vibrator has recorded so far, so tests compare it with an earlier count and
    // not with a fixed number.
    std::size_t Vibrations() const { return Engine::Platform::Vibrator::Instance().Durations().size(); }

    // Every picture of the list that holds the live texture, as (post, picture).
    std::vector<Index> LivePictures() const {
        // Both indices are positions in the list, so an entry without a texture, or a null one,
        // still counts. If the second post has the live texture on its third picture alone, the
        // result is the single pair (1, 2).
        std::vector<Index> live;
        std::int32_t v = 0;
        for (const auto& post : list->PostInfos()) {
            std::int32_t h = 0;
            for (const auto& picture : post->thumbInfos.Value()) {
                if (picture && picture->avatarTex.Value()) live.emplace_back(v, h);
                ++h;
            }
            ++v;
        }
        return live;
    }

    // Declared before the registration below, which is made from it: members are initialised in
    // order and destroyed in reverse, so the plugin exists for as long as it is registered here.
    std::shared_ptr<Engine::Platform::RecordingNativeTextPlugin> nativeText =
        std::make_shared<Engine::Platform::RecordingNativeTextPlugin>();
    Engine::Platform::AndroidClassRegistration nativeTextRegistration = nativeText->Register();
    Tamsine::UIConfiguration config;
    Engine::ObjectRef<Engine::GameObject> canvasRoot;
    std::unique_ptr<Tamsine::LayerHandler> layers;
    // Null until MakePresenter has run, so helpers that read the list, such as LivePictures, need
    // that call first.
    Tamsine::Post::NewArrivalPostModel* list = nullptr;
    std::unique_ptr<Tamsine::ThumbTextureFactory> thumbs;
    // Declared after the layers and the factory it was built on, so even without TearDown it would
    // be destroyed before them.
    std::unique_ptr<RecordingPresenter> presenter;
};

// A thumbnail-grid presenter over the fixture's list, with the grids' templates and every picture
// answered at once with a small texture.
template <class GridPresenter, class Base = PostPresenterFixture>
class GridPresenterFixture : public Base {
protected:
    using Base::canvasRoot;
    using Base::clock;
    using Base::follows;
    using Base::layers;
    using Base::list;
    using Base::MakePresenter;
    using Base::presenter;
    using Base::Run;
    using Base::SeedFeed;
    using Base::thumbs;
    using PostView = Tamsine::UI::PostView;
    using Grid = Tamsine::UI::PostThumbListView;
    using Cell = Tamsine::UI::PostThumbListLayoutItem;
    using Mode = Tamsine::Post::PostThumbPresenter::ViewMode;

    void SetUp() override {
        Base::SetUp();
        const auto texture = Engine::Texture2D::Create(4, 4);
        // Both the fallback sprite and the load method use the one 4 x 4 texture, which the lambda
        // keeps alive by capturing it. The observable returns its value on subscription, so a
        // picture needs no server.
        Tamsine::UI::ExRawImage::SetLoadMethod(
            Engine::Sprite::Create(texture, Engine::Rect(0, 0, 4, 4), {0.5f, 0.5f}),
            [texture](const std::string&, Engine::CancellationToken)
                -> Engine::Rx::Observable<std::shared_ptr<Engine::Texture2D>> { return Engine::Rx::Return(texture); },
            [](float) {});
        Grid::RegisterTemplate();
        Tamsine::UI::PostMixListView::RegisterTemplate();
    }
    void TearDown() override {
        // The grid presenter was built on the layers and the thumbnail factory, which the base
        // teardown destroys.
        grids.reset();
        Base::TearDown();
        // Empty delegates replace the static ones, which would otherwise hold the captured texture
        // into later tests.
        Tamsine::UI::ExRawImage::SetLoadMethod(nullptr, Tamsine::UI::ExRawImage::LoadDelegate(),
                                               Tamsine::UI::ExRawImage::CompressDelegate());
    }

    // The presenter over `feed` (loaded by the test), built from the fixture's thumbnail factory.
    template <class Feed>
    GridPresenter& MakeGridPresenter(Feed& feed) {
        // The factory is created inside MakePresenter, so a test that has not called it gets one
        // here and the viewer presenter is dropped at once. This also loads a new-arrival list and
        // sets `list`, so posts for it must be seeded earlier if the test wants any.
        if (!thumbs) {
            MakePresenter();
            presenter.reset();
        }
        // Picks the constructor by whether the presenter type accepts a trailing bool. It has to
        // be `if constexpr`: the branch not taken would not compile for that type. `emphasizeSelf`
        // has no effect on types without the extra parameter.
        if constexpr (std::is_constructible_v<GridPresenter, Engine::Guid, Feed&, Tamsine::ISceneHandler*,
                                              Tamsine::LayerHandler&, const Tamsine::IMasterHandler*,
                                              Tamsine::Audio::AudioPlayer*, const Tamsine::IReadOnlyFollowModel&,
                                              Tamsine::ThumbTextureFactory&, Tamsine::Coord::CoordAvatarSelectPresenter*,
                                              Tamsine::Post::PostPresenter::CheckContinueDraft, bool>)
            grids = std::make_unique<GridPresenter>(Engine::Guid::NewGuid(), feed, nullptr, *layers, nullptr, nullptr,
                                                    follows, *thumbs, nullptr, nullptr, emphasizeSelf);
        else
            grids = std::make_unique<GridPresenter>(Engine::Guid::NewGuid(), feed, nullptr, *layers, nullptr, nullptr,
                                                    follows, *thumbs, nullptr, nullptr);
        return *grids;
    }
    // The new-arrival list of `count` posts (pages of `page`) under a presenter.
    GridPresenter& MakeOverNewArrivals(int count, int page = 30) {
        SeedFeed(count, page);
        MakePresenter();
        // The viewer presenter is not wanted, but making it has loaded the list and built the
        // factory, and both stay behind for the grid presenter.
        presenter.reset();
        return MakeGridPresenter(*list);
    }

    // The grid as the hub opens it: the grid first, then the viewer, the grid brought to the front.
    Grid* OpenGridAndViewer() {
        // The viewer opens after the grid and so lands over it; MoveFront then reverses that
        // order.
        Run(grids->ChangeView());
        Run(grids->OpenListAsync(false, false));
        clock.AdvanceFrames(2);
        if (Grid* grid = OpenGrid()) grid->MoveFront();
        clock.AdvanceFrames(6);
        // Asked for again after the frames, since the grid may have been replaced or closed in the
        // meantime.
        return OpenGrid();
    }
    // Null when no list view is open, and also when the open one is not of type Grid.
    Grid* OpenGrid() const { return dynamic_cast<Grid*>(grids->ThumbListView()); }
    Mode CurrentMode() const { return grids->CurrentViewMode().Value(); }
    PostView* Viewer() const { return grids->PostView(); }
    // Whether the viewer is drawn over the grid on the Back layer.
    bool ViewerInFront(Grid& grid) const {
        PostView* viewer = Viewer();
        // A higher sibling index is drawn later and so on top. The comparison makes sense because
        // both views are children of the same layer.
        return viewer && viewer->transform()->GetSiblingIndex() > grid.transform()->GetSiblingIndex();
    }
    // Every grid of the kind on screen that is not closed.
    template <class G = Grid>
    std::vector<G*> LiveGrids() const {
        std::vector<G*> live;
        // The argument includes inactive objects, so a hidden grid that is still open is counted
        // too. The word `template` is needed because the type of `canvasRoot` depends on Base.
        for (G* grid : canvasRoot->template GetComponentsInChildren<G>(true))
            if (!grid->Closed()) live.push_back(grid);
        return live;
    }
    // The shown cells by element index.
    static std::map<int, Cell*> Cells(Grid& grid) {
        // Stays empty when the grid has no scroll group or layout group. Items that are inactive
        // or of another cell type are left out, so a missing index means the cell is not shown.
        std::map<int, Cell*> cells;
        if (Brivel::UI::LayoutGroup* group = grid.scrollGroup ? grid.scrollGroup->LayoutGroup() : nullptr)
            for (auto [index, item] : group->activeItems())
                if (auto* shown = dynamic_cast<Cell*>(item); shown && shown->gameObject()->activeSelf())
                    cells[index] = shown;
        return cells;
    }
    // Taps the grid's cell at `index`.
    void Tap(Grid& grid, int index) {
        const auto cells = Cells(grid);
        const auto found = cells.find(index);
        ASSERT_NE(found, cells.end()) << "no cell " << index;
        // The flag is shared by the buttons, so it is cleared here to keep an earlier tap from
        // affecting this one.
        Tamsine::UI::ExButton::SetAnyProcess(false);
        Engine::PointerEventData data;
        found->second->button->OnPointerClick(data);
    }

    // Read once while the grid presenter is being made, so a test has to set it before
    // MakeGridPresenter.
    bool emphasizeSelf = false;
    std::unique_ptr<GridPresenter> grids;
};

}  // namespace PostPresenterTesting
