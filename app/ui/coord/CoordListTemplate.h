#pragma once

namespace Engine {
class Transform;
}

namespace Tamsine::UI {

class CoordList;

// The built-in template of the item list screen: the type tabs, the category tab bar, the header
// rows over the item grid of 150 x 150 cells 8 apart, the filter bar, the captions and the
// editor's buttons, laid over the lower part of the 750 x 1334 screen.
class CoordListTemplate {
public:
    static constexpr float CellSize = 150;
    static constexpr float CellSpacing = 8;
    static constexpr float PanelHeight = 560;
    static constexpr float TabBarHeight = 80;

    static CoordList* Build(Engine::Transform* parent);
};

}  // namespace Tamsine::UI
