/*
 * Holds the one text provider all labels share. It is null until SetTextProvider runs, and passing
 * null removes it again.
 */
#include "app/ui/ExTmpText.h"

namespace Tamsine::UI {
namespace {

std::shared_ptr<TextProvider>& TextProviderSlot() {
    static std::shared_ptr<TextProvider> provider;
    return provider;
}

}  // namespace

void ExTmpText::SetTextProvider(std::shared_ptr<TextProvider> provider) { TextProviderSlot() = std::move(provider); }
const std::shared_ptr<TextProvider>& ExTmpText::Provider() { return TextProviderSlot(); }

}  // namespace Tamsine::UI
