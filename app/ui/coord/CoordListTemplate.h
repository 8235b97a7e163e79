#pragma once

namespace Engine {
class Transform;
}

namespace Tamsine::UI {

class CoordList;

// The built-in template of the item list screen: the type tabs, the category tab bar, the header
// rows over the item grid of 150 x 150 cells 8 apart (or the theme list in its place), the filter
// bar, the captions and the editor's buttons, laid over the lower part of the 750 x 1334 screen,
// and the worn-item column and the right-hand buttons over the picture above it.
class CoordListTemplate {
public:
    static constexpr float CellSize = 150;
    static constexpr float CellSpacing = 8;
    static constexpr float PanelHeight = 560;
    static constexpr float TabBarHeight = 80;
    // Bottom and height of the editor's button row, above the type tabs.
    static constexpr float ButtonRowY = 636;
    static constexpr float ButtonRowHeight = 48;
    // The worn-item column's label slot that sits above the screen's top edge.
    static constexpr float SideLabelHeight = 60;
    // The top of the right-hand buttons, from the screen's bottom.
    static constexpr float RightMenuTop = 1188;

    static CoordList* Build(Engine::Transform* parent);
};

}  // namespace Tamsine::UI
