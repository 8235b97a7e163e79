#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/AndroidBridge.h"
#include "engine/platform/NativeTextPlugin.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/window/CanvasDrawSource.h"
#include "engine/input/Screen.h"
#include "tests/support/screen/ScreenText.h"

namespace OperatorTests {

// A scene as a user sees it: skipped without the OCR tools, the reference screen drawn with its
// native texts; Shot writes NAME.png once the scene has faded in.
template <class Fixture>
class SceneScreens : public Fixture {
protected:
    void SetUp() override {
        if (!ScreenText::Available()) GTEST_SKIP() << "tesseract with Japanese is not installed";
        Engine::Screen::SetResolution(750, 1334);
        Engine::CameraRenderer::Install();
        Engine::CanvasDrawSource::Install();
        drawingRegistration = drawing->Register();
        Fixture::SetUp();
    }
    void TearDown() override {
        Fixture::TearDown();
        drawingRegistration.Dispose();
    }
    std::filesystem::path Shot(const std::string& name) {
        // Faded in, native texts drawn; a fixture that answers the network between frames does so.
        if constexpr (requires { this->Run(90); })
            this->Run(90);
        else
            this->Frames(90);
        const std::filesystem::path file = ScreenText::PictureFolder() / (name + ".png");
        EXPECT_TRUE(Engine::Screenshot::WritePng(file.string())) << file;
        return file;
    }

    std::shared_ptr<Engine::Platform::NativeTextPlugin> drawing = std::make_shared<Engine::Platform::NativeTextPlugin>();
    Engine::Platform::AndroidClassRegistration drawingRegistration;
};

}  // namespace OperatorTests
