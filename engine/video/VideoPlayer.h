#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/render/RenderTexture.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "engine/video/VideoLimits.h"

namespace Engine {

class VideoDecoder;

// Plays a video file into a render texture.
//
//  - The url is http(s) (fetched with the engine's HTTP client into the temporary cache, the body
//    capped at Limits().maxFileBytes, removed again once read), file://PATH or a plain path (a local
//    file, under the same cap). The file is decoded from memory.
//  - Prepare fetches and opens the file and decodes its first frame on the worker pool; on success
//    IsPrepared turns true, Width and Height are known and PrepareCompleted fires once, on the main
//    thread. A failed fetch, a file that does not decode and a file over a cap (pixels, duration,
//    bytes) fire ErrorReceived with a message instead, and the player stays unprepared. Prepare on a
//    player prepared or preparing already does nothing.
//  - Play starts (preparing first when needed) from Time; each frame update moves Time on by the
//    frame's game time and writes the frame shown then into the target texture as RGBA, scaled to
//    the texture's size (frames after the first are decoded there, on the main thread). At the end
//    a looping player starts over; another stops there, keeping its last frame, and plays from the
//    start when Play is called again.
//  - Stop ends playback and puts Time back to 0; a pending prepare is abandoned (no event fires).
//    A new url abandons it too.
//  - Destroying the player or its object while a fetch or prepare is pending ends it quietly.
// Main thread only.
class VideoPlayer final : public MonoBehaviour {
public:
    VideoPlayer();
    ~VideoPlayer() override;

    const std::string& Url() const { return url_; }
    // A different url drops what was prepared and abandons a pending prepare.
    void SetUrl(std::string url);

    bool IsLooping() const { return looping_; }
    void SetLooping(bool looping) { looping_ = looping; }

    // Null while none is set or once it is destroyed. Null detaches.
    RenderTexture* TargetTexture() const { return target_.Get(); }
    void SetTargetTexture(RenderTexture* texture);

    // The caps a prepare checks the file against. A change applies to the next prepare.
    const VideoLimits& Limits() const { return limits_; }
    void SetLimits(const VideoLimits& limits) { limits_ = limits; }

    void Prepare();
    bool IsPrepared() const { return decoder_ != nullptr; }
    bool IsPreparing() const { return preparing_; }

    Rx::Observable<VideoPlayer*> PrepareCompleted() const { return prepareCompleted_; }
    Rx::Observable<std::string> ErrorReceived() const { return errorReceived_; }

    // In pixels; 0 until prepared.
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Seconds; 0 until prepared.
    double Length() const { return length_; }

    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    // The playback position in seconds.
    double Time() const { return time_; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    Task<void> PrepareAsync(std::uint64_t generation, CancellationToken token);
    void AbandonPrepare();
    void DropPrepared();
    void Fail(std::uint64_t generation, std::string message);
    void ShowCurrentFrame(bool force);

    std::string url_;
    bool looping_ = false;
    ObjectRef<RenderTexture> target_;
    VideoLimits limits_;

    std::shared_ptr<VideoDecoder> decoder_;
    std::unique_ptr<CancellationTokenSource> prepareCancel_;
    std::uint64_t generation_ = 0;
    bool preparing_ = false;
    bool playWhenPrepared_ = false;

    int width_ = 0;
    int height_ = 0;
    double length_ = 0;
    bool playing_ = false;
    double time_ = 0;
    // What the target last received, to write only when the frame or the target changed.
    std::int64_t shownFrame_ = -1;
    RenderTexture* shownTarget_ = nullptr;

    Rx::Subject<VideoPlayer*> prepareCompleted_;
    Rx::Subject<std::string> errorReceived_;
};

}  // namespace Engine
