#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveCollection.h"
#include "engine/rx/Subjects.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Engine {
class GameObject;
}

namespace Brivel::UI {
class NativeText;
}

namespace Brivel::AsyncScrollListView {
class AsyncScrollListView;
}

namespace Tamsine::UI {

class ExButton;

// The shared user list screen ("UI/UserList/UserListView", UserListView 142): a header with a back
// button, a title and a count text, the rows in the async list and an empty-list object. A passive
// view: it binds the collection it is given.
class UserListView : public AbstractSubLayer {
public:
    using RowCollection =
        Engine::Rx::ReactiveCollection<std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>>;

    // The header's parts; flags combine.
    enum OptionType : std::int32_t { None = 0, BackButton = 8 };

    static constexpr const char* TemplatePath = "UI/UserList/UserListView";
    // What the empty-list object says when no placeholder is given.
    static constexpr const char* DefaultNoneText = "ユーザーがいません";

    // Set by the template.
    Engine::ObjectRef<Engine::GameObject> headerObject;
    Engine::ObjectRef<ExButton> backButton;
    Engine::ObjectRef<Brivel::UI::NativeText> titleText;
    Engine::ObjectRef<Brivel::UI::NativeText> countText;
    Engine::ObjectRef<Brivel::AsyncScrollListView::AsyncScrollListView> scrollListView;
    Engine::ObjectRef<Engine::GameObject> noneObject;
    Engine::ObjectRef<Brivel::UI::NativeText> noneText;

    UserListView();
    ~UserListView() override;

    // Registers the screen's template and the like list's cells unless registered.
    static void RegisterTemplates();

    // An empty placeholder keeps the default empty-list text.
    void SetupOption(std::int32_t optionType, const std::string& title, const std::string& countText,
                     const std::string& placeholder);
    // Shows the rows from the top and follows their changes.
    void UpdateList(const RowCollection& rows);
    // Whenever the displayed range changes while the last row is in view.
    Engine::Rx::Observable<Engine::Rx::Unit> MoreLoadObs() const;
    void ShowNoneObject(bool isShow);
    bool IsNoneObjectShown() const;
    Brivel::AsyncScrollListView::AsyncScrollListView* ScrollListView() const;

protected:
    Engine::Task<void> OnOpen() override;
    void OnDestroy() override;

private:
    Engine::CompositeDisposable screenDisposables;
};

}  // namespace Tamsine::UI
