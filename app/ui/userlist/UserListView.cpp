/*
 * Runs the generic list screen that the app's user, talk, fan and hashtag lists share.
 * RegisterTemplates registers the row templates and the screen's builder, which creates every
 * optional row hidden. OnOpen then wires the list, the header and the text inputs, SetupOption
 * shows the rows a given list needs, and UpdateList hands over the records. Row templates reach
 * the scroll list lazily, when it asks for a kind. Subscriptions made on opening are held in
 * screenDisposables and end in OnDestroy, while parts are reached through references checked for
 * null before use.
 */
#include "app/ui/userlist/UserListView.h"

#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/SortSelector.h"
#include "app/ui/fan/FanMemberListItem.h"
#include "app/ui/fan/FanRequestListItem.h"
#include "app/ui/followlist/FollowListItem.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/layer/TransitionType.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/parts/PartsTemplates.h"
#include "app/ui/parts/TabItem.h"
#include "app/ui/talklist/MessageRequestItem.h"
#include "app/ui/talklist/TalkListItem.h"
#include "app/ui/userlist/CautionItem.h"
#include "app/ui/userlist/FollowLoadingItem.h"
#include "app/ui/userlist/HashTagRowCells.h"
#include "app/ui/userlist/HeaderItem.h"
#include "app/ui/userlist/LikeListItem.h"
#include "app/ui/userlist/UserListAccountItem.h"
#include "app/ui/userlist/UserListHashTagCampaignItem.h"
#include "app/ui/userlist/UserListHashTagItem.h"
#include "app/ui/userlist/UserListTemplateParts.h"
#include "app/ui/userlist/UserListUnblockItem.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "engine/core/Color.h"
#include "engine/core/Utf16.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/tasks/Tasks.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "framework/core/R7Debug.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/input/NativeEditText.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "framework/ui/AsyncScrollListView/LastRowShown.h"
#include "framework/ui/AsyncScrollListView/VerticalScroller.h"

