/*
 * Keeps one lazily made render texture that stands for the screen and hands it to whoever draws or
 * reads. Size queries, clearing and capture go through texture(), which first compares the buffer
 * with the current screen size, so any of them may replace it. The presented-frame count sits
 * beside the texture and survives its replacement.
 */
#include "engine/render/ScreenBuffer.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/MainThread.h"
#include "engine/input/Screen.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace Engine {
namespace {

struct BufferState {
    std::shared_ptr<RenderTexture> texture;
    int presented = 0;
    // The buffer goes at engine shutdown so that no texture outlives a test.
    PlayerLoopRegistration shutdown = Application::OnShutdown([this] { texture.reset(); }, 80);
};

// Leaked on purpose: the window may ask during static destruction.
BufferState& Buffer() {
    static auto* state = new BufferState;
    return *state;
}

}  // namespace

RenderTexture& ScreenBuffer::texture() {
    ENGINE_ASSERT_MAIN_THREAD("ScreenBuffer::texture");
    BufferState& state = Buffer();
    const int w = Screen::width(), h = Screen::height();
    // The pointer may still hold a texture that was destroyed elsewhere, hence the IsAlive test.
    // After a resize from 800x600 to 1024x768 the next call creates a new buffer, so callers fetch
    // the reference again instead of keeping it.
    if (!state.texture || !state.texture->IsAlive() || state.texture->width() != w || state.texture->height() != h) {
        state.texture = RenderTexture::Create(w, h, 24);
        state.texture->SetName("Screen");
        state.texture->Clear(Color32(0, 0, 0, 255));
    }
    return *state.texture;
}

int ScreenBuffer::width() { return texture().width(); }
int ScreenBuffer::height() { return texture().height(); }

void ScreenBuffer::Clear(Color32 color) {
    // Keeps the screen opaque even for a colour such as (0, 0, 0, 0).
    color.a = 255;
    texture().Clear(color);
}

std::shared_ptr<Texture2D> ScreenBuffer::Capture() {
    RenderTexture& screen = texture();
    auto copy = Texture2D::Create(screen.width(), screen.height(), TextureFormat::RGB24);
    auto from = screen.pixelBuffer();
    // The destination must hold at least as many pixels as the source; it was created with the
    // size of this same screen reference.
    std::copy(from.begin(), from.end(), copy->pixelBuffer().begin());
    copy->Apply();
    return copy;
}

int ScreenBuffer::presentedFrames() { return Buffer().presented; }
void ScreenBuffer::MarkFramePresented() { ++Buffer().presented; }

}  // namespace Engine
