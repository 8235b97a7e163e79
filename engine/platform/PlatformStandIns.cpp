#include "engine/platform/PlatformStandIns.h"

#include "engine/platform/DateTimePickerPlugin.h"
#include "engine/platform/NativeTextPlugin.h"
#include "engine/platform/Permission.h"
#include "engine/platform/ShareSheetPlugin.h"

namespace Engine::Platform {

PlatformStandIns::PlatformStandIns()
    : picker_(std::make_shared<DateTimePickerPlugin>()),
      shareSheet_(std::make_shared<ShareSheetPlugin>()),
      nativeText_(std::make_shared<NativeTextPlugin>()) {
    registrations_.push_back(picker_->Register());
    registrations_.push_back(nativeText_->Register());
    for (auto& registration : shareSheet_->Register()) registrations_.push_back(std::move(registration));
    registrations_.push_back(Permission::RegisterBuildVersion());
}

PlatformStandIns& PlatformStandIns::Install() {
    static PlatformStandIns standIns;
    return standIns;
}

}  // namespace Engine::Platform