namespace Tamsine::UI {

namespace {

using Brivel::AsyncScrollListView::AsyncListCellView;
using Brivel::AsyncScrollListView::AsyncScrollListView;
using Brivel::AsyncScrollListView::RowKind;
using namespace TemplatePlacement;

constexpr float WidthOfUserListView = UserListTemplateParts::ScreenWidth;
constexpr float HeaderOfUserListView = UserListTemplateParts::HeaderHeight;
// Lists that keep the app's footer leave it this much room.
constexpr float FooterOfUserListView = 120;
// Heights of the optional rows. A hidden row takes no room in the stack, so the list grows by that
// height.
constexpr float TabRowOfUserListView = 80;
constexpr float EditRowOfUserListView = 80;
constexpr float InputRowOfUserListView = 90;
constexpr float SortRowOfUserListView = 70;
constexpr float DescriptionOfUserListView = 110;
constexpr Engine::Color InkOfUserListView = UserListTemplateParts::InkColor;
constexpr Engine::Color SubInkOfUserListView = UserListTemplateParts::SubInkColor;
constexpr Engine::Color FieldOfUserListView = UserListTemplateParts::FieldColor;
const Engine::Color AccentOfUserListView{1, 0.4f, 0.55f, 1};
const Engine::Color ChosenOfUserListView{1, 0.86f, 0.9f, 1};

ExTmpText* LabelOfUserListView(Engine::GameObject* go, int size, Engine::Color color, const std::string& value) {
    return PlainTextOn(go, size, color, Engine::TextAnchor::MiddleCenter, value);
}

// A row of the vertical stack, `height` high.
Engine::GameObject* StackRowOfUserListView(const char* name, Engine::Transform* parent, float height) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    auto* element = go->AddComponent<Engine::LayoutElement>();
    element->SetPreferredHeight(height);
    // Minimum and preferred height are equal, so the stack cannot squeeze the row when space runs
    // short.
    element->SetMinHeight(height);
    return go;
}

// Adds the tab row and colours the bar that marks the chosen tab; the tabs themselves are filled
// later through SetupTabRow.
LabelTabSelector* TabRowOfUserListViewBuild(Engine::Transform* parent) {
    Engine::GameObject* row = StackRowOfUserListView("tabSelector", parent, TabRowOfUserListView);
    const auto built = PartsTemplates::AddStretchedLabelTabs(row, 160);
    Panel(built.selectorBar, AccentOfUserListView, false);
    return built.tabs;
}

// Each button carries two faces, "on" and "off", with the same label; one is active at a time and
// the SortSelector gets references to both.
SortSelector* SortRowOfUserListViewBuild(Engine::Transform* parent) {
    Engine::GameObject* row = StackRowOfUserListView("sortRow", parent, SortRowOfUserListView);
    auto* sort = row->AddComponent<SortSelector>();
    struct Side {
        const char* name;
        float x;
        const char* label;
    };
    // The buttons are 170 wide: the first spans 370 to 540, the second 560 to 730, inside the 750
    // of the screen.
    for (const Side& side : {Side{"ascButton", 370, "古い順"}, Side{"descButton", 560, "新しい順"}}) {
        Engine::GameObject* button = PlaceTopLeft(side.name, row->transform(), side.x, 10, 170, 50);
        // The clear panel on the button takes the taps; the coloured faces above it take none.
        auto* image = Panel(button, Engine::Color(1, 1, 1, 0), true);
        auto* exButton = button->AddComponent<ExButton>();
        exButton->SetTargetGraphic(image);
        exButton->useDisablePanel = false;
        Engine::GameObject* on = Stretched("on", button->transform());
        Panel(on, ChosenOfUserListView, false);
        LabelOfUserListView(Stretched("label", on->transform()), 22, InkOfUserListView, side.label);
        Engine::GameObject* off = Stretched("off", button->transform());
        Panel(off, FieldOfUserListView, false);
        LabelOfUserListView(Stretched("label", off->transform()), 22, SubInkOfUserListView, side.label);
        // The side is told by its position: 370 is below 400 and so ascending, 560 is not. Moving
        // a button across 400 would swap the roles.
        const bool asc = side.x < 400;
        // The newest first until the owner's first choice.
        on->SetActive(!asc);
        off->SetActive(asc);
        if (asc) {
            sort->ascButton = exButton;
            sort->ascOn = on;
            sort->ascOff = off;
        } else {
            sort->descButton = exButton;
            sort->descOn = on;
            sort->descOff = off;
        }
    }
    return sort;
}

// A fixed-height strip for the description area, instantiated only when AddDescriptionObject asks
// for its key.
Engine::GameObject* BuildFanRequestDescription(Engine::Transform* parent) {
    Engine::GameObject* root = StackRowOfUserListView("FanRequestDesc", parent, DescriptionOfUserListView);
    Panel(root, FieldOfUserListView, false);
    auto* text = LabelOfUserListView(Stretched("text", root->transform()), 22, SubInkOfUserListView,
                                     "承認するとファンクラブのメンバーになります");
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    return root;
}

// The order in which children are added to the body is their order on screen, top to bottom: tabs,
// search row, input row, sort row, descriptions, line, list.
Engine::GameObject* BuildUserListView(Engine::Transform* parent) {
    auto* view = UserListTemplateParts::Screen<UserListView>("UserListView", parent);
    Engine::Transform* root = view->transform();
    view->header = UserListTemplateParts::Header(root, HeaderOfUserListView);

    // The stack below the header: option rows, descriptions, then the list in the space left.
    Engine::VerticalLayoutGroup* layout = UserListTemplateParts::Body(root, FooterOfUserListView, HeaderOfUserListView);
    Engine::GameObject* body = layout->gameObject();
    view->layoutGroup = layout;
    // SetupOption changes the bottom edge of this area, and ForceRebuildLayout lays out the groups
    // under it.
    view->scrollRect = Engine::ObjectRef<Engine::RectTransform>(RectOf(body));

    view->tabSelector = TabRowOfUserListViewBuild(body->transform());

    Engine::GameObject* edit = StackRowOfUserListView("editRow", body->transform(), EditRowOfUserListView);
    Panel(PlaceTopLeft("field", edit->transform(), 30, 10, 690, 60), FieldOfUserListView, false);
    view->editRow = edit;

    Engine::GameObject* inputRow = StackRowOfUserListView("inputRoot", body->transform(), InputRowOfUserListView);
    Engine::GameObject* field = PlaceTopLeft("input", inputRow->transform(), 30, 10, 690, 70);
    Panel(field, FieldOfUserListView, false);
    view->input = field->AddComponent<Brivel::Input::NativeEditText>();
    view->inputRoot = inputRow;

    view->sortRow = SortRowOfUserListViewBuild(body->transform());

    Engine::GameObject* descriptions = Engine::GameObject::CreateUI("descriptionRoot", body->transform());
    // Its own stack lets the area take the height of the descriptions added to it.
    UserListTemplateParts::Stack(descriptions);
    view->descriptionRoot = descriptions;
    // Only the template is kept here; no description object exists until one is added.
    view->descriptionObject.push_back(
        {UserListView::DescriptionKey::FanRequestDesc, UserListView::RowTemplate(&BuildFanRequestDescription)});

    Panel(StackRowOfUserListView("line", body->transform(), 2), UserListTemplateParts::LineColor, false);
    Engine::GameObject* listView = StackRowOfUserListView("scrollListView", body->transform(), 0);
    // The list asks for no height and is the one flexible row, so it gets what the others leave.
    // In a body 1000 high with the 70 sort row and the 2 line shown, and no descriptions, that is
    // 928.
    listView->GetComponent<Engine::LayoutElement>()->SetFlexibleHeight(1);
    view->scrollListView = UserListTemplateParts::ScrollList(listView, WidthOfUserListView);
    for (const std::string& path : UserListView::RowTemplatePaths())
        view->prefabs.push_back(UserListView::RowTemplate::Load(path));

    // SetupOption later shows the rows its flags name; without it the screen is a plain list.
    for (Engine::GameObject* row : {view->tabSelector->gameObject(), edit, inputRow, view->sortRow->gameObject()})
        row->SetActive(false);

    // Added to the root after the body, so the text is drawn over the list.
    const auto none = UserListTemplateParts::None(root, "ユーザーがいません");
    view->noneObjectText = none.text;
    view->noneObject = none.object;
    return view->gameObject();
}

// Relies on the anchors being numbered row by row, three to a row: row 1 and column 1 give 1 * 3 +
// 1 = 4, the middle centre. Values outside 0 to 2 also fall back to the middle centre, so the cast
// stays in range.
Engine::TextAnchor AnchorOf(UserListView::HorizontalAlignment horizontal, UserListView::VerticalAlignment vertical) {
    const int column = static_cast<int>(horizontal);
    const int row = static_cast<int>(vertical);
    if (column < 0 || column > 2 || row < 0 || row > 2) return Engine::TextAnchor::MiddleCenter;
    return static_cast<Engine::TextAnchor>(row * 3 + column);
}

using UserListTemplateParts::SetActiveOf;

}  // namespace

