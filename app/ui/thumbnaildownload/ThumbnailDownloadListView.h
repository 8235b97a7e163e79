#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/postsharing/PostSharingWatermark.h"
#include "app/ui/thumbnaildownload/ThumbnailDownloadListItem.h"
#include "app/utility/graphics/PaletteColorProperty.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/Template.h"
#include "engine/tasks/Task.h"
#include "proto/post.pb.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Brivel::UI {
class LayoutGroup;
class LayoutGroupScrollRect;
}  // namespace Brivel::UI

namespace Tamsine::UI::Profile {
class ProfilePostFilterItem;
}

namespace Tamsine::UI {

class CommonHeader;
class ExButton;
class ExImage;
class ExTmpText;

// The bulk-save screen: the grid of the user's own posts, the filter toggles, the sort button with
// its arrows, the selection counter and the download button. It only shows and emits; back asks
// the presenter, which decides whether to close. It also holds the templates of the watermark strip
// and the rental label placed on the presenter's capture surfaces.
class ThumbnailDownloadListView final : public AbstractSubLayer {
public:
    using FilterType = pb::GetPostListRequest_FilterType;
    using GetSource = ThumbnailDownloadListItem::GetSource;

    static constexpr const char* CountFormat = "コーデ選択  {0}/{1}";
    static constexpr const char* RentalPostTagTemplatePath = "UI/ThumbnailDownload/RentalPostTag";

    // Set by the template.
    Engine::ObjectRef<CommonHeader> header;
    Engine::ObjectRef<ExButton> downloadButton;
    Engine::ObjectRef<ExButton> sortButton;
    Engine::ObjectRef<ExImage> upArrowIcon;
    Engine::ObjectRef<ExImage> downArrowIcon;
    Engine::ObjectRef<Profile::ProfilePostFilterItem> postFilterItem;
    Engine::ObjectRef<Brivel::UI::LayoutGroupScrollRect> scrollGroup;
    // The hidden sample cell whose size the elements take; `listItemSource` makes the cells.
    Engine::ObjectRef<ThumbnailDownloadListItem> listItemPrefab;
    Engine::Template<ThumbnailDownloadListItem> listItemSource;
    Engine::ObjectRef<ExTmpText> countText;
    PaletteColorProperty cautionColor;
    Engine::Template<PostSharingWatermark> watermarkPrefab;
    Engine::Template<Engine::GameObject> rentalPostTagPrefab;

    ThumbnailDownloadListView();
    ~ThumbnailDownloadListView() override;

    Engine::Rx::Observable<Engine::Rx::Unit> BackObservable() const { return backSubject; }
    Engine::Rx::Observable<std::int32_t> SelectItemObservable() const { return selectItemSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> DownloadButtonObs() const { return downloadSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> SortButtonObs() const { return sortSubject; }
    Engine::Rx::ReadOnlyReactiveProperty<FilterType> PostTypeRp() const;

    // Width and height of the watermark template's rectangle, in canvas units.
    Engine::Vector2 WatermarkSize() const;

    void Setup(FilterType defFilterType, GetSource getSource, std::int32_t sourceCount);
    void UpdateCount(std::int32_t count);
    void UpdateSelectedCount(std::int32_t count, std::int32_t maxCount);
    // Made under `parent` the first time; the same instance afterwards. Null when the screen has none.
    PostSharingWatermark* SetupWatermark(Engine::Transform* parent);
    Engine::GameObject* SetupRentalPostTag(Engine::Transform* parent);
    void SetArrowUp(bool isUp);
    void SetActiveDownLoadButton(bool isActive);

    static void RegisterTemplate();

protected:
    Engine::Task<void> OnOpen() override;
    void OnBack(BackReason reason) override;
    void OnDestroy() override;

private:
    ThumbnailDownloadListItem* Create();
    Brivel::UI::LayoutGroup* Group() const;

    GetSource getSource;
    Engine::ObjectRef<PostSharingWatermark> watermark;
    Engine::ObjectRef<Engine::GameObject> rentalPostTag;
    mutable std::optional<Engine::Vector2> watermarkSize;
    Engine::Rx::Subject<Engine::Rx::Unit> backSubject;
    Engine::Rx::Subject<std::int32_t> selectItemSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> downloadSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> sortSubject;
    Engine::CompositeDisposable disposables;
};

}  // namespace Tamsine::UI
