// The plain "Debug/DebugLoginView": a white panel of rows, native texts and engine widgets.

#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/scenes/login/DebugLoginView.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/ComponentGetter.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::Login {

namespace {

using Brivel::RectTransformExtension;

constexpr Engine::Color PanelColorOfDebugLogin{0.96f, 0.96f, 0.98f, 1};
constexpr Engine::Color WidgetColorOfDebugLogin{0.85f, 0.85f, 0.9f, 1};
constexpr Engine::Color ButtonColorOfDebugLogin{0.52f, 0.38f, 0.72f, 1};
constexpr Engine::Color TextColorOfDebugLogin{0.2f, 0.2f, 0.25f, 1};
// Rows in BuildDebugLoginView start 80 apart, so this height leaves gaps of 16. The y values there
// are written out by hand and do not follow this constant.
constexpr float RowHeightOfDebugLogin = 64;

Engine::RectTransform* RectOfDebugLogin(Engine::GameObject* go) {
    return static_cast<Engine::RectTransform*>(go->transform());
}

// A part `width` wide at (x, y) from the top left of its parent.
Engine::GameObject* PartOfDebugLogin(const char* name, Engine::Transform* parent, float x, float y, float width,
                                     float height = RowHeightOfDebugLogin) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    Engine::RectTransform* rect = RectOfDebugLogin(go);
    // Anchors and pivot all sit at the top left, which makes the size delta the real size and the
    // anchored position the offset of the part's own top left corner. The layout's y points up
    // while callers count down, so y is negated: (20, 80) is placed at (20, -80).
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({0, 1});
    rect->SetPivot({0, 1});
    rect->SetSizeDelta({width, height});
    rect->SetAnchoredPosition({x, -y});
    return go;
}

Brivel::UI::NativeText* TextOfDebugLogin(Engine::GameObject* go, const std::string& text, int fontSize = 24) {
    auto* label = go->AddComponent<Brivel::UI::NativeText>();
    label->SetFontSize(fontSize);
    label->SetColor(TextColorOfDebugLogin);
    label->SetAlignment(Engine::TextAnchor::MiddleLeft);
    // Texts let the pointer through, so a press on a label lands on the image of the widget under
    // it.
    label->SetRaycastTarget(false);
    // The build info, the mid and a dropdown's caption start without a text and get one later.
    if (!text.empty()) label->SetText(text);
    return label;
}

Brivel::UI::NativeText* FillTextOfDebugLogin(const char* name, Engine::Transform* parent, const std::string& text) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    RectTransformExtension::Stretch(RectOfDebugLogin(go));
    RectOfDebugLogin(go)->SetOffsetMin({12, 0});
    return TextOfDebugLogin(go, text);
}

void BackgroundOfDebugLogin(Engine::GameObject* go, Engine::Color color) {
    auto* image = go->AddComponent<Engine::Image>();
    image->SetColor(color);
    // The image is what takes the pointer for the button, dropdown, field or toggle on the same
    // object.
    image->SetRaycastTarget(true);
}

// A group with a getter of its own, so its parts are reached as "group/part".
UI::ComponentGetter* GroupOfDebugLogin(const char* name, Engine::Transform* parent, UI::ComponentGetter* owner, float y,
                                       float height) {
    Engine::GameObject* go = PartOfDebugLogin(name, parent, 0, y, 720, height);
    // A path such as "account/mid" needs two entries: `account` in the owner's children, made
    // here, and `mid` in the components of the returned getter, made by the helpers below.
    owner->children.push_back({name, go});
    return go->AddComponent<UI::ComponentGetter>();
}

// Enters the coloured box in the group, not the label inside it. DebugLoginView::OnOpen finds the
// button by this name and adds the click listener; a name it cannot find is skipped there without
// an error.
void ButtonOfDebugLogin(UI::ComponentGetter* group, const char* name, const std::string& label, float x, float y,
                        float width) {
    Engine::GameObject* go = PartOfDebugLogin(name, group->transform(), x, y, width);
    BackgroundOfDebugLogin(go, ButtonColorOfDebugLogin);
    go->AddComponent<UI::ExButton>();
    FillTextOfDebugLogin("label", go->transform(), label)->SetColor(Engine::Color::white());
    group->components.push_back({name, go});
}

void DropdownOfDebugLogin(UI::ComponentGetter* group, const char* name, float x, float y, float width) {
    Engine::GameObject* go = PartOfDebugLogin(name, group->transform(), x, y, width);
    BackgroundOfDebugLogin(go, WidgetColorOfDebugLogin);
    auto* list = go->AddComponent<Engine::Dropdown>();
    // Only the caption is prepared here; the options come from DebugLoginView::Initialize.
    list->SetCaptionText(FillTextOfDebugLogin("caption", go->transform(), ""));
    list->SetItemHeight(RowHeightOfDebugLogin);
    group->components.push_back({name, go});
}

