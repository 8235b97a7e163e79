/*
 * Checks that header fields keep their order and spelling as added, while lookup, replacement and
 * removal match names without regard to case. One name may hold several fields, so the tests also
 * settle which of them each operation touches.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/net/HttpHeaders.h"

namespace {

using Engine::Net::HttpHeaders;

std::vector<std::string> Lines(const HttpHeaders& headers) {
    std::vector<std::string> lines;
    for (const auto& h : headers) lines.push_back(h.name + ": " + h.value);
    return lines;
}

TEST(HttpHeadersTest, KeepsOrderAndCaseAndLooksUpIgnoringCase) {
    HttpHeaders headers;
    headers.Add("Set-Cookie", "a=1");
    headers.Add("ETag", "\"x\"");
    headers.Add("set-cookie", "b=2");
    EXPECT_EQ(Lines(headers), (std::vector<std::string>{"Set-Cookie: a=1", "ETag: \"x\"", "set-cookie: b=2"}));
    EXPECT_EQ(headers.Get("etag"), "\"x\"");
    EXPECT_EQ(headers.Get("SET-COOKIE"), "a=1");
    EXPECT_EQ(headers.GetAll("Set-Cookie"), (std::vector<std::string>{"a=1", "b=2"}));
    // Only case is ignored: the hyphen in E-Tag still counts, and Cookie does not match as a part
    // of Set-Cookie.
    EXPECT_FALSE(headers.Get("E-Tag"));
    EXPECT_FALSE(headers.Contains("Cookie"));
}

TEST(HttpHeadersTest, SetReplacesEveryFieldOfTheNameAtTheFirstPlace) {
    HttpHeaders headers;
    headers.Add("Accept", "*/*");
    headers.Add("X-Id", "1");
    headers.Add("Host", "h");
    headers.Add("x-id", "2");
    // Both X-Id fields go. The new one takes index 1, where the first stood, with the spelling
    // given to Set, and the duplicate after Host disappears.
    headers.Set("X-ID", "3");
    EXPECT_EQ(Lines(headers), (std::vector<std::string>{"Accept: */*", "X-ID: 3", "Host: h"}));
    headers.Set("New", "n");
    EXPECT_EQ(Lines(headers).back(), "New: n");
    headers.Remove("accept");
    EXPECT_EQ(Lines(headers), (std::vector<std::string>{"X-ID: 3", "Host: h", "New: n"}));
}

}  // namespace
