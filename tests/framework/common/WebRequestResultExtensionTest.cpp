#include <gtest/gtest.h>

#include "engine/net/HttpResultKind.h"
#include "framework/common/WebRequestResultExtension.h"

namespace {

using Brivel::WebRequestResultExtension;
using Engine::Net::HttpResultKind;

TEST(WebRequestResultExtensionTest, OnlyTheThreeErrorKindsAreErrors) {
    EXPECT_FALSE(WebRequestResultExtension::IsError(HttpResultKind::InProgress));
    EXPECT_FALSE(WebRequestResultExtension::IsError(HttpResultKind::Success));
    EXPECT_TRUE(WebRequestResultExtension::IsError(HttpResultKind::ConnectionError));
    EXPECT_TRUE(WebRequestResultExtension::IsError(HttpResultKind::ProtocolError));
    EXPECT_TRUE(WebRequestResultExtension::IsError(HttpResultKind::DataProcessingError));
    Engine::Net::HttpResponse notFound;
    notFound.statusCode = 404;
    EXPECT_TRUE(WebRequestResultExtension::IsError(notFound));
}

}  // namespace
