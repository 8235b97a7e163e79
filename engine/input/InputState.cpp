#include "engine/input/InputState.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvents.h"
#include "engine/input/Screen.h"

namespace Engine::Detail {
namespace {

using Kind = RawInputEvent::Kind;

bool IsOver(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

// A release made by ReleaseAll leaves the mouse where it is.
bool KeepsMousePosition(const RawInputEvent& event) { return std::isnan(event.position.x); }

float TapDistance() { return Input::MultiTapDistanceInches * Screen::dpi(); }

}  // namespace

InputState& InputState::Get() {
    static InputState state;
    return state;
}

InputState::InputState()
    : frame_(PlayerLoop::Register(FramePhase::Input, [this] { Process(); }, Input::ProcessingOrder,
                                  PlayerLoopLifetime::Process)),
      shutdown_(Application::OnShutdown([this] { Reset(); })) {}

void InputState::Reset() {
    multiTouchEnabled = true;
    mousePosition = {};
    scrollDelta = {};
    buttonHeld = {};
    buttonDown = {};
    buttonUp = {};
    keysHeld.clear();
    keysDown.clear();
    keysUp.clear();
    compositionString.clear();
    pendingComposition.reset();
    imeCompositionMode = IMECompositionMode::Auto;
    touches_.clear();
    tracks_.clear();
    ignoredPointers_.clear();
    lastTap_.reset();
    pending_.clear();
    overflowLogged_ = false;
}

void InputState::Enqueue(const RawInputEvent& event) {
    if (!pending_.empty()) {
        // Motion that nothing else separates adds up to one event, so a busy pointer cannot flood the queue.
        RawInputEvent& last = pending_.back();
        if (event.kind == last.kind && (event.kind == Kind::PointerMove || event.kind == Kind::MouseMove) &&
            event.id == last.id) {
            last.position = event.position;
            return;
        }
        if (event.kind == Kind::Scroll && last.kind == Kind::Scroll) {
            last.position += event.position;
            return;
        }
    }
    if (pending_.size() >= InputEvents::MaxPending) {
        if (!overflowLogged_) Debug::LogWarning("Input events arrive faster than frames run; later ones are dropped.");
        overflowLogged_ = true;
        return;
    }
    pending_.push_back(event);
}

void InputState::Process() {
    const double now = Time::unscaledTimeAsDouble();
    for (std::size_t i = touches_.size(); i-- > 0;) {
        if (!IsOver(touches_[i].phase)) continue;
        touches_.erase(touches_.begin() + static_cast<std::ptrdiff_t>(i));
        tracks_.erase(tracks_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (std::size_t i = 0; i < touches_.size(); ++i) {
        touches_[i].phase = TouchPhase::Stationary;
        touches_[i].deltaPosition = {};
        tracks_[i].changedThisFrame = false;
    }
    keysDown.clear();
    keysUp.clear();
    buttonDown = {};
    buttonUp = {};
    scrollDelta = {};
    blockedPointers_.clear();
    blockedKeys_.clear();
    mouseBlocked_ = false;
    buttonChanged_ = {};
    if (pendingComposition) {
        compositionString = std::move(*pendingComposition);
        pendingComposition.reset();
    }

    std::deque<RawInputEvent> events;
    events.swap(pending_);
    std::deque<RawInputEvent> waiting;
    while (!events.empty()) {
        const RawInputEvent event = events.front();
        events.pop_front();
        if (event.kind == Kind::ReleaseAll) {
            std::deque<RawInputEvent> releases;
            ExpandReleaseAll(releases);
            events.insert(events.begin(), releases.begin(), releases.end());
            continue;
        }
        if (!Apply(event, now)) waiting.push_back(event);
    }
    waiting.insert(waiting.end(), pending_.begin(), pending_.end());
    pending_.swap(waiting);
    if (pending_.empty()) overflowLogged_ = false;
}

bool InputState::Apply(const RawInputEvent& event, double now) {
    switch (event.kind) {
        case Kind::PointerDown:
        case Kind::PointerMove:
        case Kind::PointerUp:
        case Kind::PointerCancel:
            return ApplyPointer(event, now);
        case Kind::MouseDown:
        case Kind::MouseUp:
        case Kind::MouseMove:
            return ApplyMouse(event);
        case Kind::KeyDown:
        case Kind::KeyUp:
            return ApplyKey(event);
        case Kind::Scroll:
            scrollDelta += event.position;
            return true;
        case Kind::ReleaseAll:
            break;
    }
    return true;
}

bool InputState::ApplyPointer(const RawInputEvent& event, double now) {
    const int id = event.id;
    // Began, Ended and Canceled each take a frame of their own; what follows them waits.
    if (blockedPointers_.contains(id)) return false;
    const auto index = FindTouch(id);
    switch (event.kind) {
        case Kind::PointerDown: {
            if (index || ignoredPointers_.contains(id)) {
                Debug::LogWarning("Pointer " + std::to_string(id) + " went down while it was down; ignored.");
                return true;
            }
            if (!multiTouchEnabled) {
                for (const auto& touch : touches_) {
                    if (IsOver(touch.phase)) continue;
                    ignoredPointers_.insert(id);
                    return true;
                }
            }
            Touch touch;
            touch.fingerId = id;
            touch.position = event.position;
            touch.startPosition = event.position;
            touch.tapCount = TapCountFor(event.position, now);
            touch.phase = TouchPhase::Began;
            touches_.push_back(touch);
            tracks_.push_back({now, true});
            blockedPointers_.insert(id);
            return true;
        }
        case Kind::PointerMove:
        case Kind::PointerUp: {
            if (!index) {
                if (event.kind == Kind::PointerUp) ignoredPointers_.erase(id);
                return true;
            }
            Touch& touch = touches_[*index];
            if (!touch.position.Equals(event.position)) {
                MarkChanged(*index, now);
                touch.deltaPosition += event.position - touch.position;
                touch.position = event.position;
                touch.phase = TouchPhase::Moved;
            }
            if (event.kind == Kind::PointerUp) EndTouch(*index, TouchPhase::Ended, now);
            return true;
        }
        case Kind::PointerCancel:
            if (!index) {
                ignoredPointers_.erase(id);
                return true;
            }
            EndTouch(*index, TouchPhase::Canceled, now);
            return true;
        default:
            return true;
    }
}

bool InputState::ApplyMouse(const RawInputEvent& event) {
    // The mouse is one channel: its events keep their order.
    if (mouseBlocked_) return false;
    if (event.kind == Kind::MouseMove) {
        mousePosition = event.position;
        return true;
    }
    const auto button = static_cast<std::size_t>(event.id);
    if (buttonChanged_[button]) {
        mouseBlocked_ = true;
        return false;
    }
    if (!KeepsMousePosition(event)) mousePosition = event.position;
    const bool down = event.kind == Kind::MouseDown;
    if (buttonHeld[button] == down) return true;
    buttonHeld[button] = down;
    (down ? buttonDown : buttonUp)[button] = true;
    buttonChanged_[button] = true;
    return true;
}

bool InputState::ApplyKey(const RawInputEvent& event) {
    if (blockedKeys_.contains(event.key)) return false;
    const bool down = event.kind == Kind::KeyDown;
    if (keysHeld.contains(event.key) == down) return true;  // a repeat, or a release of a key not held
    if (down) {
        keysHeld.insert(event.key);
        keysDown.insert(event.key);
    } else {
        keysHeld.erase(event.key);
        keysUp.insert(event.key);
    }
    blockedKeys_.insert(event.key);
    return true;
}

void InputState::ExpandReleaseAll(std::deque<RawInputEvent>& into) const {
    // Also whatever waits for the next frame: its release then follows it there.
    std::set<int> pointers = blockedPointers_;
    pointers.insert(ignoredPointers_.begin(), ignoredPointers_.end());
    for (const auto& touch : touches_)
        if (!IsOver(touch.phase)) pointers.insert(touch.fingerId);
    for (int id : pointers) into.push_back({Kind::PointerCancel, id});

    std::set<KeyCode> keys = keysHeld;
    keys.insert(blockedKeys_.begin(), blockedKeys_.end());
    for (KeyCode key : keys) into.push_back({Kind::KeyUp, 0, key});

    for (int button = 0; button < MouseButtonCount; ++button) {
        const auto b = static_cast<std::size_t>(button);
        if (buttonHeld[b] || buttonChanged_[b] || mouseBlocked_)
            into.push_back({Kind::MouseUp, button, KeyCode::None, {std::nanf(""), std::nanf("")}});
    }
}

int InputState::TapCountFor(Vector2 position, double now) const {
    constexpr double slack = 1e-9;  // frame times add up with rounding
    if (!lastTap_ || now - lastTap_->time > Input::MultiTapInterval + slack) return 1;
    if (Vector2::Distance(position, lastTap_->position) > TapDistance()) return 1;
    return lastTap_->count + 1;
}

void InputState::EndTouch(std::size_t index, TouchPhase phase, double now) {
    Touch& touch = touches_[index];
    MarkChanged(index, now);
    touch.phase = phase;
    blockedPointers_.insert(touch.fingerId);
    if (phase == TouchPhase::Ended && Vector2::Distance(touch.position, touch.startPosition) <= TapDistance())
        lastTap_ = LastTap{now, touch.position, touch.tapCount};
    else
        lastTap_.reset();
}

void InputState::MarkChanged(std::size_t index, double now) {
    Track& track = tracks_[index];
    if (track.changedThisFrame) return;
    touches_[index].deltaTime = static_cast<float>(now - track.lastChange);
    track.lastChange = now;
    track.changedThisFrame = true;
}

std::optional<std::size_t> InputState::FindTouch(int fingerId) const {
    for (std::size_t i = 0; i < touches_.size(); ++i)
        if (touches_[i].fingerId == fingerId) return i;
    return std::nullopt;
}

}  // namespace Engine::Detail
