#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace Tamsine {
class LayerHandler;
}

namespace CommentProbe {

// What the comment screens show a user that is not a list row: top and bottom toasts, common
// dialogs and option menus, each printed once when it opens (a reused toast again when its text
// changes), read from whatever layer holds them.
class ScreenLines {
public:
    ScreenLines(Tamsine::LayerHandler& layers, std::function<void(const std::string&)> print);

    // Poll once per frame, after the frame's work.
    void Poll();
    // Presses button `index` (from 0, in the order shown) of the topmost open dialog, else of the
    // open option menu; false when neither is open or it has no such button.
    bool Press(int index);
    // The back key on the topmost open dialog, else on the open option menu: it closes without a
    // button. False when neither is open.
    bool Dismiss();

private:
    void PrintChanged(std::int32_t id, const std::string& line);

    Tamsine::LayerHandler& layers;
    std::function<void(const std::string&)> print;
    // The last line printed for each open screen; a screen that closed is forgotten.
    std::map<std::int32_t, std::string> printed;
    std::map<std::int32_t, std::string> seenThisPoll;
};

}  // namespace CommentProbe
