#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/coord/view/ICoordFilter.h"
#include "app/ui/coord/CoordFilterContent.h"
#include "app/ui/coord/CoordViewBase.h"
#include "engine/core/Object.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/Task.h"
#include "proto/post.pb.h"

namespace Engine {
class CanvasGroup;
class Sprite;
class Texture2D;
}  // namespace Engine

namespace Tamsine::UI {

class HoldDetector;
class LabelTabSelector;

// The picture filter and blur panel ("UI/Coord/CoordFilter", CoordFilter 46): a tab of colour
// filter thumbnails and a tab of blur kinds, each tap reported at once; a long press on the hold
// area shows the picture without filter and blur until the finger lifts; closing reports the
// stored choice once more.
class CoordFilter final : public CoordViewBase, public ICoordFilter {
public:
    struct BlurThumb {
        pb::BlurOption_BlurTypeEnum blurType = pb::BlurOption_BlurTypeEnum_NONE;
        std::shared_ptr<Engine::Sprite> icon;
    };
    // Renders the filter's picture for a cell: the current picture through the filter, or null
    // when the filter's material is missing or fails to load (the cell then reads "オリジナル" and
    // cannot be chosen). Without one the cells show the filters' icons.
    using FilterThumbnailRenderer = std::function<Engine::Task<std::shared_ptr<Engine::Texture2D>>(std::string filterId)>;

    // The distance between the two tabs' centres.
    static constexpr float TabSpacing = 240;
    // The id whose icon stands for "no filter".
    static constexpr const char* EmptyPostFilterThumbId = "F00001-F-none-post_filter";

    // The tabs' labels, by value.
    static const std::array<std::pair<TabType, const char*>, 2>& TabLabelDict();

    // Set by the template.
    Engine::ObjectRef<HoldDetector> holdDetector;
    Engine::ObjectRef<LabelTabSelector> tabSelector;
    Engine::ObjectRef<Engine::CanvasGroup> rootCanvasGroup;
    Engine::ObjectRef<CoordFilterContent> filterContent;
    Engine::ObjectRef<CoordFilterContent> blurContent;
    std::vector<BlurThumb> blurThumbData;

    CoordFilter();
    ~CoordFilter() override;

    // The built-in template at "UI/Coord/CoordFilter", unless one is registered there already.
    static void RegisterTemplate();

    // Set before Setup.
    void SetFilterThumbnailRenderer(FilterThumbnailRenderer renderer) { filterThumbnailRenderer = std::move(renderer); }

    void Setup(const Coord::Filter::CoordFilterContentModel& filterModel,
               const Coord::Filter::CoordFilterContentModel& blurModel) override;
    void SetDefaultSelectedFilter(const std::string& filterId, const std::string& blurId) override;
    void ChangeTab(TabType tab) override;
    Engine::Rx::ReadOnlyReactiveProperty<TabType> CurrentTabTypeRp() override { return currentTabTypeRp; }
    Engine::Rx::Observable<std::string> SelectFilterObs() override;
    Engine::Rx::Observable<std::string> SelectBlurObs() override;

    // The ids last tapped or preset.
    const std::string& SelectedFilterId() const { return selectedFilterIdRp.Value(); }
    const std::string& SelectedBlurId() const { return selectedBlurIdRp.Value(); }

    // Fingers for tests and the probe: each drives the real tab, cell or hold area.
    void PressTab(TabType tab);
    // The cell of that id in the tab's list; false when the list has no such cell or is hidden.
    bool PressCell(TabType tab, const std::string& id);
    // A finger down on the hold area, and its lift.
    void PressHold();
    void ReleaseHold();
    bool IsContentBlockingTouches() const;
    bool IsListShown(TabType tab) const;

protected:
    Engine::Task<void> OnOpen() override;
    Engine::Task<void> OnClose(bool force) override;
    void OnDestroy() override;

private:
    // The stored filter id and blur id once more on the re-emit streams.
    void EmitStored();
    void SetContentBlocking(bool blocks);
    void ShowList(TabType tab);

    FilterThumbnailRenderer filterThumbnailRenderer;
    Engine::Rx::ReactiveProperty<TabType> currentTabTypeRp{TabType::Filter};
    Engine::Rx::ReactiveProperty<std::string> selectedFilterIdRp{std::string()};
    Engine::Rx::ReactiveProperty<std::string> selectedBlurIdRp{std::string()};
    Engine::Rx::Subject<std::string> filterSelectSubject;
    Engine::Rx::Subject<std::string> blurSelectSubject;
    Engine::CompositeDisposable wiring;
};

}  // namespace Tamsine::UI
