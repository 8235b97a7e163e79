/*
 * Builds a controlled setting for tests of comment cells and screens. The constructor points
 * shared state (settings, palette, time zone, server clock, picture and GIF loaders) at test
 * values and registers the templates; a test then opens a screen or makes a single cell. Rows are
 * built from CommentFields passed to TopRow or ReplyRow, so a test can change fields between the
 * two calls. The destructor disposes the layers while the loaders still point into the fixture,
 * and only then detaches them and resets the shared state.
 */
#pragma once

// The comment cells and screens over the UI kit's layer facade: a test clock, the server clock at
// a chosen instant, a device time zone, picture loads that never answer (so pictures fall back to
// their default), a GIF source the test answers by hand, and row records built in one line.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/asset/GifData.h"
#include "app/asset/GifLoader.h"
#include "app/comment/CommentRowData.h"
#include "app/ui/comment/CommentCellTemplates.h"
#include "app/ui/comment/CommentView.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/utility/graphics/AnimatedImage.h"
#include "app/utility/time/TimeUtility.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "engine/core/Settings.h"
#include "engine/core/TimeSpan.h"
#include "engine/core/TimeZoneInfo.h"
#include "engine/core/Utf16.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Factories.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/Template.h"
#include "engine/ui/ColorPalette.h"
#include "engine/ui/ColorPaletteStore.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/ScriptedGifLoader.h"

