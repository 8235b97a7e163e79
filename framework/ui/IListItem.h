#pragma once

namespace Engine {
class RectTransform;
}

namespace Brivel::UI {

// A cell of a recycling list or grid: a component on a scene object that can show the data of any
// element. The group moves cells between elements, so a cell keeps nothing of an element it has
// been taken off (Release).
class IListItem {
public:
    virtual ~IListItem() = default;

    // The cell's rectangle; its size delta is the cell's size.
    virtual Engine::RectTransform* RectTransform() = 0;
    // Fills the cell with the data of element `index`; false when there is nothing to show (the
    // cell is then hidden).
    virtual bool UpdateData(int index) = 0;
    // The cell has gone to the pool: drop subscriptions and pending loads.
    virtual void Release() = 0;
    // Whether the cell already shows the data of element `index`.
    virtual bool DataEquals(int index) = 0;
};

}  // namespace Brivel::UI