UserListView::UserListView() = default;
UserListView::~UserListView() = default;

// The builder loads the templates in this order, and when two show the same kind the earlier one
// is used. A path added here needs its registration in RegisterTemplates as well.
const std::vector<std::string>& UserListView::RowTemplatePaths() {
    static const std::vector<std::string> paths{
        LikeList::LikeListItem::TemplatePath,
        LikeLoadingItem::TemplatePath,
        HeaderItem::TemplatePath,
        CautionItem::TemplatePath,
        FollowLoadingItem::TemplatePath,
        FollowLoadingItem::ListLoadingTemplatePath,
        UserListAccountItem::TemplatePath,
        FollowList::FollowListItem::TemplatePath,
        TalkList::TalkListItem::TemplatePath,
        MessageRequestItem::TemplatePath,
        UserListUnblockItem::TemplatePath,
        FanMemberListItem::TemplatePath,
        FanRequestListItem::TemplatePath,
        UserListHashTagItem::TemplatePath,
        UserListHashTagCampaignItem::TemplatePath,
    };
    return paths;
}

// Rows come before the screen, because the screen's builder loads each of them by path.
void UserListView::RegisterTemplates() {
    RegisterLikeListCellTemplates();
    HeaderItem::RegisterTemplate();
    CautionItem::RegisterTemplate();
    FollowLoadingItem::RegisterTemplate();
    UserListAccountItem::RegisterTemplate();
    FollowList::FollowListItem::RegisterTemplate();
    TalkList::TalkListItem::RegisterTemplate();
    MessageRequestItem::RegisterTemplate();
    UserListUnblockItem::RegisterTemplate();
    FanMemberListItem::RegisterTemplate();
    FanRequestListItem::RegisterTemplate();
    RegisterHashTagRowCellTemplates();
    const std::string& path = SubLayerTypeExtension::ToResourcePath(SubLayerType::UserListView);
    // The check lets this be called again without replacing the registered builder.
    if (!Engine::Templates::IsRegistered(path)) Engine::Templates::Register(path, &BuildUserListView);
}

