#pragma once

// One swipe on a post viewer's pager, as a finger makes it: down, then the swipe's begin, two
// moves and its end, each sent to the pager the viewer has at that moment (a step may close it).

#include <functional>

#include "app/ui/post/PostView.h"
#include "app/ui/scroll/SwipeCellScroller.h"
#include "app/utility/input/SwipeProcessor.h"
#include "engine/ui/PointerEventData.h"

namespace Tools {

// A page's travel down the viewer and a picture's travel across it, in reference pixels.
constexpr float ViewerPageTravel = 800;
constexpr float ViewerPictureTravel = 500;

// False when the viewer has no pager.
inline bool SwipeViewer(const std::function<Tamsine::UI::PostView*()>& currentView, float travel, bool horizontal) {
    Tamsine::UI::PostView* view = currentView();
    Tamsine::UI::SwipeCellScroller* scroller = view ? view->scroller.Get() : nullptr;
    if (!scroller) return false;
    Engine::PointerEventData down;
    scroller->OnPointerDown(down);
    const auto send = [&](Tamsine::Input::SwipeStatus status, float part) {
        const Engine::Vector2 total = horizontal ? Engine::Vector2{travel * part, 0} : Engine::Vector2{0, travel * part};
        Tamsine::UI::PostView* still = currentView();
        if (Tamsine::UI::SwipeCellScroller* pager = still ? still->scroller.Get() : nullptr)
            pager->OnSwipe(Tamsine::Input::SwipeEventData(status, 1, {375, 667}, {0, 0}, total));
    };
    send(Tamsine::Input::SwipeStatus::Begin, 0);
    send(Tamsine::Input::SwipeStatus::Running, 0.5f);
    send(Tamsine::Input::SwipeStatus::Running, 1);
    send(Tamsine::Input::SwipeStatus::End, 1);
    return true;
}

}  // namespace Tools
