#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "NativeTextFakes.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "framework/ui/NativeText.h"
#include "framework/ui/NativeTextService.h"

namespace NativeTextTest {

// The service fixture with the service running, real text components, and a plug-in that measures
// every text as `measured` (null: it can't measure) and renders each image as a PNG of the asked
// size.
class ComponentFixture : public ServiceFixture {
protected:
    using NativeText = Brivel::UI::NativeText;
    using RenderType = Brivel::UI::NativeText::RenderType;

    struct Measure {
        std::string text;
        float maxWidth = 0;
        float maxHeight = 0;
    };

    ComponentFixture() {
        Init();
        plugin->SetDisplaySizeResponder(
            [this](const std::string& record, float maxWidth, float maxHeight) -> std::optional<std::string> {
                measures.push_back({nlohmann::json::parse(record)["text"].get<std::string>(), maxWidth, maxHeight});
                if (!measured) return std::nullopt;
                return nlohmann::json{{"x", measured->x}, {"y", measured->y}}.dump();
            });
        plugin->SetImageResponder([this](const std::string& record, float w, float h,
                                         std::int32_t) -> std::optional<std::vector<std::uint8_t>> {
            imageTexts.push_back(nlohmann::json::parse(record)["text"].get<std::string>());
            return PngBytes(static_cast<int>(w), static_cast<int>(h));
        });
    }

    NativeText* MakeNativeText(const char* name, RenderType type, Engine::Vector2 size = {200, 50},
                               Engine::Transform* parent = nullptr) {
        Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent ? parent : canvas->transform());
        static_cast<Engine::RectTransform*>(go->transform())->SetSizeDelta(size);
        auto* text = go->AddComponent<NativeText>();
        text->SetRenderType(type);
        return text;
    }

    // One service tick, then one frame (the image worker and the components' per-frame checks run).
    void TickAndFrame() {
        Brivel::UI::NativeTextService::Update();
        clock.Advance();
    }

    std::optional<Engine::Vector2> measured;
    std::vector<Measure> measures;
    std::vector<std::string> imageTexts;
};

}  // namespace NativeTextTest