// Wires the screen, then runs the base opening. Each subscription goes into screenDisposables
// because the callbacks capture this and must not outlive the screen.
Engine::Task<void> UserListView::OnOpen() {
    SetActiveOf(noneObject.Get(), false);
    if (AsyncScrollListView* list = scrollListView.Get()) {
        // Templates are handed to the list when it first needs a kind, so kinds a list does not
        // use are not registered with it.
        screenDisposables.Add(list->OnTryGetPrefabObs().Subscribe([this](const RowKind& kind) { RegisterPrefabFor(kind); }));
        // Only account cells follow the select mode; other cells pass through untouched.
        screenDisposables.Add(list->OnCreateObs().Subscribe([this](AsyncListCellView* cell) {
            auto* account = dynamic_cast<UserListAccountItem*>(cell);
            if (!account) return;
            Engine::ObjectRef<UserListAccountItem> ref(account);
            // Ends with the cell or with the screen, whichever goes first. The callback holds a
            // reference it checks, not the bare pointer.
            screenDisposables.Add(Engine::TakeUntilDestroy(isSelectMode.AsObservable(), *account).Subscribe([ref](bool on) {
                if (UserListAccountItem* shown = ref.Get()) shown->SetSelectMode(on);
            }));
        }));
    }
    // Opening hides the tabs whatever was set before, so a list that wants them shows them after
    // this point.
    if (LabelTabSelector* tabs = tabSelector.Get()) tabs->gameObject()->SetActive(false);
    CommonHeader* commonHeader = header.Get();
    if (commonHeader)
        screenDisposables.Add(commonHeader->BackObservable().Subscribe([this](Engine::Rx::Unit) { Close(false); }));

    // The body field while its row is shown, else the header's own trimmed value.
    Brivel::Input::NativeEditText* field = input.Get();
    // The row must be active along with all its parents; a field in a hidden row does not supply
    // the starting text.
    Engine::GameObject* fieldRow = inputRoot.Get();
    if (field && fieldRow && fieldRow->activeInHierarchy())
        inputTextRp.SetValue(Engine::Trim(field->Text()));
    else if (commonHeader)
        inputTextRp.SetValue(commonHeader->InputValue().Value());
    if (field) {
        Engine::ObjectRef<Brivel::Input::NativeEditText> fieldRef(field);
        // From here on both inputs write to the same value, so the latest change from either one
        // counts.
        const auto id = field->onTextChanged().AddListener([this](const std::string& text) {
            inputTextRp.SetValue(Engine::Trim(text));
        });
        // The listener is a plain id, so its removal is wrapped as a disposable. The field may be
        // destroyed before the screen lets go, hence the checked reference.
        screenDisposables.Add(Engine::Disposable::Create([fieldRef, id] {
            if (Brivel::Input::NativeEditText* still = fieldRef.Get()) still->onTextChanged().RemoveListener(id);
        }));
    }
    // Skips the value delivered on subscribing; it would otherwise overwrite the text just taken
    // from the body field.
    if (commonHeader)
        screenDisposables.Add(commonHeader->InputValue().Skip(1).Subscribe(
            [this](const std::string& value) { inputTextRp.SetValue(value); }));

    // The wiring is complete by now, so events raised during the base opening already reach the
    // screen.
    auto opening = AbstractSubLayer::OnOpen();
    co_await opening;
}

