// Master responses from the server (app/master/MasterHandler): any bytes parsed as a response
// and applied twice, then read through every reader. A refused table never reaches a repository,
// every sub-table's name is a table name, and every sub-table written back parses again.

#include <google/protobuf/stubs/logging.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/master/IBannedGiphyMaster.h"
#include "app/master/IBannedWordGiphySearchMaster.h"
#include "app/master/IItemMaster.h"
#include "app/master/IMaster.h"
#include "app/master/IPostCampaignMaster.h"
#include "app/master/IRepository.h"
#include "app/master/ISettingMaster.h"
#include "app/master/ITagCampaignMaster.h"
#include "app/master/IThemeMaster.h"
#include "app/master/MasterHandler.h"
#include "engine/core/Debug.h"
#include "fuzz/FuzzSupport.h"
#include "proto/master.pb.h"

namespace {
void QuietProtobuf(google::protobuf::LogLevel, const char*, int, const std::string&) {}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Debug::SetLogEnabled(false);
    // Text fields of invalid UTF-8 are refused with a log line each; the refusal is what counts.
    google::protobuf::SetLogHandler(&QuietProtobuf);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pb::GetMasterResponse response;
    if (!response.ParseFromArray(data, static_cast<int>(size))) return 0;
    Tamsine::MasterHandler master(nullptr, nullptr, nullptr, nullptr);
    pb::GetMasterResponse again = response;
    master.ApplyData(response);
    again.set_hash(again.hash() + "+");
    master.ApplyData(again);

    for (const auto& repository : master.Repositories()) {
        for (const Tamsine::Master::IRepository* table : repository->Repositories()) {
            Fuzz::Check(Tamsine::MasterHandler::IsTableName(table->Key()), "only table names become sub-tables");
            Fuzz::Check(table->Key().starts_with(repository->RepositoryKey()), "a sub-table has its repository's key");
            auto written = repository->CreateMasterData(table->Key());
            Fuzz::Check(written != nullptr, "every sub-table writes back");
            Fuzz::Check(written->data_case() == repository->PayloadCase(), "a written table is of its repository's kind");
            pb::MasterData parsed;
            Fuzz::Check(parsed.ParseFromString(written->SerializeAsString()), "a written table parses");
        }
    }
    for (const auto& row : master.Item().All()) {
        Tamsine::Master::IItemMaster::ItemData found;
        master.Item().TryGet(row->ItemId(), found);
        Fuzz::Check(!found || found->ItemId() == row->ItemId(), "an item is found under its own id");
    }
    master.Item().Keys();
    master.Theme().All();
    master.PostCampaign().GetValidCampaign();
    master.TagCampaign().GetValidCampaigns();
    master.TagCampaign().GetNextChangeValidTime();
    master.Setting().MaxPostPinCount();
    master.BannedGiphy().Contains(std::string(reinterpret_cast<const char*>(data), size));
    master.BannedWordGiphySearch().All();
    master.Clear();
    return 0;
}
