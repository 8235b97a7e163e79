#pragma once

// The post viewer opened on the Back layer over a list of hand-made posts, with the count, the
// loading flag and the presenter's callbacks held by the test, and a finger that swipes on it.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/post/PostMixListView.h"
#include "app/ui/post/PostThumbListLayoutItem.h"
#include "app/ui/post/PostThumbListView.h"
#include "app/ui/post/PostView.h"
#include "app/ui/widget/ExRawImage.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Factories.h"
#include "framework/ui/LayoutGroup.h"
#include "framework/ui/LayoutGroupScrollRect.h"
#include "app/ui/parts/CommonHeader.h"
#include "engine/ui/Text.h"
#include "app/ui/scroll/SwipeCellScroller.h"
#include "app/utility/device/Vibration.h"
#include "app/utility/graphics/CanvasExtension.h"
#include "app/utility/input/SwipeProcessor.h"
#include "engine/input/Screen.h"
#include "engine/platform/Vibrator.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/ui/ColorPalette.h"
#include "engine/ui/ColorPaletteStore.h"
#include "engine/ui/PointerEventData.h"
#include "tests/app/post/cell/PostCellFixture.h"

namespace PostViewTesting {

// The header takes its colours from the palette, white unless the palette has them: while this
// lives, a light and a dark header read in a picture.
class HeaderPictureColours {
public:
    explicit HeaderPictureColours(const char* name) : previous(Engine::ColorPaletteStore::ActivePalette()) {
        auto palette = std::make_shared<Engine::ColorPalette>(name);
        const Engine::Color paper{1, 1, 1, 1}, ink{0.2f, 0.2f, 0.22f, 1}, night{0.12f, 0.12f, 0.14f, 1};
        for (const char* id : {"Header/BgLight", "Header/IconDark", "Header/TextDark", "Header/SubTextDark"})
            palette->SetColor(id, paper);
        for (const char* id : {"Header/IconLight", "Header/TextLight", "Header/SubTextLight"}) palette->SetColor(id, ink);
        palette->SetColor("Header/BgDark", night);
        Engine::ColorPaletteStore::SetActivePalette(palette);
    }
    ~HeaderPictureColours() { Engine::ColorPaletteStore::SetActivePalette(previous); }
    HeaderPictureColours(const HeaderPictureColours&) = delete;
    HeaderPictureColours& operator=(const HeaderPictureColours&) = delete;

private:
    std::shared_ptr<Engine::ColorPalette> previous;
};

class PostViewFixture : public PostCellTesting::PostCellFixture {
protected:
    using PostView = Tamsine::UI::PostView;
    static constexpr float PageHeight = 1334;

    PostViewFixture() {
        Engine::Screen::SetDpi(326);
        Tamsine::CanvasExtension::SetStaticValues({750, 1334});
        Tamsine::Vibration::SetIsPlay(true);
        Engine::Platform::Vibrator::Instance().Reset();
        Engine::Platform::Vibrator::Instance().SetHasVibrator(true);
        // The fixture's own loose cell plays no part here.
        cell->gameObject()->SetActive(false);
        PostView::RegisterTemplate();
    }
    ~PostViewFixture() override { Engine::Platform::Vibrator::Instance().Reset(); }

    // Opens the viewer over `count` posts p0, p1, ... with the presenter's preload of 2.
    PostView* Open(int count) {
        for (int i = 0; i < count; ++i) posts.push_back(MakePost({.id = "p" + std::to_string(i)}));
        sourceCount.SetValue(count);
        view = Keep(Await(layers->AddAsync<PostView>(Tamsine::LayerType::Back, Tamsine::SubLayerType::PostView)));
        if (!view) return nullptr;
        Bind();
        return view;
    }
    void Bind() {
        view->Setup([this](std::int32_t i) { return i >= 0 && i < static_cast<int>(posts.size()) ? posts[i] : nullptr; },
                    [this](std::int32_t v, std::int32_t h) { mains.emplace_back(v, h); }, sourceCount, 2, forceUiDisable,
                    loading);
    }

    // The post id each pooled cell shows ("" for none), in slot order.
    std::vector<std::string> Shown() const {
        std::vector<std::string> ids;
        for (Cell* c : view->Clones()) ids.push_back(c && c->gameObject()->activeSelf() ? c->CurrentPostId : "-");
        return ids;
    }
    Cell* CellShowing(const std::string& id) const {
        for (Cell* c : view->Clones())
            if (c && c->gameObject()->activeSelf() && c->CurrentPostId == id) return c;
        return nullptr;
    }

    // ---- a finger on the viewer; travel in screen pixels, y up (a finger moving up the screen is
    // positive and asks for the next post).
    void Press() {
        Engine::PointerEventData data;
        view->scroller->OnPointerDown(data);
        Send(Tamsine::Input::SwipeStatus::Begin, {0, 0}, {0, 0});
    }
    void MoveTo(float travel, bool horizontal = false) {
        const Engine::Vector2 total = horizontal ? Engine::Vector2{travel, 0} : Engine::Vector2{0, travel};
        Send(Tamsine::Input::SwipeStatus::Running, {0, 0}, total);
        lastTotal = total;
    }
    void Release() { Send(Tamsine::Input::SwipeStatus::End, {0, 0}, lastTotal); }
    void Swipe(float travel, bool horizontal = false) {
        Press();
        MoveTo(travel / 2, horizontal);
        MoveTo(travel, horizontal);
        Release();
    }
    void Send(Tamsine::Input::SwipeStatus status, Engine::Vector2 delta, Engine::Vector2 total) {
        view->scroller->OnSwipe(Tamsine::Input::SwipeEventData(status, 1, {375, 667}, delta, total));
    }
    std::size_t Vibrations() const { return Engine::Platform::Vibrator::Instance().Durations().size(); }

