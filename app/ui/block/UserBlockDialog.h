#pragma once

#include <string>

#include "app/ui/control/ExButton.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/rx/Observable.h"
#include "engine/scene/GameObject.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI::Block {

// Asks whether to block a user. The caller handles the button and closes the dialog; the back
// key closes it without a block.
class UserBlockDialog : public AbstractSubLayer {
public:
    static constexpr const char* OptionalTitle = "ご協力いただきありがとうございます";
    static constexpr int DescriptionFontSize = 18;
    // Still legible on the smallest phones.
    static constexpr int MinDescriptionFontSize = 12;

    // Set by the template.
    Engine::ObjectRef<Brivel::UI::NativeText> title;
    Engine::ObjectRef<Engine::GameObject> optionalText;
    Engine::ObjectRef<Brivel::UI::NativeText> description;
    Engine::ObjectRef<ExButton> blockButton;

    UserBlockDialog();
    ~UserBlockDialog() override;

    // Optional: offered after a report, with the thanks title and the optional text.
    void Setup(const std::string& userName, bool isOptional);
    Engine::Rx::Observable<Engine::Rx::Unit> BlockButtonClickObs() const;

    static std::string TitleFor(const std::string& userName, bool isOptional);
    static std::string DescriptionFor(const std::string& userName);

    static void RegisterTemplate();
    static void FitDescription(Brivel::UI::NativeText& text);

protected:
    Engine::Task<void> OnOpen() override;
};

}  // namespace Tamsine::UI::Block
