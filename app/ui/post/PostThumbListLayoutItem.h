#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/post/PostInfo.h"
#include "engine/core/Object.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/tasks/CancellationToken.h"
#include "framework/ui/IListItem.h"

namespace Engine {
class GameObject;
class RectTransform;
}  // namespace Engine

namespace Tamsine::UI {

class ExButton;
class ExRawImage;

// One thumbnail of the post grid. A late picture load never lands on a cell that shows another
// post by then: every new post cancels the load before.
class PostThumbListLayoutItem final : public Engine::MonoBehaviour, public Brivel::UI::IListItem {
public:
    using GetSource = std::function<std::shared_ptr<Post::PostInfo>(std::int32_t)>;
    using OnSelect = std::function<void(std::int32_t)>;

    // Set by the template.
    Engine::ObjectRef<ExRawImage> rawImage;
    Engine::ObjectRef<ExButton> button;
    Engine::ObjectRef<Engine::GameObject> selfBadge;
    Engine::ObjectRef<Engine::GameObject> multiBadge;

    ~PostThumbListLayoutItem() override;

    void Setup(GetSource getSource, OnSelect onSelect, bool isEmphasizeSelf);
    const std::string& CurrentId() const { return currentId; }

    // IListItem
    Engine::RectTransform* RectTransform() override;
    bool UpdateData(int index) override;
    void Release() override;
    bool DataEquals(int index) override;

protected:
    void OnDestroy() override;

private:
    void CancelLoad();

    GetSource getSource;
    OnSelect onSelect;
    bool isEmphasizeSelf = false;
    std::string currentId;
    Engine::ObjectRef<Engine::RectTransform> cache;
    std::shared_ptr<Engine::CancellationTokenSource> cts;
};

}  // namespace Tamsine::UI
