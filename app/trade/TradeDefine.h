#pragma once

#include <map>
#include <string>

#include "proto/trade.pb.h"

namespace Tamsine::Trade {

// The fixed texts of the trade screens: audience and history filter labels, and the failure message
// of each trade call. A value without an entry (SUCCESS, the audience NONE) reads as the empty text.
class TradeDefine {
public:
    TradeDefine() = delete;

    using OpenType = pb::TradeOpenType::Enum;
    using ListingResult = pb::ListingResponse::ResultType;
    using TradeResult = pb::TradeResponse::ResultType;
    using ReceiveItemResult = pb::ReceiveTradeItemResponse::ResultType;
    using HistoryFilter = pb::GetTradeHistoryListRequest::FilterType;
    using CancelResult = pb::CancelTradeResponse::ResultType;

    static const std::map<OpenType, std::string>& ListingTargetTypeToLabel();
    static const std::map<ListingResult, std::string>& ListingResultTypeToLabel();
    static const std::map<TradeResult, std::string>& TradeResultTypeToLabel();
    static const std::map<ReceiveItemResult, std::string>& ReceiveItemResultTypeToLabel();
    static const std::map<HistoryFilter, std::string>& FilterTypeToLabel();
    static const std::map<CancelResult, std::string>& CancelResultTypeToLabel();

    static const std::string& ToLabel(OpenType value);
    static const std::string& ToLabel(ListingResult value);
    static const std::string& ToLabel(TradeResult value);
    static const std::string& ToLabel(ReceiveItemResult value);
    static const std::string& ToLabel(HistoryFilter value);
    static const std::string& ToLabel(CancelResult value);
};

}  // namespace Tamsine::Trade
