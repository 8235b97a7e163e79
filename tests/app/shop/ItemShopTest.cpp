/*
 * Drives the shop model with its other collaborators null or empty: a list load ends at once, and
 * messages reach the recording action only until Dispose.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/itemshop/Model.h"

namespace {

class ItemShopTest : public ::testing::Test {
protected:
    std::vector<std::string> messages;
    // The action captures this, and messages is declared before model so that it is destroyed
    // after it.
    Tamsine::ItemShop::Model model{{},      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, [this](const std::string& text) {
                                       messages.push_back(text);
                                   }};
};

TEST_F(ItemShopTest, ModelMessagesGoToTheActionUntilDisposed) {
    model.ShowMessage("いいねに失敗しました");
    auto loading = model.LoadListAsync();
    EXPECT_TRUE(loading.IsCompleted()) << "without a server connection the list ends at once";
    model.Dispose();
    model.ShowMessage("late");
    auto late = model.LoadListAsync();
    EXPECT_TRUE(late.IsCompleted());
    // "late" came after Dispose, so one entry remains.
    EXPECT_EQ(messages, std::vector<std::string>{"いいねに失敗しました"});
    EXPECT_TRUE(model.ShopList().Value().empty());
}

}  // namespace
