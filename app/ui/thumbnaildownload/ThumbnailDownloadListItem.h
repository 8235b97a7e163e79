#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/tasks/CancellationToken.h"
#include "framework/ui/IListItem.h"

namespace Engine {
class RectTransform;
}

namespace Tamsine::ThumbnailDownload {
class IReadOnlyThumbnailDownloadViewModel;
}

namespace Tamsine::UI {

class ExButton;
class ExImage;
class ExRawImage;
class ExToggle;

// One post of the bulk-save grid: its first picture, whether it is selected and whether it has more
// pictures. A tap only asks; the toggle follows the row's selection.
class ThumbnailDownloadListItem final : public Engine::MonoBehaviour, public Brivel::UI::IListItem {
public:
    using GetSource =
        std::function<std::shared_ptr<ThumbnailDownload::IReadOnlyThumbnailDownloadViewModel>(std::int32_t)>;

    // Set by the template.
    Engine::ObjectRef<ExRawImage> thumbnailImage;
    Engine::ObjectRef<ExButton> selectButton;
    Engine::ObjectRef<ExToggle> selectToggle;
    Engine::ObjectRef<ExImage> multiIconImage;

    ThumbnailDownloadListItem();
    ~ThumbnailDownloadListItem() override;

    Engine::Rx::Observable<std::int32_t> SelectButtonObs() const { return selectButtonSubject; }
    void Initialize(GetSource source);
    const std::string& CurrentPostId() const { return currentPostId; }

    // IListItem
    Engine::RectTransform* RectTransform() override;
    bool UpdateData(int index) override;
    void Release() override;
    bool DataEquals(int index) override;

protected:
    void OnDestroy() override;

private:
    void CancelRow();

    GetSource getSource;
    std::string currentPostId;
    std::shared_ptr<Engine::CancellationTokenSource> cts;
    // The shown row's subscriptions, ended together with `cts`.
    std::unique_ptr<Engine::CompositeDisposable> rowSubscriptions;
    Engine::ObjectRef<Engine::RectTransform> cache;
    Engine::Rx::Subject<std::int32_t> selectButtonSubject;
};

}  // namespace Tamsine::UI
