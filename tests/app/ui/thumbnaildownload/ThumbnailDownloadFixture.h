/*
 * Stands between the test's rows and the screen, so that what the screen asks for can be observed.
 * The getter from Source reads the rows live and notes the indices it was asked for, while the
 * replaced load method notes each address with its token and answers from the cache or not at all.
 * OpenOver hands the getter and the row count to a new screen, after which Cells and Running read
 * back what is shown and what is still loading. Rows should be filled before OpenOver, because the
 * count is taken there. The palette and the load method are static state, set in the constructor
 * and replaced in the destructor.
 */
#pragma once

// The bulk-save screen opened on the Middle layer over the UI kit's test screen, over rows the test
// makes, with every picture load held by the test and a palette whose caution colour is known.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/post/PostThumbInfo.h"
#include "app/thumbnaildownload/ThumbnailDownloadViewModel.h"
#include "app/ui/thumbnaildownload/ThumbnailDownloadListItem.h"
#include "app/ui/thumbnaildownload/ThumbnailDownloadListView.h"
#include "app/ui/widget/ExRawImage.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Factories.h"
#include "engine/rx/Subjects.h"
#include "engine/ui/ColorPalette.h"
#include "engine/ui/ColorPaletteStore.h"
#include "framework/ui/LayoutGroup.h"
#include "framework/ui/LayoutGroupScrollRect.h"
#include "tests/app/ui/UiKitFixture.h"

namespace ThumbnailDownloadTesting {

using Tamsine::ThumbnailDownload::IReadOnlyThumbnailDownloadViewModel;
using Tamsine::ThumbnailDownload::ThumbnailDownloadViewModel;
using Tamsine::UI::ThumbnailDownloadListItem;
using Tamsine::UI::ThumbnailDownloadListView;

class ThumbnailDownloadFixture : public UiKitTest::UiKitFixture {
protected:
    using ExRawImage = Tamsine::UI::ExRawImage;
    using TexturePtr = std::shared_ptr<Engine::Texture2D>;
    // The token is kept so that a test can tell later whether the cell has given the load up.
    struct Load {
        std::string url;
        Engine::CancellationToken token;
    };
    // How a row's first picture entry looks.
    enum class First { Url, NoUrl, Null, None };

    // The hex form of the accent colour the constructor puts in the palette (0xE0, 0x30, 0x1E);
    // change the two together.
    static constexpr const char* Caution = "E0301E";

    // The active palette is saved in the initialiser list, before the body replaces it.
    ThumbnailDownloadFixture() : previousPalette(Engine::ColorPaletteStore::ActivePalette()) {
        auto palette = std::make_shared<Engine::ColorPalette>("ThumbnailDownloadTest");
        palette->SetColor("Text/Accent", Engine::Color32(0xE0, 0x30, 0x1E, 0xFF));
        const Engine::Color paper{1, 1, 1, 1}, ink{0.2f, 0.2f, 0.22f, 1};
        for (const char* id : {"Header/BgLight", "Header/BgDark"}) palette->SetColor(id, paper);
        for (const char* id : {"Header/IconLight", "Header/TextLight", "Header/IconDark", "Header/TextDark"})
            palette->SetColor(id, ink);
        Engine::ColorPaletteStore::SetActivePalette(palette);
        auto loading = Engine::Texture2D::Create(4, 4);
        // The callback captures the fixture, so it must not outlive it; the destructor swaps it
        // for empty delegates.
        ExRawImage::SetLoadMethod(
            Engine::Sprite::Create(loading, Engine::Rect(0, 0, 4, 4), {0.5f, 0.5f}),
            [this](const std::string& url, Engine::CancellationToken token) -> Engine::Rx::Observable<TexturePtr> {
                // Noted before the cache is looked up, so loads answered at once are in the list
                // as well.
                loads.push_back({url, token});
                if (auto found = cached.find(url); found != cached.end()) return Engine::Rx::Return(found->second);
                // Never answered: the cell stays in its loading state.
                return Engine::Rx::Subject<TexturePtr>().AsObservable();
            },
            [](float) {});
        ThumbnailDownloadListView::RegisterTemplate();
    }
    ~ThumbnailDownloadFixture() override {
        // The order matters: the test's callbacks go first, then the layers with their screens,
        // then one clock step for whatever ends late. Only after that are the load method and the
        // palette exchanged, so closing views still find the ones they were opened with.
        subscriptions.Dispose();
        if (layers) layers->Dispose();
        layers.reset();
        clock.Advance();
        ExRawImage::SetLoadMethod(nullptr, ExRawImage::LoadDelegate(), ExRawImage::CompressDelegate());
        Engine::ColorPaletteStore::SetActivePalette(previousPalette);
    }

