/*
 * Builds a JSON report and posts it to a webhook through an awaitable task. The Post overloads
 * start the matching PostAsync and let the task go; the error form packs its texts into a body and
 * one attachment, then takes the general form, which holds the checks for an empty body or
 * address. Outcomes, including standard exceptions during sending, end in the log rather than with
 * the caller.
 */
#include "framework/common/SlackBot.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/SystemInfo.h"
#include "engine/net/HttpClient.h"

namespace Brivel::Develop {
namespace {

// A webhook that never answers would hold the post forever.
constexpr double SlackPostTimeoutSeconds = 30;

// Parameters are taken by value because the coroutine outlives the call that started it. Its own
// shared pointer keeps the client alive even if the bot is destroyed while the post is under way.
Engine::Task<void> SendSlackPost(std::shared_ptr<Engine::Net::HttpClient> client, std::string url, std::string json) {
    try {
        Engine::Net::HttpOptions options;
        options.timeoutSeconds = SlackPostTimeoutSeconds;
        const Engine::Net::HttpResponse response =
            co_await client->PostAsync(std::move(url), std::move(json), SlackBot::ContentType, options);
        if (response.IsSuccess()) {
            Engine::Debug::Log("slack post done.");
        } else if (response.error == Engine::Net::HttpError::None) {
            Engine::Debug::LogWarning("slack post failed: HTTP " + std::to_string(response.statusCode));
        } else {
            Engine::Debug::LogWarning("slack post failed: no answer (" + Engine::Enums::ToString(response.error) +
                                      ", curl " + std::to_string(response.curlCode) + ")");
        }
    } catch (const std::exception& e) {
        // The client's errors carry no address; keep the message short all the same.
        Engine::Debug::LogWarning(std::string("slack post failed: ") + e.what());
    }
}

}  // namespace

SlackBot::SlackBot(std::string url, std::string username, std::string icon,
                   std::shared_ptr<Engine::Net::HttpClient> client)
    : url(std::move(url)), username(std::move(username)), icon(std::move(icon)), client(std::move(client)) {}

std::string SlackBot::Payload(const std::string& body, const std::vector<Attachment>& attachments) const {
    // The ordered variant writes keys in the order they are set here; the plain json type would
    // sort them by name.
    nlohmann::ordered_json payload;
    payload["username"] = username;
    payload["icon_emoji"] = icon;
    payload["text"] = Engine::SystemInfo::operatingSystem() + " | " + Engine::SystemInfo::deviceModel() + "\n" + body;
    // Set explicitly so that a post without attachments carries an empty array instead of lacking
    // the field.
    payload["attachments"] = nlohmann::ordered_json::array();
    for (const Attachment& attachment : attachments) {
        nlohmann::ordered_json item;
        item["text"] = attachment.text;
        item["color"] = attachment.color;
        payload["attachments"].push_back(std::move(item));
    }
    // Bytes that are no UTF-8 become U+FFFD rather than failing the report.
    return payload.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void SlackBot::Post(const std::string& error, const std::string& stackTrace, const std::string& customInfo) {
    PostAsync(error, stackTrace, customInfo).Forget();
}

void SlackBot::Post(const std::string& body, const std::vector<Attachment>& attachments) {
    PostAsync(body, attachments).Forget();
}

Engine::Task<void> SlackBot::PostAsync(const std::string& error, const std::string& stackTrace,
                                       const std::string& customInfo) {
    // The line break means this body is never empty, so the empty-body check does not stop an
    // error report.
    return PostAsync(customInfo + "\n" + error, {Attachment{stackTrace, ErrorColor}});
}

Engine::Task<void> SlackBot::PostAsync(const std::string& body, const std::vector<Attachment>& attachments) {
    if (body.empty()) return Engine::Tasks::CompletedTask();
    if (url.empty()) {
        Engine::Debug::LogWarning("slack post skipped: no webhook address is set (SlackHookUrl).");
        return Engine::Tasks::CompletedTask();
    }
    // Created on the first post that passes both checks and kept for later ones.
    if (!client) client = std::make_shared<Engine::Net::HttpClient>();
    // The payload is serialized before this function returns, so the caller's body and attachments
    // need not outlive the call, even when the task is not awaited.
    return SendSlackPost(client, url, Payload(body, attachments));
}

}  // namespace Brivel::Develop
