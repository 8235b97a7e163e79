/*
 * Builds the title screen from code, wires its start button and works out the address and sizes
 * for the title video. The builder files the video image and the start button in a ComponentGetter
 * under string names, and OnOpen finds the button again by its name. A click goes into
 * loginSubject, which the scene observes through LoginObservable. The path and size helpers are
 * static and need no layer.
 */
#include "app/scenes/title/TitleLayer.h"

#include <cmath>
#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExRawImage.h"
#include "engine/core/Color.h"
#include "engine/core/Settings.h"
#include "engine/platform/Browser.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Image.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI {

namespace {

using Brivel::RectTransformExtension;

Engine::RectTransform* RectOfTitleLayer(Engine::GameObject* go) { return static_cast<Engine::RectTransform*>(go->transform()); }

// The lilac backdrop, the video image over the whole screen (under the video player's object) and
// the start button near the bottom.
Engine::GameObject* BuildTitleLayer(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("Title", parent);
    RectTransformExtension::Stretch(RectOfTitleLayer(root));
    auto* backdrop = root->AddComponent<Engine::Image>();
    backdrop->SetColor({0.78f, 0.7f, 0.9f, 1});
    backdrop->SetRaycastTarget(false);
    auto* layer = root->AddComponent<TitleLayer>();
    // The back key belongs to the scene: it asks before quitting.
    layer->ignoreBackReason = TitleLayer::IgnoreBackReason::Through;
    // Added before the parts exist, because each is filed here as it is made and AddVideoPlayer
    // works through it too.
    auto* getter = root->AddComponent<ComponentGetter>();

    Engine::GameObject* video = Engine::GameObject::CreateUI("VideoImage", root->transform());
    RectTransformExtension::Stretch(RectOfTitleLayer(video));
    auto* image = video->AddComponent<ExRawImage>();
    // White with alpha 0: the image is invisible and the backdrop shows until the fade-in.
    image->SetColor({1, 1, 1, 0});
    image->SetRaycastTarget(false);
    getter->components.push_back({"VideoImage", video});
    TitleLayer::AddVideoPlayer(getter);

    Engine::GameObject* start = Engine::GameObject::CreateUI("start", root->transform());
    Engine::RectTransform* rect = RectOfTitleLayer(start);
    // Anchored at the bottom centre, the button covers 160 to 160 + 110 = 270 units above the
    // lower edge at any screen size.
    rect->SetAnchorMin({0.5f, 0});
    rect->SetAnchorMax({0.5f, 0});
    rect->SetPivot({0.5f, 0});
    rect->SetSizeDelta({420, 110});
    rect->SetAnchoredPosition({0, 160});
    auto* face = start->AddComponent<Engine::Image>();
    face->SetColor({0.52f, 0.38f, 0.72f, 1});
    start->AddComponent<ExButton>();
    Engine::GameObject* label = Engine::GameObject::CreateUI("label", start->transform());
    RectTransformExtension::Stretch(RectOfTitleLayer(label));
    auto* text = label->AddComponent<Brivel::UI::NativeText>();
    text->SetFontSize(36);
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    text->SetColor({1, 1, 1, 1});
    text->SetRaycastTarget(false);
    text->SetText("START");
    // The key has to match the one OnOpen asks for; otherwise no button is found and taps lead
    // nowhere.
    getter->components.push_back({"start", start});
    return root;
}

}  // namespace

void TitleLayer::RegisterTemplate() {
    const std::string& path = SubLayerTypeExtension::ToResourcePath(SubLayerType::Title);
    if (!Engine::Templates::IsRegistered(path)) Engine::Templates::Register(path, &BuildTitleLayer);
}

std::string TitleLayer::VideoPath() {
    // VideoFile begins with a slash, so trailing ones are trimmed from the host: "HOST//" becomes
    // "HOST" and the join has a single slash.
    std::string host = Engine::Settings::GetOr(ImageHostSetting, "");
    while (!host.empty() && host.back() == '/') host.pop_back();
    if (!Engine::Platform::Browser::IsWebAddress(host)) return {};
    return host + VideoFile;
}

float TitleLayer::FittedWidth(float h, int videoWidth, int videoHeight) {
    // Guards the division; a video without usable dimensions gets width 0.
    if (videoWidth <= 0 || videoHeight <= 0) return 0;
    // Keeps the video's aspect ratio: height 900 with a 1920 x 1080 video gives 900 * 1920 / 1080
    // = 1600.
    return h * static_cast<float>(videoWidth) / static_cast<float>(videoHeight);
}

// In the default mode 2.5 x 3.5 gives 2 x 4.
Engine::Vector2Int TitleLayer::TextureSize(float width, float height) {
    // nearbyint rounds in the current mode, which is to nearest with halves to even.
    return {static_cast<int>(std::nearbyint(width)), static_cast<int>(std::nearbyint(height))};
}

Engine::Task<void> TitleLayer::OnOpen() {
    // Set before PlayVideo runs; it stays empty if the object has no ComponentGetter, and then no
    // click listener is added.
    getter = GetComponent<ComponentGetter>();
    if (ComponentGetter* parts = getter.Get()) {
        if (auto* start = parts->Get<Engine::Button>("start")) {
            Engine::ObjectRef<TitleLayer> self(this);
            start->onClick().AddListener([self] {
                if (TitleLayer* layer = self.Get()) layer->loginSubject.OnNext(Engine::Rx::Unit{});
            });
        }
    }
    // Called whether or not the start button was found.
    PlayVideo();
    return AbstractSubLayer::OnOpen();
}

}  // namespace Tamsine::UI
