/*
 * One call to Set updates both the dot and the label, and each is skipped on its own when its
 * pointer is null.
 */
#include "app/ui/parts/LoginStatusItem.h"

#include "app/network/proto/ProfileTypeExtension.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"

namespace Tamsine::UI {

void LoginStatusItem::Set(pb::LoginStatus::Enum loginStatus) {
    if (icon) icon->SetFillColor(colorHolder ? colorHolder->Get(loginStatus) : Engine::Color::white());
    if (statusLabel) statusLabel->SetText(ProfileTypeExtension::ToLabel(loginStatus));
}

}  // namespace Tamsine::UI
