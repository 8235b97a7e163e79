#pragma once

namespace Brivel::Audio {

// The mixer value, in decibels, for a linear volume: -80 for a negative volume, for 0 and while
// muted (a mute count above 0); otherwise 20 log10 of the volume (at most 1), clamped to
// [minimum, maximum]. NaN counts as silence.
float VolumeDecibels(float volume, int muteCount, float minimum, float maximum);

}  // namespace Brivel::Audio
