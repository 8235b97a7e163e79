/*
 * Keeps the server's settings record and answers limit queries from it, with built-in defaults
 * when there is none. Update makes one sub-table on first use and swaps its only row when the
 * checksum changes; the getters go through Record, which reads that row. CreateMasterData turns
 * the held state back into a message.
 */
#include "app/master/SettingRepository.h"

#include <utility>

namespace Tamsine::Master {
namespace {
// The sub-table holds a single row, so one fixed key is enough.
constexpr const char* recordKeySetting = "_";
}

std::vector<const IRepository*> SettingRepository::Repositories() const {
    std::vector<const IRepository*> list;
    for (const auto& table : tables) list.push_back(table.get());
    return list;
}

// Returns true only when the record was replaced. A new sub-table has no checksum, so its first
// table is taken even if that table's checksum is empty.
bool SettingRepository::Update(pb::MasterData table) {
    if (table.data_case() != pb::MasterData::kSetting) return false;
    if (tables.empty()) tables.push_back(std::make_unique<Repository<pb::SettingMaster>>(table.name()));
    auto& held = *tables.front();
    if (held.Checksum() && *held.Checksum() == table.checksum()) return false;
    held.SetChecksum(std::move(*table.mutable_checksum()));
    held.EmptyRows();
    held.Add(recordKeySetting, std::make_shared<const pb::SettingMaster>(std::move(*table.mutable_setting())));
    return true;
}

void SettingRepository::Clear() {
    if (!tables.empty()) tables.front()->Clear();
}

std::unique_ptr<pb::MasterData> SettingRepository::CreateMasterData(const std::string& name) const {
    if (tables.empty()) return nullptr;
    auto message = std::make_unique<pb::MasterData>();
    message->set_name(name);
    message->set_checksum(tables.front()->Checksum().value_or(std::string()));
    // Without a record, mutable_setting still selects the setting case, so the message carries an
    // empty record instead of no payload.
    if (auto record = Record())
        *message->mutable_setting() = *record;
    else
        message->mutable_setting();
    return message;
}

std::shared_ptr<const pb::SettingMaster> SettingRepository::Record() const {
    if (tables.empty() || tables.front()->Rows().empty()) return nullptr;
    return tables.front()->Rows().front();
}

int SettingRepository::MaxPostImageCount() const {
    auto record = Record();
    return record ? record->max_post_image_count() : DefaultMaxPostImageCount;
}

int SettingRepository::MaxPostPinCount() const {
    auto record = Record();
    return record && record->max_post_pin_count() != 0 ? record->max_post_pin_count() : DefaultMaxPostPinCount;
}

int SettingRepository::PresentRestrictDays() const {
    auto record = Record();
    return record ? record->present_restrict_days() : DefaultPresentRestrictDays;
}

}  // namespace Tamsine::Master
