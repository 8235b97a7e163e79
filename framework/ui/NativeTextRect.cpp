/*
 * Registers a clipping rectangle with the native text service and tells when it has moved or been
 * resized. Create takes effect once, from Start or a nested rectangle's Create, and handles
 * enclosing rectangles first. If the service was down then, Update registers again once it is up.
 */
#include "framework/ui/NativeTextRect.h"

#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "framework/ui/NativeTextService.h"

namespace Brivel::UI {

NativeTextRect::NativeTextRect() = default;
NativeTextRect::~NativeTextRect() = default;

Engine::RectTransform* NativeTextRect::OwnRectTransform() const {
    return dynamic_cast<Engine::RectTransform*>(transform());
}

Engine::RectTransform* NativeTextRect::rectTransform() const {
    if (rectTransform_) return rectTransform_.Get();
    // Before Create its own rectangle stands in, so that its id is the one it registers under.
    return initialized_ ? nullptr : OwnRectTransform();
}

void NativeTextRect::SetRectTransform(Engine::RectTransform* rect) { rectTransform_ = rect; }

std::int32_t NativeTextRect::Id() {
    Engine::RectTransform* rect = rectTransform();
    return rect ? rect->GetInstanceID() : 0;
}

std::int32_t NativeTextRect::ParentId() const { return parentRect ? parentRect->Id() : 0; }

// A null result is cached too, so the parents are searched just once.
Engine::Canvas* NativeTextRect::Canvas() {
    if (!canvasLooked_) {
        canvasLooked_ = true;
        canvasCache_ = GetComponentInParent<Engine::Canvas>(true);
    }
    return canvasCache_.Get();
}

void NativeTextRect::Create() {
    if (initialized_) return;
    initialized_ = true;
    // With initialized_ set, rectTransform() stops falling back to the own rectangle, so it is
    // stored here to keep Id() unchanged.
    if (!rectTransform_) rectTransform_ = OwnRectTransform();
    if (parentRect) parentRect->Create();
    registrationPending_ = !NativeTextService::Initialized();
    NativeTextService::AddLayout(*this);
}

// Reports a change at once and again on the next unchanged call: with x stored as 0, calls that
// see 5, 5, 5 return true, true, false.
bool NativeTextRect::IsDirty() {
    if (!initialized_) return false;
    Engine::RectTransform* rect = rectTransform();
    if (!rect) return false;
    Engine::Vector3 position = rect->position();
    Engine::Vector2 size = rect->rect().size();
    if (position == oldPosition_ && size == oldSize_) {
        if (!tolerance_) return false;
        tolerance_ = false;
        return true;
    }
    oldPosition_ = position;
    oldSize_ = size;
    tolerance_ = true;
    return true;
}

// Needs a non-null rectTransform(), which a true IsDirty() has just checked.
std::string NativeTextRect::GetLayoutJson() {
    return layout_.GetLayoutJson(static_cast<std::int32_t>(type), Id(), ParentId(), *rectTransform(), Canvas(),
                                 false);
}

void NativeTextRect::Start() { Create(); }

void NativeTextRect::Update() {
    if (!registrationPending_ || !NativeTextService::Initialized()) return;
    // Cleared first, so a parent updated early by its child does nothing in its own frame.
    registrationPending_ = false;
    // Enclosing rectangles first, as at creation; a parent's own frame may not have come yet.
    if (parentRect && parentRect->registrationPending_) parentRect->Update();
    NativeTextService::AddLayout(*this);
}

void NativeTextRect::OnDestroy() { NativeTextService::RemoveLayout(*this); }

}  // namespace Brivel::UI
