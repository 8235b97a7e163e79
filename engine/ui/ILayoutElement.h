#pragma once

namespace Engine {

// Layout runs per layout root in two passes, horizontal then vertical. In each pass the sizes are
// computed bottom-up (CalculateLayoutInput* on every element, children before parents), then the
// controllers set them top-down (SetLayout*, parents before children; on one object the
// self-controllers before the others).

// Something with sizes a layout reads. A negative value means "no opinion": another element of
// the same object (or the default) decides. Of several elements on one object the highest
// layoutPriority with an opinion wins, ties taking the largest value.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() = 0;
    virtual void CalculateLayoutInputVertical() = 0;
    virtual float minWidth() const = 0;
    virtual float preferredWidth() const = 0;
    virtual float flexibleWidth() const = 0;
    virtual float minHeight() const = 0;
    virtual float preferredHeight() const = 0;
    virtual float flexibleHeight() const = 0;
    virtual int layoutPriority() const = 0;
};

// Sets rectangles: the horizontal values in SetLayoutHorizontal, the vertical ones in
// SetLayoutVertical.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// A controller of its children's rectangles.
class ILayoutGroup : public virtual ILayoutController {};

// A controller of its own rectangle.
class ILayoutSelfController : public virtual ILayoutController {};

// Lets a child opt out of its parent's layout group.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool ignoreLayout() const = 0;
};

}  // namespace Engine
