#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/tasks/Task.h"
#include "framework/ui/NativeTextRenderType.h"

namespace Engine {
class Camera;
class RectTransform;
class Texture2D;
}  // namespace Engine

namespace Brivel::UI {

class INativeText;
class INativeTextRect;
class NativeWrapper;
class TextureCache;

// The process-wide registry between native texts and the native text plug-in. Every text and
// clipping rectangle registers here; once per tick the service sends what changed in one "update"
// call, renders image texts into cached textures (at most one plug-in image a frame), and shows or
// hides texts by group (a sub-layer's id; 0 for texts without one). Main thread only.
//
// The layer stack owns its lifetime: Init with the canvas size, Update at a fixed interval of
// frames, Clear, Dispose. While not initialised the registration and group calls do nothing.
class NativeTextService {
public:
    // Cached textures an eviction leaves in place.
    static constexpr int CacheMinimum = 20;

    // A batch of records, serialised as a JSON array of strings, each string one record's JSON.
    template <class T>
    class RequestList {
    public:
        void Add(T item) { list.push_back(std::move(item)); }
        void Clear() { list.clear(); }
        bool Any() const { return !list.empty(); }
        // "[]" when empty.
        std::string ToJson() const;

        std::vector<T> list;
    };

    // A removal record; type 0 for a text, the RectType value for a clipping rectangle.
    struct RemoveRequest {
        std::int32_t id = 0;
        std::int32_t type = 0;
        // Compact JSON {"id":…,"type":…}.
        std::string ToJson() const;
    };

    static bool Initialized();
    // Unless initialised: makes the wrapper from the current screen size and `canvasSize`.
    static void Init(Engine::Vector2 canvasSize);
    // One tick: the queued removals, dirty layouts (masks, texts, clips) and text records go out in
    // one "update" call, none when nothing changed. The argument is not used.
    static void Update(std::int64_t frame = 0);
    // Unregisters every text and rectangle; their removals go out with the next tick.
    static void Clear();
    // Forgets the texts and rectangles and ends the plug-in; not initialised afterwards.
    static void Dispose();

    // Evicts cached textures no text shows, oldest first, until `minimum` remain; with `unload`
    // also asks the engine to release unreferenced assets.
    static Engine::Task<void> ClearCache(int minimum, bool unload);

    static void SetActiveGroup(std::int32_t groupId, bool active);
    static void DestroyGroup(std::int32_t groupId);

    // Registering an id that is registered already changes nothing, not even its group.
    static void AddText(INativeText& text, std::int32_t groupId);
    // Unregisters the text, takes it out of its group and queues its removal.
    static void RemoveText(INativeText& text);
    static void AddLayout(INativeTextRect& layout);
    static void RemoveLayout(INativeTextRect& layout);

    // Need the service initialised (InvalidOperationException otherwise).
    static float GetNativeFontSize(INativeText& text, bool unscale);
    // The target's screen rectangle in plug-in coordinates, y down from the screen's top edge.
    // No camera: an overlay canvas, whose world points are screen points.
    static Engine::Rect GetNativeRect(Engine::RectTransform& target, const Engine::Camera* canvasCamera);
    // The text rendered into a cached texture, or null.
    static std::shared_ptr<TextureCache> GetOrCreateImage(INativeText& text);

    // The measured size of the text's string (or `value`) in its style; the text's last measured
    // size when the plug-in can't measure or the service is not initialised.
    static Engine::Vector2 GetDisplaySize(INativeText& text, Engine::Vector2 maxSize);
    static Engine::Vector2 GetDisplaySize(INativeText& text, const std::string& value, Engine::Vector2 maxSize);

    // The first entry under `key`; false for an empty key.
    static bool TryGetCache(const std::string& key, std::shared_ptr<TextureCache>& cache);
    // Adds a texture under `key`: null for a real-time type or no texture; an existing entry of the
    // key is returned and the new texture destroyed.
    static std::shared_ptr<TextureCache> AddCache(NativeTextRenderType renderType, const std::string& key,
                                                  std::shared_ptr<Engine::Texture2D> texture);

    // The per-frame image worker: started by a tick that finds texts waiting for an image, it stops
    // itself once none waits.
    static void StartCreateUpdate();
    static void UpdateEveryFrame();
    static void StopCreateUpdate();

    // Read-only views for diagnostics.
    static bool IsCreateUpdateRunning();
    static std::size_t CachedTextureCount();
    static std::size_t WaitingTextureCount();
    static bool IsRegistered(std::int32_t textId);
    // The wrapper while initialised, else null.
    static const NativeWrapper* Wrapper();
};

}  // namespace Brivel::UI