namespace CommentUiTesting {

// 2026-01-01T15:30:00Z: half past midnight in Tokyo, half past ten in New York.
constexpr std::int64_t NowMillis = 1767281400000;
constexpr std::int64_t MinuteMillis = 60 * 1000;
constexpr std::int64_t HourMillis = 60 * MinuteMillis;
// Its host is the one the fixture puts in PLUMETTA_GIFHOSTS; the two must be changed together.
constexpr const char* AllowedGif = "https://media.gifs.example/media/a1/200.gif";
const Engine::Color AttentionColor{1.0f, 0.95f, 0.8f, 1};

using GifTesting::ScriptedGifLoader;
using GifTesting::SolidGif;

using Fields = Tamsine::Comment::CommentThreadTopItemData::Fields;

// Fills in the ids, name, text and date; anything else, such as gifUrl or goodCount, is set by the
// test on the returned value.
inline Fields CommentFields(std::string id, std::string name, std::string text, std::int64_t createdMillis) {
    Fields fields;
    fields.commentId = std::move(id);
    fields.userName = std::move(name);
    fields.comment = std::move(text);
    fields.commentDate = Tamsine::TimeUtility::ServerTimeToUtcDateTime(createdMillis);
    // Reads the stored field, because id has already been moved from.
    fields.commentUserMid = "mid-" + fields.commentId;
    fields.postUserMid = "owner-mid";
    return fields;
}

// The row id is separate from the comment id in the fields: row 2 may hold comment "c1".
inline std::shared_ptr<Tamsine::Comment::CommentThreadTopItemData> TopRow(std::uint64_t id, Fields fields) {
    return std::make_shared<Tamsine::Comment::CommentThreadTopItemData>(id, std::move(fields));
}

inline std::shared_ptr<Tamsine::Comment::CommentThreadReplyItemData> ReplyRow(std::uint64_t id, Fields fields,
                                                                            std::string parent) {
    return std::make_shared<Tamsine::Comment::CommentThreadReplyItemData>(id, std::move(fields), std::move(parent));
}

class CommentUiFixture : public UiKitTest::UiKitFixture {
protected:
    // The active palette is saved before the body replaces it, so the destructor can put it back.
    CommentUiFixture() : previousPalette(Engine::ColorPaletteStore::ActivePalette()) {
        setenv("PLUMETTA_GIFBASEURL", "https://api.gifs.example", 1);
        setenv("PLUMETTA_GIFHOSTS", "media.gifs.example", 1);
        // The settings are read again here, after both variables are set, so that the new values
        // take effect.
        Engine::Settings::Reload();
        // 20 units a character on lines up to the width asked for, 30 a line, within the height asked for.
        nativeText->SetDisplaySizeResponder([](const std::string& record, float maxWidth, float maxHeight) -> std::optional<std::string> {
            // Counts UTF-16 units, so a character outside the basic plane measures as two.
            const std::u16string text = Engine::ToUtf16(nlohmann::json::parse(record).value("text", std::string()));
            const double width = 20.0 * static_cast<double>(text.size());
            const double lineWidth = maxWidth > 0 ? maxWidth : width;
            // Twelve characters are 240 units wide; at a maximum width of 100 that is ceil(2.4) =
            // 3 lines, answered as 100 by 90. Empty text still takes one line, and the inner
            // maximum avoids dividing by zero.
            const double lines = std::max(1.0, std::ceil(width / std::max(1.0, lineWidth)));
            const double height = maxHeight > 0 ? std::min(30.0 * lines, static_cast<double>(maxHeight)) : 30.0 * lines;
            return nlohmann::json{{"x", std::min(width, lineWidth)}, {"y", height}}.dump();
        });
        clock.AdvanceFrames(10);
        auto palette = std::make_shared<Engine::ColorPalette>("Comments");
        palette->SetColor("Background/Sub", AttentionColor);
        Engine::ColorPaletteStore::SetActivePalette(palette);
        // Resets first, so the server time set below does not build on what an earlier test left.
        Tamsine::TimeUtility::ResetAllForTesting();
        SetZone(9);
        Tamsine::TimeUtility::UpdateServerTime(NowMillis);
        auto loading = Engine::Texture2D::Create(4, 4);
        Tamsine::UI::ExRawImage::SetLoadMethod(
            Engine::Sprite::Create(loading, Engine::Rect(0, 0, 4, 4), {0.5f, 0.5f}),
            [this](const std::string& url, Engine::CancellationToken) {
                pictureLoads.push_back(url);
                auto delivery = std::make_shared<Engine::Rx::Subject<std::shared_ptr<Engine::Texture2D>>>();
                // Keeping the subject leaves the load open, neither answered nor completed, for as
                // long as the fixture lives.
                pendingPictures.push_back(delivery);
                return Engine::Rx::Observable<std::shared_ptr<Engine::Texture2D>>(*delivery);
            },
            [](float) {});
        // The loader is a member held by plain pointer, so the destructor must unset it before the
        // member goes.
        Tamsine::AnimatedImage::SetLoader(&gifs);
        Tamsine::Comment::RegisterCommentCellTemplates();
        Tamsine::Comment::CommentView::RegisterTemplates();
    }
    ~CommentUiFixture() override {
        // The screens go first, and one more frame runs, while the loaders they may still use are
        // in place.
        if (layers) layers->Dispose();
        layers.reset();
        clock.Advance();
        Tamsine::AnimatedImage::SetLoader(nullptr);
        // The load function captured this fixture, so empty delegates replace it before the
        // fixture dies.
        Tamsine::UI::ExRawImage::SetLoadMethod(nullptr, Tamsine::UI::ExRawImage::LoadDelegate(),
                                               Tamsine::UI::ExRawImage::CompressDelegate());
        Tamsine::TimeUtility::ResetAllForTesting();
        Engine::TimeZoneInfo::ClearCachedData();
        Engine::ColorPaletteStore::SetActivePalette(previousPalette);
        unsetenv("PLUMETTA_GIFBASEURL");
        unsetenv("PLUMETTA_GIFHOSTS");
        Engine::Settings::Reload();
    }

    // Changes the process-wide local zone. Call it before rows are drawn, since it decides on
    // which day a date falls.
    static void SetZone(int hours) {
        Engine::TimeZoneInfo::SetLocal(Engine::TimeZoneInfo::CreateCustomTimeZone(
            "Test/" + std::to_string(hours), Engine::TimeSpan::FromHours(hours)));
    }

    // A cell of the template under the screen, created as the list creates one.
    template <class Cell>
    Cell* NewCell() {
        Cell* cell = Engine::Template<Cell>::Load(Cell::TemplatePath).Instantiate(canvasRoot->transform());
        cell->OnCreate();
        return cell;
    }
    // Binding must finish within the call; a cell that waited for a picture or GIF would fail
    // here.
    static void Bind(Brivel::AsyncScrollListView::AsyncListCellView* cell, Tamsine::Comment::RowRecord row) {
        Engine::Task<void> binding = cell->UpdateData(std::move(row));
        EXPECT_TRUE(binding.IsCompleted());
    }

    std::shared_ptr<Engine::ColorPalette> previousPalette;
    ScriptedGifLoader gifs;
    std::vector<std::string> pictureLoads;
    std::vector<std::shared_ptr<Engine::Rx::Subject<std::shared_ptr<Engine::Texture2D>>>> pendingPictures;
};

}  // namespace CommentUiTesting
