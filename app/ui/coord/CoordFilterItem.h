#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"

namespace Engine {
class GameObject;
class Sprite;
class Texture2D;
}  // namespace Engine

namespace Tamsine::UI {

class ExButton;
class ExImage;
class ExRawImage;
class ExTmpText;

// One thumbnail of the filter panel's lists: its background coloured by id, its picture, label
// and selection frame. A cell that cannot be chosen (its filter is missing) ignores taps.
class CoordFilterItem final : public Engine::MonoBehaviour {
public:
    struct IdColor {
        std::string Id;
        Engine::Color color;
    };

    // Set by the template. `iconImage` shows sprites and icons by id, `pictureImage` a rendered
    // picture (it stands over the icon while it holds one).
    Engine::ObjectRef<ExImage> baseImage;
    Engine::ObjectRef<ExImage> iconImage;
    Engine::ObjectRef<ExRawImage> pictureImage;
    Engine::ObjectRef<Engine::GameObject> frame;
    Engine::ObjectRef<ExTmpText> label;
    Engine::ObjectRef<ExButton> button;
    Engine::Color defaultColor = Engine::Color::white();
    std::vector<IdColor> idData;

    void Setup(const std::string& id, const std::string& labelText);
    void SetOn(bool on);
    void SetIcon(const std::shared_ptr<Engine::Sprite>& sprite);
    // The small post-filter icon of that id.
    void SetIconById(const std::string& id);
    // A rendered picture of the filter; null clears it.
    void SetPicture(const std::shared_ptr<Engine::Texture2D>& texture);
    // A cell whose filter cannot be used reads "オリジナル" and ignores taps.
    void SetUnavailable();
    // Whether a tap chooses the cell (one waiting for its picture is not chosen yet).
    void SetSelectable(bool value);
    Engine::Rx::Observable<Engine::Rx::Unit> SelectObs() const { return selectSubject; }
    const std::string& FilterId() const { return filterId; }

    // For tests and the probe.
    bool IsOn() const;
    bool IsSelectable() const { return selectable; }
    std::string LabelText() const;
    Engine::Color BaseColor() const;
    bool HasPicture() const;
    void Press();

private:
    std::string filterId;
    bool selectable = true;
    bool buttonWired = false;
    Engine::Rx::Subject<Engine::Rx::Unit> selectSubject;
};

}  // namespace Tamsine::UI
