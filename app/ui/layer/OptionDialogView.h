#pragma once

#include <cstdint>
#include <vector>

#include "app/ui/control/ExButton.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Object.h"
#include "engine/rx/Observable.h"

namespace Tamsine::Comment {

// A menu of option buttons of which the caller shows a subset; it only reports the choice, the
// caller closes it.
class OptionDialogView : public AbstractSubLayer {
public:
    enum class OptionType : std::int32_t { None = 0, Delete = 1, Report = 2, Block = 4, AddPin = 8, RemovePin = 16 };

    struct OptionButton {
        OptionType type = OptionType::None;
        Engine::ObjectRef<UI::ExButton> button;
    };

    // Set by the template.
    std::vector<OptionButton> buttons;

    // Shows each button exactly when all of its own flags are in `type` (a None button always).
    void SetupButtonActive(OptionType type);
    // The type of each pressed button, over all buttons as they are now.
    Engine::Rx::Observable<OptionType> ButtonClickObs() const;
};

constexpr OptionDialogView::OptionType operator|(OptionDialogView::OptionType a, OptionDialogView::OptionType b) {
    return static_cast<OptionDialogView::OptionType>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

}  // namespace Tamsine::Comment
