#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Template.h"

namespace Engine {
class GameObject;
class Image;
class Transform;
class VerticalLayoutGroup;
}  // namespace Engine

namespace Tamsine {
class CoordTextColorConfiguration;
}

namespace Tamsine::UI {

class ExButton;

// One colour of the text maker's colour lists: white and transparent have pictures of their own,
// any other colour tints the colour picture; the frame marks the selected cell.
class CoordTextColorListItem : public Engine::MonoBehaviour {
public:
    // Set by the template.
    Engine::ObjectRef<Engine::Image> colorImage;
    Engine::ObjectRef<Engine::GameObject> whiteImage;
    Engine::ObjectRef<Engine::GameObject> noneImage;
    Engine::ObjectRef<Engine::GameObject> frameImage;
    Engine::ObjectRef<ExButton> selectButton;

    void Setup(Engine::Color color);
    Engine::Color Color() const { return color; }
    void SetSelected(bool selected);
    bool IsSelected() const;

private:
    Engine::Color color = Engine::Color::white();
};

// A list of colour cells: the configuration's basic colours under basicColorRoot (the background
// list with transparent first), then its pastel colours under pastelColorRoot. One cell is
// selected at a time.
class CoordTextColorList : public Engine::MonoBehaviour {
public:
    // Set by the template.
    std::shared_ptr<const CoordTextColorConfiguration> config;
    Engine::ObjectRef<Engine::Transform> basicColorRoot;
    Engine::ObjectRef<Engine::Transform> pastelColorRoot;
    Engine::ObjectRef<Engine::VerticalLayoutGroup> verticalLayoutGroup;
    Engine::Template<CoordTextColorListItem> listItemPrefab;

    // Makes the cells anew and selects the first; `bottomInset` (pixels, whole ones counted) grows
    // the bottom padding, once.
    void Build(bool withTransparent, float bottomInset);
    // Selects the first cell of that colour; nothing when no cell has it.
    bool Select(Engine::Color color);
    void Tap(std::size_t index);

    const std::vector<Engine::ObjectRef<CoordTextColorListItem>>& Cells() const { return cells; }
    std::vector<Engine::Color> Colors() const;
    // The selected cell's colour; white before any selection.
    Engine::Color SelectedColor() const;
    // The selected cell's index (-1: none) now and on every change.
    Engine::Rx::Observable<int> SelectedObs() const { return selected; }

    // The two colours' squared distance is below 1e-10.
    static bool SameColor(Engine::Color a, Engine::Color b);

protected:
    void OnDestroy() override;

private:
    void SelectIndex(int index);

    std::vector<Engine::ObjectRef<CoordTextColorListItem>> cells;
    Engine::Rx::ReactiveProperty<int> selected{-1};
    Engine::CompositeDisposable cellSubscriptions;
    bool paddingGrown = false;
};

}  // namespace Tamsine::UI
