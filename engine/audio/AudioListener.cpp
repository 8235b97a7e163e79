/*
 * Keeps the mixer's count of enabled listeners: enabling adds one, and disabling or destruction
 * takes it back.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioMixing.h"

namespace Engine {

AudioListener::AudioListener() { Detail::AudioDriver::EnsureRunning(); }

AudioListener::~AudioListener() {
    if (counted_) Detail::AudioMixing::RemoveListener();
}

bool AudioListener::isListening() { return Detail::AudioMixing::listenerCount() > 0; }

void AudioListener::OnEnable() {
    // Repeated calls change nothing, so this listener adds at most one to the count.
    if (counted_) return;
    counted_ = true;
    Detail::AudioMixing::AddListener();
}

void AudioListener::OnDisable() {
    if (!counted_) return;
    counted_ = false;
    Detail::AudioMixing::RemoveListener();
}

}  // namespace Engine
