#pragma once

// The scenes of uikit-probe, one builder per scene; main.cpp lists them in its scene table.

#include <memory>
#include <string>
#include <vector>

#include "tools/uikit-probe/ProbeHarness.h"

namespace UikitProbe {

// asynclist: the virtualised scroll list.
extern const char* const AsyncListHelp;
std::unique_ptr<Scene> MakeAsyncListScene(Harness& harness, const std::vector<std::string>& options);

// swiper, reorder, ticker: the page swipers, the reorderable list and the ticker.
extern const char* const SwiperHelp;
extern const char* const ReorderHelp;
extern const char* const TickerHelp;
std::unique_ptr<Scene> MakeSwiperScene(Harness& harness, const std::vector<std::string>& options);
std::unique_ptr<Scene> MakeReorderScene(Harness& harness, const std::vector<std::string>& options);
std::unique_ptr<Scene> MakeTickerScene(Harness& harness, const std::vector<std::string>& options);

// widgets: the app's buttons, a toggle and the touch detectors.
extern const char* const WidgetsHelp;
std::unique_ptr<Scene> MakeWidgetsScene(Harness& harness, const std::vector<std::string>& options);
// images: the icon image, the raw image and the avatar thumbnail.
extern const char* const ImagesHelp;
std::unique_ptr<Scene> MakeImagesScene(Harness& harness, const std::vector<std::string>& options);

// text: the localised label and the input field.
extern const char* const TextHelp;
std::unique_ptr<Scene> MakeTextScene(Harness& harness, const std::vector<std::string>& options);

// nativeinput: the native edit text, the chat input bar and the keyboard height adjuster.
extern const char* const NativeInputHelp;
std::unique_ptr<Scene> MakeNativeInputScene(Harness& harness, const std::vector<std::string>& options);

// screens: the app's layer facade with its templates: screens, dialogs, toasts, loading, curtain.
extern const char* const ScreensHelp;
std::unique_ptr<Scene> MakeScreensScene(Harness& harness, const std::vector<std::string>& options);

// common: the app's common parts: item tile, user row, follow marks, balance, tabs, web pop-up.
extern const char* const CommonHelp;
std::unique_ptr<Scene> MakeCommonScene(Harness& harness, const std::vector<std::string>& options);

// filter: the item filter's sort, rarity and combined dialogs under the layer facade.
extern const char* const FilterHelp;
std::unique_ptr<Scene> MakeFilterScene(Harness& harness, const std::vector<std::string>& options);
// deco: the decoration draggers, the hashtag caption, the speech balloon and the text sticker.
extern const char* const DecoHelp;
std::unique_ptr<Scene> MakeDecoScene(Harness& harness, const std::vector<std::string>& options);

// items: the item pop-up against the local server, the outfit view and the reward animation.
extern const char* const ItemsHelp;
std::unique_ptr<Scene> MakeItemsScene(Harness& harness, const std::vector<std::string>& options);

// postcell: the post viewer's cell, its page dots, caption hashtag lines and render cell.
extern const char* const PostCellHelp;
std::unique_ptr<Scene> MakePostCellScene(Harness& harness, const std::vector<std::string>& options);

// shop: the item shop's gauge, badge, shop list, owned tickets and closed shops (ShopScene.h).
extern const char* const ShopHelp;
std::unique_ptr<Scene> MakeShopScene(Harness& harness, const std::vector<std::string>& options);

}  // namespace UikitProbe
