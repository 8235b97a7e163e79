// uikit-probe: builds one UI-kit scene headless under the test clock and runs a script on stdin
// against it, printing what the scene does.
//
//   uikit-probe [--out DIR] [--screen W H] [--dpi D] [--safe-area X Y W H] SCENE [OPTIONS] < SCRIPT
//
// Exit codes: 0 done, 1 the engine failed, 2 a bad option, an unknown scene or a malformed line.

#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Exceptions.h"
#include "tools/uikit-probe/ProbeHarness.h"
#include "tools/uikit-probe/Scenes.h"

namespace {

using UikitProbe::SceneEntry;

// Every scene of the probe; a new scene is one entry here.
const std::vector<SceneEntry>& SceneTable() {
    // A row holds the scene's name, its option summary, its help text and the function that makes
    // it. The table is static, so it is built on the first call and the pointer that main keeps to
    // a row stays valid until the program ends.
    static const std::vector<SceneEntry> table = {
        {"asynclist", "[--view H] [--space S] [--padding TOP BOTTOM]", UikitProbe::AsyncListHelp,
         UikitProbe::MakeAsyncListScene},
        {"swiper", "[--pages V H]", UikitProbe::SwiperHelp, UikitProbe::MakeSwiperScene},
        {"reorder", "", UikitProbe::ReorderHelp, UikitProbe::MakeReorderScene},
        {"ticker", "[--loop]", UikitProbe::TickerHelp, UikitProbe::MakeTickerScene},
        {"widgets", "", UikitProbe::WidgetsHelp, UikitProbe::MakeWidgetsScene},
        {"images", "", UikitProbe::ImagesHelp, UikitProbe::MakeImagesScene},
        {"text", "--keys FILE", UikitProbe::TextHelp, UikitProbe::MakeTextScene},
        {"nativeinput", "[--native]", UikitProbe::NativeInputHelp, UikitProbe::MakeNativeInputScene},
        {"screens", "[--camera] [--fixed KIND,...]", UikitProbe::ScreensHelp, UikitProbe::MakeScreensScene},
        {"common", "", UikitProbe::CommonHelp, UikitProbe::MakeCommonScene},
        {"filter", "", UikitProbe::FilterHelp, UikitProbe::MakeFilterScene},
        {"deco", "", UikitProbe::DecoHelp, UikitProbe::MakeDecoScene},
        {"items", "--fixture FILE [--tz ±HH:MM]", UikitProbe::ItemsHelp, UikitProbe::MakeItemsScene},
        {"postcell", "", UikitProbe::PostCellHelp, UikitProbe::MakePostCellScene},
        {"shop", "--fixture FILE [--tz ±HH:MM] [--now MS]", UikitProbe::ShopHelp, UikitProbe::MakeShopScene},
    };
    return table;
}

void PrintUsage() {
    // The text is itself the format string, so a percent sign added to it would have to be
    // doubled. The scenes' help texts below are passed as %s arguments and are free of that rule.
    std::printf(
        "usage: uikit-probe [--out DIR] [--screen W H] [--dpi D] [--safe-area X Y W H] SCENE [OPTIONS] < SCRIPT\n"
        "Builds one scene headless under the test clock (frames of 1/60 s, wall clock from\n"
        "2026-01-01T00:00:00Z; screen 750 x 1334 px at 326 dpi unless given; one overlay canvas with a\n"
        "reference of 750 x 1334, expand) and runs the script on stdin against it.\n"
        "Each line is echoed as \"> LINE\"; events print as \"F WHAT...\", F the frame they were raised in\n"
        "(0 while the scene is built); answers to queries print at once. Positions are screen pixels from\n"
        "the top-left corner, y down; scene rectangles X Y W H are canvas units on the same axes; texts are\n"
        "JSON strings.\n"
        "common commands (frames run after each: tap 2, drag N+1, shot and print none, others 1):\n"
        "  frames N | wait S | timescale S | down X Y [ID] | move X Y [ID] | up X Y [ID]\n"
        "  multi ID:X,Y... | release ID... | tap X Y | drag X1 Y1 X2 Y2 N | back | shot NAME | print\n"
        "scenes:\n");
    // No line break follows the help, because each help text must end with its own.
    for (const SceneEntry& entry : SceneTable()) std::printf("  %s %s\n%s", entry.name, entry.usage, entry.help);
}

}  // namespace

int main(int argc, char** argv) {
    // Three outcomes are told apart here: a UsageError ends with code 2, an empty optional prints
    // the usage and ends with 0, and a value goes on to the scene.
    std::optional<UikitProbe::Options> options;
    try {
        options = UikitProbe::ParseOptions(argc, argv);
    } catch (const UikitProbe::UsageError& error) {
        std::fprintf(stderr, "uikit-probe: %s\n", error.message.c_str());
        return 2;
    }
    if (!options) {
        PrintUsage();
        return 0;
    }
    const SceneEntry* entry = nullptr;
    // The search runs through the whole table without stopping, so if two rows shared a name the
    // later one would be used. It is done before the harness exists, so a misspelt name costs no
    // engine start.
    for (const SceneEntry& candidate : SceneTable())
        if (options->scene == candidate.name) entry = &candidate;
    if (!entry) {
        std::fprintf(stderr, "uikit-probe: unknown scene: %s\n", options->scene.c_str());
        return 2;
    }
    int status = 0;
    try {
        // Declared before the scene, so the harness is destroyed after it, also when an exception
        // unwinds this block. Scenes rely on that, as they keep a reference to the harness.
        UikitProbe::Harness harness(*options);
        // Scenes check their own options while they are made, which is why a UsageError can still
        // arrive here after ParseOptions has succeeded.
        std::unique_ptr<UikitProbe::Scene> scene = entry->make(harness, options->sceneOptions);
        harness.Run(std::cin, *scene);
        // Destroys the scene inside the try block while the harness is still whole, so whatever
        // its teardown prints comes before the final flush.
        scene.reset();
    } catch (const UikitProbe::UsageError& error) {
        // Standard output may be buffered, so it is flushed before the error is written. When both
        // streams go to one place, the lines printed up to the failure then stand ahead of the
        // message.
        std::fflush(stdout);
        std::fprintf(stderr, "uikit-probe: %s\n", error.message.c_str());
        status = 2;
    } catch (const UikitProbe::ScriptError& error) {
        std::fflush(stdout);
        std::fprintf(stderr, "uikit-probe: %s\n", error.message.c_str());
        // A malformed script line shares code 2 with a bad option, which leaves 1 for failures of
        // the engine.
        status = 2;
    } catch (const std::exception& error) {
        // Takes the remaining standard exceptions, and their code is the only one that does not
        // blame the command line or the script.
        std::fflush(stdout);
        std::fprintf(stderr, "uikit-probe: %s\n", error.what());
        status = 1;
    }
    std::fflush(stdout);
    return status;
}