// Answers the list's request for a kind. The kinds read from the templates are kept in
// prefabKinds, so repeated requests build no further probe copies.
void UserListView::RegisterPrefabFor(const RowKind& kind) {
    AsyncScrollListView* list = scrollListView.Get();
    if (!list || !kind.IsRowKind()) return;
    const RowTemplate* row = UserListTemplateParts::RowTemplateOf(kind, prefabs, prefabKinds, transform());
    // The kind is noted only once a template is found, and the insert fails for a known kind, so
    // each is registered with the list at most once.
    if (row && registeredKinds.insert(kind).second) list->RegisterPrefab(*row);
}

// Reads optionType as a set of bits and switches each optional row on or off to match, so a row
// whose bit is missing is hidden even if it was shown before. For example, SearchBar with SortBar
// shows those two rows and hides the tabs and the input row.
void UserListView::SetupOption(std::int32_t optionType, const std::string& title, const std::string& countText,
                               const std::string& placeholder) {
    const auto has = [optionType](std::int32_t flag) { return (optionType & flag) != 0; };
    if (LabelTabSelector* tabs = tabSelector.Get()) tabs->gameObject()->SetActive(has(Tab));
    SetActiveOf(editRow.Get(), has(SearchBar));
    if (SortSelector* sort = sortRow.Get()) sort->gameObject()->SetActive(has(SortBar));
    SetActiveOf(inputRoot.Get(), has(NormalInput));

    if (CommonHeader* commonHeader = header.Get()) {
        // The header shows either an input or the main text, not both; the back button can join
        // either.
        CommonHeader::OptionType parts = has(HeaderInput) ? CommonHeader::OptionType::Input : CommonHeader::OptionType::MainText;
        if (has(BackButton)) parts = parts | CommonHeader::OptionType::Back;
        commonHeader->SetupOption(parts);
        commonHeader->SetText(title, countText);
        commonHeader->SetPlaceHolder(placeholder);
    }
    if (has(FooterLess)) {
        // Gives the list the 120 the builder kept free for the footer; the left offset is carried
        // over unchanged.
        if (Engine::RectTransform* area = scrollRect.Get()) area->SetOffsetMin({area->offsetMin().x, 0});
    }
    // Rows have just appeared or gone, so the list's height is settled now, before records are
    // loaded into it.
    RecomputeLayout();
    // Read by UpdateList, which warns when records arrive before the setup.
    isInitialized = true;
}

// Lays out from the body stack at once, without waiting for the next layout pass;
// ForceRebuildLayout instead goes through each group below the area one by one.
void UserListView::RecomputeLayout() {
    if (Engine::VerticalLayoutGroup* layout = layoutGroup.Get())
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(static_cast<Engine::RectTransform*>(layout->transform()));
}

// The row is made active before the callback runs, so the tabs are added to a live object. Without
// a tab selector the callback is not called.
void UserListView::SetupTabRow(const std::function<void(LabelTabSelector&)>& setup) {
    LabelTabSelector* tabs = tabSelector.Get();
    if (!tabs) return;
    tabs->gameObject()->SetActive(true);
    setup(*tabs);
    // The tabs get their places now, so the selector bar finds them where they are shown.
    if (Engine::Transform* root = tabs->root.Get())
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(static_cast<Engine::RectTransform*>(root));
}

