// The profile screen's cells as the list binds them, on cells from the built-in templates under the
// test clock.
//
// BM_GroupCellBind (µs per bind): UpdateData of a recycled post row of three thumbnails, two rows
// taking turns as a scroll would bind them (one post of several pictures, one pinned), every
// picture already in the URL picture loader's memory so no load happens. The floor, timed between
// the row binds of the same benchmark: three lone ExRawImage binds of the same pictures
// (`floor_us`). Goal: group_cell_ratio at most 1.5 in the release tree.
//
// BM_CommentFold (µs): a 320-character self-introduction of Japanese and Latin text with line
// breaks, shown whole on the header card, folded again as the card's fold button does it: set
// whole, shortened to the card's 145 units of height with "...", laid out. Each run unfolds it
// first, untimed.
//
// BM_CropAndEncode (ms): a picked 3000 x 4000 photo cropped as the crop frame's done button gives
// it (zoomed 1.5 times and moved: a 2000-pixel square of the picture) into the 256 x 256 square,
// made opaque over white and encoded as JPEG at quality 75, as the profile picture's upload does.
// The picture has been drawn by the crop frame before its done button is tapped, so the texture
// filter already holds its texels; one crop right after the picture's pixels changed is reported
// apart (`cold_ms`). The peer, timed between the crops of the same benchmark: encoding a ready
// 256 x 256 square alone (`encode_ms`, also BM_JpegEncode256 on its own). Goal: crop_encode_ratio
// at most 4 in the release tree.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/post/PostInfo.h"
#include "app/post/PostThumbInfo.h"
#include "app/ui/profile/ProfileContentListItem.h"
#include "app/ui/profile/ProfilePostGroupListItem.h"
#include "app/ui/profile/ProfilePostItem.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/IToggleModel.h"
#include "app/utility/graphics/TextureUtility.h"
#include "engine/core/MainThread.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/core/Utf16.h"
#include "engine/input/Screen.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/tasks/ThreadPool.h"
#include "engine/ui/Canvas.h"
#include "framework/asset/RawImageLoader.h"
#include "tests/support/SetToggle.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Tamsine::UI::ExRawImage;
using Tamsine::UI::Profile::ProfileContentListItem;
using Tamsine::UI::Profile::ProfilePostGroupListItem;
using Tamsine::UI::Profile::ProfilePostItem;

using StillToggle = TestSupport::SetToggle;

// A screen, a canvas and the clock, as the cells live in.
struct Site {
    Engine::TestClock clock;
    Engine::ObjectRef<Engine::GameObject> canvas;

    Site() {
        Engine::Screen::SetResolution(750, 1334);
        Engine::GameObject* root = Engine::GameObject::CreateUI("Canvas");
        root->AddComponent<Engine::Canvas>();
        static_cast<Engine::RectTransform*>(root->transform())->SetSizeDelta({750, 1334});
        canvas = root;
    }
    ~Site() {
        if (Engine::GameObject* root = canvas.Get()) Engine::Object::DestroyImmediate(root);
        Engine::Object::ProcessPendingDestroys();
    }
    Site(const Site&) = delete;
    Site& operator=(const Site&) = delete;
};

// The URL picture loader over stored copies of the rows' pictures, installed as the app's loader
// with its loading picture; every picture is brought into memory before the timing starts.
struct PictureCache {
    static constexpr int Rows = 2;
    static constexpr int PerRow = ProfilePostGroupListItem::Data::MaxGroupCount;

    Engine::ScopedPaths paths;
    fs::path folder = paths.root() / "raw";
    // Their revalidation goes to a closed loopback port and fails at once.
    std::unique_ptr<Brivel::Asset::RawImageLoader> loader;
    std::vector<std::string> urls;
    std::int64_t misses = 0;
    std::shared_ptr<Engine::CompositeDisposable> held = std::make_shared<Engine::CompositeDisposable>();

