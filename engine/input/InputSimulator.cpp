#include "engine/input/InputSimulator.h"

#include "engine/core/Exceptions.h"
#include "engine/input/InputEvents.h"

namespace Engine {

InputSimulator::InputSimulator(TestClock& clock, double frameDelta) : clock_(clock), frameDelta_(frameDelta) {
    if (!(frameDelta > 0)) throw ArgumentOutOfRangeException("frameDelta", "A frame lasts more than 0 seconds.");
}

void InputSimulator::Frame() { clock_.Advance(frameDelta_); }

void InputSimulator::Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
}

void InputSimulator::Down(int pointerId, Vector2 position) {
    InputEvents::PointerDown(pointerId, position);
    positions_[pointerId] = position;
}

void InputSimulator::MoveTo(int pointerId, Vector2 position) {
    InputEvents::PointerMove(pointerId, position);
    positions_[pointerId] = position;
}

void InputSimulator::Up(int pointerId) {
    const auto found = positions_.find(pointerId);
    if (found == positions_.end())
        throw InvalidOperationException("Pointer " + std::to_string(pointerId) + " was never put down.");
    InputEvents::PointerUp(pointerId, found->second);
    positions_.erase(found);
}

void InputSimulator::Cancel(int pointerId) {
    InputEvents::PointerCancel(pointerId);
    positions_.erase(pointerId);
}

void InputSimulator::KeyDown(KeyCode key) { InputEvents::KeyDown(key); }

void InputSimulator::KeyUp(KeyCode key) { InputEvents::KeyUp(key); }

void InputSimulator::Press(Vector2 position, int pointerId) {
    Down(pointerId, position);
    Frame();
}

void InputSimulator::Release(int pointerId) {
    Up(pointerId);
    Frame();
}

void InputSimulator::Tap(Vector2 position, int pointerId) {
    Press(position, pointerId);
    Release(pointerId);
}

void InputSimulator::Drag(Vector2 from, Vector2 to, int moveFrames, int pointerId) {
    Drag(std::vector<Stroke>{{pointerId, from, to}}, moveFrames);
}

void InputSimulator::Drag(const std::vector<Stroke>& strokes, int moveFrames) {
    if (moveFrames < 1) throw ArgumentOutOfRangeException("moveFrames", "A drag moves for at least one frame.");
    for (const auto& stroke : strokes) Down(stroke.pointerId, stroke.from);
    Frame();
    for (int frame = 1; frame <= moveFrames; ++frame) {
        const float t = static_cast<float>(frame) / static_cast<float>(moveFrames);
        for (const auto& stroke : strokes)
            MoveTo(stroke.pointerId, frame == moveFrames ? stroke.to : Vector2::LerpUnclamped(stroke.from, stroke.to, t));
        Frame();
    }
    for (const auto& stroke : strokes) Up(stroke.pointerId);
    Frame();
}

void InputSimulator::Key(KeyCode key) {
    KeyDown(key);
    Frame();
    KeyUp(key);
    Frame();
}

void InputSimulator::Back() { Key(KeyCode::Escape); }

}  // namespace Engine
