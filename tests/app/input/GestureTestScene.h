#pragma once

// A ScreenInput on a scene object, frames of scripted touches, and a log of every published event.

#include <map>
#include <string>
#include <vector>

#include "app/utility/input/PinchProcessor.h"
#include "app/utility/input/RotateProcessor.h"
#include "app/utility/input/ScreenInput.h"
#include "app/utility/input/SwipeProcessor.h"
#include "engine/core/TestClock.h"
#include "engine/input/EnhancedTouch.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/GameObject.h"

namespace GestureTest {

using namespace Engine;
using namespace Tamsine::Input;

// One finger of a scripted frame.
struct Finger {
    int id;
    TouchPhase phase;
    Vector2 position;
};

class GestureScene {
public:
    GestureScene() { GameObject::Create("Screen Input")->AddComponent<ScreenInput>(); }

    // Runs one frame seeing these fingers: movement since the previous frame, start where each began.
    void Frame(const std::vector<Finger>& fingers) {
        std::vector<Touch> touches;
        std::map<int, Touch> seen;
        for (const Finger& f : fingers) {
            Touch t;
            t.fingerId = f.id;
            t.phase = f.phase;
            t.position = f.position;
            auto previous = last_.find(f.id);
            const bool fresh = f.phase == TouchPhase::Began || previous == last_.end();
            t.startPosition = fresh ? f.position : previous->second.startPosition;
            t.deltaPosition = fresh ? Vector2{0, 0} : f.position - previous->second.position;
            touches.push_back(t);
            if (!t.ended()) seen[f.id] = t;
        }
        last_ = seen;
        EnhancedTouch::ReplaceActiveTouches(touches);
        clock.Advance();
    }
    void Frames(int count, const std::vector<Finger>& fingers) {
        for (int i = 0; i < count; ++i) Frame(fingers);
    }

    void ListenPinch() { ScreenInput::Pinch().Observable().Subscribe([this](const PinchEventData& e) { pinch.push_back(e); }).AddTo(subscriptions); }
    void ListenRotate() { ScreenInput::Rotate().Observable().Subscribe([this](const RotateEventData& e) { rotate.push_back(e); }).AddTo(subscriptions); }
    void ListenSwipe() { ScreenInput::Swipe().Observable().Subscribe([this](const SwipeEventData& e) { swipe.push_back(e); }).AddTo(subscriptions); }

    template <class T>
    static std::vector<std::string> Statuses(const std::vector<T>& events) {
        std::vector<std::string> names;
        for (const auto& e : events) names.push_back(Enums::ToString(e.status));
        return names;
    }

    TestClock clock;
    std::vector<PinchEventData> pinch;
    std::vector<RotateEventData> rotate;
    std::vector<SwipeEventData> swipe;
    CompositeDisposable subscriptions;

private:
    std::map<int, Touch> last_;
};

inline Finger Down(int id, float x, float y) { return {id, TouchPhase::Began, {x, y}}; }
inline Finger Move(int id, float x, float y) { return {id, TouchPhase::Moved, {x, y}}; }
inline Finger Hold(int id, float x, float y) { return {id, TouchPhase::Stationary, {x, y}}; }
inline Finger Up(int id, float x, float y) { return {id, TouchPhase::Ended, {x, y}}; }

}  // namespace GestureTest