void FieldOfDebugLogin(UI::ComponentGetter* group, const char* name, const std::string& hint, float x, float y,
                       float width) {
    Engine::GameObject* go = PartOfDebugLogin(name, group->transform(), x, y, width);
    BackgroundOfDebugLogin(go, WidgetColorOfDebugLogin);
    auto* field = go->AddComponent<Engine::InputField>();
    // Two stretched texts share the field's area: the typed text and the hint for an empty field,
    // whose lighter grey replaces the colour set in TextOfDebugLogin.
    field->SetTextComponent(FillTextOfDebugLogin("text", go->transform(), ""));
    Brivel::UI::NativeText* placeholder = FillTextOfDebugLogin("placeholder", go->transform(), hint);
    placeholder->SetColor({0.55f, 0.55f, 0.6f, 1});
    field->SetPlaceholder(placeholder);
    group->components.push_back({name, go});
}

void LabelOfDebugLogin(UI::ComponentGetter* group, const char* name, const std::string& text, float x, float y,
                       float width) {
    Engine::GameObject* go = PartOfDebugLogin(name, group->transform(), x, y, width);
    // The text sits on the registered object itself and not on a child, so looking up the name
    // finds it directly.
    TextOfDebugLogin(go, text);
    group->components.push_back({name, go});
}

// Lays the screen out as one column 720 wide. The blocks must not overlap: build info takes 40 to
// 150, `top` 170 to 320, `account` 340 to 860, `param` 880 to 960 and `bottom` 1000 to 1080. The
// part names form the paths that DebugLoginView looks up, so the two have to change together.
Engine::GameObject* BuildDebugLoginView(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("DebugLoginView", parent);
    RectTransformExtension::Stretch(RectOfDebugLogin(root));
    BackgroundOfDebugLogin(root, PanelColorOfDebugLogin);
    auto* view = root->AddComponent<DebugLoginView>();
    (void)view;
    auto* getter = root->AddComponent<UI::ComponentGetter>();

    Engine::GameObject* info = PartOfDebugLogin("build_info", root->transform(), 20, 40, 680, 110);
    TextOfDebugLogin(info, "", 22);
    getter->components.push_back({"build_info", info});

    UI::ComponentGetter* top = GroupOfDebugLogin("top", root->transform(), getter, 170, 150);
    ButtonOfDebugLogin(top, "delete_cache", "キャッシュ削除", 20, 0, 330);
    ButtonOfDebugLogin(top, "distribution_page", "配布ページ", 370, 0, 330);
    ButtonOfDebugLogin(top, "check_app_update", "アップデート確認", 20, 80, 330);

    UI::ComponentGetter* account = GroupOfDebugLogin("account", root->transform(), getter, 340, 520);
    DropdownOfDebugLogin(account, "server_list", 20, 0, 450);
    DropdownOfDebugLogin(account, "server_index_list", 490, 0, 210);
    LabelOfDebugLogin(account, "jwt_label", "jwt", 20, 80, 80);
    FieldOfDebugLogin(account, "jwt_input", "jwt", 100, 80, 460);
    ButtonOfDebugLogin(account, "jwt_copy", "コピー", 580, 80, 120);
    LabelOfDebugLogin(account, "mid_label", "mid", 20, 160, 80);
    // The mid is a label and not a field: it can be shown and copied, but there is no event for
    // editing it.
    LabelOfDebugLogin(account, "mid", "", 100, 160, 460);
    ButtonOfDebugLogin(account, "mid_copy", "コピー", 580, 160, 120);
    LabelOfDebugLogin(account, "uid_label", "uid", 20, 240, 80);
    FieldOfDebugLogin(account, "uid_input", "uid", 100, 240, 460);
    ButtonOfDebugLogin(account, "uid_copy", "コピー", 580, 240, 120);
    ButtonOfDebugLogin(account, "delete", "アカウント削除", 20, 330, 680);

    UI::ComponentGetter* param = GroupOfDebugLogin("param", root->transform(), getter, 880, 80);
    Engine::GameObject* review = PartOfDebugLogin("review", param->transform(), 20, 0, 680);
    BackgroundOfDebugLogin(review, WidgetColorOfDebugLogin);
    auto* toggle = review->AddComponent<Engine::Toggle>();
    // The mark is centred in the 64 high row by its y of 12 (12 + 40 + 12) and ends 20 before the
    // right edge (620 + 40 of 680). Its image must be added before the toggle can take it as its
    // graphic.
    Engine::GameObject* check = PartOfDebugLogin("check", review->transform(), 620, 12, 40, 40);
    BackgroundOfDebugLogin(check, ButtonColorOfDebugLogin);
    toggle->SetGraphic(check->GetComponent<Engine::Image>());
    FillTextOfDebugLogin("label", review->transform(), "review");
    param->components.push_back({"review", review});

    UI::ComponentGetter* bottom = GroupOfDebugLogin("bottom", root->transform(), getter, 1000, 80);
    ButtonOfDebugLogin(bottom, "login", "ログイン", 20, 0, 680);
    return root;
}

}  // namespace

// LoginScene::Register calls this, ahead of the Load that adds the view. A second call changes
// nothing, since the path is taken by then.
void DebugLoginView::RegisterTemplate() {
    const std::string& path = SubLayerTypeExtension::ToResourcePath(SubLayerType::DebugLoginView);
    if (!Engine::Templates::IsRegistered(path)) Engine::Templates::Register(path, &BuildDebugLoginView);
}

}  // namespace Tamsine::Login
