#include "engine/audio/AudioOutput.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/audio/AudioMixing.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/MainThread.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"

namespace Engine {

namespace {

// How far ahead of the device the mix is queued, and the most one frame renders for it.
constexpr std::int64_t deviceQueuedFrames = AudioOutput::SampleRate / 10;
constexpr std::int64_t deviceMostFramesAtOnce = AudioOutput::SampleRate / 2;
constexpr std::size_t nullSinkKeptFloats =
    static_cast<std::size_t>(AudioOutput::NullSinkKeptSeconds * AudioOutput::SampleRate) * AudioOutput::Channels;

struct OutputState {
    std::int64_t renderedFrames = 0;
    // Unscaled seconds the null sink has been running since it took over at frame nullSinkBase,
    // and the frame time it last counted from.
    double nullSinkSeconds = 0;
    std::int64_t nullSinkBase = 0;
    double lastUnscaledTime = 0;
    SDL_AudioDeviceID device = 0;
    std::deque<float> nullSink;
    std::vector<float> block;
    PlayerLoopRegistration render;
    PlayerLoopRegistration shutdown;
};

// The taps on the outgoing mix. A block holds the lock while it calls them, so a tap removed from
// another thread is never called after its removal returned.
struct OutputTaps {
    std::recursive_mutex mutex;
    std::map<int, std::shared_ptr<AudioOutput::OutputTap>> taps;
    int nextId = 1;
};

OutputTaps& Taps() {
    static OutputTaps taps;
    return taps;
}

void PassToTaps(std::span<const float> block) {
    auto& registry = Taps();
    std::lock_guard lock(registry.mutex);
    if (registry.taps.empty()) return;
    std::vector<std::pair<int, std::shared_ptr<AudioOutput::OutputTap>>> snapshot(registry.taps.begin(),
                                                                                   registry.taps.end());
    for (const auto& [id, tap] : snapshot) {
        if (!registry.taps.contains(id)) continue;
        try {
            (*tap)(block, AudioOutput::Channels);
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
}

OutputState& AudioOutputState() {
    static OutputState state;
    return state;
}

std::int64_t FramesToRender(OutputState& state) {
    const double now = Time::unscaledTimeAsDouble();
    const double delta = std::max(0.0, now - state.lastUnscaledTime);
    state.lastUnscaledTime = now;
    if (state.device) {
        const auto queued = static_cast<std::int64_t>(SDL_GetQueuedAudioSize(state.device) /
                                                      (sizeof(float) * AudioOutput::Channels));
        return std::clamp<std::int64_t>(deviceQueuedFrames - queued, 0, deviceMostFramesAtOnce);
    }
    // Counted from the running total, so rounding never adds or drops a frame over time.
    state.nullSinkSeconds += delta;
    const auto due =
        state.nullSinkBase + static_cast<std::int64_t>(std::llround(state.nullSinkSeconds * AudioOutput::SampleRate));
    return std::max<std::int64_t>(0, due - state.renderedFrames);
}

void KeepInNullSink(OutputState& state) {
    state.nullSink.insert(state.nullSink.end(), state.block.begin(), state.block.end());
    if (state.nullSink.size() > nullSinkKeptFloats)
        state.nullSink.erase(state.nullSink.begin(),
                             state.nullSink.begin() + static_cast<std::ptrdiff_t>(state.nullSink.size() - nullSinkKeptFloats));
}

void RenderAudioFrame() {
    OutputState& state = AudioOutputState();
    // A long frame (a test clock's hour) is mixed a second at a time, so memory stays small.
    for (std::int64_t frames = FramesToRender(state); frames > 0;) {
        const std::int64_t chunk = std::min<std::int64_t>(frames, AudioOutput::SampleRate);
        state.block.assign(static_cast<std::size_t>(chunk) * AudioOutput::Channels, 0.0f);
        Detail::AudioMixing::Mix(state.block, state.renderedFrames, AudioOutput::SampleRate);
        state.renderedFrames += chunk;
        frames -= chunk;
        PassToTaps(state.block);
        if (!state.device) {
            KeepInNullSink(state);
        } else if (SDL_QueueAudio(state.device, state.block.data(),
                                  static_cast<Uint32>(state.block.size() * sizeof(float))) != 0) {
            Debug::LogWarning(std::string("The audio device refused the mix: ") + SDL_GetError());
        }
    }
}

void CloseOutputDevice(OutputState& state) {
    if (!state.device) return;
    SDL_CloseAudioDevice(state.device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    state.device = 0;
    state.nullSinkBase = state.renderedFrames;
    state.nullSinkSeconds = 0;
}

void ResetAudioOutput() {
    OutputState& state = AudioOutputState();
    CloseOutputDevice(state);
    state.renderedFrames = 0;
    state.nullSinkBase = 0;
    state.nullSinkSeconds = 0;
    state.lastUnscaledTime = 0;  // frame time starts again from 0
    state.nullSink.clear();
}

}  // namespace

namespace Detail {

void AudioDriver::EnsureRunning() {
    ENGINE_ASSERT_MAIN_THREAD("audio");
    OutputState& state = AudioOutputState();
    if (state.render.IsActive()) return;
    state.lastUnscaledTime = Time::unscaledTimeAsDouble();
    // After the frame's drawing: what a frame changed is heard in the sound it renders.
    state.render = PlayerLoop::Register(FramePhase::Render, RenderAudioFrame, 1000, PlayerLoopLifetime::Process);
    state.shutdown = Application::OnShutdown(ResetAudioOutput);
}

std::int64_t AudioDriver::renderedFrames() { return AudioOutputState().renderedFrames; }

}  // namespace Detail

bool AudioOutput::Open() {
    Detail::AudioDriver::EnsureRunning();
    OutputState& state = AudioOutputState();
    if (state.device) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogWarning(std::string("No audio output: ") + SDL_GetError());
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = SampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = Channels;
    wanted.samples = 1024;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the device needs.
    state.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (!state.device) {
        Debug::LogWarning(std::string("No audio output device: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(state.device, 0);
    return true;
}

void AudioOutput::Close() { CloseOutputDevice(AudioOutputState()); }

bool AudioOutput::isDeviceOpen() { return AudioOutputState().device != 0; }

std::vector<float> AudioOutput::TakeNullSinkSamples() {
    OutputState& state = AudioOutputState();
    std::vector<float> samples(state.nullSink.begin(), state.nullSink.end());
    state.nullSink.clear();
    return samples;
}

int AudioOutput::AddOutputTap(OutputTap tap) {
    // A tap wants blocks: the mix runs from now on (the driver starts on the main thread only).
    if (MainThread::IsMainThread()) Detail::AudioDriver::EnsureRunning();
    auto& registry = Taps();
    std::lock_guard lock(registry.mutex);
    const int id = registry.nextId++;
    registry.taps.emplace(id, std::make_shared<OutputTap>(std::move(tap)));
    return id;
}

void AudioOutput::RemoveOutputTap(int id) {
    auto& registry = Taps();
    std::lock_guard lock(registry.mutex);
    registry.taps.erase(id);
}

}  // namespace Engine
