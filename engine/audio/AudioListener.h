#pragma once

#include "engine/scene/MonoBehaviour.h"

namespace Engine {

// The ears of the scene: the mix reaches the output only while an AudioListener is active and
// enabled; without one every source plays on silently. Main thread only.
class AudioListener final : public MonoBehaviour {
public:
    AudioListener();
    ~AudioListener() override;

    // Whether some listener is active and enabled now.
    static bool isListening();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool counted_ = false;
};

}  // namespace Engine
