#pragma once

// postprobe's post viewer: one PostPresenter over one of the probe's feeds, driven by swipes and
// taps on the real viewer screen, with what it does printed line by line.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/rx/Disposable.h"

namespace Tamsine {
class IReadOnlyFollowModel;
class LayerHandler;
class ThumbTextureFactory;
namespace Post {
class Model;
class PostPresenter;
}  // namespace Post
}  // namespace Tamsine

namespace PostProbe {

class ViewerCommands {
public:
    using FeedOf = std::function<Tamsine::Post::Model*(const std::string&)>;
    using Settle = std::function<void()>;
    // Throws the probe's usage error for a bad line.
    using BadLine = std::function<void(const std::string&)>;

    static constexpr const char* UsageLines =
        "Viewer (a post viewer presenter over one feed; the feed is loaded with its own commands first):\n"
        "  viewer open FEED [through]  FEED home, fav, tag, collab, new, trend or one; through: the back key\n"
        "                              passes the viewer | viewer close (the header's back) | viewer clear\n"
        "  swipe down|up               one post | hswipe left|right  one picture\n"
        "  overscroll top|bottom       a pull past the first or last post beyond the threshold\n"
        "  pull top FRACTION           a pull past the first post by that part of a page, released\n"
        "  caption unfold|fold | lock on|off | touch on|off (a finger on the current picture)\n"
        "  pinch begin|spread|close|end | ui EVENT (a post event of the current cell by name)\n"
        "  follow (the current owner's follow button) | sheet I (button I of the open bottom sheet)\n"
        "  reloadtop [force] | live -> live V H | live none\n"
        "Viewer lines: index V H, render V H, thumbreq V H, emit STREAM PAYLOAD, vibrate, message TEXT,\n"
        "sheet TEXT.\n";

    ViewerCommands(Tamsine::LayerHandler& layers, const Tamsine::IReadOnlyFollowModel& follows, FeedOf feedOf,
                   Settle settle, BadLine badLine);
    ~ViewerCommands();
    ViewerCommands(const ViewerCommands&) = delete;
    ViewerCommands& operator=(const ViewerCommands&) = delete;

    // False when the line is no viewer command.
    bool Run(const std::vector<std::string>& words);
    // Prints what appeared since the last call: toasts, sheets and vibrations.
    void PrintScreens();
    // Ends the presenter before the lists it shows.
    void Dispose();

private:
    class Presenter;

    void Open(const std::vector<std::string>& words);
    void Watch();
    void Swipe(float travel, bool horizontal);
    void Pinch(const std::string& kind);
    void RunUi(const std::string& name);
    void RunSheet(const std::string& index);
    void PrintLive() const;
    Tamsine::Post::PostPresenter& Current() const;

    Tamsine::LayerHandler& layers;
    const Tamsine::IReadOnlyFollowModel& follows;
    FeedOf feedOf;
    Settle settle;
    BadLine badLine;
    std::unique_ptr<Tamsine::ThumbTextureFactory> factory;
    std::unique_ptr<Presenter> presenter;
    std::string feedName;
    Engine::CompositeDisposable streams;
    std::pair<std::int32_t, std::int32_t> lastIndex{0, 0};
    std::set<std::int32_t> reportedScreens;
    std::size_t reportedVibrations = 0;
};

}  // namespace PostProbe
