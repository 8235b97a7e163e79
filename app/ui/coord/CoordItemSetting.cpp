#include "app/ui/coord/CoordItemSetting.h"

#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"

namespace Tamsine::UI {

CoordItemSetting::CoordItemSetting() = default;
CoordItemSetting::~CoordItemSetting() = default;

void CoordItemSetting::RegisterTemplate() {
    const std::string path = SubLayerTypeExtension::ToResourcePath(SubLayerType::CoordItemSetting);
    if (Engine::Templates::IsRegistered(path)) return;
    Engine::Templates::Register(path, [](Engine::Transform* parent) -> Engine::GameObject* {
        Engine::GameObject* root = Engine::GameObject::CreateUI("CoordItemSetting", parent);
        root->AddComponent<CoordItemSetting>();
        return root;
    });
}

void CoordItemSetting::Setup(const std::vector<Setting>& settings, bool isSolo) {
    Record("Setup", static_cast<std::int32_t>(settings.size()), isSolo);
}

Engine::Task<void> CoordItemSetting::OnOpen() { return CoordViewBase::OnOpen(); }

void CoordItemSetting::PressClear() {}
void CoordItemSetting::PressReset() { resetSubject.OnNext({}); }
void CoordItemSetting::PressBack() { backSubject.OnNext({}); }
bool CoordItemSetting::PressSwitch(pb::ItemCategory category, bool isOn) { return false; }
bool CoordItemSetting::IsSceneTitleShown() const { return false; }
void CoordItemSetting::Clear() {}

}  // namespace Tamsine::UI
