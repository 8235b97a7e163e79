#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/avatar/ThumbnailCreator.h"
#include "app/user/UserSubModels.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/render/ImageCodec.h"
#include "engine/tasks/CancellationToken.h"

namespace ThumbnailCreatorTesting {

using Tamsine::ThumbnailCreator;
using Bytes = std::optional<std::vector<std::uint8_t>>;

struct Picture {
    Engine::DecodedImage image;
    std::array<std::uint8_t, 4> At(int x, int y) const {
        const auto* p = image.rgba.data() + (static_cast<std::size_t>(y) * image.width + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // Pixels that differ from the top-left one by more than the encoder's noise.
    int Marked() const {
        const auto bg = At(0, 0);
        int marked = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const auto p = At(x, y);
                int diff = 0;
                for (int c = 0; c < 3; ++c) diff = std::max(diff, std::abs(int(p[c]) - int(bg[c])));
                if (diff > 96) ++marked;
            }
        return marked;
    }
};

class ThumbnailCreatorTest : public ::testing::Test {
protected:
    Bytes Run(Engine::Task<Bytes> task) {
        for (int i = 0; i < 10 && !task.IsCompleted(); ++i) clock.Advance();
        EXPECT_TRUE(task.IsCompleted());
        return task.Result();
    }
    static Picture Decode(const std::vector<std::uint8_t>& file) {
        Picture picture;
        std::string error;
        EXPECT_TRUE(Engine::ImageCodec::Decode(file, picture.image, error)) << error;
        return picture;
    }
    static ThumbnailCreator::CreateParameter Items(std::vector<std::string> ids) {
        return {std::move(ids), {}, {}};
    }

    Engine::TestClock clock;
    ThumbnailCreator creator{true};
};

TEST_F(ThumbnailCreatorTest, AHeadThumbnailIs256SquareOnTheBackgroundWithTheItemIdsWritten) {
    const auto empty = Run(creator.CreateSingleThumbnailAsync(Items({}), ThumbnailCreator::ThumbnailType::Head,
                                                              ThumbnailCreator::ImageType::Png, Engine::Color(1, 1, 1, 1)));
    ASSERT_TRUE(empty);
    const auto blank = Decode(*empty);
    EXPECT_EQ(blank.image.type, Engine::ImageFileType::Png);
    EXPECT_EQ(blank.image.width, 256);
    EXPECT_EQ(blank.image.height, 256);
    EXPECT_EQ(blank.At(128, 128), (std::array<std::uint8_t, 4>{255, 255, 255, 255}));
    EXPECT_EQ(blank.Marked(), 0);

    const auto one = Run(creator.CreateSingleThumbnailAsync(Items({"dress_001"}), ThumbnailCreator::ThumbnailType::Head,
                                                            ThumbnailCreator::ImageType::Png, Engine::Color(1, 1, 1, 1)));
    const auto two = Run(creator.CreateSingleThumbnailAsync(Items({"dress_001", "hair_001"}),
                                                            ThumbnailCreator::ThumbnailType::Head,
                                                            ThumbnailCreator::ImageType::Png, Engine::Color(1, 1, 1, 1)));
    ASSERT_TRUE(one && two);
    EXPECT_GT(Decode(*one).Marked(), 0);
    EXPECT_EQ(Decode(*one).At(0, 0), (std::array<std::uint8_t, 4>{255, 255, 255, 255}));
    EXPECT_NE(*one, *two);
}

TEST_F(ThumbnailCreatorTest, JpegIsOpaqueAndPngKeepsATransparentBackground) {
    const auto jpeg = Run(creator.CreateSingleThumbnailAsync(Items({"a"}), ThumbnailCreator::ThumbnailType::Head,
                                                             ThumbnailCreator::ImageType::Jpg, Engine::Color(1, 1, 1, 0)));
    ASSERT_TRUE(jpeg);
    const auto opaque = Decode(*jpeg);
    EXPECT_EQ(opaque.image.type, Engine::ImageFileType::Jpeg);
    EXPECT_EQ(opaque.image.width, 256);
    EXPECT_FALSE(opaque.image.hasAlpha);
    EXPECT_GE(opaque.At(2, 2)[0], 250);

    const auto png = Run(creator.CreateSingleThumbnailAsync(Items({"a"}), ThumbnailCreator::ThumbnailType::Head,
                                                            ThumbnailCreator::ImageType::Png, Engine::Color(1, 1, 1, 0)));
    ASSERT_TRUE(png);
    EXPECT_EQ(Decode(*png).At(2, 2)[3], 0);
}

TEST_F(ThumbnailCreatorTest, TheParameterTakesTheAvatarsWornItemsInOrder) {
    Tamsine::ClientUser::AvatarData avatar(7);
    for (const char* id : {"hair_003", "glasses_003"}) {
        pb::EquippedItem item;
        item.set_id(id);
        avatar.fashionInfo().equippedItems.Add(item);
    }
    EXPECT_EQ(ThumbnailCreator::CreateParameter::CreateFromAvatarData(avatar).ItemIds,
              (std::vector<std::string>{"hair_003", "glasses_003"}));
}

TEST_F(ThumbnailCreatorTest, ACancelledRequestOrADisposedCreatorGivesNothing) {
    Engine::CancellationTokenSource cancelled;
    cancelled.Cancel();
    EXPECT_FALSE(Run(creator.CreateSingleThumbnailAsync(Items({"a"}), ThumbnailCreator::ThumbnailType::Head,
                                                        ThumbnailCreator::ImageType::Jpg, Engine::Color(1, 1, 1, 1),
                                                        cancelled.Token())));

    // Cancelled while waiting for the frame, and the creator destroyed meanwhile.
    Engine::CancellationTokenSource later;
    auto gone = std::make_unique<ThumbnailCreator>(true);
    auto pending = gone->CreateSingleThumbnailAsync(Items({"a"}), ThumbnailCreator::ThumbnailType::Head,
                                                    ThumbnailCreator::ImageType::Jpg, Engine::Color(1, 1, 1, 1));
    auto alsoPending = creator.CreateSingleThumbnailAsync(Items({"a"}), ThumbnailCreator::ThumbnailType::Head,
                                                          ThumbnailCreator::ImageType::Jpg, Engine::Color(1, 1, 1, 1),
                                                          later.Token());
    gone.reset();
    later.Cancel();
    EXPECT_FALSE(Run(std::move(pending)));
    EXPECT_FALSE(Run(std::move(alsoPending)));
}

TEST_F(ThumbnailCreatorTest, ATypeWithoutASizeIsRefused) {
    EXPECT_THROW(ThumbnailCreator::ConfigOf(ThumbnailCreator::ThumbnailType::None), Engine::ArgumentException);
    EXPECT_EQ(ThumbnailCreator::ConfigOf(ThumbnailCreator::ThumbnailType::Body).Height, 640);
}

}  // namespace ThumbnailCreatorTesting
