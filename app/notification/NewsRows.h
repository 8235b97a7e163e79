#pragma once

#include <cstdint>
#include <string>

#include "engine/rx/ReactiveProperty.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"
#include "proto/news.pb.h"

namespace Tamsine::UI::Notification {

// The rows of the news tab: one notice, and the official social-network account at the top.
class NewsListItem {
public:
    class Data final : public Brivel::AsyncScrollListView::AsyncListItemData {
    public:
        Data(std::uint64_t id, std::string newsId, pb::NewsInfo::Category category, std::string title,
             std::string dateStr, std::string bannerUrl, bool isRead, bool isCommentEnabled,
             Engine::Rx::ReadOnlyReactiveProperty<std::int64_t> commentCountRp)
            : AsyncListItemData(id),
              newsId(std::move(newsId)),
              category(category),
              title(std::move(title)),
              dateStr(std::move(dateStr)),
              bannerUrl(std::move(bannerUrl)),
              isRead(isRead),
              isCommentEnabled(isCommentEnabled),
              commentCountRp(std::move(commentCountRp)) {}
        const std::string newsId;
        const pb::NewsInfo::Category category;
        const std::string title;
        // Local time, "yyyy/M/d HH:mm".
        const std::string dateStr;
        const std::string bannerUrl;
        // The model flips it on a read and back when the server refuses the read.
        Engine::Rx::ReactiveProperty<bool> isRead;
        const bool isCommentEnabled;
        // Shared with the notice's NewsInfoModel: the comment screens keep it current.
        const Engine::Rx::ReadOnlyReactiveProperty<std::int64_t> commentCountRp;
    };
};

class SnsListItem {
public:
    class Data final : public Brivel::AsyncScrollListView::AsyncListItemData {
    public:
        Data(std::uint64_t id, std::string url) : AsyncListItemData(id), Url(std::move(url)) {}
        // The official account's web address.
        const std::string Url;
    };
};

}  // namespace Tamsine::UI::Notification
