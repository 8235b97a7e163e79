#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/PlayerLoop.h"
#include "engine/core/Vector2.h"

namespace Engine {

// A script of input for a whole run of the app, one step per line, played into the event queue
// frame by frame as the user would have given it:
//
//   at FRAME tap X Y                   press in FRAME, release in the next
//   at FRAME drag X1 Y1 X2 Y2 FRAMES   press, move for FRAMES frames in equal steps, release
//   at FRAME key back                  the hardware back key
//   at FRAME type TEXT                 TEXT (the rest of the line) into the focused text field
//   at FRAME shot FILE.png             the frame as drawn, written to FILE.png
//
// FRAME counts the run's frames from 1. X and Y are pixels of the 750 x 1334 reference screen from
// its top-left corner, scaled to the real screen. Blank lines and lines starting with '#' are
// skipped. Each gesture has a finger of its own, so gestures may overlap. Scripts are local test
// input, but bounded all the same: at most MaxLines lines of at most MaxLineBytes bytes.
class InputScript {
public:
    static constexpr std::size_t MaxLines = 100000;
    static constexpr std::size_t MaxLineBytes = 4096;
    static constexpr int MaxFrame = 1000000000;
    static constexpr float ReferenceWidth = 750;
    static constexpr float ReferenceHeight = 1334;

    enum class Kind { Tap, Drag, Back, Type, Shot };

    struct Step {
        int frame = 0;
        Kind kind = Kind::Tap;
        // Reference pixels from the top-left corner.
        Vector2 from;
        Vector2 to;
        // Frames a drag moves for.
        int moveFrames = 0;
        // The text typed, or the picture's file name.
        std::string text;
        // The script line it came from, from 1.
        int line = 0;
    };

    // A line it cannot take: "line N: why".
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Reads a whole script; Error for the first bad line (or one over the caps).
    static InputScript Parse(std::istream& in);
    static InputScript Load(const std::filesystem::path& file);

    const std::vector<Step>& steps() const { return steps_; }

    // Where a reference point lies on the real screen: engine pixels from the bottom-left corner.
    static Vector2 ScreenPoint(Vector2 reference);

    // Plays the script from the next frame on: its events go into the queue in the Input phase,
    // before Input reads them; its pictures are written at the end of their frame through
    // `writeShot`. The returned registration stops it. `warn` hears one line per step that could
    // not be done (a text typed with no field focused, a picture not written).
    using ShotWriter = std::function<bool(const std::string& file)>;
    using Warning = std::function<void(const std::string& line)>;
    std::vector<PlayerLoopRegistration> Play(ShotWriter writeShot, Warning warn) const;

    // The steps (and parts of gestures) that had not run when the run ended after `framesRun`.
    std::size_t Unplayed(int framesRun) const;

private:
    std::vector<Step> steps_;
};

}  // namespace Engine