// Replaces the rows and returns to the top. It also hides the descriptions, so a list that wants
// them calls ChangeViewDescriptionObject(true) afterwards. The empty-list text is left alone; the
// caller switches it with ShowNoneObject.
void UserListView::UpdateList(const RowCollection& rows) {
    SetActiveOf(descriptionRoot.Get(), false);
    // Only a warning: the rows are loaded all the same.
    if (!isInitialized) Brivel::R7Debug::LogWarning(UpdateListBeforeSetupWarning, this);
    if (AsyncScrollListView* list = scrollListView.Get())
        list->ReloadAllData(rows, Brivel::AsyncScrollListView::ScrollPos::Top);
}

void UserListView::ShowNoneObject(bool isShow) { SetActiveOf(noneObject.Get(), isShow); }

bool UserListView::IsNoneObjectShown() const {
    Engine::GameObject* none = noneObject.Get();
    // Looks at the object's own switch, so the answer stays true while a parent is hidden.
    return none && none->activeSelf();
}

// Changes text and alignment only; whether the text is visible is left to ShowNoneObject.
void UserListView::SetNoneObjectText(const std::string& text, HorizontalAlignment horizontalAlign,
                                     VerticalAlignment verticalAlign) {
    ExTmpText* label = noneObjectText.Get();
    if (!label) return;
    label->SetText(text);
    label->SetAlignment(AnchorOf(horizontalAlign, verticalAlign));
}

// Adds a new copy on each call, so adding one key twice shows it twice. The description area
// itself is not switched on here, and a key with no entry does nothing.
void UserListView::AddDescriptionObject(DescriptionKey key) {
    Engine::GameObject* root = descriptionRoot.Get();
    if (!root) return;
    for (const DescriptionObject& description : descriptionObject) {
        if (description.descKey != key) continue;
        if (!description.descObject.IsEmpty()) description.descObject.Instantiate(root->transform());
        // The first entry with the key decides, even when its template is empty.
        return;
    }
}

void UserListView::ChangeViewDescriptionObject(bool isView) {
    SetActiveOf(descriptionRoot.Get(), isView);
    // Showing or hiding the area changes the height left for the list, so its content is adjusted
    // once the layout has caught up. The task is not awaited; the caller goes on at once.
    AdjustContentSizeNextFrame().Forget();
}

Engine::Task<void> UserListView::AdjustContentSizeNextFrame() {
    // The screen may be destroyed during the awaited frame, so after it only this local reference
    // is used and no member is touched.
    Engine::ObjectRef<AsyncScrollListView> list(scrollListView.Get());
    if (!list) co_return;
    auto frame = Engine::Tasks::NextFrame();
    co_await frame;
    if (AsyncScrollListView* shown = list.Get()) shown->AdjustContentSize();
}

// Reaches the account cells through the subscriptions OnOpen makes as cells are created.
void UserListView::SetSelectMode(bool on) { isSelectMode.SetValue(on); }

void UserListView::ForceRebuildLayout() { UserListTemplateParts::RebuildLayoutGroups(scrollRect.Get()); }

AsyncScrollListView* UserListView::ScrollListView() const { return scrollListView.Get(); }

Engine::Rx::Observable<UserListView::Sort> UserListView::SortObservable() const {
    SortSelector* sort = sortRow.Get();
    // Without a sort row the result neither emits nor completes, so callers can subscribe without
    // a check.
    return sort ? sort->SortObservable() : Engine::Rx::Never<Sort>();
}

Engine::Rx::Observable<Engine::Rx::Unit> UserListView::MoreLoadObs() const {
    return Brivel::AsyncScrollListView::LastRowShownObs(scrollListView.Get());
}

int UserListView::CurrentLastDisplayIndex() const {
    AsyncScrollListView* list = scrollListView.Get();
    // The second of the pair is the last index on display; -1 stands for no list.
    return list ? list->CurrentDisplayIndexRp().Value().second : -1;
}

void UserListView::OnDestroy() {
    // Before the base teardown, so no header, field or list callback runs on a half-closed screen.
    screenDisposables.Dispose();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI
