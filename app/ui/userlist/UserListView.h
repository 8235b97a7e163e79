#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/filter/FilterDefine.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/parts/LabelTabSelector.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveCollection.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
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
class ExTmpText;
class SortSelector;

// The one screen every list of users is shown through ("UI/UserList/UserListView", UserListView
// 142). It holds no data: the owner configures its option rows, binds its own rows, decides when
// the empty-list object shows, and listens to the paging trigger, the sort choice, the input text
// and the closing.
class UserListView : public AbstractSubLayer {
public:
    using RowCollection =
        Engine::Rx::ReactiveCollection<std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>>;
    using Sort = Filter::FilterDefine::Sort;
    using RowTemplate = Engine::Template<Engine::GameObject>;

    // Rows and header parts to show; flags combine.
    enum OptionType : std::int32_t {
        None = 0,
        Tab = 1,
        SearchBar = 2,
        SortBar = 4,
        BackButton = 8,
        NormalInput = 16,
        HeaderInput = 32,
        FooterLess = 64,
        HeaderSearch = 41,  // Tab | BackButton | HeaderInput
        TabSort = 13,       // Tab | SortBar | BackButton
        Minimum = 8,        // BackButton
    };

    enum class DescriptionKey : std::int32_t { FanRequestDesc = 0 };

    // The empty-list text's placement in its box, across and down.
    enum class HorizontalAlignment : std::int32_t { Left = 0, Center = 1, Right = 2 };
    enum class VerticalAlignment : std::int32_t { Top = 0, Middle = 1, Bottom = 2 };

    // A description template by key.
    struct DescriptionObject {
        DescriptionKey descKey = DescriptionKey::FanRequestDesc;
        RowTemplate descObject;
    };

    static constexpr const char* TemplatePath = "UI/UserList/UserListView";
    // Logged when rows are bound before the layout knows its option rows.
    static constexpr const char* UpdateListBeforeSetupWarning =
        "[注意] SetupOption()が呼ばれる前にUpdateList()が呼ばれています。"
        "スクロール領域の縦幅が正しくない可能性があるため確認してください。";

    // Set by the template.
    Engine::ObjectRef<CommonHeader> header;
    Engine::ObjectRef<LabelTabSelector> tabSelector;
    Engine::ObjectRef<Engine::GameObject> editRow;
    Engine::ObjectRef<Engine::GameObject> inputRoot;
    Engine::ObjectRef<Brivel::Input::NativeEditText> input;
    Engine::ObjectRef<SortSelector> sortRow;
    Engine::ObjectRef<Engine::GameObject> descriptionRoot;
    std::vector<DescriptionObject> descriptionObject;
    Engine::ObjectRef<Engine::VerticalLayoutGroup> layoutGroup;
    Engine::ObjectRef<Engine::RectTransform> scrollRect;
    Engine::ObjectRef<Brivel::AsyncScrollListView::AsyncScrollListView> scrollListView;
    // One template per row kind; the first whose cell shows a record type serves it.
    std::vector<RowTemplate> prefabs;
    Engine::ObjectRef<Engine::GameObject> noneObject;
    Engine::ObjectRef<ExTmpText> noneObjectText;

    UserListView();
    ~UserListView() override;

    // Registers the screen's template and those of every row kind the user lists show, unless
    // registered.
    static void RegisterTemplates();
    // The row templates the screen's template puts in `prefabs`, in order.
    static const std::vector<std::string>& RowTemplatePaths();

    // Shows the option rows of `optionType` and sets the header; every call applies every flag
    // again, except that FooterLess, once set, stays.
    void SetupOption(std::int32_t optionType, const std::string& title, const std::string& countText,
                     const std::string& placeholder);
    // Shows the tab row with one labelled tab per pair, in order; a tap writes its value into
    // `selected`, whose owner reacts to it.
    template <class T>
    void SetupTab(Engine::Rx::ReactiveProperty<T> selected, const std::vector<std::pair<T, std::string>>& useTypes);
    // Hides the description rows and shows the rows from the top, following their changes.
    void UpdateList(const RowCollection& rows);
    void ShowNoneObject(bool isShow);
    bool IsNoneObjectShown() const;
    void SetNoneObjectText(const std::string& text, HorizontalAlignment horizontalAlign, VerticalAlignment verticalAlign);
    // One more copy of the description of `key`; nothing for a key without a template.
    void AddDescriptionObject(DescriptionKey key);
    // Shows or hides the description rows now; the list is fitted to the space left a frame later.
    void ChangeViewDescriptionObject(bool isView);
    // Account rows show their select button exactly while on, rows created later included.
    void SetSelectMode(bool isSelectMode);
    bool IsSelectMode() const { return isSelectMode.Value(); }
    // Rebuilds every layout group under the scroll area now.
    void ForceRebuildLayout();

    Brivel::AsyncScrollListView::AsyncScrollListView* ScrollListView() const;
    // The trimmed text of the input field in use.
    Engine::Rx::ReadOnlyReactiveProperty<std::string> InputValue() const { return inputTextRp; }
    // Asc or Desc on each tap of the sort row's buttons.
    Engine::Rx::Observable<Sort> SortObservable() const;
    // Whenever the laid-out range changes and ends at the last row; the current range when
    // subscribed.
    Engine::Rx::Observable<Engine::Rx::Unit> MoreLoadObs() const;
    // The last laid-out row, -1 for none.
    int CurrentLastDisplayIndex() const;
    bool IsInitialized() const { return isInitialized; }

protected:
    Engine::Task<void> OnOpen() override;
    void OnDestroy() override;

private:
    void SetupTabRow(const std::function<void(LabelTabSelector&)>& setup);
    void RegisterPrefabFor(const Brivel::AsyncScrollListView::RowKind& kind);
    void RecomputeLayout();
    Engine::Task<void> AdjustContentSizeNextFrame();

    Engine::Rx::ReactiveProperty<std::string> inputTextRp{std::string()};
    Engine::Rx::ReactiveProperty<bool> isSelectMode{false};
    bool isInitialized = false;
    // The row kind of each template in `prefabs`, read once when first needed.
    std::vector<std::optional<Brivel::AsyncScrollListView::RowKind>> prefabKinds;
    // The kinds handed to the list; each is registered once.
    std::unordered_set<Brivel::AsyncScrollListView::RowKind, Brivel::AsyncScrollListView::RowKindHash> registeredKinds;
    Engine::CompositeDisposable screenDisposables;
};

template <class T>
void UserListView::SetupTab(Engine::Rx::ReactiveProperty<T> selected,
                            const std::vector<std::pair<T, std::string>>& useTypes) {
    SetupTabRow([selected, &useTypes](LabelTabSelector& tabs) {
        Engine::Rx::ReactiveProperty<T> writable = selected;
        tabs.Setup<T>(selected, [writable](T value) mutable { writable.SetValue(value); }, useTypes);
    });
}

}  // namespace Tamsine::UI
