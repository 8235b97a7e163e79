#pragma once

#include <string>

#include "engine/input/ClipboardBackend.h"

namespace Engine {

// The desktop's clipboard through SDL (needs SDL's video subsystem).
class SdlClipboardBackend final : public ClipboardBackend {
public:
    std::string GetText() override;
    void SetText(const std::string& text) override;
};

}  // namespace Engine
