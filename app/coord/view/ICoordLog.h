#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/coord/UiEvent.h"
#include "engine/rx/Observable.h"

namespace Tamsine::UI {

class LogData;

// The past-posts panel: the user's posts and bookmarked posts on two tabs.
class ICoordLog {
public:
    using GetSource = std::function<std::shared_ptr<LogData>(std::int32_t index)>;
    using OnBookmark = std::function<void(const std::string& postId, bool isOn)>;

    virtual ~ICoordLog() = default;

    // Starts on the Log tab; the close button carries Close in a post of several pictures,
    // ReturnToHome otherwise; the customise button is enabled only when count > 0.
    virtual void Setup(bool isMulti, bool isCollab, std::int32_t count, GetSource getSource, OnBookmark onBookmark) = 0;
    // Ends a pending more-load; the empty note of the current tab shows for 0.
    virtual void UpdateData(std::int32_t count, bool moveTop) = 0;
    // "{0}/{1}"
    virtual void UpdateBookmarkCount(std::int32_t count, std::int32_t max) = 0;
    // Log or Bookmark: remembers and colours the tab.
    virtual void OnChangeCategory(Coord::UiEvent tab) = 0;

    virtual Engine::Rx::Observable<Coord::UiEvent> UiEventObservable() = 0;
    // The tapped cell.
    virtual Engine::Rx::Observable<std::int32_t> SelectObservable() = 0;
    virtual Engine::Rx::Observable<bool> CustomObservable() = 0;
    // The current tab, once the list nears its end, and not again until UpdateData.
    virtual Engine::Rx::Observable<Coord::UiEvent> MoreLoadObservable() = 0;
};

}  // namespace Tamsine::UI
