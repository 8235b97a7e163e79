/*
 * Turns open toasts, dialogs and option menus into single lines of text, and passes a line to the
 * print callback when it differs from the one that screen had at the previous poll. Poll walks the
 * open layers and sends each through PrintChanged, which works on two maps keyed by instance id:
 * the lines of the last poll and those of the current one. Press and Dismiss leave these maps
 * alone and look up the open layers afresh, trying dialogs before menus.
 */
#include "tools/commentprobe/ScreenLines.h"

#include <utility>
#include <vector>

#include "app/application/DialogTrace.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/BottomToastLayer.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/OptionDialogView.h"
#include "app/ui/layer/TopToastLayer.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Text.h"
#include "tools/OpenScreens.h"

namespace CommentProbe {
namespace {

using OptionType = Tamsine::Comment::OptionDialogView::OptionType;

const std::pair<OptionType, const char*> OptionNames[] = {{OptionType::Delete, "Delete"},
                                                          {OptionType::Report, "Report"},
                                                          {OptionType::Block, "Block"},
                                                          {OptionType::AddPin, "AddPin"},
                                                          {OptionType::RemovePin, "RemovePin"}};

// A type without an entry in OptionNames still gets a name, its number in decimal, so the menu
// line keeps one item per button.
std::string NameOf(OptionType type) {
    for (const auto& [value, name] : OptionNames)
        if (value == type) return name;
    return std::to_string(static_cast<std::int32_t>(type));
}

// Line breaks as spaces: one screen, one line.
std::string OneLine(const std::string& text) {
    std::string line;
    for (char c : text) {
        // Dropping the carriage return makes "a\r\nb" come out as "a b", with one space instead of
        // two.
        if (c == '\r') continue;
        line += c == '\n' ? ' ' : c;
    }
    return line;
}

template <class T>
std::string TextOf(const Engine::ObjectRef<T>& text) {
    return text ? OneLine(text->text()) : std::string();
}

// Poll names the buttons and Press picks one through this same filter, which keeps indexes in step
// with the printed names. With Delete, a hidden Report and Block, the line reads "Delete,Block"
// and index 1 is Block. When types is given, it is appended to in step with the result, so it
// should start empty.
std::vector<Tamsine::UI::ExButton*> ShownButtons(const Tamsine::Comment::OptionDialogView& menu,
                                                 std::vector<OptionType>* types = nullptr) {
    std::vector<Tamsine::UI::ExButton*> shown;
    for (const auto& option : menu.buttons) {
        if (!option.button || !option.button->gameObject()->activeInHierarchy()) continue;
        shown.push_back(option.button.Get());
        if (types) types->push_back(option.type);
    }
    return shown;
}

std::vector<Tamsine::UI::ExButton*> DialogButtons(const Tamsine::UI::DialogLayer& dialog) {
    std::vector<Tamsine::UI::ExButton*> buttons;
    // Both arms are cast to Component so that the conditional has a single type. The dialog itself
    // is the root only when contentRoot is null.
    const Engine::Component* root = dialog.contentRoot ? static_cast<const Engine::Component*>(dialog.contentRoot.Get())
                                                       : static_cast<const Engine::Component*>(&dialog);
    for (Tamsine::UI::ExButton* button : root->GetComponentsInChildren<Tamsine::UI::ExButton>(false))
        buttons.push_back(button);
    return buttons;
}

}  // namespace

ScreenLines::ScreenLines(Tamsine::LayerHandler& layers, std::function<void(const std::string&)> print)
    : layers(layers), print(std::move(print)) {}

void ScreenLines::PrintChanged(std::int32_t id, const std::string& line) {
    // Recorded before the early return: an unchanged line must also reach the map that replaces
    // printed, or it would be printed again on the next poll.
    seenThisPoll[id] = line;
    auto found = printed.find(id);
    if (found != printed.end() && found->second == line) return;
    print(line);
}

void ScreenLines::Poll() {
    seenThisPoll.clear();
    for (auto* toast : Tools::OpenScreens<Tamsine::UI::TopToastLayer>(layers))
        PrintChanged(toast->GetInstanceID(), "toast " + TextOf(toast->messageText));
    for (auto* toast : Tools::OpenScreens<Tamsine::UI::BottomToastLayer>(layers))
        PrintChanged(toast->GetInstanceID(), "bottomtoast " + TextOf(toast->messageText));
    for (auto* dialog : Tools::OpenScreens<Tamsine::UI::DialogLayer>(layers)) {
        const std::string title = TextOf(dialog->title);
        const std::string body = TextOf(dialog->message);
        // The joining space appears only when both parts have text.
        const std::string text = title.empty() ? body : body.empty() ? title : title + " " + body;
        std::string labels;
        for (auto* button : DialogButtons(*dialog)) {
            const auto* label = button->GetComponentInChildren<Engine::Text>(true);
            labels += (labels.empty() ? "" : ",") + (label ? OneLine(label->text()) : std::string());
        }
        PrintChanged(dialog->GetInstanceID(), "dialog " + text + " | " + labels);
    }
    for (auto* menu : Tools::OpenScreens<Tamsine::Comment::OptionDialogView>(layers)) {
        std::vector<OptionType> types;
        ShownButtons(*menu, &types);
        std::string names;
        for (OptionType type : types) names += (names.empty() ? "" : ",") + NameOf(type);
        // A menu with no shown button prints "menu -".
        PrintChanged(menu->GetInstanceID(), "menu " + (names.empty() ? std::string("-") : names));
    }
    // A screen that closed prints again when it is opened again.
    printed = seenThisPoll;
}

bool ScreenLines::Press(int index) {
    if (index < 0) return false;
    const auto dialogs = Tools::OpenScreens<Tamsine::UI::DialogLayer>(layers);
    // An open dialog takes the press whatever the outcome; a failed one does not fall through to a
    // menu beneath.
    if (!dialogs.empty()) return Tamsine::DialogTrace::Press(*dialogs.back(), index);
    const auto menus = Tools::OpenScreens<Tamsine::Comment::OptionDialogView>(layers);
    if (menus.empty()) return false;
    const auto buttons = ShownButtons(*menus.back());
    // The cast is sound because negative indexes were turned away at the top.
    if (static_cast<std::size_t>(index) >= buttons.size()) return false;
    buttons[static_cast<std::size_t>(index)]->onClick().Invoke();
    return true;
}

bool ScreenLines::Dismiss() {
    const auto dialogs = Tools::OpenScreens<Tamsine::UI::DialogLayer>(layers);
    // The comma operator discards whatever the call yields, so true means a dialog was found and
    // told to go back.
    if (!dialogs.empty()) return dialogs.back()->OnBackInternal(false), true;
    const auto menus = Tools::OpenScreens<Tamsine::Comment::OptionDialogView>(layers);
    if (menus.empty()) return false;
    menus.back()->OnBackInternal(false);
    return true;
}

}  // namespace CommentProbe
