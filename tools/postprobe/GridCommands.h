/*
 * Declares the command set that opens a thumbnail grid and then acts on it line by line. The
 * presenter belongs to the ViewerCommands passed in, so viewer commands and grid commands work on
 * the same one, and opening another feed from either side can replace it. Run is the single entry
 * after construction; the private methods expect words it has already matched.
 */
#pragma once

// postprobe's thumbnail grids: a grid presenter over one of the probe's feeds becomes the viewer's
// presenter, its grid in front of the swipe viewer; taps, backs and the collab grid's header.

#include <functional>
#include <string>
#include <vector>

#include "tools/postprobe/ViewerCommands.h"

namespace Tamsine {
class LayerHandler;
namespace Post {
class FavoritePostModel;
class MixListPostModel;
class PostThumbPresenter;
}  // namespace Post
}  // namespace Tamsine

namespace PostProbe {

// Holds references to the layers, viewer, models and follow model, which must all outlive it. The
// two callbacks and the feed lookup are kept by value.
class GridCommands {
public:
    using Settle = ViewerCommands::Settle;
    using BadLine = ViewerCommands::BadLine;

    static constexpr const char* UsageLines =
        "Grids (a grid presenter becomes the viewer's presenter; the viewer commands act on it):\n"
        "  grid open FEED [emph]       the grid over FEED (home, tag, new, trend or one; emph marks the own\n"
        "                              posts), opened as a hub opens it, the viewer behind it\n"
        "  grid open fav               the favourites grid, which loads its first page itself\n"
        "  grid open collab POSTID FILTER   the collab grid of POSTID after the collab feed's first page\n"
        "                              (FILTER 1 mixes, 2 mash-ups)\n"
        "  grid tap I                  grid cell I | back (one back request) | back2 (two in one frame)\n"
        "  mode                        -> mode Full|List|Post\n"
        "  gridcount                   -> gridcount N empty B (the grid's cells and its empty mark)\n"
        "  mixheader                   -> mixheader owner MID follow B mix B mashup B count TEXT (the collab\n"
        "                              grid's header; mix and mashup: the button shows its allowed look)\n";

    GridCommands(Tamsine::LayerHandler& layers, ViewerCommands& viewer, ViewerCommands::FeedOf feedOf,
                 Tamsine::Post::FavoritePostModel& favorites, Tamsine::Post::MixListPostModel& collabs,
                 const Tamsine::IReadOnlyFollowModel& follows, Settle settle, BadLine badLine);
    GridCommands(const GridCommands&) = delete;
    GridCommands& operator=(const GridCommands&) = delete;

    // False when the line is none of these commands.
    bool Run(const std::vector<std::string>& words);

private:
    // Takes the whole line, so words[2] is the feed and must exist; Run ensures that.
    void Open(const std::vector<std::string>& words);
    void Tap(const std::string& index);
    void PrintCount() const;
    void PrintMixHeader() const;
    // Refuses the line when the viewer's presenter is not a grid.
    Tamsine::Post::PostThumbPresenter& Current() const;

    Tamsine::LayerHandler& layers;
    ViewerCommands& viewer;
    // Turns a feed name into its model; a null result is treated as an unknown name.
    ViewerCommands::FeedOf feedOf;
    Tamsine::Post::FavoritePostModel& favorites;
    Tamsine::Post::MixListPostModel& collabs;
    const Tamsine::IReadOnlyFollowModel& follows;
    Settle settle;
    BadLine badLine;
};

}  // namespace PostProbe
