// The news pop-up's template: a card over a dimmed screen with the category banner and date on top,
// the title, the body (a web page or rich text in one area), the action and comment buttons, the
// page controls and a close button at the bottom.

#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/layer/TransitionType.h"
#include "app/ui/news/NewsPopUpView.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "engine/core/Color.h"
#include "engine/platform/PageView.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "framework/core/RectTransformExtension.h"

namespace Tamsine::UI::News {

namespace {

constexpr Engine::Color DimOfNews{0, 0, 0, 0.55f};
constexpr Engine::Color PaperOfNews{1, 1, 1, 1};
constexpr Engine::Color InkOfNews{0.15f, 0.15f, 0.2f, 1};
constexpr Engine::Color QuietInkOfNews{0.42f, 0.42f, 0.48f, 1};
constexpr Engine::Color BannerOfNews{0.86f, 0.3f, 0.42f, 1};
constexpr Engine::Color ActionOfNews{0.45f, 0.36f, 0.68f, 1};
constexpr Engine::Color QuietOfNews{0.9f, 0.9f, 0.92f, 1};
constexpr Engine::Color WhiteOfNews{1, 1, 1, 1};

// Rows are inset by 40 on both sides, which leaves 670 - 80 = 590 for their width. The last row,
// the close button, ends at 1040 + 84 = 1124, inside the card's height of 1150.
constexpr float CardWidthOfNews = 670;
constexpr float CardHeightOfNews = 1150;

// These are function pointers, which carry no default arguments, so calls through them must spell
// out every argument.
constexpr auto PlaceInNews = TemplatePlacement::PlaceTopLeft;
constexpr auto PanelOfNews = TemplatePlacement::Panel;
constexpr auto TextOfNews = TemplatePlacement::FillText;

// Deduces the component type from the pointer, so the assignments to the view's fields need not
// name it.
template <class T>
Engine::ObjectRef<T> RefOfNews(T* object) {
    return Engine::ObjectRef<T>(object);
}

// A text from the server: drawn as it stands.
ExTmpText* ServerTextOfNews(Engine::GameObject* go, int fontSize, Engine::Color color, Engine::TextAnchor anchor) {
    ExTmpText* text = TextOfNews(go, fontSize, color, anchor, "");
    // Markup in a title or date would otherwise be taken as formatting.
    text->SetSupportRichText(false);
    return text;
}

// Makes a button across the card's full row, 84 high, with `y` counted from the card's top.
// `labelText` receives the label for callers that change it later and may be null for a fixed
// label.
ExButton* ButtonOfNews(const char* name, Engine::Transform* card, float y, Engine::Color color, Engine::Color ink,
                       const char* label, ExTmpText** labelText) {
    Engine::GameObject* go = PlaceInNews(name, card, 40, y, CardWidthOfNews - 80, 84);
    PanelOfNews(go, color, true);
    auto* button = go->AddComponent<ExButton>();
    ExTmpText* text = TextOfNews(go, 30, ink, Engine::TextAnchor::MiddleCenter, label);
    text->SetSupportRichText(false);
    if (labelText) *labelText = text;
    return button;
}

// Builds the whole object tree and stores in the view's fields the parts that its methods fill,
// show or listen to. A part that is not assigned here is skipped by the view without a message, so
// a new field needs its line in this function.
NewsPopUpView* BuildNewsPopUp(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("NewsPopUpView", parent);
    Brivel::RectTransformExtension::Stretch(TemplatePlacement::RectOf(root));
    auto* view = root->AddComponent<NewsPopUpView>();
    // The screen under the dim stays drawn.
    view->isParts = true;
    // In SubLayerTransitionRunner, Fade alone makes no position tween and a scale tween that stays
    // at rest, so only the opacity changes.
    view->inTransitionType = TransitionType::Fade;
    view->outTransitionType = TransitionType::Fade;
    PanelOfNews(root, DimOfNews, true);

    // The card is centred on the screen, and the rows below are placed from its top-left corner.
    Engine::GameObject* cardObject = TemplatePlacement::Centered("Card", root->transform(), {CardWidthOfNews, CardHeightOfNews});
    PanelOfNews(cardObject, PaperOfNews, true);
    Engine::Transform* card = cardObject->transform();

    // The banner spans 40 to 220 and the date 240 to 630, so the date's right edge meets the 40
    // inset of the 670 wide card.
    Engine::GameObject* banner = PlaceInNews("CategoryBanner", card, 40, 36, 180, 48);
    // Tinted per category from the colour table.
    view->categoryImage = RefOfNews(PanelOfNews(banner, BannerOfNews, false));
    // Needed before Init runs, which asks the holder for the banner's colour.
    view->newsSpriteHolder = NewsSpriteHolder::Load();
    view->categoryText = RefOfNews(TextOfNews(banner, 24, WhiteOfNews, Engine::TextAnchor::MiddleCenter, ""));
    view->dateText = RefOfNews(
        ServerTextOfNews(PlaceInNews("Date", card, 240, 36, 390, 48), 24, QuietInkOfNews, Engine::TextAnchor::MiddleRight));
    // Rows follow at fixed places with gaps of 20: title 104 to 214, body 234 to 714, action 734
    // to 818, comments 838 to 922, page controls 942 to 1014. Nothing here moves rows up when one
    // is hidden, and a change to one height means shifting each row below it by hand.
    view->titleText = RefOfNews(
        ServerTextOfNews(PlaceInNews("Title", card, 40, 104, CardWidthOfNews - 80, 110), 34, InkOfNews,
                         Engine::TextAnchor::MiddleLeft));

    // The web page covers the body's area on screen; the page view sits in it and is shown only
    // once a page has loaded.
    Engine::GameObject* webArea = PlaceInNews("WebViewRect", card, 40, 234, CardWidthOfNews - 80, 480);
    // The view measures this rectangle on screen to work out the page's margins, so moving or
    // resizing it moves the page too.
    view->webViewRect = RefOfNews(TemplatePlacement::RectOf(webArea));
    Engine::GameObject* page = TemplatePlacement::Stretched("WebView", webArea->transform());
    view->webView = RefOfNews(page->AddComponent<Engine::Platform::PageView>());

    // Has the same place and size as the web area, since a news item uses one or the other. Its
    // root and its text are the same object, so hiding the root hides the text.
    Engine::GameObject* body = PlaceInNews("TextContentRoot", card, 40, 234, CardWidthOfNews - 80, 480);
    view->textContentRoot = RefOfNews(body);
    // The operator's rich text: the view keeps only its colour, size and bold tags.
    view->textContent = RefOfNews(TextOfNews(body, 28, InkOfNews, Engine::TextAnchor::UpperLeft, ""));

    ExTmpText* actionLabel = nullptr;
    // The label stays empty until SetUrlButton names the action. The call fills `actionLabel`, so
    // the label can be stored only after it.
    view->openUrlButton = RefOfNews(ButtonOfNews("OpenUrlButton", card, 734, ActionOfNews, WhiteOfNews, "", &actionLabel));
    view->openUrlButtonText = RefOfNews(actionLabel);

    // A wrapper around the button, its label and its count, so the view shows or hides all three
    // with one call. The button's own position is relative to this wrapper, hence 0, 0.
    Engine::GameObject* comment = PlaceInNews("CommentRoot", card, 40, 838, CardWidthOfNews - 80, 84);
    view->commentRoot = RefOfNews(comment);
    Engine::GameObject* commentButton = PlaceInNews("CommentButton", comment->transform(), 0, 0, CardWidthOfNews - 80, 84);
    PanelOfNews(commentButton, QuietOfNews, true);
    view->commentButton = RefOfNews(commentButton->AddComponent<ExButton>());
    // The label takes 30 to 330 and the count 330 to 560, which leaves 30 free on each side of the
    // 590 wide button.
    TextOfNews(PlaceInNews("CommentLabel", commentButton->transform(), 30, 0, 300, 84), 28, InkOfNews,
               Engine::TextAnchor::MiddleLeft, "コメント");
    view->commentCountText = RefOfNews(TextOfNews(PlaceInNews("CommentCount", commentButton->transform(), 330, 0, 230, 84),
                                                  28, InkOfNews, Engine::TextAnchor::MiddleRight, ""));

    Engine::GameObject* pagination = PlaceInNews("PaginationRoot", card, 40, 942, CardWidthOfNews - 80, 72);
    view->paginationRoot = RefOfNews(pagination);
    // Positions are relative to the row of page controls. The captures are by reference, so the
    // lambda must not outlive this function.
    const auto pageButton = [&](const char* name, float x, const char* label) {
        Engine::GameObject* go = PlaceInNews(name, pagination->transform(), x, 0, 120, 72);
        PanelOfNews(go, QuietOfNews, true);
        TextOfNews(go, 32, InkOfNews, Engine::TextAnchor::MiddleCenter, label);
        return RefOfNews(go->AddComponent<ExButton>());
    };
    view->prevButton = pageButton("PrevButton", 0, "<");
    // Starts at 590 - 120 = 470 and so ends flush with the row. The page text between the arrows
    // spans 140 to 450, 20 away from each.
    view->nextButton = pageButton("NextButton", CardWidthOfNews - 80 - 120, ">");
    view->paginationText = RefOfNews(TextOfNews(PlaceInNews("PaginationText", pagination->transform(), 140, 0, 310, 72),
                                                28, InkOfNews, Engine::TextAnchor::MiddleCenter, ""));

    view->closeButton = RefOfNews(ButtonOfNews("CloseButton", card, 1040, QuietOfNews, InkOfNews, "閉じる", nullptr));
    return view;
}

}  // namespace

// Makes the pop-up available under its resource path. A repeated call returns early and keeps the
// builder registered first.
void NewsPopUpView::RegisterTemplate() {
    const std::string path = SubLayerTypeExtension::ToResourcePath(SubLayerType::NewsPopUpView);
    if (Engine::Templates::IsRegistered(path)) return;
    Engine::Templates::Register(path, [](Engine::Transform* parent) -> Engine::GameObject* {
        return BuildNewsPopUp(parent)->gameObject();
    });
}

}  // namespace Tamsine::UI::News
