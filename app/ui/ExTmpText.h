#pragma once

#include <memory>

#include "app/ui/TextProvider.h"
#include "engine/ui/Text.h"

namespace Tamsine::UI {

// The app's rich-text label. Every instance takes its localised texts from the one provider
// start-up installs.
class ExTmpText : public Engine::Text {
public:
    static void SetTextProvider(std::shared_ptr<TextProvider> provider);
    static const std::shared_ptr<TextProvider>& Provider();
};

}  // namespace Tamsine::UI
