#pragma once

#include <cstdint>
#include <string>

#include "app/ui/control/ExButton.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "app/utility/graphics/PaletteColorProperty.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Object.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI {

// The colour of a dialog button's label.
enum class DialogButtonType : std::int32_t { Positive = 0, Negative = 1 };
ENGINE_ENUM(DialogButtonType, Positive, Negative)

// The common modal dialog: an optional title, a body and buttons in the order added. ButtonObs
// emits the 0-based index of the pressed button and the dialog closes; a dialog closed without a
// button (back key, curtain tap, removal, disposal) emits -1. Title and body come before the
// buttons: setting either after a button was added removes the buttons.
class DialogLayer : public AbstractSubLayer {
public:
    // Set by the template.
    Engine::ObjectRef<Brivel::UI::NativeText> title;
    Engine::ObjectRef<Brivel::UI::NativeText> message;
    Engine::Template<ExButton> buttonTemplate;
    // Holds the added buttons and nothing else.
    Engine::ObjectRef<Engine::RectTransform> contentRoot;
    PaletteColorProperty positiveColor;
    PaletteColorProperty negativeColor;

    DialogLayer& AddTitle(const std::string& text);
    DialogLayer& AddBody(const std::string& text);
    // Sets the body and keeps the buttons.
    void ChangeBody(const std::string& text);
    DialogLayer& AddButton(DialogButtonType type, const std::string& label);
    DialogLayer& AddPositiveButton(const std::string& label);
    DialogLayer& AddNegativeButton(const std::string& label);
    // A positive button (index 0 on a fresh dialog), then a negative one (1).
    DialogLayer& SetupTwoButton(const std::string& okText, const std::string& ngText);
    // The same indices, with the colours swapped.
    DialogLayer& SetupTwoButtonReverseColor(const std::string& okText, const std::string& ngText);
    // Removes the buttons; the next one still gets the next index.
    void Clear();

    // Ends when the dialog object goes.
    Engine::Rx::Observable<std::int32_t> ButtonObs() const { return buttonSubject; }

protected:
    Engine::Task<void> OnClose(bool force) override;
    void OnDestroy() override;

private:
    DialogLayer& AddButton(bool positiveColour, const std::string& label);
    void OnButton(std::int32_t index);

    Engine::Rx::Subject<std::int32_t> buttonSubject;
    std::int32_t buttonIndex = -1;
    bool isButtonCreated = false;
    bool isButtonSelected = false;
};

}  // namespace Tamsine::UI
