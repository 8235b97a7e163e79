#pragma once

#include <string>

#include "app/coord/UiEvent.h"
#include "app/coord/model/LogPostInfo.h"
#include "engine/rx/ReactiveProperty.h"

namespace Tamsine::UI {

// One row of the past-posts panel; made and owned by the log model, new records for every first
// page.
class LogData {
public:
    LogData(Coord::UiEvent uiEvent, std::string postId, Coord::LogPostInfo postInfo, std::string thumbUrl,
            bool isBookmark)
        : UiEvent(uiEvent),
          PostId(std::move(postId)),
          PostInfo(std::move(postInfo)),
          ThumbUrl(std::move(thumbUrl)),
          IsBookmark(isBookmark),
          IsSelect(false) {}

    // The tab the row was loaded for.
    Coord::UiEvent UiEvent;
    std::string PostId;
    Coord::LogPostInfo PostInfo;
    std::string ThumbUrl;
    Engine::Rx::ReactiveProperty<bool> IsBookmark;
    Engine::Rx::ReactiveProperty<bool> IsSelect;
};

}  // namespace Tamsine::UI
