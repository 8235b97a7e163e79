#include "framework/ui/NativeTextService.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <exception>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"
#include "engine/core/PlayerLoop.h"
#include "engine/input/Screen.h"
#include "engine/render/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/RectTransform.h"
#include "framework/core/R7Debug.h"
#include "framework/ui/INativeText.h"
#include "framework/ui/INativeTextRect.h"
#include "framework/ui/NativeWrapper.h"
#include "framework/ui/TextureCache.h"

namespace Brivel::UI {
namespace {

// Before the scenes' objects are destroyed (50): their texts then find the service reset.
constexpr int shutdownOrder = 45;
// More cached textures than this start an eviction.
constexpr std::size_t cacheLimit = 40;

struct TextEntry {
    Engine::ObjectRef<Engine::Object> object;
    INativeText* text = nullptr;
    std::int32_t groupId = 0;
};

struct RectEntry {
    std::int32_t id = 0;
    Engine::ObjectRef<Engine::Object> object;
    INativeTextRect* rect = nullptr;
};

struct ServiceState {
    std::unique_ptr<NativeWrapper> wrapper;
    // Group id -> ids of its texts, in the order they joined.
    std::unordered_map<std::int32_t, std::vector<std::int32_t>> Group;
    std::unordered_map<std::int32_t, bool> GroupActive;
    // Registry by text id, walked in registration order.
    std::unordered_map<std::int32_t, TextEntry> Texts;
    std::vector<std::int32_t> textOrder;
    std::vector<RectEntry> MaskLayouts;
    std::vector<RectEntry> ClipLayouts;
    NativeTextService::RequestList<std::string> TextParams;
    NativeTextService::RequestList<std::string> LayoutParams;
    std::deque<NativeTextService::RemoveRequest> RemoveRequests;
    NativeTextService::RequestList<std::string> RemoveParams;
    bool unloadAsyncFlag = false;
    std::deque<std::int32_t> UpdateTextureQueue;
    std::vector<std::shared_ptr<TextureCache>> CreatedTextures;
    Engine::PlayerLoopRegistration updateDisposable;
    // Text id -> the hash of the content the plug-in gave no image for; that content is not asked
    // for again, a changed one is.
    std::unordered_map<std::int32_t, std::string> imageRefused;
    Engine::PlayerLoopRegistration shutdown;

