/*
 * Turns decimal balance text into exact integers and back, and spends from or adds to a wallet
 * using those integers. Both wallet operations parse every balance they need before writing one,
 * so a refusal leaves the wallet as it was.
 */
#include "localserver/Diamonds.h"

#include <algorithm>

namespace LocalServer {
namespace {

// Keeps a parsed value below 10^33, far under the __int128 limit of about 1.7 * 10^38, so neither
// scaling nor adding two balances overflows.
constexpr std::size_t MaxCoinWholeDigits = 24;

}  // namespace

std::optional<Coins> ParseCoins(const std::string& text) {
    if (text.empty()) return Coins(0);
    const auto point = text.find('.');
    const auto whole = text.substr(0, point);
    const auto fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
    // A missing whole part such as ".5" is refused, and the next check refuses "5.".
    if (whole.empty() || whole.size() > MaxCoinWholeDigits || fraction.size() > CoinDigits) return std::nullopt;
    if (point != std::string::npos && fraction.empty()) return std::nullopt;
    Coins value = 0;
    for (char c : whole) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    Coins part = 0;
    // Pads the fraction to nine digits: "1.05" gives 050000000, so the result is 1050000000. A
    // second point ends up in the fraction and fails the digit test.
    for (std::size_t i = 0; i < CoinDigits; ++i) {
        const char c = i < fraction.size() ? fraction[i] : '0';
        if (c < '0' || c > '9') return std::nullopt;
        part = part * 10 + (c - '0');
    }
    return value * CoinUnit + part;
}

// Expects a value of 0 or more. The do loop runs at least once, so zero becomes "0".
std::string CoinText(Coins value) {
    auto whole = value / CoinUnit;
    auto part = value % CoinUnit;
    std::string text;
    do {
        text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(whole % 10)));
        whole /= 10;
    } while (whole > 0);
    if (part == 0) return text;
    std::string digits(CoinDigits, '0');
    // Filling from the right keeps leading zeros: 50000000 becomes "050000000", then "05" once
    // trimmed.
    for (int i = CoinDigits - 1; i >= 0; --i) {
        digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + static_cast<int>(part % 10));
        part /= 10;
    }
    digits.erase(digits.find_last_not_of('0') + 1);
    return text + "." + digits;
}

DiamondSpend SpendDiamonds(pb::Wallet& wallet, std::int32_t price, pb::Wallet* taken) {
    const auto paid = ParseCoins(wallet.primary_paid_coin());
    const auto free = ParseCoins(wallet.primary_free_coin());
    if (!paid || !free) return DiamondSpend::Unreadable;
    const Coins cost = static_cast<Coins>(price) * CoinUnit;
    if (*paid + *free < cost) return DiamondSpend::Short;
    // With 3.5 free, 10 paid and a price of 5, this takes 3.5 free and 1.5 paid, leaving 0 and
    // 8.5. The check above ensures the paid part covers the rest.
    const Coins fromFree = std::min(*free, cost);
    wallet.set_primary_free_coin(CoinText(*free - fromFree));
    wallet.set_primary_paid_coin(CoinText(*paid - (cost - fromFree)));
    if (taken) {
        taken->set_primary_free_coin(CoinText(fromFree));
        taken->set_primary_paid_coin(CoinText(cost - fromFree));
    }
    return DiamondSpend::Spent;
}

// Accepts the `taken` wallet of SpendDiamonds, which gives a spend back in its original free and
// paid split.
bool AddDiamonds(pb::Wallet& wallet, const pb::Wallet& amount) {
    const auto paid = ParseCoins(wallet.primary_paid_coin());
    const auto free = ParseCoins(wallet.primary_free_coin());
    const auto addPaid = ParseCoins(amount.primary_paid_coin());
    const auto addFree = ParseCoins(amount.primary_free_coin());
    if (!paid || !free || !addPaid || !addFree) return false;
    wallet.set_primary_paid_coin(CoinText(*paid + *addPaid));
    wallet.set_primary_free_coin(CoinText(*free + *addFree));
    return true;
}

}  // namespace LocalServer
