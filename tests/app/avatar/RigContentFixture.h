#pragma once

// The generated catalogue of the build tree behind the avatar, room and post-rig creators, for
// tests that draw through the real rig.

#include <gtest/gtest.h>

#include <memory>

#include "app/avatar/AvatarCreator.h"
#include "app/avatar/ThumbnailCreator.h"
#include "app/post/PostAtelierCreator.h"
#include "app/room/RoomCreator.h"
#include "engine/core/Paths.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/TestClock.h"
#include "engine/render/CameraRenderer.h"
#include "tools/AvatarContentSource.h"
#include "tools/ContentSession.h"

#ifndef PLUMETTA_TEST_AVATAR_CONTENT
#error "PLUMETTA_TEST_AVATAR_CONTENT names the generated catalogue"
#endif

namespace RigContentTesting {

class RigContentFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The content session sets the platform it serves; the tests after these keep their own.
        platform = Engine::SystemInfo::platform();
        source.Take("--content", PLUMETTA_TEST_AVATAR_CONTENT);
        source.Open();
        session = std::make_unique<Tools::ContentSession>(clock, source.base());
        ASSERT_TRUE(session->LoadManifest());
        Tamsine::AvatarCreator::SetManager(&session->asset(), nullptr, source.items());
        Tamsine::RoomCreator::SetManager(&session->asset(), source.items());
        Tamsine::Post::PostAtelierCreator::SetManager(source.items(), &session->asset().PostFilter());
        Engine::CameraRenderer::Install(false);
    }
    void TearDown() override {
        creator.reset();
        session.reset();
        Tamsine::AvatarCreator::ResetForTest();
        Tamsine::RoomCreator::ResetForTest();
        Tamsine::Post::PostAtelierCreator::SetManager(nullptr, nullptr);
        Engine::SystemInfo::SetPlatform(platform);
    }

    Engine::RuntimePlatform platform{};
    Engine::TestClock clock;
    Engine::ScopedPaths paths;
    Tools::AvatarContentSource source;
    std::unique_ptr<Tools::ContentSession> session;
    std::unique_ptr<Tamsine::ThumbnailCreator> creator = std::make_unique<Tamsine::ThumbnailCreator>(true);
};

}  // namespace RigContentTesting
