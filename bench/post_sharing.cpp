// Cost of one frame of a post picture's video export, under the test clock on the generated
// catalogue: the post picture (750 x 1084, two dressed avatars in a room of space, top and bottom
// pieces, rendered once) and a 750 x 110 watermark strip composed by the sharing presenter's Capture
// into the recorder's texture, its asynchronous read-back and the H.264 encoder's AppendVideoFrame
// into a temporary MP4 (BM_CaptureFrame, frame_ms; goal at most 41 in the release build, one video
// frame's time). The peer is bench_post_picture's BM_PostFrame, one frame of the rig's cameras.
// BM_BulkCompose (compose_ms) is one picture of a bulk save: the bulk-save presenter's
// CaptureOneFrame of the same picture with a rental-label header over it and the strip beneath,
// read back into a new texture; against BM_CaptureFrame as the peer (compose_vs_capture, goal at
// most 1.2 in the release build).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/RigBenchCatalogue.h"

#include "app/post/Define.h"
#include "app/post/PostAtelier.h"
#include "app/post/PostAtelierCreator.h"
#include "app/postsharing/Presenter.h"
#include "app/thumbnaildownload/presenter/ThumbnailDownloadPresenter.h"
#include "engine/core/Color.h"
#include "engine/core/Paths.h"
#include "engine/render/GL.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/tasks/CancellationToken.h"
#include "framework/media/TextureRecorder.h"

#ifndef PLUMETTA_BENCH_AVATAR_CONTENT
#error "PLUMETTA_BENCH_AVATAR_CONTENT names the generated catalogue"
#endif

namespace {

constexpr int StripHeight = 110;
constexpr int LabelWidth = 180;
constexpr int LabelHeight = 48;
// A capture that has not come back after this many frames has failed.
constexpr int CaptureFrameLimit = 10;

struct SharingBenchSite : RigBench::Catalogue {
    std::unique_ptr<Tamsine::Post::PostAtelier> rig;
    std::shared_ptr<Engine::RenderTexture> strip;
    std::shared_ptr<Engine::RenderTexture> header;
    double captureMs = 0;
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
        if (header) Engine::RenderTexture::ReleaseTemporary(header);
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
        // The header surface: transparent but for the rental label in its top-left corner.
        header = Engine::RenderTexture::GetTemporary(picture->width(), StripHeight);
        Engine::RenderTexture::SetActive(header.get());
        Engine::GL::Clear(true, true, Engine::Color(0, 0, 0, 0));
        auto label = Engine::Texture2D::Create(LabelWidth, LabelHeight);
        const std::vector<Engine::Color> red(static_cast<std::size_t>(LabelWidth) * LabelHeight,
                                             Engine::Color(0.9f, 0.3f, 0.4f, 1));
        label->SetPixels(red);
        label->Apply();
        Engine::GL::PushMatrix();
        Engine::GL::LoadPixelMatrix(0, static_cast<float>(picture->width()), StripHeight, 0);
        Engine::GL::DrawTexture(Engine::Rect(0, 0, LabelWidth, LabelHeight), label.get());
        Engine::GL::PopMatrix();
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
    site.captureMs = RigBench::TimeFrames(state, [&] { captured = site.CaptureFrame() && captured; });
    state.counters["frame_ms"] = site.captureMs;
    if (!captured) state.SkipWithError("a frame's capture did not reach the encoder");
}
BENCHMARK(BM_CaptureFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BulkCompose(benchmark::State& state) {
    SharingBenchSite& site = SharingBenchSite::Instance();
    if (!site.error.empty()) {
        state.SkipWithError(site.error.c_str());
        return;
    }
    using Tamsine::ThumbnailDownload::ThumbnailDownloadPresenter;
    const int width = site.rig->RenderTex()->width();
    const int height = site.rig->RenderTex()->height() + StripHeight;
    bool composed = true;
    const double ms = RigBench::TimeFrames(state, [&] {
        auto picture = ThumbnailDownloadPresenter::CaptureOneFrame(site.rig->RenderTex().get(), site.header.get(),
                                                                   site.strip.get());
        composed = composed && picture && picture->width() == width && picture->height() == height;
    });
    state.counters["compose_ms"] = ms;
    if (site.captureMs > 0) state.counters["compose_vs_capture"] = ms / site.captureMs;
    if (!composed) state.SkipWithError("a composed picture was missing or of the wrong size");
}
BENCHMARK(BM_BulkCompose)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
