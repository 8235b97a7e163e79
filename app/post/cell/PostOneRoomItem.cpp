/*
 * Shows one picture of a post with its tinted footer and reports the touches on it. Setup takes
 * either a picture or its separate parts, passes the textures and decorations to the render item
 * and links the footer to the colour stream. Each Setup first drops the links of the previous one,
 * so an item can be reused for another picture. Taps, touches and hashtag taps are forwarded from
 * the child that detects them.
 */
#include "app/post/cell/PostOneRoomItem.h"

#include <utility>

#include "app/post/PostDecoCanvas.h"
#include "app/post/PostThumbInfo.h"
#include "app/post/cell/PostFooterView.h"
#include "app/ui/control/TapDetector.h"
#include "app/ui/widget/ExImage.h"
#include "engine/rx/Factories.h"
#include "engine/rx/Operators.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Image.h"
#include "framework/core/RectTransformExtension.h"

namespace Tamsine::UI {

void PostOneRoomItem::Setup(const std::shared_ptr<Post::PostThumbInfo>& picture) {
    if (!picture) {
        // Goes through the same path with nothing in it, so the previous picture's colour link is
        // dropped too.
        Setup(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
        return;
    }
    Setup(PostRenderItem::AvatarTex(picture->avatarTex), PostRenderItem::ThumbTex(picture->thumbTex), picture->decoItems,
          picture->FooterColor());
}

void PostOneRoomItem::Setup(std::optional<PostRenderItem::AvatarTex> avatarTex,
                            std::optional<PostRenderItem::ThumbTex> thumbTex,
                            std::optional<std::vector<Coord::ClientEquippedItem>> decoItems,
                            std::optional<Engine::Rx::ReadOnlyReactiveProperty<Engine::Color>> footerColor) {
    // Must come before the new subscription, or the footer would go on receiving the previous
    // picture's colours as well.
    disposable_.Clear();
    if (footerView) footerView->Disposable().Clear();
    if (footerColor && footerView) {
        // The callback keeps a reference it can test, so a colour that arrives after the footer is
        // destroyed is ignored.
        Engine::ObjectRef<PostFooterView> footer(footerView.Get());
        disposable_.Add(footerColor->Subscribe([footer](const Engine::Color& color) {
            if (footer) footer->UpdateFooterColor(color);
        }));
    }
    if (renderItem) renderItem->Setup(std::move(avatarTex), std::move(thumbTex), std::move(decoItems));
}

Engine::Rx::Observable<Post::UiEvent> PostOneRoomItem::UiEventObservable() const {
    // A stream that never emits lets callers subscribe or merge without checking for a missing
    // detector.
    if (!tapDetector) return Engine::Rx::Never<Post::UiEvent>();
    return tapDetector->TapObs().Select([](const Engine::Rx::Unit&) { return Post::UiEvent::TapPost; });
}

Engine::Rx::Observable<std::string> PostOneRoomItem::OnTapTagObservable() const {
    if (!renderItem) return Engine::Rx::Never<std::string>();
    return renderItem->OnTapHashTagObservable();
}

Engine::Rx::Observable<bool> PostOneRoomItem::TouchObservable() const {
    if (!tapDetector) return Engine::Rx::Never<bool>();
    return tapDetector->TouchObs();
}

PostDecoCanvas* PostOneRoomItem::DecoCanvas() const { return renderItem ? renderItem->DecoCanvas() : nullptr; }

void PostOneRoomItem::OnDestroy() { disposable_.Dispose(); }

Engine::GameObject* PostOneRoomItem::BuildTemplate(Engine::Transform* parent) {
    auto* root = Engine::GameObject::CreateUI("PostOneRoomItem", parent);
    auto* rootRect = static_cast<Engine::RectTransform*>(root->transform());
    // The item is a column 750 wide, attached to the parent's left edge and stretched over its
    // full height.
    rootRect->SetAnchorMin({0, 0});
    rootRect->SetAnchorMax({0, 1});
    rootRect->SetPivot({0, 0.5f});
    rootRect->SetSizeDelta({750, 0});
    auto* item = root->AddComponent<PostOneRoomItem>();

    auto* picture = Engine::GameObject::CreateUI("Picture", root->transform());
    auto* pictureRect = static_cast<Engine::RectTransform*>(picture->transform());
    Brivel::RectTransformExtension::Stretch(pictureRect);
    // Leaves the bottom 120 units to the footer; it has to change together with the footer height
    // below.
    pictureRect->SetOffsetMin({0, 120});
    PostRenderItem::RegisterTemplate();
    // Loading goes by path, so the registration above has to come first.
    item->renderItem = Engine::Template<PostRenderItem>::Load(PostRenderItem::TemplatePath).Instantiate(picture->transform());
    // The detector lies over the picture and catches its touches.
    auto* detectorObject = Engine::GameObject::CreateUI("TapDetector", picture->transform());
    Brivel::RectTransformExtension::Stretch(static_cast<Engine::RectTransform*>(detectorObject->transform()));
    // The detector needs a graphic to be hit by touches; with zero alpha it stays invisible and
    // still receives them.
    detectorObject->AddComponent<Engine::Image>()->SetColor(Engine::Color(0, 0, 0, 0));
    item->tapDetector = detectorObject->AddComponent<TapDetector>();

    auto* footer = Engine::GameObject::CreateUI("Footer", root->transform());
    Brivel::RectTransformExtension::BottomStretch(static_cast<Engine::RectTransform*>(footer->transform()), 120);
    auto* footerView = footer->AddComponent<PostFooterView>();
    auto* band = footer->AddComponent<ExImage>();
    // The same mid grey the footer colour has while there is no readable thumbnail, so the band
    // does not change until a real colour arrives.
    band->SetColor(Engine::Color(0.5f, 0.5f, 0.5f, 1));
    // Neither footer image takes touches, so they do not block what lies behind them.
    band->SetRaycastTarget(false);
    footerView->bgImg = band;
    auto* gradient = Engine::GameObject::CreateUI("Gradient", footer->transform());
    // Covers the top 40 of the footer's 120 units, just under the picture.
    Brivel::RectTransformExtension::TopStretch(static_cast<Engine::RectTransform*>(gradient->transform()), 40);
    auto* gradientImage = gradient->AddComponent<ExImage>();
    gradientImage->SetColor(Engine::Color(0.5f, 0.5f, 0.5f, 1));
    gradientImage->SetRaycastTarget(false);
    footerView->gradImg = gradientImage;
    item->footerView = footerView;
    return root;
}

void PostOneRoomItem::RegisterTemplate() {
    // Makes repeated calls harmless: the path is registered once.
    if (!Engine::Templates::IsRegistered(TemplatePath)) Engine::Templates::Register(TemplatePath, &BuildTemplate);
}

}  // namespace Tamsine::UI