    // A row whose pictures load from "url/ID/0", "url/ID/1", ...
    static std::shared_ptr<ThumbnailDownloadViewModel> Row(const std::string& id, int pictures = 1,
                                                           First first = First::Url) {
        ThumbnailDownloadViewModel::ThumbInfoList thumbs;
        for (int i = 0; i < pictures; ++i) {
            auto thumb = std::make_shared<Tamsine::Post::PostThumbInfo>();
            thumb->thumbUrl = "url/" + id + "/" + std::to_string(i);
            thumbs.push_back(thumb);
        }
        // NoUrl and Null spoil only the first entry and leave the list's length alone, so
        // Row("null", 2, First::Null) has a null entry followed by "url/null/1". None empties the
        // list.
        if (first == First::NoUrl && !thumbs.empty()) thumbs.front()->thumbUrl.clear();
        if (first == First::Null && !thumbs.empty()) thumbs.front().reset();
        if (first == First::None) thumbs.clear();
        return std::make_shared<ThumbnailDownloadViewModel>(id, thumbs, "Mio", "mio01", std::nullopt, false, false,
                                                            pb::NoPostReasonType::NONE, pictures);
    }
    // Ids continue from the current size, so a second call appends instead of repeating: after p0
    // and p1 comes p2.
    void MakeRows(int count) {
        for (int i = 0; i < count; ++i) rows.push_back(Row("p" + std::to_string(rows.size())));
    }
    // Captures the fixture and not a copy of the rows, so a change to the vector is seen the next
    // time the screen asks. An index outside the rows gives null.
    ThumbnailDownloadListView::GetSource Source() {
        return [this](std::int32_t i) -> std::shared_ptr<IReadOnlyThumbnailDownloadViewModel> {
            asked.push_back(i);
            return i >= 0 && i < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(i)] : nullptr;
        };
    }

    ThumbnailDownloadListView* OpenScreen() {
        return Keep(Await(layers->AddFirstAsync<ThumbnailDownloadListView>(Tamsine::LayerType::Middle,
                                                                          Tamsine::SubLayerType::ThumbnailDownloadListView)));
    }
    // Opens the screen over the rows and lets the grid lay its cells out.
    ThumbnailDownloadListView* OpenOver(pb::GetPostListRequest_FilterType filter = pb::GetPostListRequest_FilterType_ALL) {
        // Each call replaces the pointer, so a test that opens several screens must keep the
        // earlier one itself.
        view = OpenScreen();
        if (!view) return nullptr;
        // The count is fixed here; rows added later need UpdateCount.
        view->Setup(filter, Source(), static_cast<std::int32_t>(rows.size()));
        Settle();
        return view;
    }
    // The grid's layout passes run in the late update from the group's fourth frame.
    void Settle() { clock.AdvanceFrames(6); }

    // The shown cells by element index.
    std::map<int, ThumbnailDownloadListItem*> Cells() const {
        // Being keyed by element index, the map is walked in grid order whatever order the group
        // holds its items in.
        std::map<int, ThumbnailDownloadListItem*> cells;
        Brivel::UI::LayoutGroup* group = view && view->scrollGroup ? view->scrollGroup->LayoutGroup() : nullptr;
        if (group)
            for (auto [index, item] : group->activeItems())
                if (auto* shown = dynamic_cast<ThumbnailDownloadListItem*>(item); shown && shown->gameObject()->activeSelf())
                    cells[index] = shown;
        return cells;
    }
    // The loads still running for `url`.
    int Running(const std::string& url) const {
        // Counts loads whose token is not cancelled, including ones the cache has already
        // answered. Two cells showing the same row count as 2.
        int running = 0;
        for (const Load& load : loads) running += load.url == url && !load.token.IsCancellationRequested() ? 1 : 0;
        return running;
    }

    std::shared_ptr<Engine::ColorPalette> previousPalette;
    std::vector<std::shared_ptr<ThumbnailDownloadViewModel>> rows;
    std::vector<std::int32_t> asked;
    // A texture put here under an address is returned at once; an address without one stays
    // loading.
    std::map<std::string, TexturePtr> cached;
    std::vector<Load> loads;
    // Not owned, and null until a screen has been opened.
    ThumbnailDownloadListView* view = nullptr;
    Engine::CompositeDisposable subscriptions;
};

}  // namespace ThumbnailDownloadTesting
