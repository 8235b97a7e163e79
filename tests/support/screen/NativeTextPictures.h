#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/platform/NativeTextPlugin.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/window/CanvasDrawSource.h"
#include "framework/ui/NativeTextService.h"
#include "tests/support/screen/ScreenText.h"

namespace ScreenText {

// While it lives the screen is drawn, native texts included as on a phone (in place of the
// recording stand-in), so a shot carries every text a user would read.
class NativeTextPictures {
public:
    NativeTextPictures() {
        Engine::CameraRenderer::Install();
        Engine::CanvasDrawSource::Install();
        Brivel::UI::NativeTextService::Dispose();
        registration = drawing->Register();
        Brivel::UI::NativeTextService::Init({750, 1334});
    }
    ~NativeTextPictures() {
        Brivel::UI::NativeTextService::Dispose();
        Engine::CameraRenderer::Install(false);
    }
    NativeTextPictures(const NativeTextPictures&) = delete;
    NativeTextPictures& operator=(const NativeTextPictures&) = delete;

    // Renders the frame into the picture folder as NAME.png.
    static std::filesystem::path Shot(const std::string& name) {
        Engine::CameraRenderer::RenderFrame();
        const auto file = PictureFolder() / (name + ".png");
        if (!Engine::Screenshot::WritePng(file.string())) return {};
        return file;
    }

private:
    std::shared_ptr<Engine::Platform::NativeTextPlugin> drawing = std::make_shared<Engine::Platform::NativeTextPlugin>();
    Engine::Platform::AndroidClassRegistration registration;
};

// The picture side of a view test over a fixture with a test clock (`clock`): skipped without the
// OCR tools, native texts drawn while it runs; Shot lets `settleFrames` frames pass (the native
// texts' pictures come a few a frame) and writes PREFIX + NAME as a PNG.
template <class Fixture>
class ViewPictures : public Fixture {
protected:
    template <class... A>
    explicit ViewPictures(std::string prefix, int settleFrames = 60, A&&... fixtureArgs)
        : Fixture(std::forward<A>(fixtureArgs)...), prefix(std::move(prefix)), settleFrames(settleFrames) {}

    void SetUp() override {
        if (!Available()) GTEST_SKIP() << "tesseract with Japanese data is not installed";
        pictures.emplace();
    }
    void TearDown() override { pictures.reset(); }
    std::filesystem::path Shot(const std::string& name) {
        this->clock.AdvanceFrames(settleFrames);
        const auto file = NativeTextPictures::Shot(prefix + name);
        EXPECT_FALSE(file.empty());
        return file;
    }

    std::optional<NativeTextPictures> pictures;

private:
    std::string prefix;
    int settleFrames;
};

// A picture test over a fixture that sets the native text service up itself: the screen is drawn,
// and once the fixture is set up its native texts are drawn in place of the recording stand-in.
template <class Fixture>
class WithDrawnNativeTexts : public Fixture {
protected:
    void SetUp() override {
        if (!Available()) GTEST_SKIP() << "tesseract with Japanese data is not installed";
        Engine::CameraRenderer::Install();
        Engine::CanvasDrawSource::Install();
        Fixture::SetUp();
        registration = drawing->Register();
    }
    void TearDown() override {
        registration.Dispose();
        Fixture::TearDown();
        Engine::CameraRenderer::Install(false);
    }

private:
    std::shared_ptr<Engine::Platform::NativeTextPlugin> drawing = std::make_shared<Engine::Platform::NativeTextPlugin>();
    Engine::Platform::AndroidClassRegistration registration;
};

}  // namespace ScreenText
