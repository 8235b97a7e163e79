// The text maker's templates: the maker over the picture, its colour panel and its size and
// alignment panels, each along the bottom edge where the keyboard stands.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/config/CoordTextColorConfiguration.h"
#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordTemplateParts.h"
#include "app/ui/coord/CoordText.h"
#include "app/ui/coord/CoordTextColorList.h"
#include "app/ui/parts/LabelTabSelector.h"
#include "app/ui/parts/PartsTemplates.h"
#include "app/ui/parts/TabItem.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/SpriteHolders.h"
#include "app/ui/widget/UIFlip.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/input/NativeEditText.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "framework/ui/AsyncScrollListView/VerticalScroller.h"

namespace Tamsine::UI {

namespace {

using Brivel::RectTransformExtension;

// Used twice: as the header's height and as the input area's top inset. The two have to stay
// equal, or the area would slide under the header or leave a gap.
constexpr float HeaderHeightOfTextMaker = 100;
// Also the distance by which the hashtag suggestions are raised, so a taller row pushes them up
// with it.
constexpr float OptionRowHeightOfTextMaker = 110;
constexpr float SuggestionHeightOfTextMaker = 380;
constexpr float ColorPanelHeightOfTextMaker = 420;
constexpr float OptionPanelHeightOfTextMaker = 220;
constexpr float ColorCellOfTextMaker = 60;

constexpr Engine::Color DimColorOfTextMaker{0, 0, 0, 0.6f};
constexpr Engine::Color PanelColorOfTextMaker{0.97f, 0.96f, 0.98f, 1};
constexpr Engine::Color ButtonColorOfTextMaker{0.45f, 0.36f, 0.68f, 1};
constexpr Engine::Color QuietColorOfTextMaker{1, 1, 1, 1};
constexpr Engine::Color TextColorOfTextMaker{0.15f, 0.15f, 0.2f, 1};
constexpr Engine::Color AccentColorOfTextMaker{1.0f, 0.36f, 0.54f, 1};
constexpr Engine::Color CreateColorOfTextMaker{0.8f, 0.16f, 0.38f, 1};
constexpr Engine::Color SuggestionColorOfTextMaker{1, 1, 1, 0.95f};

Engine::RectTransform* RectOfTextMaker(Engine::GameObject* go) { return CoordTemplateParts::Rect(go); }

Engine::GameObject* BoxOfTextMaker(const char* name, Engine::Transform* parent, Engine::Vector2 size,
                                   Engine::Vector2 offset = {}) {
    return CoordTemplateParts::Box(name, parent, size, offset);
}

Engine::GameObject* StretchedOfTextMaker(const char* name, Engine::Transform* parent) {
    return CoordTemplateParts::Stretched(name, parent);
}

Engine::Image* FillOfTextMaker(Engine::GameObject* go, Engine::Color color, bool raycast) {
    return CoordTemplateParts::Fill(go, color, raycast);
}

ExTmpText* LabelOfTextMaker(const char* name, Engine::Transform* parent, Engine::Vector2 size, Engine::Vector2 offset,
                            int fontSize, const std::string& text, Engine::Color color = TextColorOfTextMaker) {
    return CoordTemplateParts::Label(name, parent, size, offset, fontSize, text, color);
}

// The plate has raycasts on because it is the surface that takes the touch, and it is the button's
// target graphic as well. The label gets the button's full size, so its text is laid out over the
// whole plate.
ExButton* ButtonOfTextMaker(const char* name, Engine::Transform* parent, Engine::Vector2 size, Engine::Vector2 offset,
                            const std::string& text, Engine::Color color = ButtonColorOfTextMaker,
                            Engine::Color labelColor = Engine::Color::white(), int fontSize = 28) {
    Engine::GameObject* go = BoxOfTextMaker(name, parent, size, offset);
    Engine::Image* plate = FillOfTextMaker(go, color, true);
    auto* button = go->AddComponent<ExButton>();
    button->SetTargetGraphic(plate);
    LabelOfTextMaker("label", go->transform(), size, {}, fontSize, text, labelColor);
    return button;
}

// Four edges over the parent's rectangle, hidden until selected.
Engine::GameObject* FrameOfTextMaker(const char* name, Engine::Transform* parent, Engine::Color color, float edge) {
    Engine::GameObject* frame = StretchedOfTextMaker(name, parent);
    struct Side {
        const char* name;
        Engine::Vector2 anchorMin, anchorMax, size;
    };
    // The anchors stretch a side along its edge and the size delta gives the thickness. The top
    // one runs from (0, 1) to (1, 1) with delta (0, edge): the parent's width plus 0, and `edge`
    // high. The frame therefore follows the parent when it is resized.
    for (const Side& side : {Side{"top", {0, 1}, {1, 1}, {0, edge}}, Side{"bottom", {0, 0}, {1, 0}, {0, edge}},
                             Side{"left", {0, 0}, {0, 1}, {edge, 0}}, Side{"right", {1, 0}, {1, 1}, {edge, 0}}}) {
        Engine::GameObject* line = Engine::GameObject::CreateUI(side.name, frame->transform());
        auto* rect = RectOfTextMaker(line);
        rect->SetAnchorMin(side.anchorMin);
        rect->SetAnchorMax(side.anchorMax);
        rect->SetSizeDelta(side.size);
        rect->SetAnchoredPosition({0, 0});
        // Raycasts are off so the lines don't take touches meant for the button or cell they
        // surround.
        FillOfTextMaker(line, color, false);
    }
    // Callers that use the frame as plain decoration inside another switched object turn it on
    // again right after this.
    frame->SetActive(false);
    return frame;
}

// ---- the maker

CoordText* BuildCoordText(Engine::Transform* parent) {
    Engine::GameObject* root = StretchedOfTextMaker("CoordText", parent);
    // The dimming takes raycasts, so touches beside the controls stop here and don't reach the
    // screen behind the maker.
    FillOfTextMaker(root, DimColorOfTextMaker, true);
    auto* view = root->AddComponent<CoordText>();
    Engine::Transform* top = root->transform();

    Engine::GameObject* header = Engine::GameObject::CreateUI("header", top);
    RectTransformExtension::TopStretch(RectOfTextMaker(header), HeaderHeightOfTextMaker);
    ExButton* create = ButtonOfTextMaker("textCreateBtn", header->transform(), {160, 72}, {0, 0}, "完了",
                                         QuietColorOfTextMaker, CreateColorOfTextMaker, 30);
    auto* createRect = RectOfTextMaker(create->gameObject());
    // Moves the anchor to the middle of the header's right edge, so the button keeps its distance
    // from that edge whatever the screen width.
    createRect->SetAnchorMin({1, 0.5f});
    createRect->SetAnchorMax({1, 0.5f});
    createRect->SetAnchoredPosition({-100, 0});
    view->textCreateBtn = Engine::ObjectRef<ExButton>(create);

    // The input area: from under the header down to the keyboard's top.
    Engine::GameObject* input = StretchedOfTextMaker("textInputRect", top);
    // Lowers the top edge alone. The bottom edge stays at the parent's and is the one the view
    // moves to the keyboard's height; children of this area move with it.
    RectOfTextMaker(input)->SetOffsetMax({0, -HeaderHeightOfTextMaker});
    view->textInputRect = Engine::ObjectRef<Engine::RectTransform>(RectOfTextMaker(input));
    Engine::Transform* area = input->transform();

    // The balloon behind the field; its frame marks the text area.
    Engine::GameObject* balloon = BoxOfTextMaker("balloonImage", area, {340, 200}, {0, 150});
    auto* balloonPicture = balloon->AddComponent<ExImage>();
    // The balloon is a backdrop, so it leaves touches to the field.
    balloonPicture->SetRaycastTarget(false);
    view->balloonImage = Engine::ObjectRef<ExImage>(balloonPicture);
    view->balloonFlip = Engine::ObjectRef<UIFlip>(balloon->AddComponent<UIFlip>());
    // A child of the balloon, so it shows, hides and moves with it. At 312 by 120 inside 340 by
    // 200 it leaves 14 at the sides and 40 above and below.
    Engine::GameObject* frame = BoxOfTextMaker("frameRect", balloon->transform(), {312, 120});
    // The edges are switched on for good here; the balloon's own active state decides whether they
    // are seen.
    FrameOfTextMaker("edges", frame->transform(), {1, 1, 1, 0.9f}, 3)->SetActive(true);
    view->frameRect = Engine::ObjectRef<Engine::RectTransform>(RectOfTextMaker(frame));
    // A text or hashtag stamp has no balloon, so the picture starts hidden.
    balloon->SetActive(false);

    // A sibling of the balloon with the same offset of 150: both share a centre, yet the field
    // stays visible while the balloon is hidden.
    Engine::GameObject* fieldObject = BoxOfTextMaker("stampTextField", area, {600, 200}, {0, 150});
    auto* field = fieldObject->AddComponent<Brivel::Input::NativeEditText>();
    Brivel::Input::NativeEditText::Settings& settings = field->settings();
    // The plain text limit of 50. A hashtag needs HashTagCharacterLimit, 51, to have room for its
    // "#".
    settings.characterLimit = CoordText::CharacterLimit;
    settings.fontSize = 44;
    settings.fontColor = Engine::Color::white();
    settings.lineLimit = 5;
    settings.horizontalAlign = Brivel::Input::NativeEditText::HAlign::Center;
    settings.verticalAlign = Brivel::Input::NativeEditText::VAlign::Middle;
    settings.placeHolder.clear();
    view->stampTextField = Engine::ObjectRef<Brivel::Input::NativeEditText>(field);

    // The hashtag suggestions over the lower part of the area, above the option buttons.
    Engine::GameObject* suggestions = Engine::GameObject::CreateUI("hashTagListRoot", area);
    RectTransformExtension::BottomStretch(RectOfTextMaker(suggestions), SuggestionHeightOfTextMaker);
    // Lifts the panel by the option row's height: it covers 110 to 490 above the area's bottom and
    // leaves the buttons free.
    RectOfTextMaker(suggestions)->SetAnchoredPosition({0, OptionRowHeightOfTextMaker});
    FillOfTextMaker(suggestions, SuggestionColorOfTextMaker, true);
    Engine::GameObject* listObject = StretchedOfTextMaker("hashTagListView", suggestions->transform());
    Engine::GameObject* content = BoxOfTextMaker("content", listObject->transform(), {750, 0});
    auto* contentRect = RectOfTextMaker(content);
    contentRect->SetAnchorMin({0.5f, 1});
    contentRect->SetAnchorMax({0.5f, 1});
    // Anchor and pivot both sit at the top centre, so when the content's height grows from 0 it
    // extends downwards and the first row keeps its place.
    contentRect->SetPivot({0.5f, 1});
    auto* scroller = listObject->AddComponent<Brivel::AsyncScrollListView::VerticalScroller>();
    // The list object itself is the viewport and the content is its child; the scroller needs
    // both, and the list below works through the scroller.
    scroller->view = Engine::ObjectRef<Engine::RectTransform>(RectOfTextMaker(listObject));
    scroller->content = Engine::ObjectRef<Engine::RectTransform>(contentRect);
    auto* list = listObject->AddComponent<Brivel::AsyncScrollListView::AsyncScrollListView>();
    list->verticalScroller = Engine::ObjectRef<Brivel::AsyncScrollListView::VerticalScroller>(scroller);
    view->hashTagListView = Engine::ObjectRef<Brivel::AsyncScrollListView::AsyncScrollListView>(list);
    view->hashTagListRoot = suggestions;
    suggestions->SetActive(false);

    // The option buttons along the area's bottom, each with its selection frame.
    Engine::GameObject* options = Engine::GameObject::CreateUI("optionRow", area);
    RectTransformExtension::BottomStretch(RectOfTextMaker(options), OptionRowHeightOfTextMaker);
    FillOfTextMaker(options, PanelColorOfTextMaker, true);
    // Pointers to members let one loop fill the three button and frame pairs. A row must name the
    // button and the frame of the same option, or choosing one option would light another's frame.
    struct Option {
        const char* button;
        const char* frame;
        const char* label;
        float x;
        Engine::ObjectRef<ExButton> CoordText::*buttonField;
        Engine::ObjectRef<Engine::GameObject> CoordText::*frameField;
    };
    // The centres are 200 apart and the buttons 170 wide, which leaves gaps of 30.
    for (const Option& option : {Option{"colorSelectBtn", "colorSelectBtnFrame", "色", -200, &CoordText::colorSelectBtn,
                                        &CoordText::colorSelectBtnFrame},
                                 Option{"sizeSelectBtn", "sizeSelectBtnFrame", "大きさ", 0, &CoordText::sizeSelectBtn,
                                        &CoordText::sizeSelectBtnFrame},
                                 Option{"alignSelectBtn", "alignSelectBtnFrame", "揃え", 200, &CoordText::alignSelectBtn,
                                        &CoordText::alignSelectBtnFrame}}) {
        ExButton* button = ButtonOfTextMaker(option.button, options->transform(), {170, 76}, {option.x, 0}, option.label,
                                             QuietColorOfTextMaker, TextColorOfTextMaker);
        view->*option.buttonField = Engine::ObjectRef<ExButton>(button);
        // The frame is a child of its button, so it has the button's size and disappears with it.
        // It comes back hidden, so no option starts marked.
        view->*option.frameField = FrameOfTextMaker(option.frame, button->transform(), AccentColorOfTextMaker, 5);
    }
    // The size and alignment buttons are wired like the colour button but start hidden, so colour
    // is the one option shown at first.
    view->sizeSelectBtn->gameObject()->SetActive(false);
    view->alignSelectBtn->gameObject()->SetActive(false);

    view->balloonSpriteHolder = std::make_shared<const BalloonSpriteHolder>(BalloonSpriteHolder::Load());
    return view;
}

// ---- the colour panel

Engine::GameObject* BuildColorCell(Engine::Transform* parent) {
    // The whole 60 by 60 cell takes the touch, while the pictures are 48 wide and leave 6 on each
    // side for the selection frame. The three pictures lie on the same spot, and
    // CoordTextColorListItem::Setup leaves one of them active.
    Engine::GameObject* root = BoxOfTextMaker("colorCell", parent, {ColorCellOfTextMaker, ColorCellOfTextMaker});
    auto* cell = root->AddComponent<CoordTextColorListItem>();
    // Alpha 0 keeps this fill invisible; it is there to catch touches over the full cell, also
    // between the picture and the frame.
    Engine::Image* hit = FillOfTextMaker(root, {1, 1, 1, 0}, true);
    Engine::GameObject* colored = BoxOfTextMaker("colorImage", root->transform(), {48, 48});
    cell->colorImage = Engine::ObjectRef<Engine::Image>(FillOfTextMaker(colored, Engine::Color::white(), false));
    // White shows with a grey rim, transparent as a white tile crossed by a red bar.
    Engine::GameObject* white = BoxOfTextMaker("whiteImage", root->transform(), {48, 48});
    FillOfTextMaker(white, {0.7f, 0.7f, 0.72f, 1}, false);
    // 42 inside 48 leaves 3 units of grey on each side, without which white would be lost against
    // the pale panel.
    FillOfTextMaker(BoxOfTextMaker("inner", white->transform(), {42, 42}), Engine::Color::white(), false);
    cell->whiteImage = white;
    Engine::GameObject* none = BoxOfTextMaker("noneImage", root->transform(), {48, 48});
    FillOfTextMaker(none, {0.7f, 0.7f, 0.72f, 1}, false);
    FillOfTextMaker(BoxOfTextMaker("inner", none->transform(), {42, 42}), Engine::Color::white(), false);
    Engine::GameObject* bar = BoxOfTextMaker("bar", none->transform(), {56, 5});
    // Turned by 45 degrees, the 56 by 5 bar spans about 43 both ways (56 x 0.707 + 5 x 0.707). It
    // crosses the white square of 42 and ends within the tile of 48.
    RectOfTextMaker(bar)->SetLocalEulerAngles({0, 0, 45});
    FillOfTextMaker(bar, {0.9f, 0.2f, 0.25f, 1}, false);
    cell->noneImage = none;
    cell->frameImage = FrameOfTextMaker("frameImage", root->transform(), AccentColorOfTextMaker, 4);
    auto* button = root->AddComponent<ExButton>();
    button->SetTargetGraphic(hit);
    button->useAnimation = false;
    cell->selectButton = Engine::ObjectRef<ExButton>(button);
    return root;
}

Engine::GameObject* ColorGridOfTextMaker(const char* name, Engine::Transform* parent) {
    Engine::GameObject* go = BoxOfTextMaker(name, parent, {710, ColorCellOfTextMaker});
    auto* grid = go->AddComponent<Engine::GridLayoutGroup>();
    grid->SetCellSize({ColorCellOfTextMaker, ColorCellOfTextMaker});
    grid->SetSpacing({11, 10});
    grid->SetConstraint(Engine::GridLayoutGroup::Constraint::FixedColumnCount);
    // Ten cells and nine gaps take 10 x 60 + 9 x 11 = 699 of the 710 width; an eleventh colour
    // starts the second row. The background list's leading transparent cell moves its basic
    // colours on by one place.
    grid->SetConstraintCount(10);
    return go;
}

CoordTextColorList* ColorListOfTextMaker(const char* name, Engine::Transform* parent,
                                         const std::shared_ptr<const CoordTextColorConfiguration>& config) {
    Engine::GameObject* go = StretchedOfTextMaker(name, parent);
    // Keeps clear of the tab strip, which is 80 high, with 10 to spare.
    RectOfTextMaker(go)->SetOffsetMax({0, -90});
    auto* list = go->AddComponent<CoordTextColorList>();
    auto* column = go->AddComponent<Engine::VerticalLayoutGroup>();
    column->SetPadding({20, 20, 10, 20});
    column->SetSpacing(20);
    // The column sets the grids' heights from their rows, which moves the pastel grid down as the
    // basic one fills: two rows need 60 + 10 + 60 = 130, not the 60 the grid was made with.
    column->SetChildControlHeight(true);
    column->SetChildControlWidth(true);
    // Spare height stays below the grids; sharing it out would pull the basic and pastel colours
    // apart.
    column->SetChildForceExpandHeight(false);
    list->verticalLayoutGroup = Engine::ObjectRef<Engine::VerticalLayoutGroup>(column);
    list->basicColorRoot = ColorGridOfTextMaker("basicColorRoot", go->transform())->transform();
    list->pastelColorRoot = ColorGridOfTextMaker("pastelColorRoot", go->transform())->transform();
    // The cell's template is the builder function itself, so it needs no registered path.
    // CoordTextColorList::Build makes no cells without it.
    list->listItemPrefab = Engine::Template<CoordTextColorListItem>(&BuildColorCell);
    list->config = config;
    return list;
}

CoordTextColor* BuildCoordTextColor(Engine::Transform* parent) {
    // The root lets touches through to the maker's buttons above the panel.
    Engine::GameObject* root = StretchedOfTextMaker("CoordTextColor", parent);
    auto* view = root->AddComponent<CoordTextColor>();
    Engine::GameObject* panel = Engine::GameObject::CreateUI("rootRect", root->transform());
    RectTransformExtension::BottomStretch(RectOfTextMaker(panel), ColorPanelHeightOfTextMaker);
    FillOfTextMaker(panel, PanelColorOfTextMaker, true);
    view->rootRect = Engine::ObjectRef<Engine::RectTransform>(RectOfTextMaker(panel));

    Engine::GameObject* tabObject = Engine::GameObject::CreateUI("tab", panel->transform());
    RectTransformExtension::TopStretch(RectOfTextMaker(tabObject), 80);
    auto* tabs = tabObject->AddComponent<LabelTabSelector>();
    // Two tabs at CoordTextColor::TabSpacing of 180 fill the 360 width, so a change to that
    // spacing needs a change here.
    Engine::GameObject* tabRow = BoxOfTextMaker("tabRoot", tabObject->transform(), {360, 80});
    tabs->root = tabRow->transform();
    // The tab template is loaded by path on the next line, so the parts' templates must be
    // registered by then.
    PartsTemplates::Register();
    tabs->tabTemplate = Engine::Template<TabItem>::Load(PartsTemplates::PathOf("LabelTabItem"));
    // At -37 and 6 high, the bar ends at -40, flush with the lower edge of the 80 high row.
    Engine::GameObject* bar = BoxOfTextMaker("selector", tabRow->transform(), {160, 6}, {0, -37});
    FillOfTextMaker(bar, AccentColorOfTextMaker, false);
    tabs->selector = Engine::ObjectRef<Engine::RectTransform>(RectOfTextMaker(bar));
    tabs->activeColor.id = "Text/Primary";
    tabs->inactiveColor.id = "Text/Secondary";
    view->tab = Engine::ObjectRef<LabelTabSelector>(tabs);

    // Loaded once and shared read-only by both lists, so they offer the same colours.
    const auto config = CoordTextColorConfiguration::Load();
    view->textColorList = Engine::ObjectRef<CoordTextColorList>(ColorListOfTextMaker("textColorList", panel->transform(), config));
    // Covers the same rectangle as the text colour list, so the view has to show one of the two
    // according to the tab.
    view->textBgColorList =
        Engine::ObjectRef<CoordTextColorList>(ColorListOfTextMaker("textBgColorList", panel->transform(), config));
    return view;
}

// ---- the size and alignment panels

CoordTextOption* BuildCoordTextOption(Engine::Transform* parent, const char* name, ICoordTextOption::OptionType type,
                                      const std::vector<std::string>& labels) {
    Engine::GameObject* root = StretchedOfTextMaker(name, parent);
    auto* view = root->AddComponent<CoordTextOption>();
    Engine::GameObject* panel = Engine::GameObject::CreateUI("rootRect", root->transform());
    RectTransformExtension::BottomStretch(RectOfTextMaker(panel), OptionPanelHeightOfTextMaker);
    FillOfTextMaker(panel, PanelColorOfTextMaker, true);
    view->rootRect = Engine::ObjectRef<Engine::RectTransform>(RectOfTextMaker(panel));
    // The title sits at 220 / 2 - 40 = 70 above the panel's centre. Being 56 high it reaches 98,
    // which leaves 12 below the panel's top edge at 110.
    view->title = Engine::ObjectRef<ExTmpText>(
        LabelOfTextMaker("title", panel->transform(), {700, 56}, {0, OptionPanelHeightOfTextMaker / 2 - 40}, 30,
                         CoordTextOption::TitleOf(type)));
    const float step = 170;
    // Centres the row for the number of labels: four start at -170 x 3 / 2 = -255 and stand at
    // -255, -85, 85 and 255; three stand at -170, 0 and 170.
    const float left = -step * static_cast<float>(labels.size() - 1) / 2;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const std::string buttonName = "option" + std::to_string(i);
        const std::string checkName = "check" + std::to_string(i);
        // Lowered by 30, the 90 high button spans -75 to 15 and stays clear of the title, whose
        // lower edge is at 42.
        ExButton* button = ButtonOfTextMaker(buttonName.c_str(), panel->transform(), {150, 90},
                                             {left + step * static_cast<float>(i), -30}, labels[i], QuietColorOfTextMaker,
                                             TextColorOfTextMaker, 38);
        // An empty holder for the edges and the corner mark, so a single SetActive on it switches
        // both.
        Engine::GameObject* check = BoxOfTextMaker(checkName.c_str(), button->transform(), {150, 90});
        FrameOfTextMaker("edges", check->transform(), AccentColorOfTextMaker, 5)->SetActive(true);
        // The mark reaches 71 across and 41 up, inside the button's top right corner at 75 and 45.
        FillOfTextMaker(BoxOfTextMaker("mark", check->transform(), {22, 22}, {60, 30}), AccentColorOfTextMaker, false);
        check->SetActive(false);
        // Buttons, checks and labels share one index, and that index is what the panel takes in
        // Setup and reports when tapped. Reordering the labels alone would change what a choice
        // means.
        view->buttonList.emplace_back(button);
        view->checkList.emplace_back(check);
    }
    return view;
}

// The first registration at a path wins: if one is there already, this leaves it alone, which also
// makes repeated calls harmless. The builders return different view types, and the wrapper reduces
// them to the game object that a template has to give.
template <class F>
void RegisterOfTextMaker(SubLayerType kind, F builder) {
    const std::string path = SubLayerTypeExtension::ToResourcePath(kind);
    if (Engine::Templates::IsRegistered(path)) return;
    // The builder is captured by value because the template is instantiated long after this
    // function has returned.
    Engine::Templates::Register(path, [builder](Engine::Transform* parent) -> Engine::GameObject* {
        return builder(parent)->gameObject();
    });
}

}  // namespace

void CoordText::RegisterTemplates() {
    RegisterOfTextMaker(SubLayerType::CoordText, &BuildCoordText);
    RegisterOfTextMaker(SubLayerType::CoordTextColor, &BuildCoordTextColor);
    // Size and alignment share one builder; the lambdas fix the name, the title's type and the
    // labels, so that they fit the one-argument form the registration calls.
    RegisterOfTextMaker(SubLayerType::CoordTextSize, [](Engine::Transform* parent) {
        // The label order gives the indices: 0 for "S" up to 3 for "LL".
        return BuildCoordTextOption(parent, "CoordTextSize", ICoordTextOption::OptionType::TextSize, {"S", "M", "L", "LL"});
    });
    RegisterOfTextMaker(SubLayerType::CoordTextAlign, [](Engine::Transform* parent) {
        // Left, centre and right are indices 0, 1 and 2.
        return BuildCoordTextOption(parent, "CoordTextAlign", ICoordTextOption::OptionType::TextAlign, {"左", "中央", "右"});
    });
}

}  // namespace Tamsine::UI
