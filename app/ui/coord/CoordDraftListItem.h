#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/coord/draft/DraftListItemModel.h"
#include "engine/core/DateTime.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"

namespace Engine {
class GameObject;
class RawImage;
class Texture2D;
}  // namespace Engine

namespace Tamsine::UI {

class ExButton;
class ExTmpText;

// One row of the drafts screen: the draft's picture (or, when it has none that decodes, its
// update time), its badges, the select frame of select mode and the check of delete mode. The
// row owns the texture decoded from the draft's bytes.
class CoordDraftListItem final : public Engine::MonoBehaviour {
public:
    using Row = std::shared_ptr<Coord::Draft::DraftListItemModel>;

    // Larger pictures are not decoded: a saved draft is read as outside input.
    static constexpr int MaxThumbSide = 1500;

    // Set by the template.
    Engine::ObjectRef<Engine::RawImage> thumbImage;
    Engine::ObjectRef<ExTmpText> loadFailedText;
    Engine::ObjectRef<Engine::GameObject> rentalBadge;
    Engine::ObjectRef<Engine::GameObject> mashupBadge;
    Engine::ObjectRef<Engine::GameObject> mixBadge;
    Engine::ObjectRef<Engine::GameObject> multipleBadge;
    Engine::ObjectRef<ExButton> button;
    Engine::ObjectRef<Engine::GameObject> selectFrame;
    Engine::ObjectRef<Engine::GameObject> toggleCover;
    Engine::ObjectRef<Engine::GameObject> toggleRoot;
    Engine::ObjectRef<Engine::GameObject> toggleCheck;

    const Row& ItemData() const { return itemData; }
    // Each click of the row's button, carrying its data.
    Engine::Rx::Observable<Row> OnClickObs();

    void Setup(Row data);
    void ClearBadge();
    void SetSelect(bool isSelect);
    // Shows the decoded picture, or the update time as "yyyy/M/d HH:mm" in local time when the
    // bytes are missing or do not decode within the picture caps.
    void SetThumbBinary(const std::optional<std::vector<std::uint8_t>>& thumbBinary, Engine::DateTime updateDate);
    bool IsToggleOn() const;
    void SetToggle(bool isOn);
    void ShowToggle(bool isShow);

    // For tests and the probe.
    bool IsSelectShown() const;
    bool IsThumbShown() const;
    bool IsToggleShown() const;
    // The update time as the row writes it, also while the picture hides it.
    std::string TimeText() const;
    // A tap on the row as a finger makes it.
    void PressAsFinger();

protected:
    void OnDestroy() override;

private:
    // The button's clicks reach clickSubject from the first Setup or OnClickObs on.
    void WireClick();
    void ReleaseTexture();

    Row itemData;
    std::shared_ptr<Engine::Texture2D> texture;
    Engine::Rx::Subject<Row> clickSubject;
    bool clickWired = false;
    Engine::Disposable clickWiring;
};

}  // namespace Tamsine::UI