    std::vector<std::shared_ptr<PostInfo>> posts;
    Engine::Rx::ReactiveProperty<std::int32_t> sourceCount{0};
    Engine::Rx::ReactiveProperty<bool> forceUiDisable{false};
    Engine::Rx::ReactiveProperty<bool> loading{false};
    std::vector<std::pair<std::int32_t, std::int32_t>> mains;
    PostView* view = nullptr;
    Engine::Vector2 lastTotal;
};

// A post grid opened on the Back layer over hand-made posts, with a picture loader whose answers
// the test gives one load at a time, or gives at once for the addresses it holds in `cached`.
class PostGridFixture : public PostCellTesting::PostCellFixture {
protected:
    using ExRawImage = Tamsine::UI::ExRawImage;
    using Item = Tamsine::UI::PostThumbListLayoutItem;
    using TexturePtr = std::shared_ptr<Engine::Texture2D>;
    struct Load {
        std::string url;
        Engine::CancellationToken token;
        Engine::Rx::AsyncSubject<TexturePtr> answer;
        bool answered = false;
    };

    PostGridFixture() {
        // The fixture's own loose cell plays no part here.
        cell->gameObject()->SetActive(false);
        auto loading = Engine::Texture2D::Create(4, 4);
        ExRawImage::SetLoadMethod(
            Engine::Sprite::Create(loading, Engine::Rect(0, 0, 4, 4), {0.5f, 0.5f}),
            [this](const std::string& url, Engine::CancellationToken token) -> Engine::Rx::Observable<TexturePtr> {
                if (auto found = cached.find(url); found != cached.end()) return Engine::Rx::Return(found->second);
                loads.push_back({url, token, {}});
                return Engine::Rx::Observable<TexturePtr>(loads.back().answer);
            },
            [](float) {});
        Tamsine::UI::PostThumbListView::RegisterTemplate();
        Tamsine::UI::PostMixListView::RegisterTemplate();
    }
    ~PostGridFixture() override {
        subscriptions.Dispose();
        if (layers) layers->Dispose();
        layers.reset();
        clock.Advance();
        ExRawImage::SetLoadMethod(nullptr, ExRawImage::LoadDelegate(), ExRawImage::CompressDelegate());
    }

    template <class View>
    View* OpenGrid(Tamsine::SubLayerType type) {
        return Keep(Await(layers->AddAsync<View>(Tamsine::LayerType::Back, type)));
    }

    // A post whose pictures load from "url/ID/0", "url/ID/1", ...
    std::shared_ptr<PostInfo> GridPost(const std::string& id, int pictures = 1, bool isSelf = false) {
        PostInfo::ThumbInfos thumbs;
        for (int i = 0; i < pictures; ++i) {
            thumbs.push_back(Picture({"Mio"}));
            thumbs.back()->thumbUrl = "url/" + id + "/" + std::to_string(i);
        }
        return MakePost({.id = id, .owner = Owner{.mid = isSelf ? "m-self" : "m-other", .isSelf = isSelf}, .pictures = thumbs});
    }
    // Appends posts named by their list index.
    void MakePosts(int count) {
        for (int i = 0; i < count; ++i) posts.push_back(GridPost("p" + std::to_string(posts.size())));
    }
    Tamsine::UI::PostThumbListView::GetSource Source() {
        return [this](std::int32_t i) -> std::shared_ptr<PostInfo> {
            ++asked;
            return i >= 0 && i < static_cast<int>(posts.size()) ? posts[static_cast<std::size_t>(i)] : nullptr;
        };
    }
    // The grid's layout passes run in the late update from the group's fourth frame.
    void Settle() { clock.AdvanceFrames(6); }

    static Brivel::UI::LayoutGroup* Group(Tamsine::UI::PostThumbListView& view) {
        return view.scrollGroup ? view.scrollGroup->LayoutGroup() : nullptr;
    }
    // The shown cells by element index.
    static std::map<int, Item*> Cells(Tamsine::UI::PostThumbListView& view) {
        std::map<int, Item*> cells;
        if (Brivel::UI::LayoutGroup* group = Group(view))
            for (auto [index, item] : group->activeItems())
                if (auto* shown = dynamic_cast<Item*>(item); shown && shown->gameObject()->activeSelf()) cells[index] = shown;
        return cells;
    }
    static Engine::Texture* ShownPicture(Item& item) { return item.rawImage ? item.rawImage->texture() : nullptr; }
    // Answers the load of `url` still waiting.
    void Answer(const std::string& url, TexturePtr texture) {
        for (auto& load : loads)
            if (load.url == url && !load.answered) {
                load.answered = true;
                auto answer = load.answer;
                answer.OnNext(std::move(texture));
                answer.OnCompleted();
                return;
            }
        ADD_FAILURE() << "no load of " << url << " waits";
    }

    std::vector<std::shared_ptr<PostInfo>> posts;
    std::map<std::string, TexturePtr> cached;
    std::vector<Load> loads;
    int asked = 0;
    Engine::CompositeDisposable subscriptions;
};

}  // namespace PostViewTesting
