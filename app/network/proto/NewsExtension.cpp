/*
 * Looks up a category's tag in an array shifted by one: 1 reads index 0 and 10 reads index 9.
 */
#include "app/network/proto/NewsExtension.h"

#include <array>

namespace Tamsine {

const std::string& NewsExtension::ToLabel(pb::NewsInfo::Category category) {
    // Indexed by category - 1.
    static const std::array<std::string, 10> labels{
        "サービス情報", "不具合", "ニュース", "キャンペーン", "メンテナンス",
        "イベント",     "アップデート", "重要", "対応完了", "その他",
    };
    static const std::string none;
    const int number = static_cast<int>(category);
    // Must come before the subtraction, since 0 would turn into a huge std::size_t index.
    if (number < 1 || number > static_cast<int>(labels.size())) {
        return none;
    }
    return labels[static_cast<std::size_t>(number - 1)];
}

}  // namespace Tamsine
