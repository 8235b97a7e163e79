#pragma once

#include "engine/ui/ContentSizeFitter.h"

namespace Brivel::UI {

// A content size fitter whose fitted size is kept within limits per axis. A limit of 0 or less is
// no limit. When both limits of an axis are set and the minimum exceeds the maximum, a size below
// the minimum becomes the minimum and any other the maximum.
class CustomContentSizeFitter : public Engine::ContentSizeFitter {
public:
    CustomContentSizeFitter();
    ~CustomContentSizeFitter() override;

    // In the parent's units. Setting a limit marks the layout for rebuild.
    float MinWidth() const { return minWidth_; }
    void SetMinWidth(float value);
    float MaxWidth() const { return maxWidth_; }
    void SetMaxWidth(float value);
    float MinHeight() const { return minHeight_; }
    void SetMinHeight(float value);
    float MaxHeight() const { return maxHeight_; }
    void SetMaxHeight(float value);

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    // Clamps the size delta of the axis (0 width, 1 height) after the fitter's own pass.
    void LimitAxis(int axis, float minimum, float maximum);

    float minWidth_ = 0;
    float maxWidth_ = 0;
    float minHeight_ = 0;
    float maxHeight_ = 0;
};

}  // namespace Brivel::UI
