#pragma once

#include "app/ui/control/ExButton.h"
#include "framework/ui/ICurtainButtonDecorator.h"

namespace Tamsine {

// Sets up the full-screen curtain button so that it never flashes or scales when tapped.
class CurtainButtonDecorator final : public Brivel::UI::ICurtainButtonDecorator<UI::ExButton> {
public:
    void Decorate(UI::ExButton* button) override;
};

}  // namespace Tamsine
