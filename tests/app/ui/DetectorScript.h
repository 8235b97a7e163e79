/*
 * Plays a list of steps on the scene's simulated input, in list order, so that a detector test
 * reads as a short finger script. The builder functions fill in the fields an operation uses, Run
 * carries the steps out, and Note adds a label to the log for each value a stream emits. Marks and
 * labels share that one log, so a test can tell which steps led to which events.
 */
#pragma once

// Scripts of fingers for the touch detectors' tests: each step is one finger going down, moving
// or lifting, a wait, or a mark in the log.

#include <string>
#include <vector>

#include "ExWidgetScene.h"

namespace DetectorTest {

enum class Op { Down, Move, Up, WaitGame, WaitReal, Mark };

// The builders below rely on this field order: WaitGame(0.5) becomes {WaitGame, 0, 0.5} and leaves
// at as (0, 0).
struct Step {
    Op op;
    int pointer = 0;
    double seconds = 0;
    Engine::Vector2 at{0, 0};
};

inline Step Down(int pointer, Engine::Vector2 at) { return {Op::Down, pointer, 0, at}; }
inline Step Move(int pointer, Engine::Vector2 at) { return {Op::Move, pointer, 0, at}; }
inline Step Up(int pointer) { return {Op::Up, pointer}; }
inline Step WaitGame(double seconds) { return {Op::WaitGame, 0, seconds}; }
inline Step WaitReal(double seconds) { return {Op::WaitReal, 0, seconds}; }
inline Step Mark() { return {Op::Mark}; }

class DetectorScene : public ExWidgetTest::WidgetScene {
protected:
    // Each finger step takes one frame.
    void Run(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            switch (step.op) {
                case Op::Down:
                    input.Press(step.at, step.pointer);
                    break;
                case Op::Move:
                    input.MoveTo(step.pointer, step.at);
                    input.Frame();
                    break;
                case Op::Up:
                    input.Release(step.pointer);
                    break;
                case Op::WaitGame:
                    input.Frames(GameFrames(step.seconds));
                    break;
                case Op::WaitReal:
                    input.Frames(RealFrames(step.seconds));
                    break;
                case Op::Mark:
                    // Takes no frame; it separates what was logged before it from what comes
                    // after.
                    log.push_back("|");
                    break;
            }
        }
    }
    template <class T>
    void Note(const Engine::Rx::Observable<T>& stream, const std::string& what) {
        subscriptions.push_back(stream.Subscribe([this, what](const T&) { log.push_back(what); }));
    }

    // Destroyed before the base scene's log, which the callbacks write to.
    std::vector<Engine::Disposable> subscriptions;
};

}  // namespace DetectorTest
