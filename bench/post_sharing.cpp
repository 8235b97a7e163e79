// Cost of one frame of a post picture's video export, under the test clock on the generated
// catalogue: the post picture (750 x 1084, two dressed avatars in a room of space, top and bottom
// pieces, rendered once) and a 750 x 110 watermark strip composed by the sharing presenter's Capture
// into the recorder's texture, its asynchronous read-back and the H.264 encoder's AppendVideoFrame
// into a temporary MP4 (BM_CaptureFrame, frame_ms; goal at most 41 in the release build, one video
// frame's time). The peer is bench_post_picture's BM_PostFrame, one frame of the rig's cameras.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/RigBenchCatalogue.h"

#include "app/post/Define.h"
#include "app/post/PostAtelier.h"
#include "app/post/PostAtelierCreator.h"
#include "app/postsharing/Presenter.h"
#include "engine/core/Color.h"
#include "engine/core/Paths.h"
#include "engine/render/GL.h"
#include "engine/render/RenderTexture.h"
#include "engine/tasks/CancellationToken.h"
#include "framework/media/TextureRecorder.h"

#ifndef PLUMETTA_BENCH_AVATAR_CONTENT
#error "PLUMETTA_BENCH_AVATAR_CONTENT names the generated catalogue"
#endif

namespace {

constexpr int StripHeight = 110;
// A capture that has not come back after this many frames has failed.
constexpr int CaptureFrameLimit = 10;

struct SharingBenchSite : RigBench::Catalogue {
    std::unique_ptr<Tamsine::Post::PostAtelier> rig;
    std::shared_ptr<Engine::RenderTexture> strip;
    std::unique_ptr<Brivel::Media::TextureRecorder> recorder;
    Engine::CancellationTokenSource cts;

    SharingBenchSite() {
        if (!error.empty()) return;
        error = Build();
    }
    ~SharingBenchSite() {
        if (recorder) {
            recorder->Dispose();
            recorder.reset();
        }
        if (strip) Engine::RenderTexture::ReleaseTemporary(strip);
        if (rig) rig->Dispose();
        rig.reset();
    }

    template <class T>
    bool Finish(const Engine::Task<T>& task) {
        return Catalogue::Finish(task, [this] { clock.Advance(); });
    }

    std::string Build() {
        if (auto error = RigBench::BuildDressedRig(rig, [this](const auto& task) { return Finish(task); }); !error.empty())
            return error;
        rig->Shoot();
        const auto& picture = rig->RenderTex();
        if (!picture || picture->width() != Tamsine::Post::Define::PostWidth ||
            picture->height() != Tamsine::Post::Define::PostHeight)
            return "the rig's picture is not 750 x 1084";

        // The strip as a watermark leaves it: light, with a dark band where the names stand.
        strip = Engine::RenderTexture::GetTemporary(picture->width(), StripHeight);
        Engine::RenderTexture* previous = Engine::RenderTexture::active();
        Engine::RenderTexture::SetActive(strip.get());
        Engine::GL::Clear(true, true, Engine::Color(0.96f, 0.95f, 0.97f, 1));
        Engine::RenderTexture::SetActive(previous);

        try {
            recorder = std::make_unique<Brivel::Media::TextureRecorder>(
                Tamsine::PostSharing::Presenter::MovieTargetFrameRate, picture->width(), picture->height() + StripHeight,
                (paths.temporaryCachePath() / "bench").string(), "capture.mp4");
        } catch (const std::exception& failed) {
            return std::string("the recorder was not made: ") + failed.what();
        }
        recorder->Start(cts.Token());
        return {};
    }

    // One exported frame; false when its capture did not come back.
    bool CaptureFrame() {
        Tamsine::PostSharing::Presenter::Capture(recorder->RenderTexture(), rig->RenderTex().get(), strip.get(), nullptr,
                                                 Tamsine::PostSharing::Presenter::MovieScale);
        Engine::Task<void> capture = recorder->CaptureAsync(Tamsine::PostSharing::Presenter::MovieOneFrameSec);
        for (int i = 0; i < CaptureFrameLimit && !capture.IsCompleted(); ++i) clock.Advance();
        return capture.IsCompletedSuccessfully();
    }

    static SharingBenchSite& Instance() {
        static SharingBenchSite site;
        return site;
    }
};

void BM_CaptureFrame(benchmark::State& state) {
    SharingBenchSite& site = SharingBenchSite::Instance();
    if (!site.error.empty()) {
        state.SkipWithError(site.error.c_str());
        return;
    }
    bool captured = true;
    state.counters["frame_ms"] = RigBench::TimeFrames(state, [&] { captured = site.CaptureFrame() && captured; });
    if (!captured) state.SkipWithError("a frame's capture did not reach the encoder");
}
BENCHMARK(BM_CaptureFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