    void Reset() {
        wrapper.reset();
        Group.clear();
        GroupActive.clear();
        Texts.clear();
        textOrder.clear();
        MaskLayouts.clear();
        ClipLayouts.clear();
        TextParams.Clear();
        LayoutParams.Clear();
        RemoveRequests.clear();
        RemoveParams.Clear();
        unloadAsyncFlag = false;
        UpdateTextureQueue.clear();
        CreatedTextures.clear();
        updateDisposable.Dispose();
        imageRefused.clear();
    }
};

ServiceState& State() {
    // Never destroyed: engine objects may outlive static destruction at exit.
    static ServiceState* state = [] {
        auto* s = new ServiceState();
        s->shutdown = Engine::Application::OnShutdown([s] { s->Reset(); }, shutdownOrder);
        return s;
    }();
    return *state;
}

// The registered text under `id` while its object exists, else null.
INativeText* FindText(std::int32_t id) {
    auto& texts = State().Texts;
    auto it = texts.find(id);
    if (it == texts.end() || !it->second.object) return nullptr;
    return it->second.text;
}

std::vector<RectEntry>& LayoutsOf(RectType type) {
    return type == RectType::Mask ? State().MaskLayouts : State().ClipLayouts;
}

std::vector<RectEntry>::iterator FindLayout(std::vector<RectEntry>& list, std::int32_t id) {
    return std::find_if(list.begin(), list.end(), [id](const RectEntry& entry) { return entry.id == id; });
}

void QueueRemove(std::int32_t id, std::int32_t type) { State().RemoveRequests.push_back({id, type}); }

void EraseFromGroup(std::int32_t groupId, std::int32_t id) {
    auto& groups = State().Group;
    auto group = groups.find(groupId);
    if (group == groups.end()) return;
    auto& ids = group->second;
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
    if (ids.empty()) groups.erase(group);
}

void Unregister(std::int32_t id) {
    auto& state = State();
    auto it = state.Texts.find(id);
    if (it == state.Texts.end()) return;
    std::int32_t groupId = it->second.groupId;
    state.Texts.erase(it);
    state.textOrder.erase(std::remove(state.textOrder.begin(), state.textOrder.end(), id), state.textOrder.end());
    EraseFromGroup(groupId, id);
    state.imageRefused.erase(id);
}

// Texts and rectangles whose objects went without unregistering: their native views go too.
void DropDestroyed() {
    auto& state = State();
    std::vector<std::int32_t> gone;
    for (std::int32_t id : state.textOrder)
        if (!state.Texts[id].object) gone.push_back(id);
    for (std::int32_t id : gone) {
        QueueRemove(id, 0);
        Unregister(id);
    }
    for (RectType type : {RectType::Mask, RectType::Clip}) {
        auto& list = LayoutsOf(type);
        for (auto it = list.begin(); it != list.end();) {
            if (it->object) {
                ++it;
                continue;
            }
            QueueRemove(it->id, static_cast<std::int32_t>(type));
            it = list.erase(it);
        }
    }
}

void CollectDirtyLayouts(std::vector<RectEntry>& list) {
    // A snapshot: a rectangle's callbacks may register or remove others.
    std::vector<RectEntry> entries = list;
    for (auto& entry : entries) {
        if (!entry.object) continue;
        if (entry.rect->IsDirty()) State().LayoutParams.Add(entry.rect->GetLayoutJson());
    }
}

void QueueForTexture(std::int32_t id) {
    auto& queue = State().UpdateTextureQueue;
    queue.erase(std::remove(queue.begin(), queue.end(), id), queue.end());
    queue.push_back(id);
}

void CollectDirtyTexts() {
    auto& state = State();
    std::vector<std::int32_t> ids = state.textOrder;
    for (std::int32_t id : ids) {
        INativeText* text = FindText(id);
        if (!text) continue;
        if (text->IsLayoutDirty()) state.LayoutParams.Add(text->GetLayoutJson());
        if (!text->IsTextDirty()) continue;
        text->ResetChange();
        if (text->renderType() == NativeTextRenderType::RealTime)
            state.TextParams.Add(text->GetTextJson(text->text(), true));
        else
            QueueForTexture(id);
    }
}

const NativeWrapper& RequireWrapper(const char* operation) {
    auto& wrapper = State().wrapper;
    if (!wrapper)
        throw Engine::InvalidOperationException(std::string("[NativeTextService] ") + operation +
                                                " needs the service initialised.");
    return *wrapper;
}

bool IsInUse(const TextureCache& entry) {
    auto& state = State();
    for (std::int32_t id : state.textOrder) {
        INativeText* text = FindText(id);
        if (text && text->EqualTexture(entry)) return true;
    }
    return false;
}

void EvictCache(int minimum) {
    auto& cache = State().CreatedTextures;
    std::ptrdiff_t remaining = static_cast<std::ptrdiff_t>(cache.size()) - minimum;
    if (remaining <= 0) return;
    std::vector<std::shared_ptr<TextureCache>> evicted;
    for (const auto& entry : cache) {
        if (remaining == 0) break;
        if (IsInUse(*entry)) continue;
        evicted.push_back(entry);
        --remaining;
    }
    for (const auto& entry : evicted) {
        Engine::Object::Destroy(entry->Texture());
        cache.erase(std::find(cache.begin(), cache.end(), entry));
    }
}

enum class ImageOutcome { Created, NotAsked, Refused };

// The image of a text and whether the plug-in was asked for it.
std::shared_ptr<TextureCache> CreateImage(INativeText& text, ImageOutcome& outcome) {
    outcome = ImageOutcome::NotAsked;
    if (text.renderType() == NativeTextRenderType::RealTime) return nullptr;
    Engine::RectTransform* rect = text.rectTransform();
    if (!rect) return nullptr;
    const NativeWrapper& wrapper = RequireWrapper("GetOrCreateImage");
    std::string record = text.GetTextJson(text.text(), false);
    Engine::Vector3 scale = rect->localScale();
    Engine::Vector2 size{rect->rect().width() / scale.x, rect->rect().height() / scale.y};
    if (!(size.x > 0) || !(size.y > 0) || !std::isfinite(size.x) || !std::isfinite(size.y)) return nullptr;
    std::shared_ptr<Engine::Texture2D> texture;
    outcome = ImageOutcome::Refused;
    if (!wrapper.TryCreateImage(record, size, text.renderType(), text.jpegQuality(), texture)) return nullptr;
    auto cache = NativeTextService::AddCache(text.renderType(), text.Hash(), std::move(texture));
    if (cache) outcome = ImageOutcome::Created;
    return cache;
}

void RunImageWorker() {
    auto& state = State();
    auto& queue = state.UpdateTextureQueue;
    if (queue.empty()) {
        NativeTextService::StopCreateUpdate();
        return;
    }
    INativeText* target = nullptr;
    std::int32_t targetId = 0;
    while (!queue.empty()) {
        std::int32_t id = queue.front();
        queue.pop_front();
        INativeText* text = FindText(id);
        if (!text || !text->rectTransform()) continue;
        std::string hash = text->Hash();
        std::shared_ptr<TextureCache> cache;
        if (NativeTextService::TryGetCache(hash, cache)) {
            text->UpdateTexture(cache);
            continue;
        }
        auto refused = state.imageRefused.find(id);
        if (refused != state.imageRefused.end() && refused->second == hash) {
            text->UpdateTexture(nullptr);
            continue;
        }
        target = text;
        targetId = id;
        break;
    }
    if (!target) return;

    ImageOutcome outcome;
    auto cache = CreateImage(*target, outcome);
    target->UpdateTexture(cache);
    std::string hash = target->Hash();
    if (cache) {
        state.imageRefused.erase(targetId);
    } else if (!hash.empty()) {
        // Without an answer from the plug-in (a size not laid out yet) it is tried again on a later
        // frame; a content the plug-in gave no image for waits until the text changes.
        if (outcome == ImageOutcome::Refused)
            state.imageRefused[targetId] = hash;
        else
            queue.push_back(targetId);
    }
}

}  // namespace

template <class T>
std::string NativeTextService::RequestList<T>::ToJson() const {
    nlohmann::json array = nlohmann::json::array();
    for (const auto& item : list) array.push_back(item);
    return array.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

template class NativeTextService::RequestList<std::string>;

std::string NativeTextService::RemoveRequest::ToJson() const {
    nlohmann::ordered_json json;
    json["id"] = id;
    json["type"] = type;
    return json.dump();
}

bool NativeTextService::Initialized() { return State().wrapper != nullptr; }

void NativeTextService::Init(Engine::Vector2 canvasSize) {
    if (Initialized()) return;
    Engine::Vector2 screenSize{static_cast<float>(Engine::Screen::width()), static_cast<float>(Engine::Screen::height())};
    State().wrapper = std::make_unique<NativeWrapper>(screenSize, canvasSize);
}

void NativeTextService::Update(std::int64_t) {
    auto& state = State();
    if (!state.wrapper) return;
    state.RemoveParams.Clear();
    state.LayoutParams.Clear();
    state.TextParams.Clear();
    DropDestroyed();
    while (!state.RemoveRequests.empty()) {
        state.RemoveParams.Add(state.RemoveRequests.front().ToJson());
        state.RemoveRequests.pop_front();
    }
    if (!IsCreateUpdateRunning() && !state.UpdateTextureQueue.empty()) StartCreateUpdate();
    CollectDirtyLayouts(state.MaskLayouts);
    CollectDirtyTexts();
    CollectDirtyLayouts(state.ClipLayouts);
    if (!state.RemoveParams.Any() && !state.LayoutParams.Any() && !state.TextParams.Any()) return;
    // A text's callbacks may have disposed the service meanwhile.
    if (!state.wrapper) return;
    state.wrapper->Update(state.RemoveParams.ToJson(), state.LayoutParams.ToJson(), state.TextParams.ToJson());
}

void NativeTextService::Clear() {
    auto& state = State();
    if (!state.wrapper) return;
    StopCreateUpdate();
    state.Group.clear();
    state.UpdateTextureQueue.clear();
    for (std::int32_t id : state.textOrder) QueueRemove(id, 0);
    state.Texts.clear();
    state.textOrder.clear();
    state.imageRefused.clear();
    for (const auto& entry : state.MaskLayouts) QueueRemove(entry.id, static_cast<std::int32_t>(RectType::Mask));
    state.MaskLayouts.clear();
    for (const auto& entry : state.ClipLayouts) QueueRemove(entry.id, static_cast<std::int32_t>(RectType::Clip));
    state.ClipLayouts.clear();
    ClearCache(0, true).Forget();
}

void NativeTextService::Dispose() {
    auto& state = State();
    if (!state.wrapper) return;
    state.Texts.clear();
    state.textOrder.clear();
    state.imageRefused.clear();
    state.MaskLayouts.clear();
    state.ClipLayouts.clear();
    auto wrapper = std::move(state.wrapper);
    try {
        wrapper->Dispose();
    } catch (const std::exception& error) {
        R7Debug::LogWarning(std::string("[NativeTextService] the plug-in failed to end: ") + error.what());
    }
}

Engine::Task<void> NativeTextService::ClearCache(int minimum, bool unload) {
    EvictCache(minimum);
    auto& state = State();
    if (!unload || state.unloadAsyncFlag) co_return;
    state.unloadAsyncFlag = true;
    try {
        co_await Engine::Assets::UnloadUnusedAssetsAsync();
    } catch (...) {
        State().unloadAsyncFlag = false;
        throw;
    }
    State().unloadAsyncFlag = false;
}

void NativeTextService::SetActiveGroup(std::int32_t groupId, bool active) {
    auto& state = State();
    if (!state.wrapper) return;
    state.GroupActive[groupId] = active;
    auto group = state.Group.find(groupId);
    if (group == state.Group.end()) return;
    std::vector<std::int32_t> ids = group->second;
    for (std::int32_t id : ids) {
        INativeText* text = FindText(id);
        if (!text) continue;
        if (text->renderType() == NativeTextRenderType::RealTime) text->MarkTextDirty();
        text->SetDisplayEnable(active);
    }
}

void NativeTextService::DestroyGroup(std::int32_t groupId) {
    auto& state = State();
    if (!state.wrapper) return;
    auto group = state.Group.find(groupId);
    if (group != state.Group.end()) {
        std::vector<std::int32_t> ids = group->second;
        for (std::int32_t id : ids) {
            if (INativeText* text = FindText(id)) RemoveText(*text);
        }
        state.Group.erase(groupId);
    }
    state.GroupActive.erase(groupId);
}

void NativeTextService::AddText(INativeText& text, std::int32_t groupId) {
    auto& state = State();
    if (!state.wrapper) return;
    std::int32_t id = text.Id();
    if (state.Texts.count(id)) return;
    auto active = state.GroupActive.find(groupId);
    if (active != state.GroupActive.end()) {
        if (text.renderType() == NativeTextRenderType::RealTime) text.MarkTextDirty();
        text.SetDisplayEnable(active->second);
    }
    state.Texts[id] = TextEntry{Engine::ObjectRef<Engine::Object>(&text.AsObject()), &text, groupId};
    state.textOrder.push_back(id);
    auto& ids = state.Group[groupId];
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

void NativeTextService::RemoveText(INativeText& text) {
    auto& state = State();
    if (!state.wrapper) return;
    std::int32_t id = text.Id();
    if (!state.Texts.count(id)) return;
    QueueRemove(id, 0);
    Unregister(id);
}

void NativeTextService::AddLayout(INativeTextRect& layout) {
    if (!Initialized()) return;
    auto& list = LayoutsOf(layout.Type());
    std::int32_t id = layout.Id();
    if (FindLayout(list, id) != list.end()) return;
    list.push_back(RectEntry{id, Engine::ObjectRef<Engine::Object>(&layout.AsObject()), &layout});
}

void NativeTextService::RemoveLayout(INativeTextRect& layout) {
    if (!Initialized()) return;
    RectType type = layout.Type();
    auto& list = LayoutsOf(type);
    auto entry = FindLayout(list, layout.Id());
    if (entry == list.end()) return;
    QueueRemove(entry->id, static_cast<std::int32_t>(type));
    list.erase(entry);
}

float NativeTextService::GetNativeFontSize(INativeText& text, bool unscale) {
    return RequireWrapper("GetNativeFontSize").GetNativeFontSize(static_cast<float>(text.fontSize()), unscale);
}

Engine::Rect NativeTextService::GetNativeRect(Engine::RectTransform& target, const Engine::Camera* canvasCamera) {
    const NativeWrapper& wrapper = RequireWrapper("GetNativeRect");
    std::array<Engine::Vector3, 4> corners = target.GetWorldCorners();
    Engine::Vector3 topLeft = corners[1];
    Engine::Vector3 bottomRight = corners[3];
    if (canvasCamera) {
        topLeft = canvasCamera->WorldToScreenPoint(topLeft);
        bottomRight = canvasCamera->WorldToScreenPoint(bottomRight);
    }
    Engine::Vector2 ratio = wrapper.convertRatio();
    float screenHeight = static_cast<float>(Engine::Screen::height());
    return {topLeft.x * ratio.x, (screenHeight - topLeft.y) * ratio.y, (bottomRight.x - topLeft.x) * ratio.x,
            (topLeft.y - bottomRight.y) * ratio.y};
}

std::shared_ptr<TextureCache> NativeTextService::GetOrCreateImage(INativeText& text) {
    ImageOutcome outcome;
    return CreateImage(text, outcome);
}

Engine::Vector2 NativeTextService::GetDisplaySize(INativeText& text, Engine::Vector2 maxSize) {
    return GetDisplaySize(text, text.text(), maxSize);
}

Engine::Vector2 NativeTextService::GetDisplaySize(INativeText& text, const std::string& value,
                                                  Engine::Vector2 maxSize) {
    auto& wrapper = State().wrapper;
    if (wrapper) {
        std::string record = text.GetTextJson(value, false);
        Engine::Vector2 size;
        if (wrapper->TryGetDisplaySize(record, maxSize, size)) return size;
    }
    return {text.preferredWidth(), text.preferredHeight()};
}

bool NativeTextService::TryGetCache(const std::string& key, std::shared_ptr<TextureCache>& cache) {
    cache = nullptr;
    if (key.empty()) return false;
    for (const auto& entry : State().CreatedTextures) {
        if (entry->Key() == key) {
            cache = entry;
            return true;
        }
    }
    return false;
}

std::shared_ptr<TextureCache> NativeTextService::AddCache(NativeTextRenderType renderType, const std::string& key,
                                                          std::shared_ptr<Engine::Texture2D> texture) {
    if (renderType == NativeTextRenderType::RealTime || !texture || !texture->IsAlive()) return nullptr;
    // An entry without a key could never be found again; the texture would only take memory.
    if (key.empty()) {
        Engine::Object::Destroy(texture.get());
        return nullptr;
    }
    std::shared_ptr<TextureCache> existing;
    if (TryGetCache(key, existing)) {
        if (existing->Texture() != texture.get()) Engine::Object::Destroy(texture.get());
        return existing;
    }
    auto& cache = State().CreatedTextures;
    if (cache.size() > cacheLimit) EvictCache(CacheMinimum);
    auto entry = std::make_shared<TextureCache>(key, std::move(texture));
    cache.push_back(entry);
    return entry;
}

void NativeTextService::StartCreateUpdate() {
    auto& state = State();
    if (state.updateDisposable.IsActive()) return;
    state.updateDisposable = Engine::PlayerLoop::Register(Engine::FramePhase::Update, [] {
        try {
            UpdateEveryFrame();
        } catch (const std::exception& error) {
            R7Debug::LogWarning(std::string(error.what()) + "\n  in NativeTextService::UpdateEveryFrame");
        }
    });
}

void NativeTextService::UpdateEveryFrame() { RunImageWorker(); }

void NativeTextService::StopCreateUpdate() { State().updateDisposable.Dispose(); }

bool NativeTextService::IsCreateUpdateRunning() { return State().updateDisposable.IsActive(); }

std::size_t NativeTextService::CachedTextureCount() { return State().CreatedTextures.size(); }

std::size_t NativeTextService::WaitingTextureCount() { return State().UpdateTextureQueue.size(); }

bool NativeTextService::IsRegistered(std::int32_t textId) { return FindText(textId) != nullptr; }

const NativeWrapper* NativeTextService::Wrapper() { return State().wrapper.get(); }

}  // namespace Brivel::UI
