#pragma once

#include "framework/ui/LayoutGroup.h"

namespace Brivel::UI {

// One column (vertical scrolling) or one row (horizontal scrolling) of elements, each followed by
// `spacing`, inside the paddings.
class LayoutGroupList : public LayoutGroup {
public:
    LayoutGroupList();
    ~LayoutGroupList() override;

    // A list in reverse order that is shorter than the viewport is pushed to its far end: the top
    // of a vertical list, the left end of a horizontal one.
    bool topAnchor = false;

    // The extra start offset of such a list, a whole number of units (0 otherwise).
    float bottomPaddingOffset() const { return bottomPaddingOffset_; }

protected:
    void OnInitialize(Engine::Vector2 elementSize) override;
    void SetLocalPosition(int elementCount, Engine::Vector2 elementSize) override;
    float SetContentStretch(const Engine::Rect& lastRect) override;

private:
    float bottomPaddingOffset_ = 0;
};

}  // namespace Brivel::UI
