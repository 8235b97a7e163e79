#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/tasks/Task.h"

namespace Engine::Net {
class HttpClient;
}

namespace Brivel::Develop {

// Posts development reports to a chat webhook as JSON {username, icon_emoji, text, attachments}.
// The address is a secret of the install (the setting "SlackHookUrl"): it is never logged, and
// an empty one sends nothing. Each answered post is logged: "slack post done." after a 2xx
// answer, a warning with the status otherwise. Main thread only.
class SlackBot {
public:
    struct Attachment {
        std::string text;
        std::string color;
    };

    SlackBot(std::string url, std::string username, std::string icon,
             std::shared_ptr<Engine::Net::HttpClient> client = nullptr);

    // customInfo, a line break and error, with the stack trace as one attachment in "#D00000".
    void Post(const std::string& error, const std::string& stackTrace, const std::string& customInfo);
    // Fire and forget; an empty body sends nothing.
    void Post(const std::string& body, const std::vector<Attachment>& attachments);
    // The same, completing once the answer is logged (at once when nothing is sent).
    Engine::Task<void> PostAsync(const std::string& body, const std::vector<Attachment>& attachments);
    Engine::Task<void> PostAsync(const std::string& error, const std::string& stackTrace, const std::string& customInfo);

    // The JSON text of a post.
    std::string Payload(const std::string& body, const std::vector<Attachment>& attachments) const;

    static constexpr const char* ContentType = "application/json; charset=UTF-8";
    static constexpr const char* ErrorColor = "#D00000";

private:
    std::string url;
    std::string username;
    std::string icon;
    std::shared_ptr<Engine::Net::HttpClient> client;
};

}  // namespace Brivel::Develop
