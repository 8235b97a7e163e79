#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/tasks/CancellationToken.h"

namespace Tamsine {
class AnimatedImage;
}

namespace Tamsine::UI::StampView {

// A GIF shown by its address: the picker's items and confirmation area, comment rows and chat
// messages. The animated image does the loading; this component only knows its box.
class GifImage : public Engine::MonoBehaviour {
public:
    // Set by the template.
    Engine::ObjectRef<AnimatedImage> animatedImage;
    // The square the GIF is fitted into; the width of this component's rectangle once it starts.
    float maxSize = 0;

    // Starts loading without waiting: the down-sampled file when isDownSampled, the verified mark
    // as the address's "is_verified" says when useOfficalMark.
    void Setup(const std::string& url, bool isNativeSize, bool isDownSampled, bool useOfficalMark,
               Engine::CancellationToken token);

protected:
    void Start() override;

private:
    void ReadMaxSize();
    bool maxSizeRead = false;
};

}  // namespace Tamsine::UI::StampView
