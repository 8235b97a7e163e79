#pragma once

// The post viewer opened on the Back layer over a list of hand-made posts, with the count, the
// loading flag and the presenter's callbacks held by the test, and a finger that swipes on it.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/post/PostView.h"
#include "app/ui/parts/CommonHeader.h"
#include "engine/ui/Text.h"
#include "app/ui/scroll/SwipeCellScroller.h"
#include "app/utility/device/Vibration.h"
#include "app/utility/graphics/CanvasExtension.h"
#include "app/utility/input/SwipeProcessor.h"
#include "engine/input/Screen.h"
#include "engine/platform/Vibrator.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/ui/PointerEventData.h"
#include "tests/app/post/cell/PostCellFixture.h"

namespace PostViewTesting {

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

}  // namespace PostViewTesting
