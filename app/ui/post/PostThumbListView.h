#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/post/PostInfo.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/post/IPostThumbView.h"
#include "app/ui/post/PostThumbListLayoutItem.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/Template.h"

namespace Engine {
class GameObject;
}

namespace Brivel::UI {
class LayoutGroup;
class LayoutGroupScrollRect;
}

namespace Tamsine::UI {

class CommonHeader;
class ExTmpText;

// A post list as a scrolling grid of thumbnails under a common header; only the cells near the
// viewport exist. It shows and emits; its presenter decides, also when the header's back closes it.
class PostThumbListView : public AbstractSubLayer, public IPostThumbView {
public:
    using GetSource = std::function<std::shared_ptr<Post::PostInfo>(std::int32_t)>;

    // Set by the template. `itemPrefab` is the hidden sample cell whose size the elements take;
    // `itemSource` makes the cells.
    Engine::ObjectRef<CommonHeader> header;
    Engine::ObjectRef<Brivel::UI::LayoutGroupScrollRect> scrollGroup;
    Engine::ObjectRef<PostThumbListLayoutItem> itemPrefab;
    Engine::Template<PostThumbListLayoutItem> itemSource;
    Engine::ObjectRef<Engine::GameObject> emptyObj;
    Engine::ObjectRef<ExTmpText> emptyText;

    PostThumbListView();
    ~PostThumbListView() override;

    // IPostThumbView
    Engine::GameObject* ViewGameObject() override;
    Engine::Rx::Observable<Engine::Rx::Unit> BackObservable() const override { return backSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> HeaderSortObservable() const override;
    void SetupHeaderOption(const std::string& title, const std::string& subText, bool useSort,
                           bool isLightUi) override;
    void Close(bool force) override { AbstractSubLayer::Close(force); }
    void MoveFront() override { AbstractSubLayer::MoveFront(); }
    void TemporaryHidden() override;
    bool TemporaryShow() override;

    virtual void Setup(std::int32_t sourceCount, GetSource getSource, bool isEmphasizeSelf);
    virtual void UpdateCount(std::int32_t sourceCount);
    void ResetScrollPosition();
    void SetEmptyText(const std::string& text);
    bool IsHidden() const { return isHidden; }
    bool IsEmptyShown() const;

    // Index of each tapped cell.
    Engine::Rx::Observable<std::int32_t> SelectObservable() const { return selectSubject; }

    static void RegisterTemplate();

protected:
    Engine::Task<void> OnOpen() override;
    void OnBack(BackReason reason) override;
    void OnDestroy() override;
    // A new cell copied from the template.
    PostThumbListLayoutItem* Create();
    void BindCell(PostThumbListLayoutItem& item);
    Brivel::UI::LayoutGroup* Group() const;

    GetSource getSource;
    std::int32_t elementCount = 0;
    bool isEmphasizeSelf = false;
    bool isHidden = false;
    Engine::Rx::Subject<std::int32_t> selectSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> backSubject;
    Engine::CompositeDisposable openDisposable;
};

}  // namespace Tamsine::UI
