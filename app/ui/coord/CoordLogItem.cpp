#include "app/ui/coord/CoordLogItem.h"

#include <string>
#include <utility>

#include "app/coord/model/LogData.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/widget/ExRawImage.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

namespace Tamsine::UI {

CoordLogItem::CoordLogItem() = default;
CoordLogItem::~CoordLogItem() = default;

void CoordLogItem::Initialize(ICoordLog::GetSource source, OnSelect select, ICoordLog::OnBookmark bookmarkAction) {
    getSource = std::move(source);
    onSelect = std::move(select);
    onBookmark = std::move(bookmarkAction);
}

Engine::RectTransform* CoordLogItem::RectTransform() {
    if (!rectCache) rectCache = Engine::ObjectRef<Engine::RectTransform>(static_cast<Engine::RectTransform*>(transform()));
    return rectCache.Get();
}

void CoordLogItem::Unbind() {
    subscriptions.Clear();
    if (ExToggle* toggle = bookmark.Get()) toggle->onValueChanged().RemoveAllListeners();
    if (ExButton* tap = button.Get()) tap->onClick().RemoveAllListeners();
    row.reset();
    postId.clear();
    index = -1;
    // An empty address cancels a pending load and shows the loading picture.
    if (ExRawImage* image = rawImage.Get()) image->SetUrlAsync(std::string(), false);
    if (Engine::GameObject* frame = selector.Get()) frame->SetActive(false);
}

bool CoordLogItem::UpdateData(int rowIndex) {
    Unbind();
    std::shared_ptr<LogData> data = getSource ? getSource(rowIndex) : nullptr;
    if (!data) return false;
    row = data;
    postId = data->PostId;
    index = rowIndex;
    if (ExRawImage* image = rawImage.Get()) image->SetUrlAsync(data->ThumbUrl, false);

    if (ExToggle* toggle = bookmark.Get()) {
        // The first value, and every later one from the model, moves the switch without a callback.
        // Its mark is shown by alpha, as a user's change shows it, so both kinds of change agree.
        Engine::ObjectRef<ExToggle> toggleRef(toggle);
        subscriptions.Add(data->IsBookmark.Subscribe([toggleRef](const bool& isOn) {
            if (ExToggle* still = toggleRef.Get()) still->SetIsOnWithoutNotifyPlayEffect(isOn);
        }));
        toggle->onValueChanged().AddListener([this](bool isOn) {
            // Copied first: the action may rebind or destroy this cell.
            const ICoordLog::OnBookmark action = onBookmark;
            const std::string id = postId;
            if (action && !id.empty()) action(id, isOn);
        });
    }
    if (Engine::GameObject* frame = selector.Get()) {
        Engine::ObjectRef<Engine::GameObject> frameRef(frame);
        subscriptions.Add(data->IsSelect.Subscribe([frameRef](const bool& isSelect) {
            if (Engine::GameObject* still = frameRef.Get()) still->SetActive(isSelect);
        }));
    }
    if (ExButton* tap = button.Get()) {
        tap->onClick().AddListener([this, rowIndex] {
            const OnSelect action = onSelect;
            if (action) action(rowIndex);
        });
    }
    return true;
}

void CoordLogItem::Release() { Unbind(); }

bool CoordLogItem::DataEquals(int) { return false; }

void CoordLogItem::OnDestroy() {
    subscriptions.Dispose();
    row.reset();
}

}  // namespace Tamsine::UI
