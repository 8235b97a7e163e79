#include "app/savedata/db/LocalDbAccessor.h"

#include <algorithm>
#include <system_error>

#include "app/notification/LocalPushType.h"
#include "app/savedata/db/ColorValueMapper.h"
#include "app/savedata/db/LocalDbFile.h"
#include "app/savedata/db/MigrationExecutor.h"
#include "app/savedata/db/Vector3ValueMapper.h"
#include "engine/core/CultureInfo.h"
#include "engine/core/Debug.h"
#include "engine/core/SystemInfo.h"
#include "framework/docdb/DocDbException.h"
#include "proto/chat.pb.h"
#include "proto/item_enum.pb.h"

namespace fs = std::filesystem;

namespace Tamsine::SaveData {

namespace {

constexpr std::string_view ChatMessagePrefix = "ChatMessage";

const DocumentMapper& BuildLocalDbMapper() {
    static const DocumentMapper mapper = [] {
        DocumentMapper built;
        built.RegisterEnumAsInteger<pb::ChatMessageType_Enum>();
        built.RegisterEnumAsInteger<pb::ItemCategory>();
        built.RegisterEnumAsInteger<LocalPushType>();
        built.RegisterType<Engine::Vector3>(ValueMapper::Vector3ValueMapper::Serialize,
                                            ValueMapper::Vector3ValueMapper::Deserialize);
        built.RegisterType<Engine::Color>(ValueMapper::ColorValueMapper::Serialize,
                                          ValueMapper::ColorValueMapper::Deserialize);
        // Stored texts keep their blanks.
        built.SetTrimWhitespace(false);
        return built;
    }();
    return mapper;
}

void WipeSecret(std::string& text) {
    volatile char* bytes = text.data();
    for (std::size_t i = 0; i < text.size(); ++i) bytes[i] = 0;
    text.clear();
}

bool StartsWithMemberName(std::string_view name) {
    for (const auto& member : Engine::Enums::Members<LocalDbCollectionName>())
        if (name.starts_with(member.name)) return true;
    return false;
}

template <class Accessor, class... Args>
Accessor& MakeAccessorOnce(std::unique_ptr<Accessor>& slot, Args&&... args) {
    if (!slot) slot = std::make_unique<Accessor>(std::forward<Args>(args)...);
    return *slot;
}

}  // namespace

const DocumentMapper& LocalDbAccessor::Mapper() { return BuildLocalDbMapper(); }

LocalDbAccessor::LocalDbAccessor(std::string_view userKey)
    : databaseName_(LocalDbFile::DatabaseName), password_(LocalDbFile::Password()) {
    ChangeUserKey(userKey);
    DropUndefinedCollections();
}

LocalDbAccessor::~LocalDbAccessor() {
    connection_.reset();
    WipeSecret(password_);
}

// ---- opening

template <class T>
TypedCollection<T> LocalDbAccessor::Collection(LocalDbCollectionName name, std::string_view subKey) {
    auto& database = OpenDatabase();
    return TypedCollection<T>(database.GetCollection(LocalDbCollectionNameExtension::ToKey(name, subKey)), *mapper_);
}

template <class T>
CollectionProvider<T> LocalDbAccessor::Provider(LocalDbCollectionName name) {
    return [this, name] { return Collection<T>(name); };
}

Brivel::DocDb::Database& LocalDbAccessor::OpenDatabase() {
    if (connection_) return *connection_;
    if (!mapper_) mapper_ = &Mapper();
    const fs::path path = LocalDbFile::FilePath(userKey_, databaseName_);
    const auto key = LocalDbFile::Key(password_, databaseName_);
    try {
        connection_ = std::make_unique<Brivel::DocDb::Database>(path, key, LocalDbFile::Options());
    } catch (const Brivel::DocDb::DatabaseUnreadableException& e) {
        // Rather a fresh file than an app that cannot start; the old one stays for inspection.
        MoveDamagedFileAside(path, e.Message());
        connection_ = std::make_unique<Brivel::DocDb::Database>(path, key, LocalDbFile::Options());
    }
    return *connection_;
}

void LocalDbAccessor::MoveDamagedFileAside(const fs::path& path, const std::string& reason) {
    const std::string stamp =
        Engine::DateTime::UtcNow().ToString("yyyyMMddHHmmss", Engine::CultureInfo::InvariantCulture());
    fs::path aside = path.string() + ".damaged-" + stamp;
    std::error_code error;
    for (int attempt = 2; fs::exists(aside, error); ++attempt)
        aside = path.string() + ".damaged-" + stamp + "-" + std::to_string(attempt);
    Brivel::DocDb::Database::MoveFiles(path, aside);
    Engine::Debug::LogWarning("The local database " + path.filename().string() + " could not be opened (" + reason +
                              "); it was moved to " + aside.filename().string() + " and a new one was started.");
}

// ---- life cycle

void LocalDbAccessor::ChangeUserKey(std::string_view userKey) {
    Dispose();
    userKey_ = std::string(userKey);
    const auto last = Versions().GetLastVersionData();
    const std::optional<std::string> lastClientVersion =
        last ? std::optional<std::string>(last->ClientVersion) : std::nullopt;
    Migrate::MigrationExecutor::Execute(*this, lastClientVersion);
    const std::string appVersion = Engine::SystemInfo::appVersion();
    if (!lastClientVersion || lastClientVersion->empty() || *lastClientVersion != appVersion)
        Versions().SaveVersions(appVersion, Engine::SystemInfo::engineVersion());
}

void LocalDbAccessor::DropUndefinedCollections() {
    auto& database = OpenDatabase();
    for (const auto& name : database.GetCollectionNames()) {
        if (StartsWithMemberName(name)) continue;
        database.DropCollection(name);
        droppedCollections_.push_back(name);
    }
}

void LocalDbAccessor::Dispose() {
    connection_.reset();
    if (tutorialDataAccessor_) tutorialDataAccessor_->Dispose();
    if (promptDataAccessor_) promptDataAccessor_->Dispose();
}

void LocalDbAccessor::Disconnect() {
    // The held tutorial and prompt documents stay: nothing else writes the file while it is
    // closed, and their parts may still be changed and saved after the app regains focus.
    connection_.reset();
}

void LocalDbAccessor::DeleteDB() {
    Dispose();
    Brivel::DocDb::Database::DeleteFiles(LocalDbFile::FilePath(userKey_, databaseName_));
}

void LocalDbAccessor::DeleteChatCache() {
    auto& database = OpenDatabase();
    for (const auto& name : database.GetCollectionNames())
        if (std::string_view(name).starts_with(ChatMessagePrefix)) database.DropCollection(name);
}

void LocalDbAccessor::DeleteTutorialData() {
    OpenDatabase().DropCollection(LocalDbCollectionNameExtension::ToKey(LocalDbCollectionName::Tutorial));
    if (tutorialDataAccessor_) tutorialDataAccessor_->Dispose();
}

// ---- accessors

SaveData::VersionDataAccessor& LocalDbAccessor::Versions() {
    return MakeAccessorOnce(versionDataAccessor_, Provider<VersionData>(LocalDbCollectionName::Version));
}

SaveData::IVersionDataAccessor& LocalDbAccessor::VersionDataAccessor() { return Versions(); }

SaveData::StampHistoryAccessor& LocalDbAccessor::StickerHistory() {
    return MakeAccessorOnce(stickerHistory_,
                      Provider<SaveData::StampHistoryAccessor::StickerHistory>(LocalDbCollectionName::StickerHistory),
                      100);
}

SaveData::StampSearchHistoryAccessor& LocalDbAccessor::CoordStickerSearchHistory() {
    return MakeAccessorOnce(coordStickerSearchHistory_,
                      Provider<SaveData::StampSearchHistoryAccessor::HistoryData>(
                          LocalDbCollectionName::CoordStickerSearchHistory),
                      50);
}

SaveData::StampSearchHistoryAccessor& LocalDbAccessor::StickerSearchHistory() {
    return MakeAccessorOnce(
        stickerSearchHistory_,
        Provider<SaveData::StampSearchHistoryAccessor::HistoryData>(LocalDbCollectionName::StickerSearchHistory), 50);
}

SaveData::StampHistoryAccessor& LocalDbAccessor::GifHistory() {
    return MakeAccessorOnce(gifHistory_,
                      Provider<SaveData::StampHistoryAccessor::StickerHistory>(LocalDbCollectionName::GifHistory), 8);
}

SaveData::StampSearchHistoryAccessor& LocalDbAccessor::GifSearchHistory() {
    return MakeAccessorOnce(
        gifSearchHistory_,
        Provider<SaveData::StampSearchHistoryAccessor::HistoryData>(LocalDbCollectionName::GifSearchHistory), 50);
}

SaveData::ChatMessageAccessor& LocalDbAccessor::ChatMessageAccessor() {
    using Message = SaveData::ChatMessageAccessor::Message;
    return MakeAccessorOnce(chatMessageAccessor_, PartnerCollectionProvider<Message>([this](const std::string& mid) {
                          return Collection<Message>(LocalDbCollectionName::ChatMessage, mid);
                      }));
}

SaveData::SimpleStringAccessor& LocalDbAccessor::ViewedPostIdsHistory() {
    return MakeAccessorOnce(viewedPostIdsHistory_,
                      Provider<SaveData::SimpleStringAccessor::Data>(LocalDbCollectionName::ViewedPostIds));
}

SaveData::ActivityTimestampAccessor& LocalDbAccessor::ActivityTimestampAccessor() {
    return MakeAccessorOnce(activityTimestampAccessor_,
                      Provider<SaveData::ActivityTimestampAccessor::Data>(LocalDbCollectionName::ActivityNotify));
}

SaveData::TutorialData::TutorialDataAccessor& LocalDbAccessor::TutorialDataAccessor() {
    return MakeAccessorOnce(tutorialDataAccessor_,
                      Provider<SaveData::TutorialData::TutorialDataAccessor::Data>(LocalDbCollectionName::Tutorial));
}

SaveData::NotificationDataAccessor& LocalDbAccessor::NotificationDataAccessor() {
    return MakeAccessorOnce(
        notificationDataAccessor_,
        Provider<SaveData::NotificationDataAccessor::NotificationReceiveData>(LocalDbCollectionName::Notification));
}

SaveData::TrackEventCountAccessor& LocalDbAccessor::TrackEventCountAccessor() {
    return MakeAccessorOnce(trackEventCountAccessor_,
                      Provider<SaveData::TrackEventCountAccessor::Data>(LocalDbCollectionName::TrackEventCount));
}

SaveData::PromptData::PromptDataAccessor& LocalDbAccessor::PromptDataAccessor() {
    return MakeAccessorOnce(promptDataAccessor_,
                      Provider<SaveData::PromptData::PromptDataAccessor::Data>(LocalDbCollectionName::PromptData));
}

SaveData::SimpleStringAccessor& LocalDbAccessor::NewGetItemIdCache() {
    return MakeAccessorOnce(newGetItemIdCache_,
                      Provider<SaveData::SimpleStringAccessor::Data>(LocalDbCollectionName::NewGetItemIdCache));
}

SaveData::LocalPushCacheAccessor& LocalDbAccessor::LocalPushCacheAccessor() {
    return MakeAccessorOnce(localPushCacheAccessor_,
                      Provider<SaveData::LocalPushCacheAccessor::Data>(LocalDbCollectionName::LocalPushCache));
}

SaveData::SimpleStringAccessor& LocalDbAccessor::HideCampaignIdAccessor() {
    return MakeAccessorOnce(hideCampaignIdAccessor_,
                      Provider<SaveData::SimpleStringAccessor::Data>(LocalDbCollectionName::HideCampaignId));
}

SaveData::SelfPostLikeCountAccessor& LocalDbAccessor::SelfPostLikeCountAccessor() {
    return MakeAccessorOnce(selfPostLikeCountAccessor_,
                      Provider<SaveData::SelfPostLikeCountAccessor::Data>(LocalDbCollectionName::SelfPostLikeCount));
}

SaveData::ItemSortAccessor& LocalDbAccessor::CoordItemSortAccessor() {
    return MakeAccessorOnce(coordItemSortAccessor_,
                      Provider<SaveData::ItemSortAccessor::Data>(LocalDbCollectionName::CoordItemSort));
}

SaveData::PostTempDraftAccessor& LocalDbAccessor::PostTempDraftAccessor() {
    return MakeAccessorOnce(postTempDraftAccessor_,
                      Provider<SaveData::PostTempDraftAccessor::PostTempDraftData>(LocalDbCollectionName::PostDraftV2));
}

SaveData::RentalPostTempDraftAccessor& LocalDbAccessor::RentalPostTempDraftAccessor() {
    return MakeAccessorOnce(rentalPostTempDraftAccessor_,
                      Provider<SaveData::RentalPostTempDraftAccessor::RentalPostTempDraftData>(
                          LocalDbCollectionName::RentalPostDraftV2));
}

SaveData::PostDraftAccessor& LocalDbAccessor::PostDraftAccessor() {
    return MakeAccessorOnce(postDraftAccessor_,
                      Provider<SaveData::PostDraftAccessor::PostDraftData>(LocalDbCollectionName::PostDraftListV2));
}

Coord::CoordResetItemAccessor& LocalDbAccessor::CoordResetItemAccessor() {
    return MakeAccessorOnce(coordResetItemAccessor_,
                      Provider<Coord::CoordResetItemAccessor::ResetSetting>(LocalDbCollectionName::CoordResetSetting));
}

Coord::CoordResetStateAccessor& LocalDbAccessor::CoordResetStateAccessor() {
    return MakeAccessorOnce(coordResetStateAccessor_,
                      Provider<Coord::CoordResetStateAccessor::ResetState>(LocalDbCollectionName::CoordResetState));
}

SaveData::CoordPostSettingAccessor& LocalDbAccessor::CoordPostSettingAccessor() {
    return MakeAccessorOnce(coordPostSettingAccessor_, Provider<SaveData::CoordPostSettingAccessor::PostSettingData>(
                                                     LocalDbCollectionName::CoordPostSetting));
}

}  // namespace Tamsine::SaveData
