/*
 * Gathers what registered texts and clipping rectangles changed and hands it to the plug-in once
 * per tick as three JSON arrays: removals, layouts and text records. Real-time texts travel in
 * that call; the other render types queue their id for a per-frame worker, which answers from the
 * texture cache or asks the plug-in for an image. Everything works on one shared state, whose
 * wrapper pointer doubles as the initialised flag. Removals are noted at once but sent by the next
 * tick. Callbacks may change the registrations, so the tick walks copies and checks that an object
 * still exists before calling it.
 */
#include "framework/ui/NativeTextService.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <exception>
#include <iterator>
#include <list>
#include <string>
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

// The registered texts in the order they registered, each with its group and the content the
// plug-in gave no image for. Main thread only; callers walk snapshots of the ids, since a text's
// callbacks may register or remove texts.
class TextRegistry {
public:
    // `text` is a raw pointer and says nothing about lifetime; `object` does, so it has to be
    // checked before `text` is used.
    struct Entry {
        std::int32_t id = 0;
        Engine::ObjectRef<Engine::Object> object;
        INativeText* text = nullptr;
        std::int32_t groupId = 0;
        // That content is not asked for again; a changed one is.
        std::string refusedHash;
    };

    bool Contains(std::int32_t id) const { return byId.contains(id); }
    // Nothing when the id is registered already.
    void Add(INativeText& text, std::int32_t id, std::int32_t groupId) {
        if (Contains(id)) return;
        entries.push_back(Entry{id, Engine::ObjectRef<Engine::Object>(&text.AsObject()), &text, groupId, {}});
        // List iterators stay valid while other entries come and go, so the map can point straight
        // into the list. Removing from the middle then needs no search and keeps the registration
        // order.
        byId.emplace(id, std::prev(entries.end()));
    }
    // False when it was not registered.
    bool Remove(std::int32_t id) {
        auto it = byId.find(id);
        if (it == byId.end()) return false;
        // The list node goes first, while `it` still holds the iterator that leads to it.
        entries.erase(it->second);
        byId.erase(it);
        return true;
    }
    void Clear() {
        entries.clear();
        byId.clear();
    }

    // The entry, also of a text whose object is gone; null when not registered.
    Entry* Find(std::int32_t id) {
        auto it = byId.find(id);
        return it == byId.end() ? nullptr : &*it->second;
    }
    // The text while its object exists, else null.
    INativeText* FindAlive(std::int32_t id) const {
        auto it = byId.find(id);
        return it != byId.end() && it->second->object ? it->second->text : nullptr;
    }

    // The ids in registration order, of every text or of one group's.
    std::vector<std::int32_t> Ids() const {
        std::vector<std::int32_t> ids;
        ids.reserve(entries.size());
        for (const auto& entry : entries) ids.push_back(entry.id);
        return ids;
    }
    std::vector<std::int32_t> IdsOfGroup(std::int32_t groupId) const {
        std::vector<std::int32_t> ids;
        for (const auto& entry : entries)
            if (entry.groupId == groupId) ids.push_back(entry.id);
        return ids;
    }
    // The ids of texts whose objects went without unregistering, in registration order.
    std::vector<std::int32_t> DestroyedIds() const {
        std::vector<std::int32_t> ids;
        for (const auto& entry : entries)
            if (!entry.object) ids.push_back(entry.id);
        return ids;
    }

    // Marks, for each entry of `cache`, whether a live text shows its texture: one walk over the
    // texts, each asked only about the entries no text was found showing yet.
    std::vector<bool> TexturesInUse(const std::vector<std::shared_ptr<TextureCache>>& cache) const {
        // The marks go by position, so they fit `cache` only until an entry is added to it or
        // erased from it.
        std::vector<bool> used(cache.size(), false);
        for (const auto& entry : entries) {
            if (!entry.object) continue;
            for (std::size_t i = 0; i < cache.size(); ++i)
                if (!used[i] && entry.text->EqualTexture(*cache[i])) used[i] = true;
        }
        return used;
    }

private:
    std::list<Entry> entries;
    std::unordered_map<std::int32_t, std::list<Entry>::iterator> byId;
};

// As with the texts, `rect` may be used only while `object` still refers to a living object.
struct RectEntry {
    std::int32_t id = 0;
    Engine::ObjectRef<Engine::Object> object;
    INativeTextRect* rect = nullptr;
};

