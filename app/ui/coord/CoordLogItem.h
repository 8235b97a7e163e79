#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/coord/view/ICoordLog.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/ui/UIEvent.h"
#include "framework/ui/IListItem.h"

namespace Engine {
class GameObject;
class RectTransform;
}  // namespace Engine

namespace Tamsine::UI {

class ExButton;
class ExRawImage;
class ExToggle;
class LogData;

// A cell of the past-posts list: the post's picture, its bookmark switch and the selection frame
// following the row's IsSelect. A user's change of the switch calls the bookmark action once; the
// model's own changes of IsBookmark move the switch silently.
class CoordLogItem : public Engine::MonoBehaviour, public Brivel::UI::IListItem {
public:
    using OnSelect = std::function<void(std::int32_t index)>;

    // Set by the template.
    Engine::ObjectRef<ExRawImage> rawImage;
    Engine::ObjectRef<ExButton> button;
    Engine::ObjectRef<ExToggle> bookmark;
    Engine::ObjectRef<Engine::GameObject> selector;

    CoordLogItem();
    ~CoordLogItem() override;

    void Initialize(ICoordLog::GetSource getSource, OnSelect onSelect, ICoordLog::OnBookmark onBookmark);

    Engine::RectTransform* RectTransform() override;
    bool UpdateData(int index) override;
    void Release() override;
    // Always false: every count update rebinds the cell, so new row records are never missed.
    bool DataEquals(int index) override;

    // The bound row, -1 when none.
    std::int32_t Index() const { return index; }
    const std::string& PostId() const { return postId; }

protected:
    void OnDestroy() override;

private:
    void Unbind();

    ICoordLog::GetSource getSource;
    OnSelect onSelect;
    ICoordLog::OnBookmark onBookmark;
    // Held while bound, so the row's properties outlive the subscriptions to them.
    std::shared_ptr<LogData> row;
    std::string postId;
    std::int32_t index = -1;
    Engine::CompositeDisposable subscriptions;
    Engine::ObjectRef<Engine::RectTransform> rectCache;
};

}  // namespace Tamsine::UI
