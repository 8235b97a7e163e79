/*
 * Builds the hashtag picker screen and runs its text rules, counter and suggestion list. Edits of
 * the field, later values of the header and texts set by the program all meet in OnInputText,
 * which either corrects the field and starts over or updates the counter and publishes the text.
 * SetupOption should come before UpdateList, which otherwise logs a warning and still loads the
 * rows. Row templates reach the list one kind at a time, when it asks for them. The subscriptions
 * made in OnOpen live in viewDisposables until the view closes or is destroyed.
 */
#include "app/ui/userlist/CoordHashtagSearchView.h"

#include <algorithm>
#include <exception>
#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/DoneButton.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/layer/TransitionType.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/parts/PartsTemplates.h"
#include "app/ui/userlist/CautionItem.h"
#include "app/ui/userlist/HashTagRowCells.h"
#include "app/ui/userlist/HeaderItem.h"
#include "app/ui/userlist/UserListHashTagCampaignItem.h"
#include "app/ui/userlist/UserListHashTagItem.h"
#include "app/ui/userlist/UserListTemplateParts.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "app/utility/text/StringUtility.h"
#include "engine/core/Color.h"
#include "engine/core/Regex.h"
#include "engine/core/Utf16.h"
#include "engine/rx/Factories.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "framework/core/R7Debug.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/input/NativeEditText.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "framework/ui/AsyncScrollListView/VerticalScroller.h"

