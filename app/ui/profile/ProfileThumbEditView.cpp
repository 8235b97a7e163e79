/*
 * Keeps a picture under a fixed square frame while the user drags and zooms it, and reports the
 * crop. Setup resets position and scale and sizes the picture; swipes and pinches then both end in
 * SetImagePos, which holds it over the frame. The position, size and scale live in the picture's
 * RectTransform itself, and CurrentEditData reads them from there.
 */
#include "app/ui/profile/ProfileThumbEditView.h"

#include <algorithm>

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/utility/input/PinchProcessor.h"
#include "app/utility/input/ScreenInput.h"
#include "app/utility/input/SwipeProcessor.h"
#include "engine/render/Texture.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/RawImage.h"

namespace Tamsine::UI::Profile {

ProfileThumbEditView::ProfileThumbEditView() = default;
ProfileThumbEditView::~ProfileThumbEditView() = default;

Engine::Task<void> ProfileThumbEditView::OnOpen() {
    // These callbacks hold a bare `this`, so they must not outlive the view; OnDestroy disposes
    // them.
    disposables.Add(Input::ScreenInput::Swipe().Observable().Subscribe([this](const Input::SwipeEventData& swipe) {
        OnDrag(swipe);
    }));
    disposables.Add(Input::ScreenInput::Pinch().Observable().Subscribe([this](const Input::PinchEventData& pinch) {
        OnPinch(pinch);
    }));
    // A tap emits the crop as it is at that moment and does not close the layer here.
    disposables.Add(OnClickAsObservable(editEndButton.Get()).Subscribe([this](const Engine::Rx::Unit&) {
        editEndSubject.OnNext(CurrentEditData());
    }));
    return AbstractSubLayer::OnOpen();
}

void ProfileThumbEditView::Setup(std::shared_ptr<Engine::Texture> texture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) {
        Close(false);
        return;
    }
    if (auto* image = thumbImage.Get()) image->SetTexture(texture);
    // A new picture starts where the frame shows it whole across its shorter side.
    if (auto* rect = thumbImageRect.Get()) {
        rect->SetAnchoredPosition({0, 0});
        const Engine::Vector3 scale = rect->localScale();
        rect->SetLocalScale({1, 1, scale.z});
    }
    Resize(*texture);
}

// With a frame of 700, a 1000 x 500 picture becomes 1400 x 700 and a 500 x 1000 one 700 x 1400.
// The scale is left alone, so scale 1 is the smallest that still covers the frame.
void ProfileThumbEditView::Resize(const Engine::Texture& texture) {
    auto* rect = thumbImageRect.Get();
    if (!rect || texture.width() <= 0 || texture.height() <= 0) return;
    const float width = static_cast<float>(texture.width());
    const float height = static_cast<float>(texture.height());
    if (width > height)
        rect->SetSizeDelta({thumbRectSize * width / height, thumbRectSize});
    else
        rect->SetSizeDelta({thumbRectSize, thumbRectSize * height / width});
}

void ProfileThumbEditView::OnDrag(const Input::SwipeEventData& swipe) {
    if (auto* rect = thumbImageRect.Get()) SetImagePos(rect->anchoredPosition() + swipe.delta);
}

// Each axis is held so that neither picture edge comes inside the frame. For a picture 1400 wide
// at scale 1 and a frame of 700, x stays within -350 to 350: at 400 the left edge would be at
// -300, inside the frame's -350, so x goes back to 350. This needs a picture at least as large as
// the frame, which the lower limit in OnPinch keeps.
void ProfileThumbEditView::SetImagePos(Engine::Vector2 position) {
    auto* rect = thumbImageRect.Get();
    if (!rect) return;
    const float h = thumbRectSize / 2;
    const Engine::Vector2 size = rect->sizeDelta();
    const float scale = rect->localScale().x;
    const float w2 = size.x * scale / 2;
    const float h2 = size.y * scale / 2;
    if (position.x - w2 > -h)
        position.x = -h + w2;
    else if (position.x + w2 < h)
        position.x = h - w2;
    if (position.y + h2 < h)
        position.y = h - h2;
    else if (position.y - h2 > -h)
        position.y = -h + h2;
    rect->SetAnchoredPosition(position);
}

// A delta of 50 adds 0.5 to the scale, which is then held between covering the frame and maxScale.
void ProfileThumbEditView::OnPinch(const Input::PinchEventData& pinch) {
    auto* rect = thumbImageRect.Get();
    if (!rect) return;
    const Engine::Vector3 scale = rect->localScale();
    float x = scale.x + pinch.delta / 100;
    float y = scale.y + pinch.delta / 100;
    const Engine::Vector2 size = rect->sizeDelta();
    const float shorter = std::min(size.x, size.y);
    // Never smaller than covering the frame.
    const float minScale = shorter > 0 ? thumbRectSize / shorter : 1;
    if (x < minScale || y < minScale) x = y = minScale;
    if (x > maxScale || y > maxScale) x = y = maxScale;
    rect->SetLocalScale({x, y, scale.z});
    // Zooming out narrows the allowed range, so the old position is checked again. At x 350 and
    // scale 2 a 700 wide picture just covers the frame; at 1.5 it must move to 175.
    SetImagePos(rect->anchoredPosition());
}

// Converts from screen units to the cropped picture's pixels by 256 / 700 with the default sizes.
// A 1400 x 700 picture at scale 2 and x 350 gives a TotalSize of 1024 x 512 and a CenterPos x of
// 128. The x scale serves both axes, since Setup and OnPinch change x and y alike.
ProfileThumbEditView::EditData ProfileThumbEditView::CurrentEditData() const {
    const float r = trimSize / thumbRectSize;
    EditData data;
    data.TrimSize = {trimSize, trimSize};
    if (auto* rect = thumbImageRect.Get()) {
        data.CenterPos = rect->anchoredPosition() * r;
        data.TotalSize = rect->sizeDelta() * (rect->localScale().x * r);
    }
    return data;
}

void ProfileThumbEditView::OnDestroy() {
    disposables.Dispose();
    editEndSubject.OnCompleted();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI::Profile
