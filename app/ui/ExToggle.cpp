/*
 * Keeps the toggles' sound callback apart from the buttons' one, so installing one does not
 * install the other.
 */
#include "app/ui/ExToggle.h"

namespace Tamsine::UI {
namespace {

ExButton::PlaySeMethod& TogglePlaySe() {
    static ExButton::PlaySeMethod playSe;
    return playSe;
}

}  // namespace

void ExToggle::SetPlaySeMethod(ExButton::PlaySeMethod playSe) {
    if (playSe) TogglePlaySe() = std::move(playSe);
}

const ExButton::PlaySeMethod& ExToggle::PlaySeMethod() { return TogglePlaySe(); }

}  // namespace Tamsine::UI
