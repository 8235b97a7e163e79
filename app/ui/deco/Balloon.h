#pragma once

#include <string>

#include "app/coord/TextSize.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/scene/MonoBehaviour.h"
#include "framework/input/NativeEditText.h"

namespace Brivel::UI {
class NativeText;
}
namespace Engine {
class RectTransform;
}

namespace Tamsine {

namespace UI {
class UIFlip;
}

// A speech balloon of the outfit picture: its text within a text area, the editable field laid
// over it while the user edits, and the balloon graphic mirrored on request. The text area keeps
// the place it had when the balloon was made; every set-up offsets from there.
class Balloon : public Engine::MonoBehaviour {
public:
    using HAlign = Brivel::Input::NativeEditText::HAlign;
    // The edit field is this much wider than the text area.
    static constexpr float TextFieldExtraWidth = 12;

    // Set by the balloon's template; the field and the mirror may be missing.
    Engine::ObjectRef<Brivel::UI::NativeText> text;
    Engine::ObjectRef<Engine::RectTransform> textRect;
    Engine::ObjectRef<Engine::RectTransform> textField;
    Engine::ObjectRef<UI::UIFlip> uiFlip;

    void Setup(const std::string& value, Engine::Vector2 textRectSize, Engine::Vector2 textPosition,
               Engine::Color customTextColor, Coord::TextSize textSize, HAlign textAlign, bool isFlip);
    void UpdateText(const std::string& value, Engine::Color customTextColor, Coord::TextSize textSize, HAlign textAlign,
                    bool isFlip);
    void ShowTextField(bool show);

    float textHeight() const { return textHeight_; }
    Engine::Vector3 defaultPos() const { return defaultPos_; }

    // A custom colour counts unless it is transparent black.
    static bool IsCustomColor(Engine::Color color);

protected:
    void Awake() override;

private:
    // Shortens the text to its longest prefix of whole text elements that fits `height`, with no
    // suffix; the empty text when none does. A height of 0 (no sized set-up yet) cuts nothing.
    static void CutToHeight(Brivel::UI::NativeText& label, float height);

    float textHeight_ = 0;
    Engine::Vector3 defaultPos_;
};

}  // namespace Tamsine