    PictureCache() {
        for (int i = 0; i < Rows * PerRow; ++i) {
            urls.push_back("http://127.0.0.1:1/img/post-" + std::to_string(i) + ".png");
            Store(urls.back(), static_cast<std::uint8_t>(40 * i));
        }
        // The loader finds the stored copies when it scans its folder.
        loader = std::make_unique<Brivel::Asset::RawImageLoader>(nullptr, "", folder.string(), Brivel::Asset::ParallelLoadParam{50, 50, 0, 0});
        auto loading = Engine::Texture2D::Create(4, 4);
        Brivel::Asset::RawImageLoader* shared = loader.get();
        ExRawImage::SetLoadMethod(
            Engine::Sprite::Create(loading, Engine::Rect(0, 0, 4, 4), {0.5f, 0.5f}),
            [shared, this](const std::string& url, Engine::CancellationToken ct) {
                if (!shared->textureCache().count(*Brivel::Asset::RawImageLoader::PictureName(url))) ++misses;
                return shared->LoadAsync(url, ct);
            },
            [shared](float seconds) { shared->Compress(seconds); });
    }
    ~PictureCache() {
        ExRawImage::SetLoadMethod(nullptr, ExRawImage::LoadDelegate(), ExRawImage::CompressDelegate());
        held->Dispose();
        loader->Dispose();
    }
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    void Store(const std::string& url, std::uint8_t shade) const {
        const std::string name = *Brivel::Asset::RawImageLoader::PictureName(url);
        fs::create_directories(folder / name.substr(0, 1));
        std::vector<std::uint8_t> rgba(123 * 178 * 4, shade), png;
        std::string error;
        Engine::ImageCodec::EncodePng(rgba, 123, 178, true, png, error);
        std::ofstream(folder / name.substr(0, 1) / (name + "."), std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    bool AllInMemory() const {
        for (const auto& url : urls)
            if (!loader->textureCache().count(*Brivel::Asset::RawImageLoader::PictureName(url))) return false;
        return loader->requests().empty();
    }
    // Loads every picture and runs frames until all are in memory and no request is left; the
    // references stay held, as the other rows' cells would, so none is dropped while timing.
    bool Warm(Site& site) {
        for (const auto& url : urls) loader->LoadAsync(url, held).Subscribe();
        for (int frame = 0; frame < 600 && !AllInMemory(); ++frame) {
            site.clock.PumpUntil([] { return Engine::ThreadPool::IsIdle() && Engine::MainThread::PendingCount() == 0; }, 5);
            site.clock.Advance();
        }
        return AllInMemory();
    }
};

std::shared_ptr<Tamsine::Post::PostInfo> BenchPost(const std::string& id, const std::string& url, int pictures, bool pinned) {
    using Tamsine::Post::PostInfo;
    PostInfo::ThumbInfos thumbs;
    for (int i = 0; i < pictures; ++i) {
        auto thumb = std::make_shared<Tamsine::Post::PostThumbInfo>();
        thumb->thumbUrl = i == 0 ? url : url + "?page=" + std::to_string(i);
        thumbs.push_back(thumb);
    }
    return std::make_shared<PostInfo>(id, "", pb::NoPostReasonType::NONE, thumbs, pictures, "", false, false, nullptr, nullptr,
                                      std::make_shared<StillToggle>(), 0, 0, PostInfo::PostType::Solo,
                                      std::make_shared<StillToggle>(), pb::PostLabelType::NONE, 0, 0, pinned, false,
                                      pb::MixMashUpPublishOption::ALL, pb::MixMashUpPublishOption::ALL, "", "",
                                      std::vector<std::string>{}, 0);
}

// Whether the cell shows the row: each slot's picture is the row's, the pin and badge as the posts
// say; else the reason, so a bind that skips a part cannot pass for a fast one.
std::string ShownRowError(const ProfilePostGroupListItem& cell, const ProfilePostGroupListItem::Data& row,
                          const Brivel::Asset::RawImageLoader& loader) {
    for (std::size_t i = 0; i < cell.items.size(); ++i) {
        const ProfilePostItem* item = cell.items[i].Get();
        if (!item || !item->thumbImage) return "a post slot was not built";
        if (i >= row.postInfos.size()) {
            if (item->gameObject()->activeSelf()) return "a slot past the row's posts is shown";
            continue;
        }
        const auto& post = *row.postInfos[i].postInfo;
        if (!item->gameObject()->activeSelf()) return "a post slot is hidden";
        const auto name = Brivel::Asset::RawImageLoader::PictureName(post.thumbInfos.Value().front()->thumbUrl);
        const auto cached = loader.textureCache().find(*name);
        if (cached == loader.textureCache().end() || item->thumbImage->texture() != cached->second->Texture.get())
            return "a slot does not show its post's picture";
        const bool pinned = post.isPinned.Value();
        const bool several = post.thumbInfos.Value().size() > 1;
        if (item->pinObject->activeSelf() != pinned || item->multiBadge->activeSelf() != (several && !pinned))
            return "a slot's pin or several-pictures mark is wrong";
    }
    return {};
}

// Three lone raw images of a post slot's size, bound as the floor.
struct FloorImages {
    std::vector<Engine::ObjectRef<ExRawImage>> images;
    Engine::SerialDisposable loads[PictureCache::PerRow];

    explicit FloorImages(Site& site) {
        for (int i = 0; i < PictureCache::PerRow; ++i) {
            Engine::GameObject* go = Engine::GameObject::CreateUI("FloorImage", site.canvas->transform());
            static_cast<Engine::RectTransform*>(go->transform())
                ->SetSizeDelta({ProfilePostGroupListItem::CellWidth, ProfilePostGroupListItem::CellHeight});
            auto* image = go->AddComponent<ExRawImage>();
            image->SetRaycastTarget(false);
            images.emplace_back(image);
        }
    }
    void Bind(const ProfilePostGroupListItem::Data& row) {
        for (std::size_t i = 0; i < row.postInfos.size(); ++i)
            loads[i].SetDisposable(
                images[i]->SetUrlObservable(row.postInfos[i].postInfo->thumbInfos.Value().front()->thumbUrl, false).Subscribe());
    }
    bool Shows(const ProfilePostGroupListItem& cell) const {
        for (std::size_t i = 0; i < images.size(); ++i)
            if (!images[i]->texture() || images[i]->texture() != cell.items[i]->thumbImage->texture()) return false;
        return true;
    }
};

void BM_GroupCellBind(benchmark::State& state) {
    Site site;
    PictureCache cache;
    ProfilePostGroupListItem::RegisterTemplate();
    auto* cell = Engine::Template<ProfilePostGroupListItem>::Load(ProfilePostGroupListItem::TemplatePath)
                     .Instantiate(site.canvas->transform());
    if (!cell || cell->items.size() != PictureCache::PerRow) {
        state.SkipWithError("the post row was not built");
        return;
    }
    cell->OnCreate();
    // Row 0: a pinned post of several pictures, a plain one, one of several; row 1: plain ones and
    // one of two pictures.
    std::vector<std::shared_ptr<Tamsine::Post::PostInfo>> posts;
    std::shared_ptr<ProfilePostGroupListItem::Data> rows[PictureCache::Rows];
    for (int r = 0; r < PictureCache::Rows; ++r) {
        rows[r] = std::make_shared<ProfilePostGroupListItem::Data>(static_cast<std::uint64_t>(r + 10));
        for (int i = 0; i < PictureCache::PerRow; ++i) {
            const int n = r * PictureCache::PerRow + i;
            const int pictures = (n == 0 || n == 2) ? 4 : n == 4 ? 2 : 1;
            posts.push_back(BenchPost("post-" + std::to_string(n), cache.urls[static_cast<std::size_t>(n)], pictures, n == 0));
            rows[r]->postInfos.push_back({posts.back()});
        }
    }
    if (!cache.Warm(site)) {
        state.SkipWithError("the pictures did not reach memory");
        return;
    }
    FloorImages floor(site);
    for (const auto& row : rows) {
        cell->UpdateData(row).Forget();
        floor.Bind(*row);
    }
    cache.misses = 0;
    Clock::duration bound{};
    Clock::duration floorSpent{};
    std::uint64_t turn = 0;
    for (auto _ : state) {
        const auto& row = rows[turn++ % PictureCache::Rows];
        const auto began = Clock::now();
        Engine::Task<void> binding = cell->UpdateData(row);
        const auto ended = Clock::now();
        floor.Bind(*row);
        const auto floorEnded = Clock::now();
        if (!binding.IsCompleted()) state.SkipWithError("a row bind did not end at once");
        bound += ended - began;
        floorSpent += floorEnded - ended;
        state.SetIterationTime(std::chrono::duration<double>(ended - began).count());
        site.clock.Advance();
    }
    const auto& last = rows[(turn + PictureCache::Rows - 1) % PictureCache::Rows];
    if (const std::string error = ShownRowError(*cell, *last, *cache.loader); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (!floor.Shows(*cell)) {
        state.SkipWithError("the floor's images do not show the row's pictures");
        return;
    }
    if (cache.misses > 0 || !cache.loader->requests().empty()) {
        state.SkipWithError("a picture was loaded while timing");
        return;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["bind_us"] = std::chrono::duration<double, std::micro>(bound).count() / runs;
    state.counters["floor_us"] = std::chrono::duration<double, std::micro>(floorSpent).count() / runs;
    if (floorSpent.count() > 0)
        state.counters["group_cell_ratio"] = std::chrono::duration<double>(bound) / std::chrono::duration<double>(floorSpent);
    for (const auto& post : posts) post->Dispose();
}
BENCHMARK(BM_GroupCellBind)->Unit(benchmark::kMicrosecond)->UseManualTime();

// 320 UTF-16 units of Japanese and Latin text in short lines, as a self-introduction is written.
std::string SelfIntroduction() {
    const std::string lines[] = {"はじめまして！Plumettaでコーデを毎日投稿しています。\n",
                                 "Favorite: pastel colors & street style, ゆめかわ系も大好き。\n",
                                 "フォローお気軽にどうぞ♪ Follow me, I follow back!\n",
                                 "週末はカフェ巡り。Coffee and sweets are my energy.\n"};
    std::string text;
    for (int i = 0; Engine::Length16(text) < 320; ++i) text += lines[i % 4];
    return Engine::CutAt16(text, 320);
}

void BM_CommentFold(benchmark::State& state) {
    Site site;
    ProfileContentListItem::RegisterTemplate();
    auto* cell = Engine::Template<ProfileContentListItem>::Load(ProfileContentListItem::TemplatePath)
                     .Instantiate(site.canvas->transform());
    if (!cell || !cell->commentText) {
        state.SkipWithError("the header card was not built");
        return;
    }
    cell->OnCreate();
    const std::string comment = SelfIntroduction();
    Engine::Rx::ReactiveProperty<Tamsine::ClientUser::ProfileThumb> thumb{Tamsine::ClientUser::ProfileThumb{}};
    Engine::Rx::ReactiveProperty<std::string> name{std::string("Rina")};
    Engine::Rx::ReactiveProperty<std::string> id{std::string("rina_01")};
    Engine::Rx::ReactiveProperty<std::string> intro{comment};
    Engine::Rx::ReactiveProperty<std::int32_t> followers{120};
    Engine::Rx::ReactiveProperty<std::int32_t> following{80};
    auto row = std::make_shared<ProfileContentListItem::Data>(1);
    row->thumbRp = thumb;
    row->userName = name;
    row->playerId = id;
    row->comment = intro;
    row->postCount = 40;
    row->followerCount = followers;
    row->followingCount = following;
    cell->UpdateData(row).Forget();
    site.clock.Advance();
    Tamsine::UI::ExTmpText* text = cell->commentText.Get();
    if (!cell->IsFoldButtonShown() || !cell->IsCommentFolded().Value()) {
        state.SkipWithError("the self-introduction was not folded");
        return;
    }
    Clock::duration spent{};
    for (auto _ : state) {
        cell->ToggleFold();
        if (text->text() != comment) state.SkipWithError("the fold button did not show the whole text");
        const auto began = Clock::now();
        cell->ToggleFold();
        const auto ended = Clock::now();
        spent += ended - began;
        state.SetIterationTime(std::chrono::duration<double>(ended - began).count());
    }
    const std::string& shown = text->text();
    if (!cell->IsCommentFolded().Value() || !shown.ends_with(ProfileContentListItem::Ellipsis) ||
        text->preferredHeight() > cell->maxCommentHeight || Engine::Length16(shown) >= Engine::Length16(comment)) {
        state.SkipWithError("the self-introduction was not shortened to the card's height");
        return;
    }
    state.counters["fold_us"] = std::chrono::duration<double, std::micro>(spent).count() / static_cast<double>(state.iterations());
    state.counters["shown_units"] = Engine::Length16(shown);
}
BENCHMARK(BM_CommentFold)->Unit(benchmark::kMicrosecond)->UseManualTime();

using App::Scripts::Utility::TextureUtility;

constexpr int ThumbJpegQuality = 75;

// A photo-like picture: smooth gradients under a little deterministic noise, so that the encoder
// has detail to keep.
std::shared_ptr<Engine::Texture2D> Photo(int width, int height) {
    std::vector<Engine::Color32> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::uint32_t seed = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = static_cast<int>(seed >> 28);
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                Engine::Color32(static_cast<std::uint8_t>((x * 255 / width + noise) & 255),
                                static_cast<std::uint8_t>((y * 255 / height + noise) & 255),
                                static_cast<std::uint8_t>(((x + y) / 16 % 2 ? 200 : 60) + noise), 255);
        }
    auto texture = Engine::Texture2D::Create(width, height);
    texture->SetPixels32(pixels);
    texture->Apply(false);
    return texture;
}

// The crop frame's result for a 3000 x 4000 picture zoomed 1.5 times and moved right and down,
// in the 256-pixel square's scale as the frame gives it.
struct FramedCrop {
    static constexpr float FrameSide = 700, TrimSide = 256, Scale = 1.5f;
    Engine::Vector2 total{FrameSide * Scale * (TrimSide / FrameSide),
                          FrameSide * 4000.0f / 3000.0f * Scale * (TrimSide / FrameSide)};
    Engine::Vector2 trim{TrimSide, TrimSide};
    Engine::Vector2 center{60 * (TrimSide / FrameSide), -80 * (TrimSide / FrameSide)};
};

std::shared_ptr<Engine::Texture2D> OpaqueSquare(const Engine::Texture2D& picture, const FramedCrop& crop) {
    auto square = TextureUtility::TrimTextureFromSource(picture, crop.total, crop.trim, crop.center);
    if (!square) return nullptr;
    auto opaque = TextureUtility::ConvertTransparentToSolidColor(*square, Engine::Color::white());
    Engine::Object::DestroyImmediate(square.get());
    return opaque;
}

bool IsJpeg(const std::vector<std::uint8_t>& bytes) {
    return bytes.size() > 4 && bytes[0] == 0xFF && bytes[1] == 0xD8;
}

void BM_CropAndEncode(benchmark::State& state) {
    Engine::TestClock clock;
    auto picture = Photo(3000, 4000);
    const FramedCrop crop;
    auto ready = OpaqueSquare(*picture, crop);
    if (!ready || ready->width() != 256 || ready->height() != 256) {
        state.SkipWithError("the framed square was not cut");
        return;
    }
    picture->Apply(false);
    const auto coldBegan = Clock::now();
    auto cold = OpaqueSquare(*picture, crop);
    const auto coldJpeg = cold ? cold->EncodeToJPG(ThumbJpegQuality) : std::vector<std::uint8_t>();
    const auto coldEnded = Clock::now();
    if (!IsJpeg(coldJpeg)) {
        state.SkipWithError("the framed square was not encoded");
        return;
    }
    Engine::Object::DestroyImmediate(cold.get());
    Clock::duration cropped{};
    Clock::duration encoded{};
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto began = Clock::now();
        auto opaque = OpaqueSquare(*picture, crop);
        const auto jpeg = opaque ? opaque->EncodeToJPG(ThumbJpegQuality) : std::vector<std::uint8_t>();
        if (opaque) Engine::Object::DestroyImmediate(opaque.get());
        const auto ended = Clock::now();
        const auto peer = ready->EncodeToJPG(ThumbJpegQuality);
        const auto peerEnded = Clock::now();
        if (!IsJpeg(jpeg) || !IsJpeg(peer)) state.SkipWithError("a square was not encoded");
        bytes = jpeg.size();
        cropped += ended - began;
        encoded += peerEnded - ended;
        state.SetIterationTime(std::chrono::duration<double>(ended - began).count());
        clock.Advance();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["crop_encode_ms"] = std::chrono::duration<double, std::milli>(cropped).count() / runs;
    state.counters["encode_ms"] = std::chrono::duration<double, std::milli>(encoded).count() / runs;
    if (encoded.count() > 0)
        state.counters["crop_encode_ratio"] =
            std::chrono::duration<double>(cropped) / std::chrono::duration<double>(encoded);
    state.counters["cold_ms"] = std::chrono::duration<double, std::milli>(coldEnded - coldBegan).count();
    state.counters["jpeg_bytes"] = static_cast<double>(bytes);
    Engine::Object::DestroyImmediate(ready.get());
    Engine::Object::DestroyImmediate(picture.get());
}
BENCHMARK(BM_CropAndEncode)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_JpegEncode256(benchmark::State& state) {
    Engine::TestClock clock;
    auto picture = Photo(3000, 4000);
    auto ready = OpaqueSquare(*picture, FramedCrop{});
    Engine::Object::DestroyImmediate(picture.get());
    if (!ready) {
        state.SkipWithError("the framed square was not cut");
        return;
    }
    for (auto _ : state) {
        const auto jpeg = ready->EncodeToJPG(ThumbJpegQuality);
        if (!IsJpeg(jpeg)) state.SkipWithError("the square was not encoded");
        benchmark::DoNotOptimize(jpeg.data());
    }
    Engine::Object::DestroyImmediate(ready.get());
}
BENCHMARK(BM_JpegEncode256)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
