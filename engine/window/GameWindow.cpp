/*
 * Owns the desktop window and carries two streams through it once a frame: SDL events in, the
 * finished picture out. Open builds the window and renderer and registers PumpEvents and Present
 * with the player loop; Close undoes this, and Open also calls it to clear away a half-made
 * window. The methods share one WindowState whose null window means closed, and both frame
 * callbacks return at once in that case. The fit of screen to window is worked out twice, in
 * window units for event positions and in renderer pixels for drawing.
 */
#include "engine/window/GameWindow.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/MainThread.h"
#include "engine/core/PlayerLoop.h"
#include "engine/input/GUIUtility.h"
#include "engine/input/Input.h"
#include "engine/input/InputDevices.h"
#include "engine/input/Screen.h"
#include "engine/input/TouchScreenKeyboard.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenBuffer.h"
#include "engine/window/SdlClipboardBackend.h"
#include "engine/window/SdlEventMapper.h"

namespace Engine {
namespace {

struct WindowState {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    // Size the texture was made for; Present compares it with the screen buffer to know when to
    // rebuild.
    int textureWidth = 0;
    int textureHeight = 0;
    SdlEventMapper mapper;
    // Mirrors whether SDL text input is on, so PumpEvents calls SDL only when the wish changes.
    bool textInput = false;
    PlayerLoopRegistration events;
    PlayerLoopRegistration present;
};

// Leaked on purpose: the window may close during static destruction.
WindowState& Window() {
    static auto* state = new WindowState;
    return *state;
}

// Uses the window size, not the renderer's output size, because SDL reports mouse positions in
// window units.
void UpdateView(WindowState& state) {
    int w = 0, h = 0;
    SDL_GetWindowSize(state.window, &w, &h);
    state.mapper.SetView(SdlEventMapper::View::Fit(w, h, Screen::width(), Screen::height()));
}

// The window's starting size: the screen, scaled down to fit nine tenths of the display.
void InitialSize(int& width, int& height) {
    width = Screen::width();
    height = Screen::height();
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    // The 1.0 keeps a small screen from being enlarged. A 1080x1920 screen on a 1920x1040 desktop
    // gives min(1, 1.6, 0.4875), so a window of about 526x936.
    float scale = std::min({1.0f, 0.9f * static_cast<float>(usable.w) / static_cast<float>(width),
                            0.9f * static_cast<float>(usable.h) / static_cast<float>(height)});
    width = std::max(1, static_cast<int>(static_cast<float>(width) * scale));
    height = std::max(1, static_cast<int>(static_cast<float>(height) * scale));
}

}  // namespace

bool GameWindow::Open(const std::string& title) {
    ENGINE_ASSERT_MAIN_THREAD("GameWindow::Open");
    WindowState& state = Window();
    if (state.window) return true;
    // SDL must not invent touches from the mouse, or a click would arrive twice. The mouse copies
    // it makes of touches carry SDL_TOUCH_MOUSEID, by which the mapper drops them.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Debug::LogWarning(std::string("No window: ") + SDL_GetError());
        return false;
    }
    int width = 0, height = 0;
    InitialSize(width, height);
    state.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (state.window) state.renderer = SDL_CreateRenderer(state.window, -1, SDL_RENDERER_PRESENTVSYNC);
    // Without a vsync renderer, the software one still gives a picture.
    if (state.window && !state.renderer) state.renderer = SDL_CreateRenderer(state.window, -1, SDL_RENDERER_SOFTWARE);
    if (!state.window || !state.renderer) {
        Debug::LogWarning(std::string("No window: ") + SDL_GetError());
        Close();
        return false;
    }
    // SDL may switch text input on when video starts; this brings it in line with textInput, which
    // is false here.
    SDL_StopTextInput();
    // The desktop has hardware keys and no on-screen keyboard: text fields edit in place.
    TouchScreenKeyboard::SetSupported(false);
    InputDevices::SetPresent(SDL_GetNumTouchDevices() > 0, true, true);
    UpdateView(state);
    GUIUtility::SetClipboardBackend(std::make_shared<SdlClipboardBackend>());
    // Events are pumped ahead of the input update, so that update sees this frame's input; Present
    // is placed well after the camera renderer for the same reason.
    state.events = PlayerLoop::Register(FramePhase::Input, [] { GameWindow::PumpEvents(); },
                                        Input::ProcessingOrder - 100, PlayerLoopLifetime::Process);
    state.present = PlayerLoop::Register(FramePhase::Render, [] { GameWindow::Present(); },
                                         CameraRenderer::RenderOrder + 1000, PlayerLoopLifetime::Process);
    return true;
}

