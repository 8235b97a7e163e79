#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/define/LayerType.h"

namespace Tamsine {

class LayerHandler;
namespace UI {
class DialogLayer;
}

// What programs that drive the app from outside read of its common dialogs.
namespace DialogTrace {

struct OpenDialog {
    LayerType layer;
    UI::DialogLayer* dialog;
};

// The open common dialogs, lowest layer first and, on each layer, bottom to top.
std::vector<OpenDialog> OpenDialogs(LayerHandler& layers);
// "TITLE|BODY|BUTTON,BUTTON": the title empty when there is none, line breaks written as "\n".
std::string Describe(const UI::DialogLayer& dialog);
// The labels of the dialog's buttons, in the order added.
std::vector<std::string> ButtonLabels(const UI::DialogLayer& dialog);
// Clicks the dialog's button `index`, in the order added; false when it has no such button.
bool Press(UI::DialogLayer& dialog, int index);

}  // namespace DialogTrace

// Reports every common dialog once, as "dialog LAYER TITLE|BODY|BUTTON,BUTTON", the first time it
// is polled after it opened. Poll once per frame, after the frame's work.
class DialogTracer {
public:
    DialogTracer(LayerHandler& layers, std::function<void(const std::string&)> print);
    void Poll();

private:
    LayerHandler& layers_;
    std::function<void(const std::string&)> print_;
    std::set<std::int32_t> reported_;
};

}  // namespace Tamsine
