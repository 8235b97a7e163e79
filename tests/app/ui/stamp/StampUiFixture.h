#pragma once

// The sticker and GIF picker over the UI kit's layer facade: the test clock, a GIF source the test
// answers by hand, the picker opened as the presenter opens it, and its rows built in one line.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/asset/GifData.h"
#include "app/asset/GifLoader.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/stamp/StampRowData.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/stamp/StampScrollView.h"
#include "app/ui/stamp/StampView.h"
#include "app/utility/graphics/AnimatedImage.h"
#include "engine/core/Settings.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Factories.h"
#include "engine/rx/Subjects.h"
#include "framework/input/NativeEditText.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/ScriptedGifLoader.h"

namespace StampUiTesting {

using Tamsine::Stamp::RowCollection;
using Tamsine::UI::StampView::GifItemGroupData;
using Tamsine::UI::StampView::SearchHistoryItemData;
using Tamsine::UI::StampView::StampLabelCellData;
using Tamsine::UI::StampView::StampMoreLoadCellData;
using Tamsine::UI::StampView::StampScrollView;
using Tamsine::UI::StampView::StampView;
using Tamsine::UI::StampView::StickerItemGroupData;

// A GIF address as the service gives it, with its verified flag.
inline std::string GifUrl(const std::string& id, bool verified = false) {
    return "https://media.gifs.example/media/" + id + "/200w.gif?cid=1&is_verified=" + (verified ? "true" : "false");
}

using GifTesting::ScriptedGifLoader;
using GifTesting::SolidGif;

inline std::shared_ptr<StampLabelCellData> Label(std::uint64_t id, std::string label, std::string sub = "",
                                                 bool attention = false) {
    return std::make_shared<StampLabelCellData>(id, std::move(label), std::move(sub), attention);
}
inline std::shared_ptr<StickerItemGroupData> Stickers(std::uint64_t id, std::vector<std::string> urls, bool attention = false) {
    return std::make_shared<StickerItemGroupData>(id, std::move(urls), StickerItemGroupData::DataType::Remote, attention);
}
inline std::shared_ptr<GifItemGroupData> Gifs(std::uint64_t id, std::vector<std::string> urls) {
    return std::make_shared<GifItemGroupData>(id, std::move(urls), GifItemGroupData::DataType::Remote);
}
inline std::shared_ptr<SearchHistoryItemData> Word(std::uint64_t id, std::string word) {
    return std::make_shared<SearchHistoryItemData>(id, std::move(word));
}

template <class Cell>
std::vector<Cell*> CellsOf(Brivel::AsyncScrollListView::AsyncScrollListView* list) {
    std::vector<Cell*> cells;
    if (!list) return cells;
    for (auto* cell : list->ActiveCells())
        if (auto* typed = dynamic_cast<Cell*>(cell)) cells.push_back(typed);
    return cells;
}

// A tap as a user makes it some time after the last one: the app-wide button lock is released first.
inline void Tap(Engine::Button* button) {
    Tamsine::UI::ExButton::SetAnyProcess(false);
    UiKitTest::Click(button);
}

inline bool Shown(const Engine::GameObject* go) { return go && go->activeSelf(); }

class StampUiFixture : public UiKitTest::UiKitFixture {
protected:
    StampUiFixture() {
        setenv("PLUMETTA_GIFBASEURL", "https://api.gifs.example", 1);
        setenv("PLUMETTA_GIFHOSTS", "media.gifs.example", 1);
        Engine::Settings::Reload();
        clock.AdvanceFrames(10);
        Tamsine::AnimatedImage::SetLoader(&gifs);
        StampView::RegisterTemplates();
    }
    ~StampUiFixture() override {
        if (layers) layers->Dispose();
        layers.reset();
        clock.Advance();
        Tamsine::AnimatedImage::SetLoader(nullptr);
        unsetenv("PLUMETTA_GIFBASEURL");
        unsetenv("PLUMETTA_GIFHOSTS");
        Engine::Settings::Reload();
    }

    // As the presenter opens it.
    StampView* OpenPicker() {
        StampView* view = Keep(Await(layers->AddFirstAsync<StampView>(Tamsine::LayerType::Front, Tamsine::SubLayerType::StampView)));
        clock.AdvanceFrames(10);
        return view;
    }

    ScriptedGifLoader gifs;
};

}  // namespace StampUiTesting