namespace Tamsine::UI {

namespace {

// The height of the field's row; the list's body starts this far below the header.
constexpr float FieldRowOfHashtagPicker = 110;
// Far above the counter's limit: the counter warns, the server refuses a tag too long.
constexpr int FieldLimitOfHashtagPicker = 200;

using Brivel::AsyncScrollListView::AsyncScrollListView;
using Brivel::AsyncScrollListView::RowKind;
using Brivel::Input::NativeEditText;
using namespace TemplatePlacement;

// The parts of the field row lie side by side: the field from 30 to 500, the counter from 505 to
// 610 and this button from 620 to 730. Moving or widening one means checking its neighbours.
DoneButton* DoneOfHashtagPicker(Engine::Transform* parent) {
    Engine::GameObject* go = PlaceTopLeft("doneButton", parent, 620, 20, 110, 70);
    ExImage* face = Panel(go, Engine::Color(1, 1, 1, 1), true);
    auto* button = go->AddComponent<ExButton>();
    button->useAnimation = false;
    button->useDisablePanel = false;
    button->SetTargetGraphic(face);
    PlainTextOn(Stretched("label", go->transform()), 26, Engine::Color(1, 1, 1, 1), Engine::TextAnchor::MiddleCenter, "完了");
    auto* done = go->AddComponent<DoneButton>();
    done->button = button;
    done->buttonImage = face;
    // The two palette ids stand for the enabled and the disabled look; the button starts enabled
    // and SetEnableDoneButton switches it afterwards.
    done->defaultColor.id = "Button/Positive";
    done->disableColor.id = "Button/Negative";
    done->SetInteractable(true);
    return done;
}

NativeEditText* FieldOfHashtagPickerBuild(Engine::Transform* parent) {
    // The platform draws the field itself; its frame shows where it lies.
    Panel(PlaceTopLeft("fieldFrame", parent, 30, 20, 470, 70), UserListTemplateParts::FieldColor, false);
    Engine::GameObject* go = PlaceTopLeft("inputField", parent, 30, 20, 470, 70);
    // The settings are read when the field starts.
    go->SetActive(false);
    // Added while its object is inactive, so the field does not start until SetActive(true) below,
    // when the settings are filled in.
    auto* field = go->AddComponent<NativeEditText>();
    auto& settings = field->settings();
    settings.editMode = NativeEditText::Mode::SingleLine;
    settings.lineLimit = 1;
    settings.fontSize = 30;
    settings.fontColor = UserListTemplateParts::InkColor;
    settings.backGroundColor = UserListTemplateParts::FieldColor;
    settings.characterLimit = FieldLimitOfHashtagPicker;
    settings.verticalAlign = NativeEditText::VAlign::Middle;
    settings.placeHolder = "#";
    go->SetActive(true);
    return field;
}

// Puts the screen together from the top down and hands each part to the view, whose methods reach
// the parts through these references.
Engine::GameObject* BuildCoordHashtagSearchView(Engine::Transform* parent) {
    auto* view = UserListTemplateParts::Screen<CoordHashtagSearchView>("CoordHashtagSearchView", parent);
    Engine::Transform* root = view->transform();
    view->header = UserListTemplateParts::Header(root, UserListTemplateParts::HeaderHeight);

    // The field, the characters left and done, under the header.
    Engine::GameObject* fieldRow = PlaceTopLeft("fieldRow", root, 0, UserListTemplateParts::HeaderHeight,
                                                UserListTemplateParts::ScreenWidth, FieldRowOfHashtagPicker);
    view->inputField = FieldOfHashtagPickerBuild(fieldRow->transform());
    view->countText = PlainTextOn(PlaceTopLeft("countText", fieldRow->transform(), 505, 20, 105, 70), 28,
                                  UserListTemplateParts::SubInkColor, Engine::TextAnchor::MiddleCenter, "");
    view->defaultCountTextColor.id = "Text/Secondary";
    view->limitCountTextColor.id = "Text/Alert";
    view->doneButton = DoneOfHashtagPicker(fieldRow->transform());
    // The separator takes the row's last 2 pixels: with a row of 110 it starts at 108.
    Panel(PlaceTopLeft("line", fieldRow->transform(), 0, FieldRowOfHashtagPicker - 2,
                       UserListTemplateParts::ScreenWidth, 2),
          UserListTemplateParts::LineColor, false);

    // The list in the space left.
    Engine::VerticalLayoutGroup* layout =
        UserListTemplateParts::Body(root, 0, UserListTemplateParts::HeaderHeight + FieldRowOfHashtagPicker);
    Engine::GameObject* body = layout->gameObject();
    view->layoutGroup = layout;
    view->scrollRect = Engine::ObjectRef<Engine::RectTransform>(RectOf(body));
    Engine::GameObject* listView = Engine::GameObject::CreateUI("scrollListView", body->transform());
    // Lets the list take the height the layout group has left over; that height is right only
    // after a layout pass, which SetupOption forces.
    listView->AddComponent<Engine::LayoutElement>()->SetFlexibleHeight(1);
    view->scrollListView = UserListTemplateParts::ScrollList(listView, UserListTemplateParts::ScreenWidth);
    // RegisterTemplates registers these four paths before the screen's own builder, so they can be
    // loaded here.
    for (const char* path : {UserListHashTagItem::TemplatePath, HeaderItem::TemplatePath, CautionItem::TemplatePath,
                             UserListHashTagCampaignItem::TemplatePath})
        view->prefabs.push_back(CoordHashtagSearchView::RowTemplate::Load(path));

    const auto none = UserListTemplateParts::None(root, CoordHashtagSearchView::DefaultNoneText);
    view->noneObjectText = none.text;
    view->noneObject = none.object;
    return view->gameObject();
}

}  // namespace

CoordHashtagSearchView::CoordHashtagSearchView() = default;
CoordHashtagSearchView::~CoordHashtagSearchView() = default;

// The row templates go first because the screen's builder loads them. A repeated call registers
// nothing new for the screen, as its path is checked.
void CoordHashtagSearchView::RegisterTemplates() {
    RegisterHashTagRowCellTemplates();
    const std::string& path = SubLayerTypeExtension::ToResourcePath(SubLayerType::CoordHashtagSearchView);
    if (!Engine::Templates::IsRegistered(path)) Engine::Templates::Register(path, &BuildCoordHashtagSearchView);
}

// Without a button the stream never sends and never ends, so a caller can subscribe without asking
// whether the button exists.
Engine::Rx::Observable<Engine::Rx::Unit> CoordHashtagSearchView::DoneButtonObs() const {
    DoneButton* done = doneButton.Get();
    return done ? done->OnClickObs() : Engine::Rx::Never<Engine::Rx::Unit>();
}

AsyncScrollListView* CoordHashtagSearchView::ScrollListView() const { return scrollListView.Get(); }

void CoordHashtagSearchView::SetupOption(const std::string& title) {
    if (CommonHeader* commonHeader = header.Get()) {
        commonHeader->SetupOption(CommonHeader::OptionType::Minimum);
        commonHeader->SetText(title, "");
    }
    // Rebuilt at once rather than at the next layout pass, so the list has its real height when
    // UpdateList fills it.
    if (Engine::VerticalLayoutGroup* layout = layoutGroup.Get())
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(static_cast<Engine::RectTransform*>(layout->transform()));
    // Set even when the header or the layout is absent: it records that this method ran, not what
    // it found.
    isInitialized = true;
}

void CoordHashtagSearchView::UpdateList(const RowCollection& rows) {
    // Only a warning: the rows are loaded all the same, though the list's height may not be
    // settled yet.
    if (!isInitialized) Brivel::R7Debug::LogWarning(UpdateListBeforeSetupWarning, this);
    if (AsyncScrollListView* list = scrollListView.Get())
        list->ReloadAllData(rows, Brivel::AsyncScrollListView::ScrollPos::Top);
}

void CoordHashtagSearchView::ShowNoneObject(bool isShow) { UserListTemplateParts::SetActiveOf(noneObject.Get(), isShow); }

bool CoordHashtagSearchView::IsNoneObjectShown() const {
    Engine::GameObject* none = noneObject.Get();
    return none && none->activeSelf();
}

void CoordHashtagSearchView::SetEnableDoneButton(bool isEnable) {
    if (DoneButton* done = doneButton.Get()) done->SetInteractable(isEnable);
}

bool CoordHashtagSearchView::IsDoneButtonEnabled() const {
    DoneButton* done = doneButton.Get();
    return done && done->Interactable();
}

// Calls OnInputText, which may call back here with a corrected text. The loop ends because each
// correction brings the text nearer to a valid one: "a b" becomes "#", which is accepted on the
// next pass.
void CoordHashtagSearchView::SetInput(const std::string& text) {
    if (NativeEditText* field = inputField.Get()) field->SetText(text);
    // The platform's field tells only of the user's edits; a text the program sets is handled
    // as one here, so the field's rules hold for it too.
    OnInputText(Engine::Trim(text));
}

// Falls back to the last accepted value when there is no field.
std::string CoordHashtagSearchView::FieldText() const {
    NativeEditText* field = inputField.Get();
    return field ? field->Text() : inputTextRp.Value();
}

std::string CoordHashtagSearchView::CountText() const {
    ExTmpText* text = countText.Get();
    return text ? text->text() : std::string();
}

bool CoordHashtagSearchView::IsCountAtLimit() const { return countAtLimit; }

void CoordHashtagSearchView::ForceRebuildLayout() { UserListTemplateParts::RebuildLayoutGroups(scrollRect.Get()); }

// A text without a leading "#" is not completed but replaced whole: "cat" becomes "#", not "#cat".
// An empty field likewise gets its "#" back. In both corrections the nested call has already
// counted and published the valid text, so the return keeps the refused one from being published
// after it.
void CoordHashtagSearchView::OnInputText(const std::string& text) {
    if (text.empty() || text.front() != '#') {
        SetInput("#");
        return;
    }
    const Engine::Regex& whiteSpace = StringUtility::SingleLineRegex();
    // White space inside the tag is taken out and the rest kept: "#a b" becomes "#ab" and passes
    // the checks anew.
    if (whiteSpace.IsMatch(text)) {
        SetInput(whiteSpace.Replace(text, ""));
        return;
    }
    // The counter first: a listener of the value may end the view.
    ShowCount();
    inputTextRp.SetValue(text);
}

void CoordHashtagSearchView::ShowCount() {
    // UTF-16 units, as the server measures a tag; "+ 1" leaves the "#" out. Wide, so a layout's
    // limit near the int range cannot wrap.
    const std::int64_t left =
        static_cast<std::int64_t>(maxCommentCount) - Engine::Length16(FieldText()) + 1;
    // With the default of 50, "#" alone gives 50 - 1 + 1 = 50 left. With 49 units after the "#" 1
    // is left, in the default colour; with 50 it is 0 and the limit colour shows. Longer texts
    // give a negative number, shown as it is. A character outside the basic plane, as many emoji
    // are, takes 2 units.
    countAtLimit = left < 1;
    if (ExTmpText* text = countText.Get()) {
        text->SetText(std::to_string(left));
        text->SetColor(countAtLimit ? limitCountTextColor.Color() : defaultCountTextColor.Color());
    }
}

// Answers the list when it asks for the template of a row kind. A kind that is no row kind, or
// that no template in `prefabs` serves, is passed over and the list gets nothing.
void CoordHashtagSearchView::RegisterPrefabFor(const RowKind& kind) {
    AsyncScrollListView* list = scrollListView.Get();
    if (!list || !kind.IsRowKind()) return;
    const RowTemplate* row = UserListTemplateParts::RowTemplateOf(kind, prefabs, prefabKinds, transform());
    if (!row) return;
    // The list may ask for a kind more than once; the kinds already handed over are remembered, so
    // each is registered a single time.
    if (std::find(registeredKinds.begin(), registeredKinds.end(), kind) == registeredKinds.end()) {
        registeredKinds.push_back(kind);
        list->RegisterPrefab(*row);
    }
}

// Resets the counter and the empty-list object, connects the streams, checks the field's first
// text and only then awaits the base class's opening. Edits made during the opening are thus
// already handled.
Engine::Task<void> CoordHashtagSearchView::OnOpen() {
    if (ExTmpText* text = countText.Get()) {
        text->SetText(std::to_string(maxCommentCount));
        text->SetColor(defaultCountTextColor.Color());
    }
    countAtLimit = false;
    UserListTemplateParts::SetActiveOf(noneObject.Get(), false);
    // Subscribed here, so rows whose kind the list does not know yet should be loaded after the
    // view has begun to open.
    if (AsyncScrollListView* list = scrollListView.Get())
        viewDisposables.Add(list->OnTryGetPrefabObs().Subscribe([this](const RowKind& kind) { RegisterPrefabFor(kind); }));
    CommonHeader* commonHeader = header.Get();
    if (commonHeader)
        viewDisposables.Add(commonHeader->BackObservable().Subscribe([this](Engine::Rx::Unit) { Close(false); }));

    // The field's edits, trimmed, and the header's own value (the header shows no field here).
    NativeEditText* field = inputField.Get();
    if (field) {
        // The listener's removal may run after the field is gone, so it holds a reference that can
        // be asked, not the bare pointer.
        Engine::ObjectRef<NativeEditText> fieldRef(field);
        const auto id = field->onTextChanged().AddListener([this](const std::string& text) { OnInputText(Engine::Trim(text)); });
        viewDisposables.Add(Engine::Disposable::Create([fieldRef, id] {
            if (NativeEditText* still = fieldRef.Get()) still->onTextChanged().RemoveListener(id);
        }));
    }
    // The first value is skipped, so just later changes of the header count. Let through, a value
    // without "#" would reset the field.
    if (commonHeader)
        viewDisposables.Add(commonHeader->InputValue().Skip(1).Subscribe(
            [this](const std::string& value) { OnInputText(value); }));
    // Runs the starting text through the rules: an empty field becomes "#", the counter shows the
    // full number and the input value is "#" before anyone types.
    OnInputText(Engine::Trim(FieldText()));

    Engine::Task<void> opening = AbstractSubLayer::OnOpen();
    co_await opening;
}

Engine::Task<void> CoordHashtagSearchView::OnClose(bool force) {
    // Dropped before the closing is awaited, so edits and the back button do nothing while the
    // view goes away.
    viewDisposables.Dispose();
    Engine::Task<void> closing = AbstractSubLayer::OnClose(force);
    co_await closing;
}

// Covers a view that is destroyed without having been closed.
void CoordHashtagSearchView::OnDestroy() {
    viewDisposables.Dispose();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI
