/*
 * Builds the hashtag row in code and registers it together with the header, caution and campaign
 * rows. The builder stacks a clear tap area, the two labels and a delete button, and gives the
 * cell references to them. A list is served in two steps: the templates are registered by path
 * first, then loaded by path and handed to the list.
 */
#include "app/ui/userlist/HashTagRowCells.h"

#include "app/ui/control/ExButton.h"
#include "app/ui/userlist/UserListHashTagCampaignItem.h"
#include "app/ui/userlist/UserListHashTagItem.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Image.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"

namespace Tamsine::UI {

namespace {

constexpr Engine::Color RowColorOfHashTagCells{1, 1, 1, 1};
constexpr Engine::Color TextColorOfHashTagCells{0.15f, 0.15f, 0.2f, 1};
constexpr Engine::Color SubTextColorOfHashTagCells{0.42f, 0.42f, 0.48f, 1};
constexpr Engine::Color DeleteColorOfHashTagCells{0.85f, 0.85f, 0.88f, 1};

Engine::RectTransform* RectOfHashTagCells(Engine::GameObject* go) {
    return static_cast<Engine::RectTransform*>(go->transform());
}

// A row as the list expects it: hung from the content's top, as wide as it.
Engine::GameObject* RowOfHashTagCells(const char* name, Engine::Transform* parent, float height, Engine::Color fill) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    Brivel::RectTransformExtension::TopStretch(RectOfHashTagCells(go), height);
    auto* image = go->AddComponent<Engine::Image>();
    image->SetColor(fill);
    // The background takes no taps; a row that wants them adds its own tap area.
    image->SetRaycastTarget(false);
    return go;
}

// A child stretched over its parent less `left` and `right` pixels at the sides.
Engine::GameObject* BandOfHashTagCells(const char* name, Engine::Transform* parent, float left, float right) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    Engine::RectTransform* rect = RectOfHashTagCells(go);
    Brivel::RectTransformExtension::Stretch(rect);
    rect->SetOffsetMin({left, 0});
    // The right offset is measured from the parent's right edge, so an inset is negative: left 32
    // and right 100 in a parent 750 wide leave a band of 618.
    rect->SetOffsetMax({-right, 0});
    return go;
}

// Texts from the server or the user: drawn as they are, never read as markup.
ExTmpText* LabelOfHashTagCells(Engine::GameObject* go, int fontSize, Engine::Color color, Engine::TextAnchor anchor) {
    auto* text = go->AddComponent<ExTmpText>();
    text->SetColor(color);
    // A tap on the text goes through to whatever button lies beneath it.
    text->SetRaycastTarget(false);
    text->SetFontSize(fontSize);
    text->SetAlignment(anchor);
    text->SetSupportRichText(false);
    return text;
}

// The order of the children matters: later ones lie over earlier ones. The tap area comes first
// and the delete button last, so a tap on the button reaches it and not the row's selection.
Engine::GameObject* BuildHashTagItem(Engine::Transform* parent) {
    Engine::GameObject* root =
        RowOfHashTagCells("UserListHashTagItem", parent, UserListHashTagItem::RowHeight, RowColorOfHashTagCells);
    auto* cell = root->AddComponent<UserListHashTagItem>();
    // The whole row takes the tap; the delete button lies over its right end.
    Engine::GameObject* hit = BandOfHashTagCells("selectButton", root->transform(), 0, 0);
    auto* hitImage = hit->AddComponent<Engine::Image>();
    // Fully clear but still a raycast target: the image is there to catch the taps for its button,
    // not to be seen.
    hitImage->SetColor({1, 1, 1, 0});
    hitImage->SetRaycastTarget(true);
    auto* select = hit->AddComponent<ExButton>();
    select->useAnimation = false;
    select->useDisablePanel = false;
    cell->selectButton = Engine::ObjectRef<ExButton>(select);
    // The right inset is worked out for a row 750 wide: 750 less 32 on the left and less this
    // inset leaves exactly NameMaxWidth. On a row of another width the label grows or shrinks by
    // the difference.
    cell->nameText = Engine::ObjectRef<ExTmpText>(
        LabelOfHashTagCells(BandOfHashTagCells("nameText", root->transform(), 32, 750 - 32 - UserListHashTagItem::NameMaxWidth), 30, TextColorOfHashTagCells,
                            Engine::TextAnchor::MiddleLeft));
    // On a row 750 wide the count spans 450 to 630, its text set against the right end. The delete
    // button, 72 wide and 24 from the edge, spans 654 to 726, so the two stay 24 apart.
    cell->countText = Engine::ObjectRef<ExTmpText>(
        LabelOfHashTagCells(BandOfHashTagCells("countText", root->transform(), 450, 120), 26,
                            SubTextColorOfHashTagCells, Engine::TextAnchor::MiddleRight));
    Engine::GameObject* remove = Engine::GameObject::CreateUI("deleteButton", root->transform());
    Engine::RectTransform* removeRect = RectOfHashTagCells(remove);
    // Anchors and pivot share the middle of the right edge, which keeps the button at the row's
    // end whatever the row's width.
    removeRect->SetAnchorMin({1, 0.5f});
    removeRect->SetAnchorMax({1, 0.5f});
    removeRect->SetPivot({1, 0.5f});
    removeRect->SetSizeDelta({72, 72});
    removeRect->SetAnchoredPosition({-24, 0});
    auto* removeImage = remove->AddComponent<Engine::Image>();
    removeImage->SetColor(DeleteColorOfHashTagCells);
    removeImage->SetRaycastTarget(true);
    cell->deleteButton = Engine::ObjectRef<ExButton>(remove->AddComponent<ExButton>());
    LabelOfHashTagCells(BandOfHashTagCells("label", remove->transform(), 0, 0), 32, TextColorOfHashTagCells,
                        Engine::TextAnchor::MiddleCenter)
        ->SetText("×");
    // Turned off last, once its image, button and label are in place; a new row therefore starts
    // without a visible delete button.
    remove->SetActive(false);
    return root;
}

// The check lets several screens ask for the same templates; the first builder registered for a
// path stays.
void RegisterOfHashTagCells(const char* path, Engine::GameObject* (*builder)(Engine::Transform*)) {
    if (Engine::Templates::IsRegistered(path)) return;
    Engine::Templates::Register(path, builder);
}

}  // namespace

void RegisterHashTagRowCellTemplates() {
    RegisterOfHashTagCells(UserListHashTagItem::TemplatePath, &BuildHashTagItem);
    HeaderItem::RegisterTemplate();
    CautionItem::RegisterTemplate();
    UserListHashTagCampaignItem::RegisterTemplate();
}

// Hands over all four cells at once, whereas the picker screen waits until its list asks for a
// kind.
void RegisterHashTagRowCells(Brivel::AsyncScrollListView::AsyncScrollListView& list) {
    // Must come before the loop, which loads the templates by the paths registered here.
    RegisterHashTagRowCellTemplates();
    using CellTemplate = Brivel::AsyncScrollListView::AsyncScrollListView::CellTemplate;
    for (const char* path : {UserListHashTagItem::TemplatePath, HeaderItem::TemplatePath, CautionItem::TemplatePath,
                             UserListHashTagCampaignItem::TemplatePath})
        list.RegisterPrefab(CellTemplate::Load(path));
}

}  // namespace Tamsine::UI
