#include "app/ui/stamp/GifImage.h"

#include "app/utility/graphics/AnimatedImage.h"
#include "engine/scene/RectTransform.h"

namespace Tamsine::UI::StampView {

void GifImage::Start() { ReadMaxSize(); }

void GifImage::ReadMaxSize() {
    if (maxSizeRead) return;
    maxSizeRead = true;
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(transform())) maxSize = rect->rect().width();
}

void GifImage::Setup(const std::string& url, bool isNativeSize, bool isDownSampled, bool useOfficalMark,
                     Engine::CancellationToken token) {
    // A setup in the frame the component was made comes before its Start.
    ReadMaxSize();
    if (AnimatedImage* image = animatedImage.Get())
        image->Load(url, isNativeSize, isDownSampled, useOfficalMark, maxSize, token);
}

}  // namespace Tamsine::UI::StampView
