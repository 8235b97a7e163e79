/*
 * Stands in for the text component, the clipping rectangle and the Android plug-in so that
 * NativeTextService can be tested by itself. The fakes keep their state in public fields: the
 * service polls the dirty flags during a tick, collects their JSON records and hands visibility
 * and textures back, which FakeText logs in order. ServiceFixture sets up the screen, the canvas
 * and the recording plug-in but leaves Init to the test, so behaviour before Init can be tested as
 * well. Fakes made by its helpers are not registered; a test passes them to AddText or AddLayout
 * itself.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/input/Screen.h"
#include "engine/platform/RecordingNativeTextPlugin.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "framework/ui/INativeText.h"
#include "framework/ui/INativeTextRect.h"
#include "framework/ui/NativeLayout.h"
#include "framework/ui/NativeTextService.h"
#include "framework/ui/TextureCache.h"

namespace NativeTextTest {

// A text whose state the test sets by hand, standing where the text component goes. Its records
// are built as the component builds them, so the plug-in's protocol checks apply.
class FakeText final : public Engine::MonoBehaviour, public Brivel::UI::INativeText {
public:
    Brivel::UI::NativeTextRenderType type = Brivel::UI::NativeTextRenderType::RealTime;
    std::string value = "hello";
    std::string hash;
    int quality = 8;
    int size = 24;
    float preferredW = 0;
    float preferredH = 0;
    bool dirty = true;
    bool displayEnable = true;
    bool layoutDirty = false;
    int markedDirty = 0;
    std::vector<bool> displayCalls;
    std::vector<std::shared_ptr<Brivel::UI::TextureCache>> textureCalls;
    // The texture now on display. It is null after a null or invalid cache was passed, while
    // textureCalls keeps the argument as it came.
    std::shared_ptr<Brivel::UI::TextureCache> shown;

    Engine::Object& AsObject() override { return *this; }
    // The id belongs to the transform, not to this component, so the object must still have its
    // transform when the id is read.
    std::int32_t Id() override { return transform()->GetInstanceID(); }
    // A real-time text reports an empty hash whatever the field holds, so only image texts offer a
    // cache key.
    std::string Hash() override { return type == Brivel::UI::NativeTextRenderType::RealTime ? "" : hash; }
    Brivel::UI::NativeTextRenderType renderType() const override { return type; }
    const std::string& text() const override { return value; }
    std::int32_t jpegQuality() const override { return quality; }
    std::int32_t fontSize() const override { return size; }
    float preferredWidth() const override { return preferredW; }
    float preferredHeight() const override { return preferredH; }
    Engine::RectTransform* rectTransform() const override {
        // Null means there is no transform or a plain one. GetLayoutJson dereferences the result
        // unchecked, so it needs an object made with CreateUI.
        return transform() ? dynamic_cast<Engine::RectTransform*>(transform()) : nullptr;
    }
    bool IsTextDirty() override { return dirty; }
    void MarkTextDirty() override {
        dirty = true;
        ++markedDirty;
    }
    void ResetChange() override { dirty = false; }
    // Leaves `dirty` alone on purpose of the tests: if the flag is set after a visibility change,
    // the service has set it through MarkTextDirty.
    void SetDisplayEnable(bool enable) override {
        displayEnable = enable;
        displayCalls.push_back(enable);
    }
    // Reading consumes the flag, so one change yields one layout record. A test that calls this
    // itself takes the report away from the next tick.
    bool IsLayoutDirty() override {
        bool was = layoutDirty;
        layoutDirty = false;
        return was;
    }
    std::string GetLayoutJson() override {
        // The zeros are the record type of a text and the id for "no parent"; the final true
        // becomes the record's "fit".
        return layout.GetLayoutJson(0, Id(), 0, *rectTransform(), GetComponentInParent<Engine::Canvas>(), true);
    }
    std::string GetTextJson(const std::string& text, bool unscale) override {
        // The ordered variant keeps keys as inserted, so two records of the same state are equal
        // as strings and can be compared whole.
        nlohmann::ordered_json record;
        record["id"] = Id();
        // Only a real-time text carries its visibility in the record; other types report active
        // even while hidden.
        record["active"] = type == Brivel::UI::NativeTextRenderType::RealTime ? displayEnable : true;
        record["text"] = text;
        // GetNativeFontSize throws before Init, so records can be built only while the service is
        // up.
        record["font_size"] = Brivel::UI::NativeTextService::GetNativeFontSize(*this, unscale);
        record["line_spacing"] = 1.0f;
        record["single_line"] = false;
        record["gravity"] = 51;
        record["color"] = -1;
        record["backgroundColor"] = 0;
        record["truncate_height"] = false;
        return record.dump();
    }
    void UpdateTexture(const std::shared_ptr<Brivel::UI::TextureCache>& cache) override {
        textureCalls.push_back(cache);
        shown = cache && cache->IsValid() ? cache : nullptr;
    }
    bool EqualTexture(const Brivel::UI::TextureCache& cache) const override {
        // Compares the textures, not the cache entries. A text that shows nothing matches no
        // cache, not even one whose texture is null.
        return shown && shown->Texture() && shown->Texture() == cache.Texture();
    }

private:
    Brivel::UI::NativeLayout layout;
};

// A clipping rectangle whose dirtiness the test sets.
class FakeRect final : public Engine::MonoBehaviour, public Brivel::UI::INativeTextRect {
public:
    Brivel::UI::RectType type = Brivel::UI::RectType::Mask;
    bool dirty = false;

    Engine::Object& AsObject() override { return *this; }
    std::int32_t Id() override { return transform()->GetInstanceID(); }
    Brivel::UI::RectType Type() const override { return type; }
    Engine::RectTransform* rectTransform() const override {
        return transform() ? dynamic_cast<Engine::RectTransform*>(transform()) : nullptr;
    }
    // Read and clear, as in FakeText::IsLayoutDirty: set once, reported once.
    bool IsDirty() override {
        bool was = dirty;
        dirty = false;
        return was;
    }
    std::string GetLayoutJson() override {
        return layout.GetLayoutJson(static_cast<int>(type), Id(), 0, *rectTransform(),
                                    GetComponentInParent<Engine::Canvas>(), false);
    }

private:
    Brivel::UI::NativeLayout layout;
};

// The test clock, a 1080 x 1920 screen with an overlay canvas at scale 1 (canvas units are pixels,
// its centre the screen's centre), and the recording plug-in in the bridge.
class ServiceFixture : public ::testing::Test {
protected:
    // The size handed to Init. 1080 screen pixels over 750 units give the factor 1.44, by which
    // font sizes are scaled.
    static constexpr Engine::Vector2 canvasSize{750, 1334};

    ServiceFixture() {
        Engine::Screen::SetResolution(1080, 1920);
        canvas = Engine::GameObject::CreateUI("Canvas")->AddComponent<Engine::Canvas>();
    }
    // The destructor body runs before the members are destroyed, so the plug-in is still there to
    // receive "destroy". Without this, a service left up would carry over into the next test.
    ~ServiceFixture() override { Brivel::UI::NativeTextService::Dispose(); }

    void Init() { Brivel::UI::NativeTextService::Init(canvasSize); }

    FakeText* MakeText(const char* name, Engine::Vector2 size = {200, 50}, Engine::Vector2 position = {0, 0}) {
        Engine::GameObject* go = Engine::GameObject::CreateUI(name, canvas->transform());
        auto* rect = static_cast<Engine::RectTransform*>(go->transform());
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return go->AddComponent<FakeText>();
    }

    // The hash serves as the cache key: texts given equal hashes share one texture.
    FakeText* MakeImageText(const char* name, std::string hash,
                            Brivel::UI::NativeTextRenderType type = Brivel::UI::NativeTextRenderType::Png) {
        FakeText* text = MakeText(name);
        text->type = type;
        text->hash = std::move(hash);
        return text;
    }

    FakeRect* MakeRect(const char* name, Brivel::UI::RectType type) {
        Engine::GameObject* go = Engine::GameObject::CreateUI(name, canvas->transform());
        static_cast<Engine::RectTransform*>(go->transform())->SetSizeDelta({400, 300});
        FakeRect* rect = go->AddComponent<FakeRect>();
        rect->type = type;
        return rect;
    }

    // The one "update" call the last tick made.
    const Engine::Platform::RecordingNativeTextPlugin::UpdateBatch& LastBatch() const {
        // back() on an empty list would be undefined behaviour; the exception makes the test fail
        // with a reason.
        if (plugin->Updates().empty()) throw Engine::InvalidOperationException("no update call");
        return plugin->Updates().back();
    }

    Engine::TestClock clock;
    std::shared_ptr<Engine::Platform::RecordingNativeTextPlugin> plugin =
        std::make_shared<Engine::Platform::RecordingNativeTextPlugin>();
    // Must stay below `plugin`: members are initialised in declaration order and this one calls
    // into it. Destruction runs in reverse, so the registration goes first.
    Engine::Platform::AndroidClassRegistration registration = plugin->Register();
    Engine::Canvas* canvas = nullptr;
};

// A small encoded PNG of `width` x `height`.
inline std::vector<std::uint8_t> PngBytes(int width, int height) {
    auto texture = Engine::Texture2D::Create(width, height);
    auto bytes = texture->EncodeToPNG();
    // The encoded bytes are a separate value, so the texture can be destroyed at once instead of
    // lingering until a frame passes.
    Engine::Object::DestroyImmediate(texture.get());
    return bytes;
}

}  // namespace NativeTextTest
