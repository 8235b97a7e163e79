/*
 * Fills the watermark strip and reports its size. Setup can run again on the same strip, because
 * it sets the visibility of every optional part on each call instead of relying on the template's
 * state.
 */
#include "app/ui/postsharing/PostSharingWatermark.h"

#include "app/ui/widget/ExTmpText.h"
#include "app/utility/text/TextExtension.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI {

namespace {

constexpr const char* EllipsisOfWatermark = "...";

// Overload for a plain pointer; the template below resolves a GameObject reference and passes it
// here.
void SetShownOfWatermark(Engine::GameObject* part, bool shown) {
    if (part) part->SetActive(shown);
}

template <class Component>
void SetShownOfWatermark(const Engine::ObjectRef<Component>& part, bool shown) {
    if constexpr (std::is_same_v<Component, Engine::GameObject>)
        SetShownOfWatermark(part.Get(), shown);
    else if (Component* component = part.Get())
        component->gameObject()->SetActive(shown);
}

// The name as plain text, cut with the ellipsis where it is wider than maxWidth.
void SetNameOfWatermark(Brivel::UI::NativeText* text, const std::string& name, float maxWidth) {
    if (!text) return;
    text->SetText(name);
    // A limit of 0, the default of both width fields, means the name is not cut.
    if (maxWidth > 0) TextExtension::DecreaseTextWithinWidth(text, maxWidth, EllipsisOfWatermark);
}

}  // namespace

Engine::RectTransform* PostSharingWatermark::RectTransform() {
    // Looked up again if the stored reference no longer resolves. The cast requires the strip to
    // sit on an object with a RectTransform.
    if (!rectTransform) rectTransform = static_cast<Engine::RectTransform*>(transform());
    return rectTransform.Get();
}

Engine::Vector2 PostSharingWatermark::Size() {
    Engine::RectTransform* rect = RectTransform();
    return rect ? rect->rect().size() : Engine::Vector2{};
}

void PostSharingWatermark::Setup(const std::string& userName, const std::string& userId,
                                 const std::optional<std::string>& opponentName, bool isMix, bool isSwitch) {
    // Either flag brings in the line, the origin poster's row and the other name limit.
    const bool marked = isMix || isSwitch;
    SetNameOfWatermark(userNameText.Get(), userName, marked ? nameMaxWidthBySwitchAndMix : nameMaxWidth);
    if (ExTmpText* id = userIdText.Get()) id->SetText("ID:@" + userId);

    SetShownOfWatermark(switchObject, isSwitch);
    SetShownOfWatermark(mixObject, isMix);
    SetShownOfWatermark(lineIgame, marked);

    // A missing and an empty name are treated alike. With isMix true and no name, the deleted text
    // shows and the name is hidden; with both flags false, both stay hidden.
    if (!opponentName || opponentName->empty()) {
        SetShownOfWatermark(opponentNameText, false);
        SetShownOfWatermark(deleteOpponentText, marked);
        return;
    }
    SetShownOfWatermark(deleteOpponentText, false);
    SetShownOfWatermark(opponentNameText, marked);
    if (marked) SetNameOfWatermark(opponentNameText.Get(), *opponentName, nameMaxWidthBySwitchAndMix);
}

}  // namespace Tamsine::UI
