/*
 * Fills debug rows with captions and click handlers and reports whether their buttons can be
 * pressed. Both row types use one helper, which accepts a missing caption or button, so a partly
 * wired row still works.
 */
#include "framework/ui/develop/DebugButton.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Brivel::Develop {
namespace {

void DebugButtonSetup(Engine::Button* button, Engine::Text* text, const std::string& title,
                      std::function<void()> onClick) {
    if (text) text->SetText(title);
    if (!button) return;
    // DebugContent hands back the same row when a key is added again; without this, each Setup
    // would stack another handler and one click would run them all.
    button->onClick().RemoveAllListeners();
    button->onClick().AddListener(std::move(onClick));
}

}  // namespace

void DebugButton::Setup(const std::string& title, std::function<void()> onClick) {
    DebugButtonSetup(button.Get(), titleText.Get(), title, std::move(onClick));
}

bool DebugButton::GetValue() const {
    const Engine::Button* b = button.Get();
    // A missing button reads as false.
    return b && b->interactable();
}

void DebugButtonDouble::Setup(const std::string& left, const std::string& right, std::function<void()> onLeftClick,
                              std::function<void()> onRightClick) {
    DebugButtonSetup(leftButton.Get(), leftText.Get(), left, std::move(onLeftClick));
    DebugButtonSetup(rightButton.Get(), rightText.Get(), right, std::move(onRightClick));
}

std::pair<bool, bool> DebugButtonDouble::GetValue() const {
    const Engine::Button* l = leftButton.Get();
    const Engine::Button* r = rightButton.Get();
    return {l && l->interactable(), r && r->interactable()};
}

}  // namespace Brivel::Develop
