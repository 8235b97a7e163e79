#include "app/avatar/Avatar.h"

#include "app/avatar/AvatarItem.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Tamsine {

Avatar::Avatar() = default;
Avatar::~Avatar() = default;

void Avatar::Init() {}
void Avatar::AttachItem(std::unique_ptr<AvatarItem> item) {
    if (item) item->DestroyItem();
}
void Avatar::DetachItem(AvatarItem*) {}
void Avatar::DetachItem(std::string_view) {}
void Avatar::DetachItem(std::span<const std::string>) {}
void Avatar::DetachAllItems() {}
void Avatar::ReorderAllItems(std::span<const std::string>) {}
void Avatar::ChangeAttachOrder(std::string_view, std::string_view) {}
void Avatar::SetSkin(std::int32_t skinNo) { skinNo_ = skinNo; }
void Avatar::SetShader(const std::shared_ptr<Engine::Shader>& shader) { currentShader_ = shader; }
const std::shared_ptr<Engine::Shader>& Avatar::CurrentShader() const {
    return currentShader_ ? currentShader_ : defaultShader_;
}
void Avatar::SetSafeActive(bool active) { safeActiveSelf_ = active; }
void Avatar::SetSortingOrderOffset(std::int32_t offset) { sortingOrderOffset_ = offset; }
void Avatar::SetEyebrowOnHair(bool isOn) { isEyebrowOnHair_ = isOn; }
Engine::GameObject* Avatar::RootObject() const { return gameObject(); }
bool Avatar::IsPartShown(HidePart part) const {
    const auto flag = hideFlags_.find(part);
    return flag == hideFlags_.end() || flag->second;
}
void Avatar::OnDestroy() {}

}  // namespace Tamsine
