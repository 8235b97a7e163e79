#pragma once

#include <string>

namespace Tamsine::Audio {

// Sound effects and jingles by asset-name key; delays in seconds.
class ISePlayer {
public:
    virtual ~ISePlayer() = default;
    virtual void PlaySe(const std::string& key, float delay) = 0;
    virtual void StopSe(const std::string& key) = 0;
    virtual void PlayJingle(const std::string& key, float delay) = 0;
};

}  // namespace Tamsine::Audio