// What the static methods share. The three Params batches live for one tick, while RemoveRequests
// and UpdateTextureQueue carry work over from one tick or frame to the next.
struct ServiceState {
    std::unique_ptr<NativeWrapper> wrapper;
    TextRegistry Texts;
    std::unordered_map<std::int32_t, bool> GroupActive;
    std::vector<RectEntry> MaskLayouts;
    std::vector<RectEntry> ClipLayouts;
    NativeTextService::RequestList<std::string> TextParams;
    NativeTextService::RequestList<std::string> LayoutParams;
    std::deque<NativeTextService::RemoveRequest> RemoveRequests;
    NativeTextService::RequestList<std::string> RemoveParams;
    // True while an unload is being awaited, so that a second one is not started beside it.
    bool unloadAsyncFlag = false;
    // Holds ids rather than pointers, so a text that goes away while waiting is simply skipped
    // when its turn comes.
    std::deque<std::int32_t> UpdateTextureQueue;
    std::vector<std::shared_ptr<TextureCache>> CreatedTextures;
    Engine::PlayerLoopRegistration updateDisposable;
    Engine::PlayerLoopRegistration shutdown;

    // Leaves `shutdown` alone, because this runs from that registration's own callback.
    void Reset() {
        wrapper.reset();
        GroupActive.clear();
        Texts.Clear();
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
INativeText* FindText(std::int32_t id) { return State().Texts.FindAlive(id); }

// The type alone picks the list, so an id is unique within its type's list and not across the two.
std::vector<RectEntry>& LayoutsOf(RectType type) {
    return type == RectType::Mask ? State().MaskLayouts : State().ClipLayouts;
}

std::vector<RectEntry>::iterator FindLayout(std::vector<RectEntry>& list, std::int32_t id) {
    return std::find_if(list.begin(), list.end(), [id](const RectEntry& entry) { return entry.id == id; });
}

// Only takes a note; the plug-in hears of it in the next Update, when the object itself may be
// gone.
void QueueRemove(std::int32_t id, std::int32_t type) { State().RemoveRequests.push_back({id, type}); }

// Texts and rectangles whose objects went without unregistering: their native views go too.
void DropDestroyed() {
    auto& state = State();
    for (std::int32_t id : state.Texts.DestroyedIds()) {
        QueueRemove(id, 0);
        // Removing inside the loop is fine, as DestroyedIds returned a separate list of ids.
        state.Texts.Remove(id);
    }
    for (RectType type : {RectType::Mask, RectType::Clip}) {
        auto& list = LayoutsOf(type);
        for (auto it = list.begin(); it != list.end();) {
            if (it->object) {
                ++it;
                continue;
            }
            // The type comes from the list being walked, since the rectangle's object is gone and
            // can't be asked for it.
            QueueRemove(it->id, static_cast<std::int32_t>(type));
            it = list.erase(it);
        }
    }
}

void CollectDirtyLayouts(std::vector<RectEntry>& list) {
    // A snapshot: a rectangle's callbacks may register or remove others.
    std::vector<RectEntry> entries = list;
    for (auto& entry : entries) {
        // Checked right before each entry's calls, because an earlier rectangle's callback may
        // have destroyed this one.
        if (!entry.object) continue;
        if (entry.rect->IsDirty()) State().LayoutParams.Add(entry.rect->GetLayoutJson());
    }
}

// Asking again moves a waiting id to the back instead of queuing it twice: with 3, 5, 7 waiting,
// queuing 5 gives 3, 7, 5.
void QueueForTexture(std::int32_t id) {
    auto& queue = State().UpdateTextureQueue;
    queue.erase(std::remove(queue.begin(), queue.end(), id), queue.end());
    queue.push_back(id);
}

void CollectDirtyTexts() {
    auto& state = State();
    for (std::int32_t id : state.Texts.Ids()) {
        // Looked up anew for each id, since the callbacks of an earlier text may have removed or
        // destroyed this one.
        INativeText* text = FindText(id);
        if (!text) continue;
        // Independent of the text check below: a text that only moved sends a layout record and no
        // text record, whatever its render type.
        if (text->IsLayoutDirty()) state.LayoutParams.Add(text->GetLayoutJson());
        if (!text->IsTextDirty()) continue;
        // Reset before the text is read or queued, so that a change marked during those calls is
        // not wiped with the old one.
        text->ResetChange();
        if (text->renderType() == NativeTextRenderType::RealTime)
            state.TextParams.Add(text->GetTextJson(text->text(), true));
        else
            QueueForTexture(id);
    }
}

// The reference holds only until the service is disposed, so callers use it at once and don't keep
// it. `operation` names the public call in the message.
const NativeWrapper& RequireWrapper(const char* operation) {
    auto& wrapper = State().wrapper;
    if (!wrapper)
        throw Engine::InvalidOperationException(std::string("[NativeTextService] ") + operation +
                                                " needs the service initialised.");
    return *wrapper;
}

// `minimum` counts the entries to leave, shown ones included, and shown ones are never evicted.
// With 41 entries and a minimum of 20, up to 21 go; if 30 of them are shown, only the 11 others go
// and 30 remain.
void EvictCache(int minimum) {
    auto& state = State();
    auto& cache = state.CreatedTextures;
    // Signed, so that 5 entries with a minimum of 20 give -15 and end here instead of wrapping to
    // a huge count.
    std::ptrdiff_t remaining = static_cast<std::ptrdiff_t>(cache.size()) - minimum;
    if (remaining <= 0) return;
    const std::vector<bool> inUse = state.Texts.TexturesInUse(cache);
    std::vector<std::shared_ptr<TextureCache>> evicted;
    // New entries are appended, so walking from the front meets the oldest first.
    for (std::size_t i = 0; i < cache.size() && remaining > 0; ++i) {
        if (inUse[i]) continue;
        evicted.push_back(cache[i]);
        --remaining;
    }
    // Erased in a second pass, because erasing while choosing would shift the cache against the
    // positions in `inUse`.
    for (const auto& entry : evicted) {
        Engine::Object::Destroy(entry->Texture());
        cache.erase(std::find(cache.begin(), cache.end(), entry));
    }
}

// The image of a text, and whether the plug-in was asked and gave none.
struct ImageResult {
    std::shared_ptr<TextureCache> cache;
    bool refused = false;
};

// Has three outcomes, which the worker tells apart: an image; refused, when the plug-in or the
// cache gave none; and neither, when the plug-in was not asked because of a real-time type, no
// rectangle or an unusable size.
ImageResult CreateImage(INativeText& text) {
    if (text.renderType() == NativeTextRenderType::RealTime) return {};
    Engine::RectTransform* rect = text.rectTransform();
    if (!rect) return {};
    const NativeWrapper& wrapper = RequireWrapper("GetOrCreateImage");
    std::string record = text.GetTextJson(text.text(), false);
    Engine::Vector3 scale = rect->localScale();
    // The rectangle's size is divided by its local scale: 200 x 50 at a scale of 2 asks for an
    // image of 100 x 25.
    Engine::Vector2 size{rect->rect().width() / scale.x, rect->rect().height() / scale.y};
    // Written as !(x > 0) so that NaN fails as well. A scale of zero gives infinity or NaN above
    // and ends here.
    if (!(size.x > 0) || !(size.y > 0) || !std::isfinite(size.x) || !std::isfinite(size.y)) return {};
    std::shared_ptr<Engine::Texture2D> texture;
    if (!wrapper.TryCreateImage(record, size, text.renderType(), text.jpegQuality(), texture)) return {nullptr, true};
    auto cache = NativeTextService::AddCache(text.renderType(), text.Hash(), std::move(texture));
    // A texture the cache does not take, as with an empty hash, counts as refused too.
    return {cache, cache == nullptr};
}

// One run settles any number of texts that need no plug-in call, then makes at most one image
// request, which keeps the cost of a frame bounded.
void RunImageWorker() {
    auto& state = State();
    auto& queue = state.UpdateTextureQueue;
    if (queue.empty()) {
        // The worker ends on the run that finds the queue empty, which is the one after the run
        // that drained it.
        NativeTextService::StopCreateUpdate();
        return;
    }
    INativeText* target = nullptr;
    std::int32_t targetId = 0;
    while (!queue.empty()) {
        std::int32_t id = queue.front();
        queue.pop_front();
        INativeText* text = FindText(id);
        // Such a text is dropped from the queue and comes back only when it is queued again.
        if (!text || !text->rectTransform()) continue;
        std::string hash = text->Hash();
        std::shared_ptr<TextureCache> cache;
        // An empty hash never matches here, so such a text goes on to CreateImage.
        if (NativeTextService::TryGetCache(hash, cache)) {
            text->UpdateTexture(cache);
            continue;
        }
        // The same content was refused before: the text is told there is no image, and the plug-in
        // call is left for another text in the queue.
        const TextRegistry::Entry* entry = state.Texts.Find(id);
        if (entry && !entry->refusedHash.empty() && entry->refusedHash == hash) {
            text->UpdateTexture(nullptr);
            continue;
        }
        target = text;
        targetId = id;
        break;
    }
    if (!target) return;

    const ImageResult image = CreateImage(*target);
    target->UpdateTexture(image.cache);
    std::string hash = target->Hash();
    // Looked up only after UpdateTexture, as that callback may have removed the text and an entry
    // pointer taken earlier would then dangle.
    TextRegistry::Entry* entry = state.Texts.Find(targetId);
    if (image.cache) {
        if (entry) entry->refusedHash.clear();
    } else if (!hash.empty()) {
        // Without an answer from the plug-in (a size not laid out yet) it is tried again on a later
        // frame; a content the plug-in gave no image for waits until the text changes.
        if (!image.refused)
            queue.push_back(targetId);
        else if (entry)
            entry->refusedHash = hash;
    }
}

}  // namespace

template <class T>
std::string NativeTextService::RequestList<T>::ToJson() const {
    nlohmann::json array = nlohmann::json::array();
    // Each item is itself JSON text and goes in as a string, so its quotes are escaped: one record
    // {"id":7} becomes ["{\"id\":7}"].
    for (const auto& item : list) array.push_back(item);
    // With `replace`, invalid UTF-8 in a record turns into the replacement character; the default
    // handler would throw and lose the whole batch.
    return array.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The body of ToJson is in this source file, so every element type in use needs an instantiation
// here.
template class NativeTextService::RequestList<std::string>;

std::string NativeTextService::RemoveRequest::ToJson() const {
    // The ordered type writes the keys as they were inserted, for example {"id":12,"type":0}.
    nlohmann::ordered_json json;
    json["id"] = id;
    json["type"] = type;
    return json.dump();
}

bool NativeTextService::Initialized() { return State().wrapper != nullptr; }

void NativeTextService::Init(Engine::Vector2 canvasSize) {
    if (Initialized()) return;
    Engine::Vector2 screenSize{static_cast<float>(Engine::Screen::width()), static_cast<float>(Engine::Screen::height())};
    // The wrapper's constructor throws on a size that is not positive; nothing is assigned then
    // and the service stays uninitialised.
    State().wrapper = std::make_unique<NativeWrapper>(screenSize, canvasSize);
}

void NativeTextService::Update(std::int64_t) {
    auto& state = State();
    if (!state.wrapper) return;
    // Cleared at the start rather than after sending, so a tick that returns early or throws
    // leaves no old records for the next one.
    state.RemoveParams.Clear();
    state.LayoutParams.Clear();
    state.TextParams.Clear();
    // Comes before the queue is drained, so that the removals of destroyed objects still go out in
    // this tick.
    DropDestroyed();
    while (!state.RemoveRequests.empty()) {
        state.RemoveParams.Add(state.RemoveRequests.front().ToJson());
        state.RemoveRequests.pop_front();
    }
    // Checked before the dirty texts are collected, so if the worker is idle, a text queued
    // further down starts it on the next tick.
    if (!IsCreateUpdateRunning() && !state.UpdateTextureQueue.empty()) StartCreateUpdate();
    CollectDirtyLayouts(state.MaskLayouts);
    CollectDirtyTexts();
    CollectDirtyLayouts(state.ClipLayouts);
    if (!state.RemoveParams.Any() && !state.LayoutParams.Any() && !state.TextParams.Any()) return;
    // A text's callbacks may have disposed the service meanwhile.
    if (!state.wrapper) return;
    state.wrapper->Update(state.RemoveParams.ToJson(), state.LayoutParams.ToJson(), state.TextParams.ToJson());
}

// The service stays initialised, and the next Update sends the removals queued here. Group states
// are kept and still apply to texts registered later.
void NativeTextService::Clear() {
    auto& state = State();
    if (!state.wrapper) return;
    StopCreateUpdate();
    state.UpdateTextureQueue.clear();
    for (std::int32_t id : state.Texts.Ids()) QueueRemove(id, 0);
    state.Texts.Clear();
    for (const auto& entry : state.MaskLayouts) QueueRemove(entry.id, static_cast<std::int32_t>(RectType::Mask));
    state.MaskLayouts.clear();
    for (const auto& entry : state.ClipLayouts) QueueRemove(entry.id, static_cast<std::int32_t>(RectType::Clip));
    state.ClipLayouts.clear();
    // Has to follow Texts.Clear(): with no text registered no texture counts as shown, so a
    // minimum of 0 empties the cache.
    ClearCache(0, true).Forget();
}

void NativeTextService::Dispose() {
    auto& state = State();
    if (!state.wrapper) return;
    state.Texts.Clear();
    state.MaskLayouts.clear();
    state.ClipLayouts.clear();
    // Taken out of the state first, so the service already counts as uninitialised while the
    // plug-in ends, even if that fails.
    auto wrapper = std::move(state.wrapper);
    try {
        wrapper->Dispose();
    } catch (const std::exception& error) {
        R7Debug::LogWarning(std::string("[NativeTextService] the plug-in failed to end: ") + error.what());
    }
}

Engine::Task<void> NativeTextService::ClearCache(int minimum, bool unload) {
    // The eviction happens on every call, also when no unload is wanted or one is still running.
    EvictCache(minimum);
    auto& state = State();
    if (!unload || state.unloadAsyncFlag) co_return;
    state.unloadAsyncFlag = true;
    try {
        co_await Engine::Assets::UnloadUnusedAssetsAsync();
    } catch (...) {
        // Reset on failure too; a flag left set would block every later unload.
        State().unloadAsyncFlag = false;
        throw;
    }
    State().unloadAsyncFlag = false;
}

void NativeTextService::SetActiveGroup(std::int32_t groupId, bool active) {
    auto& state = State();
    if (!state.wrapper) return;
    // Remembered even when the group has no texts yet, since AddText applies it to those that join
    // later.
    state.GroupActive[groupId] = active;
    for (std::int32_t id : state.Texts.IdsOfGroup(groupId)) {
        INativeText* text = FindText(id);
        if (!text) continue;
        if (text->renderType() == NativeTextRenderType::RealTime) text->MarkTextDirty();
        text->SetDisplayEnable(active);
    }
}

void NativeTextService::DestroyGroup(std::int32_t groupId) {
    auto& state = State();
    if (!state.wrapper) return;
    // Texts whose objects are already gone are passed over here; the next tick's DropDestroyed
    // queues their removal.
    for (std::int32_t id : state.Texts.IdsOfGroup(groupId))
        if (INativeText* text = FindText(id)) RemoveText(*text);
    state.GroupActive.erase(groupId);
}

void NativeTextService::AddText(INativeText& text, std::int32_t groupId) {
    auto& state = State();
    if (!state.wrapper) return;
    std::int32_t id = text.Id();
    if (state.Texts.Contains(id)) return;
    // A group that was never switched has no entry, and the text's display state is then left as
    // it is.
    auto active = state.GroupActive.find(groupId);
    if (active != state.GroupActive.end()) {
        if (text.renderType() == NativeTextRenderType::RealTime) text.MarkTextDirty();
        text.SetDisplayEnable(active->second);
    }
    state.Texts.Add(text, id, groupId);
}

void NativeTextService::RemoveText(INativeText& text) {
    auto& state = State();
    if (!state.wrapper) return;
    std::int32_t id = text.Id();
    // Only a registered text queues a removal, so a second call sends nothing more.
    if (!state.Texts.Remove(id)) return;
    QueueRemove(id, 0);
}

void NativeTextService::AddLayout(INativeTextRect& layout) {
    if (!Initialized()) return;
    auto& list = LayoutsOf(layout.Type());
    std::int32_t id = layout.Id();
    if (FindLayout(list, id) != list.end()) return;
    // Appended, so a rectangle registered before the ones inside it also comes before them in the
    // layout batch.
    list.push_back(RectEntry{id, Engine::ObjectRef<Engine::Object>(&layout.AsObject()), &layout});
}

void NativeTextService::RemoveLayout(INativeTextRect& layout) {
    if (!Initialized()) return;
    // The type must still be the one it registered with; under another type it would be looked for
    // in the wrong list and not be found.
    RectType type = layout.Type();
    auto& list = LayoutsOf(type);
    auto entry = FindLayout(list, layout.Id());
    if (entry == list.end()) return;
    // Queued before the erase, which invalidates `entry`.
    QueueRemove(entry->id, static_cast<std::int32_t>(type));
    list.erase(entry);
}

float NativeTextService::GetNativeFontSize(INativeText& text, bool unscale) {
    return RequireWrapper("GetNativeFontSize").GetNativeFontSize(static_cast<float>(text.fontSize()), unscale);
}

Engine::Rect NativeTextService::GetNativeRect(Engine::RectTransform& target, const Engine::Camera* canvasCamera) {
    const NativeWrapper& wrapper = RequireWrapper("GetNativeRect");
    std::array<Engine::Vector3, 4> corners = target.GetWorldCorners();
    // Corners run from the bottom left clockwise, so 1 is the top left and 3 the bottom right.
    Engine::Vector3 topLeft = corners[1];
    Engine::Vector3 bottomRight = corners[3];
    if (canvasCamera) {
        topLeft = canvasCamera->WorldToScreenPoint(topLeft);
        bottomRight = canvasCamera->WorldToScreenPoint(bottomRight);
    }
    Engine::Vector2 ratio = wrapper.convertRatio();
    float screenHeight = static_cast<float>(Engine::Screen::height());
    // Flips y from up to down. On a screen 1000 high with a ratio of 1, corners (100, 900) and
    // (300, 850) give x 100, y 100, width 200, height 50.
    return {topLeft.x * ratio.x, (screenHeight - topLeft.y) * ratio.y, (bottomRight.x - topLeft.x) * ratio.x,
            (topLeft.y - bottomRight.y) * ratio.y};
}

std::shared_ptr<TextureCache> NativeTextService::GetOrCreateImage(INativeText& text) {
    return CreateImage(text).cache;
}

Engine::Vector2 NativeTextService::GetDisplaySize(INativeText& text, Engine::Vector2 maxSize) {
    return GetDisplaySize(text, text.text(), maxSize);
}

Engine::Vector2 NativeTextService::GetDisplaySize(INativeText& text, const std::string& value,
                                                  Engine::Vector2 maxSize) {
    auto& wrapper = State().wrapper;
    if (wrapper) {
        // The style comes from the text while the string is `value`, so a string can be measured
        // without being assigned to the text.
        std::string record = text.GetTextJson(value, false);
        Engine::Vector2 size;
        if (wrapper->TryGetDisplaySize(record, maxSize, size)) return size;
    }
    return {text.preferredWidth(), text.preferredHeight()};
}

bool NativeTextService::TryGetCache(const std::string& key, std::shared_ptr<TextureCache>& cache) {
    // Cleared first, so the caller never keeps an old entry when the answer is false.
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
        // The caller may pass the very texture the entry holds; destroying that one would leave
        // the entry without its image.
        if (existing->Texture() != texture.get()) Engine::Object::Destroy(texture.get());
        return existing;
    }
    auto& cache = State().CreatedTextures;
    // Evicts before the new entry is added, since no text shows it yet and it would count as
    // unused. At 41 entries this goes down to 20 if enough are unshown, and the new one makes 21.
    if (cache.size() > cacheLimit) EvictCache(CacheMinimum);
    auto entry = std::make_shared<TextureCache>(key, std::move(texture));
    cache.push_back(entry);
    return entry;
}

void NativeTextService::StartCreateUpdate() {
    auto& state = State();
    if (state.updateDisposable.IsActive()) return;
    state.updateDisposable = Engine::PlayerLoop::Register(Engine::FramePhase::Update, [] {
        // An exception is logged here and does not reach the player loop; the registration stays,
        // so the worker runs again next frame.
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

// A text whose object is gone counts as not registered, even before a tick has dropped its entry.
bool NativeTextService::IsRegistered(std::int32_t textId) { return FindText(textId) != nullptr; }

const NativeWrapper* NativeTextService::Wrapper() { return State().wrapper.get(); }

}  // namespace Brivel::UI
