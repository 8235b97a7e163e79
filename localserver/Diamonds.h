#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "proto/wallet.pb.h"

namespace LocalServer {

// Diamond balances are decimal text; they are counted in billionths so that fractions spend exactly.
using Coins = __int128;
inline constexpr int CoinDigits = 9;
inline constexpr Coins CoinUnit = 1000000000;

// Nothing for text that is not DIGITS[.DIGITS] (at most 24 whole and 9 fraction digits); "" is 0.
std::optional<Coins> ParseCoins(const std::string& text);
// Whole units, then the fraction without trailing zeros.
std::string CoinText(Coins value);

enum class DiamondSpend { Spent, Short, Unreadable };
// Spends `price` diamonds, free ones first, then paid ones. Nothing is changed unless Spent; then
// `taken` (when given) holds the free and paid parts spent.
DiamondSpend SpendDiamonds(pb::Wallet& wallet, std::int32_t price, pb::Wallet* taken = nullptr);
// Adds each part of `amount` to the same part of `wallet`; false, and nothing changed, when a
// balance cannot be read.
bool AddDiamonds(pb::Wallet& wallet, const pb::Wallet& amount);

}  // namespace LocalServer
