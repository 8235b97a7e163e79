#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/master/IMaster.h"
#include "app/master/ISettingMaster.h"
#include "app/master/Repository.h"

namespace Tamsine::Master {

// The server's settings: one record per table. The first setting table's name makes the one
// sub-table; every later setting table, whatever its name, replaces its checksum and record.
class SettingRepository final : public IMaster, public ISettingMaster {
public:
    static constexpr int DefaultMaxPostImageCount = 1;
    static constexpr int DefaultMaxPostPinCount = 3;
    static constexpr int DefaultPresentRestrictDays = 30;

    const std::string& RepositoryKey() const override { return key; }
    std::vector<const IRepository*> Repositories() const override;
    bool Update(pb::MasterData table) override;
    void Clear() override;
    std::unique_ptr<pb::MasterData> CreateMasterData(const std::string& name) const override;
    pb::MasterData::DataCase PayloadCase() const override { return pb::MasterData::kSetting; }

    // 1 without a record; a record's 0 stays 0.
    int MaxPostImageCount() const override;
    // 3 without a record or when the record says 0.
    int MaxPostPinCount() const override;
    // 30 without a record.
    int PresentRestrictDays() const override;

    // The current record, or null.
    std::shared_ptr<const pb::SettingMaster> Record() const;

private:
    const std::string key = "SettingMaster";
    std::vector<std::unique_ptr<Repository<pb::SettingMaster>>> tables;
};

}  // namespace Tamsine::Master
