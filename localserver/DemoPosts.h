#pragma once

#include <string>
#include <vector>

#include "proto/post.pb.h"

namespace LocalServer {

class Server;

// A few posts of three made-up users, dressed in the placeholder catalogue's items, so a new
// account sees a feed: solo posts with captions, tags and likes, one of two pictures.
class DemoPosts {
public:
    static std::vector<pb::PostInfo> Posts();
    // Every catalogue item id the posts wear or stand in.
    static std::vector<std::string> ItemIds();
    // Adds the posts and their users and lists them after what the recommendation and timeline
    // feeds already list.
    static void AddTo(Server& server);
};

}  // namespace LocalServer
