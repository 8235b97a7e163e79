/*
 * Holds the active render texture and a pool of temporary ones behind the static functions of
 * RenderTexture. GetTemporary hands out a matching free texture or creates one, and
 * ReleaseTemporary marks it free and notes the frame. An end-of-frame callback then destroys those
 * that stayed free long enough, and a shutdown callback empties the pool. The pool shares
 * ownership of each temporary even while it is lent out, so a borrower dropping its pointer does
 * not give the texture back.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {

// The active target and the temporary pool; both go back to empty at engine shutdown.
class RenderTargets {
public:
    RenderTargets()
        : endOfFrame_(PlayerLoop::Register(
              FramePhase::EndOfFrame, [this] { FreeUnused(RenderTexture::TemporaryUnusedFrames); }, 900,
              PlayerLoopLifetime::Process)),
          shutdown_(Application::OnShutdown(
              [this] {
                  // Reset first, so active() already reads null while the textures are being
                  // destroyed.
                  active = nullptr;
                  FreeAll();
              },
              50)) {}

    ObjectRef<RenderTexture> active;

    // Only an exact match is reused: a free 512x512 texture does not serve a 256x256 request.
    // Destroyed entries are passed over here and dropped by FreeUnused.
    std::shared_ptr<RenderTexture> Take(int width, int height, int depth) {
        for (auto& entry : entries_) {
            const auto& t = entry.texture;
            if (entry.inUse || t->IsDestroyed() || t->width() != width || t->height() != height || t->depth() != depth)
                continue;
            entry.inUse = true;
            // The previous borrower may have changed either mode.
            t->SetFilterMode(FilterMode::Bilinear);
            t->SetWrapMode(TextureWrapMode::Clamp);
            return t;
        }
        auto texture = RenderTexture::Create(width, height, depth);
        texture->SetName("TempBuffer " + std::to_string(width) + "x" + std::to_string(height));
        // The release frame of 0 is a filler: FreeUnused tests inUse first, and Give overwrites
        // it.
        entries_.push_back({texture, true, 0});
        return texture;
    }

    void Give(RenderTexture* texture) {
        auto entry =
            std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.texture.get() == texture; });
        if (entry == entries_.end()) {
            Debug::LogError("Attempting to release a RenderTexture that was not taken with GetTemporary.", texture);
            return;
        }
        // Leaving here keeps the frame of the first release, so a repeated release does not make
        // the texture look younger.
        if (!entry->inUse) {
            Debug::LogError("Attempting to release a temporary RenderTexture that was already released.", texture);
            return;
        }
        entry->inUse = false;
        entry->releasedFrame = Time::frameCount();
    }

    // Frees released temporaries unused for at least `frames` frames, and forgets destroyed ones.
    void FreeUnused(int frames) {
        const int now = Time::frameCount();
        std::vector<std::shared_ptr<RenderTexture>> freed;
        std::erase_if(entries_, [&](Entry& e) {
            if (e.texture->IsDestroyed()) return true;
            // With 15 frames, a texture released in frame 100 is kept through frame 114 and freed
            // in frame 115.
            if (e.inUse || now - e.releasedFrame < frames) return false;
            freed.push_back(std::move(e.texture));
            return true;
        });
        // Destroyed only after the list is whole again, so code that a destroy runs does not meet
        // entries_ halfway through an erase.
        for (auto& texture : freed) Object::DestroyImmediate(texture.get());
    }

    // A borrowed temporary that was destroyed instead of released is not counted.
    int InUse() const {
        return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) {
            return e.inUse && !e.texture->IsDestroyed();
        }));
    }

    void FreeAll() {
        // The list is emptied before the destroys, for the same reason as in FreeUnused. Borrowers
        // that still hold a pointer are left with a destroyed texture.
        auto entries = std::move(entries_);
        entries_.clear();
        for (auto& e : entries) Object::DestroyImmediate(e.texture.get());
    }

private:
    struct Entry {
        std::shared_ptr<RenderTexture> texture;
        bool inUse;
        int releasedFrame;
    };

    // Declared before the two registrations, and so constructed before either callback can run.
    std::vector<Entry> entries_;
    PlayerLoopRegistration endOfFrame_;
    PlayerLoopRegistration shutdown_;
};

RenderTargets& Targets() {
    // Lives for the process: its per-frame and shutdown hooks keep pointing at it.
    static auto* targets = new RenderTargets;
    return *targets;
}

}  // namespace

// Checks nothing itself and relies on Create having validated the size and depth.
RenderTexture::RenderTexture(Passkey, int width, int height, int depth) : depth_(depth) {
    AllocatePixels(width, height);
    SetWrapMode(TextureWrapMode::Clamp);
}

RenderTexture::~RenderTexture() = default;

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, int depth) {
    CheckSize(width, height);
    if (depth != 0 && depth != 16 && depth != 24 && depth != 32)
        throw ArgumentException("Depth buffer bits must be 0, 16, 24 or 32, not " + std::to_string(depth) + ".",
                                "depth");
    return std::make_shared<RenderTexture>(Passkey(), width, height, depth);
}

void RenderTexture::Clear(Color32 color) {
    // Filled when the pixels are next read or drawn over in part; a later clear or a draw over
    // every pixel makes the fill unnecessary.
    DeferClear(color);
    // Counted at once although the fill may come later, because to readers the content has already
    // changed.
    IncrementUpdateCount();
}

RenderTexture* RenderTexture::active() { return Targets().active.Get(); }

void RenderTexture::SetActive(RenderTexture* texture) {
    ENGINE_ASSERT_MAIN_THREAD("RenderTexture::SetActive");
    Targets().active = ObjectRef<RenderTexture>(texture);
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBuffer) {
    ENGINE_ASSERT_MAIN_THREAD("RenderTexture::GetTemporary");
    return Targets().Take(width, height, depthBuffer);
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
    ENGINE_ASSERT_MAIN_THREAD("RenderTexture::ReleaseTemporary");
    if (!texture) return;
    Targets().Give(texture);
}

// An age is never below 0 frames, so a limit of 0 lets each released texture go.
void RenderTexture::ReleaseUnusedTemporaries() { Targets().FreeUnused(0); }

int RenderTexture::temporariesInUse() { return Targets().InUse(); }

}  // namespace Engine
