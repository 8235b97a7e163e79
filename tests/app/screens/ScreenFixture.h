#pragma once

// The real application operator with the drawing native text plug-in on a 750 x 1334 screen:
// screens open as in the app, and Shot draws the frame and writes it to a PNG whose texts
// ScreenText reads back.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/NativeTextPlugin.h"
#include "tests/app/application/OperatorFixture.h"

namespace ScreenTests {

class ScreenFixture : public OperatorTests::OperatorFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs frames until the screens have settled (fades done, native texts sent and drawn).
    void Settle(int frames = 90);
    // Draws the frame and writes it as NAME.png in the picture folder.
    std::filesystem::path Shot(const std::string& name);

    // Drawn, unlike the recording stand-in the operator's fixture registers (this one replaces it).
    std::shared_ptr<Engine::Platform::NativeTextPlugin> drawing = std::make_shared<Engine::Platform::NativeTextPlugin>();
    Engine::Platform::AndroidClassRegistration drawingRegistration;
};

}  // namespace ScreenTests
