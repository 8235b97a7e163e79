#include "app/ui/coord/CoordFilter.h"

#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "engine/rx/Operators.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"

namespace Tamsine::UI {

CoordFilter::CoordFilter() = default;
CoordFilter::~CoordFilter() = default;

const std::array<std::pair<CoordFilter::TabType, const char*>, 2>& CoordFilter::TabLabelDict() {
    static const std::array<std::pair<TabType, const char*>, 2> labels{
        {{TabType::Filter, "フィルター"}, {TabType::Blur, "ぼかし"}}};
    return labels;
}

void CoordFilter::RegisterTemplate() {
    const std::string path = SubLayerTypeExtension::ToResourcePath(SubLayerType::CoordFilter);
    if (Engine::Templates::IsRegistered(path)) return;
    Engine::Templates::Register(path, [](Engine::Transform* parent) -> Engine::GameObject* {
        Engine::GameObject* root = Engine::GameObject::CreateUI("CoordFilter", parent);
        root->AddComponent<CoordFilter>();
        return root;
    });
}

void CoordFilter::Setup(const Coord::Filter::CoordFilterContentModel& filterModel,
                        const Coord::Filter::CoordFilterContentModel& blurModel) {
    Record("Setup", static_cast<std::int32_t>(filterModel.ItemDataList().size()),
           static_cast<std::int32_t>(blurModel.ItemDataList().size()));
}

void CoordFilter::SetDefaultSelectedFilter(const std::string& filterId, const std::string& blurId) {
    Record("SetDefaultSelectedFilter", filterId, blurId);
    selectedFilterIdRp.SetValue(filterId);
    selectedBlurIdRp.SetValue(blurId);
}

void CoordFilter::ChangeTab(TabType tab) {
    Record("ChangeTab", tab);
    currentTabTypeRp.SetValue(tab);
}

Engine::Rx::Observable<std::string> CoordFilter::SelectFilterObs() { return filterSelectSubject; }
Engine::Rx::Observable<std::string> CoordFilter::SelectBlurObs() { return blurSelectSubject; }

void CoordFilter::PressTab(TabType tab) { currentTabTypeRp.SetValue(tab); }
bool CoordFilter::PressCell(TabType, const std::string&) { return false; }
void CoordFilter::PressHold() {}
void CoordFilter::ReleaseHold() {}
bool CoordFilter::IsContentBlockingTouches() const { return true; }
bool CoordFilter::IsListShown(TabType tab) const { return currentTabTypeRp.Value() == tab; }

Engine::Task<void> CoordFilter::OnOpen() { return CoordViewBase::OnOpen(); }
Engine::Task<void> CoordFilter::OnClose(bool force) { return CoordViewBase::OnClose(force); }

}  // namespace Tamsine::UI
