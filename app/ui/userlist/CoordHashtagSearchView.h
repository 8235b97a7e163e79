#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/layer/AbstractSubLayer.h"
#include "app/utility/graphics/PaletteColorProperty.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveCollection.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/Template.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Engine {
class GameObject;
class RectTransform;
class VerticalLayoutGroup;
}  // namespace Engine

namespace Brivel::Input {
class NativeEditText;
}

namespace Brivel::AsyncScrollListView {
class AsyncScrollListView;
}

namespace Tamsine::UI {

class CommonHeader;
class DoneButton;
class ExTmpText;

// The caption's hashtag picker ("UI/UserList/CoordHashtagSearchView", CoordHashtagSearchView
// 141): one field that always starts with "#", the characters left, the suggestions and done.
// Only texts that start with "#" and hold no white space become its input value.
class CoordHashtagSearchView : public AbstractSubLayer {
public:
    using RowCollection =
        Engine::Rx::ReactiveCollection<std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>>;
    using RowTemplate = Engine::Template<Engine::GameObject>;

    static constexpr const char* TemplatePath = "UI/UserList/CoordHashtagSearchView";
    static constexpr const char* UpdateListBeforeSetupWarning =
        "[注意] SetupOption()が呼ばれる前にUpdateList()が呼ばれています。"
        "スクロール領域の縦幅が正しくない可能性があるため確認してください。";
    // The empty-list object's text.
    static constexpr const char* DefaultNoneText = "タグが見つかりませんでした";

    // Set by the template.
    Engine::ObjectRef<DoneButton> doneButton;
    Engine::ObjectRef<Engine::RectTransform> scrollRect;
    Engine::ObjectRef<Engine::VerticalLayoutGroup> layoutGroup;
    Engine::ObjectRef<Brivel::AsyncScrollListView::AsyncScrollListView> scrollListView;
    // One template per row kind; the first whose cell shows a record type serves it.
    std::vector<RowTemplate> prefabs;
    Engine::ObjectRef<Engine::GameObject> noneObject;
    Engine::ObjectRef<ExTmpText> noneObjectText;
    Engine::ObjectRef<CommonHeader> header;
    Engine::ObjectRef<Brivel::Input::NativeEditText> inputField;
    Engine::ObjectRef<ExTmpText> countText;
    int maxCommentCount = 50;
    PaletteColorProperty defaultCountTextColor;
    PaletteColorProperty limitCountTextColor;

    CoordHashtagSearchView();
    ~CoordHashtagSearchView() override;

    // Registers the picker's template and its row templates, unless registered.
    static void RegisterTemplates();

    // The accepted field text ("#" and the tag).
    Engine::Rx::ReadOnlyReactiveProperty<std::string> InputValue() const { return inputTextRp; }
    Engine::Rx::Observable<Engine::Rx::Unit> DoneButtonObs() const;
    Brivel::AsyncScrollListView::AsyncScrollListView* ScrollListView() const;

    // The header with `title` and a back button.
    void SetupOption(const std::string& title);
    // Shows the rows from the top, following their changes.
    void UpdateList(const RowCollection& rows);
    void ShowNoneObject(bool isShow);
    bool IsNoneObjectShown() const;
    void SetEnableDoneButton(bool isEnable);
    bool IsDoneButtonEnabled() const;
    // Puts the text into the field; it comes back as an edit.
    void SetInput(const std::string& text);
    // The field's text as it stands.
    std::string FieldText() const;
    // The characters-left text and whether it shows the limit colour.
    std::string CountText() const;
    bool IsCountAtLimit() const;
    void ForceRebuildLayout();
    bool IsInitialized() const { return isInitialized; }

protected:
    Engine::Task<void> OnOpen() override;
    Engine::Task<void> OnClose(bool force) override;
    void OnDestroy() override;

private:
    // One value of the text stream: the field made valid, or the value accepted.
    void OnInputText(const std::string& text);
    void ShowCount();
    void RegisterPrefabFor(const Brivel::AsyncScrollListView::RowKind& kind);

    Engine::Rx::ReactiveProperty<std::string> inputTextRp{std::string()};
    // The row kind of each template in `prefabs`, read once when first needed.
    std::vector<std::optional<Brivel::AsyncScrollListView::RowKind>> prefabKinds;
    std::vector<Brivel::AsyncScrollListView::RowKind> registeredKinds;
    bool isInitialized = false;
    bool countAtLimit = false;
    Engine::CompositeDisposable viewDisposables;
};

}  // namespace Tamsine::UI
