#include "app/post/FeedPage.h"

#include <algorithm>

#include "app/post/Model.h"
#include "framework/core/R7Debug.h"

namespace Tamsine::Post::FeedPage {

PageRequest::PageRequest(std::shared_ptr<Engine::CancellationTokenSource> listCts,
                         const std::vector<Engine::CancellationToken>& tokens, Brivel::Net::RequestFlag flag)
    : listCts(std::move(listCts)), linked([&] {
          std::vector<Engine::CancellationToken> all{this->listCts->Token()};
          all.insert(all.end(), tokens.begin(), tokens.end());
          return Engine::CancellationTokenSource::CreateLinkedTokenSource(all);
      }()),
      args(std::make_shared<const Brivel::Net::RequestArgs>(flag, Brivel::Net::ErrorNotifyRule::Open, linked.Token())) {}

int PostsToApply(int received, const char* feed) {
    if (received <= MaxPostsOfPage) return std::max(0, received);
    Brivel::R7Debug::LogWarning(std::string(feed) + " page of " + std::to_string(received) + " posts: only the first " +
                                std::to_string(MaxPostsOfPage) + " are listed");
    return MaxPostsOfPage;
}

void AppendPage(Model& list, const google::protobuf::RepeatedPtrField<pb::PostInfo>& posts, const char* feed) {
    const int count = PostsToApply(posts.size(), feed);
    HeldScope scope(list.IgnoreViewUpdateScope());
    for (int i = 0; i < count; ++i) list.AddPostInfo(posts.Get(i), false, false);
}

std::string LastListedId(const Model& list) {
    const auto count = list.PostInfos().Count();
    return count == 0 ? std::string() : list.PostInfos()[count - 1]->postId;
}

}  // namespace Tamsine::Post::FeedPage
