#pragma once

#include "engine/core/Object.h"
#include "engine/core/Vector2.h"

namespace Engine {
class RectTransform;
}

namespace Tamsine::UI {

class ExImage;

// The rectangle an image had before its first load, put back when a later picture is not shown at
// its native size.
class ImageRect {
public:
    // Only the first call records.
    void Record(const Engine::RectTransform& rt);
    bool recorded() const { return recorded_; }

    // Native size, else the recorded rectangle (once recorded); then a display ratio away from 1
    // makes the width that many heights.
    template <class Image>
    void Apply(Image& image, bool setNativeSize, float displayRatio) const {
        if (setNativeSize)
            image.SetNativeSize();
        else
            Restore(*image.rectTransform());
        ApplyDisplayRatio(*image.rectTransform(), displayRatio);
    }

private:
    void Restore(Engine::RectTransform& rt) const;
    static void ApplyDisplayRatio(Engine::RectTransform& rt, float displayRatio);

    bool recorded_ = false;
    Engine::Vector2 anchorMin_;
    Engine::Vector2 anchorMax_;
    Engine::Vector2 offsetMin_;
    Engine::Vector2 offsetMax_;
};

// Takes an image's "loading" child off the picture at once; the object itself goes at the end of
// the frame.
void DestroyLoadingChild(Engine::ObjectRef<ExImage>& loading);

}  // namespace Tamsine::UI
