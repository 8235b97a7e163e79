#pragma once

// The sharing screens opened through the app's layers over the UI kit's test screen, with native
// texts measured at 20 units a character, and a capture surface for the watermark strip.

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/post/rendering/CanvasCaptureCreator.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/postsharing/PostSharingPreview.h"
#include "app/ui/postsharing/PostSharingProgressView.h"
#include "app/ui/postsharing/PostSharingView.h"
#include "app/ui/postsharing/PostSharingWatermark.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "framework/ui/NativeText.h"
#include "tests/app/ui/UiKitFixture.h"

namespace PostSharingTesting {

using Tamsine::CanvasCapture::CanvasCaptureCreator;
using Tamsine::UI::PostSharingProgressView;
using Tamsine::UI::PostSharingWatermark;
using Tamsine::UI::PostSharing::PostSharingPreview;
using Tamsine::UI::PostSharing::PostSharingView;

constexpr float UnitsPerCharacter = 20;

class PostSharingFixture : public UiKitTest::UiKitFixture {
protected:
    PostSharingFixture() {
        nativeText->SetDisplaySizeResponder([](const std::string& record, float, float) -> std::optional<std::string> {
            const std::string text = nlohmann::json::parse(record).value("text", std::string());
            const auto characters = std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
            return nlohmann::json{{"x", UnitsPerCharacter * static_cast<double>(characters)}, {"y", 40.0}}.dump();
        });
        // The native text service starts a few frames in.
        clock.AdvanceFrames(10);
        PostSharingView::RegisterTemplate();
        PostSharingPreview::RegisterTemplate();
        PostSharingProgressView::RegisterTemplate();
    }
    ~PostSharingFixture() override {
        if (layers) layers->Dispose();
        layers.reset();
        capture.reset();
        clock.Advance();
    }

    PostSharingView* OpenSharing() {
        return Keep(Await(layers->AddAsync<PostSharingView>(Tamsine::LayerType::Back, Tamsine::SubLayerType::PostSharingView)));
    }
    // The dialogs take the back key once their fade has ended.
    PostSharingPreview* OpenPreview() {
        auto* preview =
            Keep(Await(layers->AddAsync<PostSharingPreview>(Tamsine::LayerType::Front, Tamsine::SubLayerType::SharePreview)));
        clock.AdvanceSeconds(0.3);
        return preview;
    }
    PostSharingProgressView* OpenProgress() {
        auto* progress = Keep(
            Await(layers->AddFirstAsync<PostSharingProgressView>(Tamsine::LayerType::Front, Tamsine::SubLayerType::ExportDialog)));
        clock.AdvanceSeconds(0.3);
        return progress;
    }

    // The screen's strip made on a capture surface of the strip's size, as the sharing presenter does.
    PostSharingWatermark* SetupWatermark(PostSharingView& view, const std::string& name, const std::string& id,
                                         const std::optional<std::string>& opponent, bool isMix, bool isSwitch) {
        const Engine::Vector2 size = view.WatermarkSize();
        capture = std::make_unique<CanvasCaptureCreator>(
            Engine::Vector2Int(static_cast<int>(std::nearbyint(size.x)), static_cast<int>(std::nearbyint(size.y))));
        view.SetupWatermark(capture->CanvasRoot(), name, id, opponent, isMix, isSwitch, capture->RenderTex());
        return view.Watermark();
    }

    // Shown on the screen: active with all its parents.
    template <class T>
    static bool Shown(const Engine::ObjectRef<T>& part) {
        if constexpr (std::is_same_v<T, Engine::GameObject>)
            return part && part->activeInHierarchy();
        else
            return part && part->gameObject()->activeInHierarchy();
    }
    static bool Closed(Tamsine::AbstractSubLayer* screen) { return !screen->IsAlive() || screen->Closed(); }

    std::unique_ptr<CanvasCaptureCreator> capture;
};

}  // namespace PostSharingTesting
