#pragma once

namespace Tamsine {

// Audio entries of content packages are WAV files: this installs the app's WAV decoder as the
// content library's audio decoder. Main thread.
class AssetAudioDecoder {
public:
    static void Install();
};

}  // namespace Tamsine
