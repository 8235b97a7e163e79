/*
 * Turns one shop summary message into a list entry: most fields are copied as they come, while the
 * picture address first has to pass the URL check in ThumbUrlOf.
 */
#include "app/itemshop/ListData.h"

#include "app/utility/text/StringExtension.h"

namespace Tamsine::ItemShop {
namespace {

// Only web addresses are loaded as pictures.
std::string ThumbUrlOf(const pb::ShopSummary& info) {
    if (!info.has_model_post()) return {};
    const std::string& url = info.model_post().thumb_url();
    return StringExtension::IsValidUrl(url) ? url : std::string{};
}

}  // namespace

// The badges are copied out of the message, so the entry stays usable after the response is gone.
ListData::ListData(const pb::ShopSummary& info, bool isRentalTutorial)
    : shopId(info.shop_id()),
      shopName(info.shop_name()),
      shopType(info.shop_type()),
      startTime(info.start_time()),
      endTime(info.end_time()),
      isNew(info.new_badge()),
      isCompleted(info.is_completed()),
      isGachaW(info.is_gacha_w()),
      isReprint(info.is_reprint()),
      hasWishItem(info.has_wish_item()),
      badges(info.badge_list().begin(), info.badge_list().end()),
      thumbUrl(ThumbUrlOf(info)),
      isRentalTutorial(isRentalTutorial) {}

}  // namespace Tamsine::ItemShop