bool GameWindow::isOpen() { return Window().window != nullptr; }

// The callbacks go first so neither can run on a dying window. The texture must go before its
// renderer, and the renderer before its window. A second call finds both pointers null and stops
// early.
void GameWindow::Close() {
    WindowState& state = Window();
    state.events.Dispose();
    state.present.Dispose();
    if (!state.window && !state.renderer) return;
    state.mapper.ReleaseAll();
    if (state.texture) SDL_DestroyTexture(state.texture);
    if (state.renderer) SDL_DestroyRenderer(state.renderer);
    if (state.window) {
        SDL_DestroyWindow(state.window);
        GUIUtility::SetClipboardBackend(nullptr);
        TouchScreenKeyboard::SetSupported(true);
    }
    state.texture = nullptr;
    state.renderer = nullptr;
    state.window = nullptr;
    state.textureWidth = state.textureHeight = 0;
    state.textInput = false;
    InputDevices::SetPresent(true, false, false);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GameWindow::PumpEvents() {
    WindowState& state = Window();
    if (!state.window) return;
    UpdateView(state);
    // Typed text goes to the on-screen keyboard while one is up, else to the text field that asks
    // for the input method.
    const bool wantText = TouchScreenKeyboard::visible() || Input::imeCompositionMode() == IMECompositionMode::On;
    if (wantText != state.textInput) {
        if (wantText)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
        state.textInput = wantText;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // A quit request does not end the loop; events still queued behind it are handled too.
        if (!state.mapper.Handle(event)) Application::Quit(0);
    }
}

void GameWindow::Present() {
    WindowState& state = Window();
    if (!state.window) return;
    RenderTexture& screen = ScreenBuffer::texture();
    const int w = screen.width(), h = screen.height();
    // A streaming texture has a fixed size, so a change in the screen buffer's size needs a new
    // one.
    if (!state.texture || state.textureWidth != w || state.textureHeight != h) {
        if (state.texture) SDL_DestroyTexture(state.texture);
        state.texture = SDL_CreateTexture(state.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
        state.textureWidth = w;
        state.textureHeight = h;
        // The pointer stays null, so the next frame tries again.
        if (!state.texture) {
            Debug::LogError(std::string("Window texture: ") + SDL_GetError());
            return;
        }
        SDL_SetTextureScaleMode(state.texture, SDL_ScaleModeLinear);
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(state.texture, nullptr, &pixels, &pitch) == 0) {
        // The window's rows run top-down; the screen's bottom-up.
        auto source = screen.pixelBuffer();
        // Copied row by row because pitch, in bytes, may be larger than w * 4. With h = 1280,
        // window row 0 takes source row 1279 and row 1279 takes row 0.
        for (int y = 0; y < h; ++y)
            std::memcpy(static_cast<std::uint8_t*>(pixels) + static_cast<std::size_t>(y) * pitch,
                        source.data() + static_cast<std::size_t>(h - 1 - y) * w, static_cast<std::size_t>(w) * 4);
        SDL_UnlockTexture(state.texture);
    }
    // On a high-DPI display the output has more pixels than the window has units, so the view kept
    // for events cannot serve here.
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(state.renderer, &outputWidth, &outputHeight);
    const auto fit = SdlEventMapper::View::Fit(outputWidth, outputHeight, w, h);
    SDL_Rect destination{static_cast<int>(fit.offsetX), static_cast<int>(fit.offsetY),
                         static_cast<int>(static_cast<float>(w) * fit.scale), static_cast<int>(static_cast<float>(h) * fit.scale)};
    // The clear paints the bars that the picture leaves uncovered.
    SDL_SetRenderDrawColor(state.renderer, 0, 0, 0, 255);
    SDL_RenderClear(state.renderer);
    SDL_RenderCopy(state.renderer, state.texture, nullptr, &destination);
    SDL_RenderPresent(state.renderer);
}

}  // namespace Engine
