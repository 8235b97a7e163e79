// The four dialogs as the filter presenter opens them, drawn headless, their texts read back.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/filter/FilterPresenter.h"
#include "engine/tasks/Task.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/window/CanvasDrawSource.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/screen/ScreenText.h"

namespace FilterDialogPicturesTest {
namespace {

using Tamsine::Filter::FilterDefine;
using Tamsine::Filter::FilterPresenter;

class FilterDialogPicturesTest : public UiKitTest::UiKitFixture {
protected:
    // The presenter member is built before this body runs, but no dialog opens until the test
    // body, and by then both drawing parts are installed.
    FilterDialogPicturesTest() {
        Engine::CameraRenderer::Install();
        Engine::CanvasDrawSource::Install();
        clock.Advance();
    }
    // Runs the clock 30 frames before drawing one, then writes it into the picture folder. A
    // failed write is an EXPECT, because ASSERT cannot leave a function that returns a value; the
    // path still goes back to the caller.
    std::filesystem::path Shot(const std::string& name) {
        clock.AdvanceFrames(30);
        Engine::CameraRenderer::RenderFrame();
        const std::filesystem::path file = ScreenText::PictureFolder() / (name + ".png");
        EXPECT_TRUE(Engine::Screenshot::WritePng(file.string())) << file;
        return file;
    }

    FilterPresenter presenter{*layers, nullptr};
};

struct PictureCase {
    // Goes into both the picture's file name and the gtest case name, so it must be unique and use
    // only letters, digits or underscores.
    const char* name;
    // A plain function pointer, so the lambdas below must capture nothing and take the presenter
    // as their argument.
    Engine::Task<void> (*open)(FilterPresenter&);
    std::vector<std::string> words;
};

const PictureCase PictureCases[] = {
    {"Sort",
     [](FilterPresenter& p) { return p.OpenSortDialog(nullptr, true, true, true, false); },
     {"並び替え", "入手順"}},
    {"Rarity", [](FilterPresenter& p) { return p.OpenRarityFilterDialog(nullptr); }, {"レアリティで絞り込み", "SSR"}},
    {"Filter", [](FilterPresenter& p) { return p.OpenFilterDialog(nullptr); }, {"プレゼント可能", "アイテム名を入力"}},
    {"Search", [](FilterPresenter& p) { return p.OpenSearchDialog(nullptr); }, {"アイテム名で絞り込み", "アイテム名を入力"}},
};

class FilterDialogPictureTest : public FilterDialogPicturesTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(FilterDialogPictureTest, ShowsItsTexts) {
    Await(GetParam().open(presenter));
    EXPECT_TRUE(ScreenText::Shows(Shot(std::string("filter-presenter-") + GetParam().name), GetParam().words));
}

INSTANTIATE_TEST_SUITE_P(Dialogs, FilterDialogPictureTest, ::testing::ValuesIn(PictureCases),
                         [](const ::testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace FilterDialogPicturesTest
