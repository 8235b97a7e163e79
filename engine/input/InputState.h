#pragma once

// The state behind Input and InputEvents; not for use outside engine/input.

#include <array>
#include <cstddef>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/PlayerLoop.h"
#include "engine/core/Vector2.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace Engine::Detail {

struct RawInputEvent {
    enum class Kind {
        PointerDown,
        PointerMove,
        PointerUp,
        PointerCancel,
        MouseDown,
        MouseUp,
        MouseMove,
        Scroll,
        KeyDown,
        KeyUp,
        ReleaseAll
    };
    RawInputEvent(Kind kind, int id = 0, KeyCode key = KeyCode::None, Vector2 position = {})
        : kind(kind), id(id), key(key), position(position) {}

    Kind kind;
    int id;  // pointer id or mouse button
    KeyCode key;
    Vector2 position;  // or the scroll delta
};

class InputState {
public:
    static constexpr int MouseButtonCount = 7;

    static InputState& Get();

    void Enqueue(const RawInputEvent& event);
    std::size_t PendingCount() const { return pending_.size(); }

    // Read side.
    const std::vector<Touch>& touches() const { return touches_; }
    bool multiTouchEnabled = true;
    Vector2 mousePosition;
    Vector2 scrollDelta;
    std::array<bool, MouseButtonCount> buttonHeld{};
    std::array<bool, MouseButtonCount> buttonDown{};
    std::array<bool, MouseButtonCount> buttonUp{};
    std::set<KeyCode> keysHeld;
    std::set<KeyCode> keysDown;
    std::set<KeyCode> keysUp;
    std::string compositionString;
    std::optional<std::string> pendingComposition;
    IMECompositionMode imeCompositionMode = IMECompositionMode::Auto;

private:
    InputState();
    void Reset();
    void Process();

    // Whether the event took effect now (true) or has to wait for the next frame (false).
    bool Apply(const RawInputEvent& event, double now);
    bool ApplyPointer(const RawInputEvent& event, double now);
    bool ApplyMouse(const RawInputEvent& event);
    bool ApplyKey(const RawInputEvent& event);
    void ExpandReleaseAll(std::deque<RawInputEvent>& into) const;
    int TapCountFor(Vector2 position, double now) const;
    void EndTouch(std::size_t index, TouchPhase phase, double now);
    void MarkChanged(std::size_t index, double now);
    std::optional<std::size_t> FindTouch(int fingerId) const;

    // What Touch does not show of a finger.
    struct Track {
        double lastChange = 0;
        bool changedThisFrame = false;
    };
    struct LastTap {
        double time;
        Vector2 position;
        int count;
    };

    std::vector<Touch> touches_;
    std::vector<Track> tracks_;
    std::set<int> ignoredPointers_;  // down while multi-touch was off
    std::optional<LastTap> lastTap_;
    std::deque<RawInputEvent> pending_;
    bool overflowLogged_ = false;

    // During Process: what already changed this frame, or has an event waiting for the next.
    std::set<int> blockedPointers_;
    std::set<KeyCode> blockedKeys_;
    bool mouseBlocked_ = false;
    std::array<bool, MouseButtonCount> buttonChanged_{};

    PlayerLoopRegistration frame_;
    PlayerLoopRegistration shutdown_;
};

}  // namespace Engine::Detail
