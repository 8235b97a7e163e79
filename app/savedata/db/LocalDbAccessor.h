#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/savedata/db/DocumentMapper.h"
#include "app/savedata/draft/ICoordDraftAccessor.h"
#include "app/savedata/draft/ICoordSettingAccessor.h"
#include "app/savedata/db/ILocalDbAccessor.h"
#include "app/savedata/db/IVersionDataAccessor.h"
#include "app/savedata/db/LocalDbCollectionName.h"
#include "app/savedata/db/TypedCollection.h"
#include "app/savedata/db/VersionDataAccessor.h"
#include "engine/rx/Disposable.h"
#include "framework/docdb/Database.h"

namespace Tamsine::SaveData {

// The per-user local database: one file per user key (LocalDbFile), opened on the first request
// of any collection and closed by Disconnect, Dispose and every user switch. It keeps the file's
// version history, drops collections the app no longer defines when it is made, and hands out one
// typed accessor per collection, each bound to a provider that opens the current file when needed.
//
// A file that cannot be opened (damaged, not a database, another password) is moved aside as
// "<name>.damaged-<UTC yyyyMMddHHmmss>" with one warning, and a new file takes its place; every
// other failure of the database or the file system reaches the caller of the operation.
//
// Main thread only.
class LocalDbAccessor : public ILocalDbAccessor,
                        public Engine::IDisposable,
                        public ICoordDraftAccessor,
                        public ICoordSettingAccessor {
public:
    // Switches to the user's file (version history brought up to date), then drops the
    // collections of no LocalDbCollectionName.
    explicit LocalDbAccessor(std::string_view userKey);
    ~LocalDbAccessor() override;
    LocalDbAccessor(const LocalDbAccessor&) = delete;
    LocalDbAccessor& operator=(const LocalDbAccessor&) = delete;

    SaveData::StampHistoryAccessor& StickerHistory() override;
    SaveData::StampSearchHistoryAccessor& CoordStickerSearchHistory() override;
    SaveData::StampSearchHistoryAccessor& StickerSearchHistory() override;
    SaveData::StampHistoryAccessor& GifHistory() override;
    SaveData::StampSearchHistoryAccessor& GifSearchHistory() override;
    SaveData::ChatMessageAccessor& ChatMessageAccessor() override;
    SaveData::SimpleStringAccessor& ViewedPostIdsHistory() override;
    SaveData::ActivityTimestampAccessor& ActivityTimestampAccessor() override;
    SaveData::TutorialData::TutorialDataAccessor& TutorialDataAccessor() override;
    SaveData::NotificationDataAccessor& NotificationDataAccessor() override;
    SaveData::TrackEventCountAccessor& TrackEventCountAccessor() override;
    SaveData::PromptData::PromptDataAccessor& PromptDataAccessor() override;
    SaveData::SimpleStringAccessor& NewGetItemIdCache() override;
    SaveData::LocalPushCacheAccessor& LocalPushCacheAccessor() override;
    SaveData::SimpleStringAccessor& HideCampaignIdAccessor() override;
    SaveData::SelfPostLikeCountAccessor& SelfPostLikeCountAccessor() override;
    SaveData::ItemSortAccessor& CoordItemSortAccessor() override;

    // Closes the file and forgets the held tutorial and prompt documents; the accessor stays
    // usable and opens the file again on the next request.
    void Dispose() override;

    SaveData::PostTempDraftAccessor& PostTempDraftAccessor() override;
    SaveData::RentalPostTempDraftAccessor& RentalPostTempDraftAccessor() override;
    SaveData::PostDraftAccessor& PostDraftAccessor() override;

    Coord::CoordResetItemAccessor& CoordResetItemAccessor() override;
    Coord::CoordResetStateAccessor& CoordResetStateAccessor() override;
    SaveData::CoordPostSettingAccessor& CoordPostSettingAccessor() override;

    // Closes the current file, switches to the user's, runs the migration step and records the
    // app version when it differs from the last one recorded.
    void ChangeUserKey(std::string_view userKey);
    // Closes the file (on a focus loss); the held tutorial and prompt documents stay.
    void Disconnect();
    // Dispose, then deletes the current user's file (with its log); the next request makes a new one.
    void DeleteDB();
    // Drops every collection whose name begins with "ChatMessage".
    void DeleteChatCache();
    // Drops the tutorial collection and forgets the tutorial accessor's document.
    void DeleteTutorialData();

    SaveData::IVersionDataAccessor& VersionDataAccessor();

    const std::string& UserKey() const { return userKey_; }
    // The value mapper of every collection: the wire chat message type, item category and
    // LocalPushType as integers, colours and 3-vectors as embedded documents, texts untrimmed.
    // Built once per process.
    static const DocumentMapper& Mapper();
    // What the construction dropped, in byte order.
    const std::vector<std::string>& DroppedCollections() const { return droppedCollections_; }

private:
    Brivel::DocDb::Database& OpenDatabase();
    void MoveDamagedFileAside(const std::filesystem::path& path, const std::string& reason);
    void DropUndefinedCollections();
    SaveData::VersionDataAccessor& Versions();

    template <class T>
    TypedCollection<T> Collection(LocalDbCollectionName name, std::string_view subKey = {});
    template <class T>
    CollectionProvider<T> Provider(LocalDbCollectionName name);

    std::string databaseName_;
    std::string password_;
    std::string userKey_;
    std::unique_ptr<Brivel::DocDb::Database> connection_;
    const DocumentMapper* mapper_ = nullptr;

    std::unique_ptr<SaveData::VersionDataAccessor> versionDataAccessor_;
    std::unique_ptr<SaveData::StampHistoryAccessor> stickerHistory_;
    std::unique_ptr<SaveData::StampSearchHistoryAccessor> coordStickerSearchHistory_;
    std::unique_ptr<SaveData::StampSearchHistoryAccessor> stickerSearchHistory_;
    std::unique_ptr<SaveData::StampHistoryAccessor> gifHistory_;
    std::unique_ptr<SaveData::StampSearchHistoryAccessor> gifSearchHistory_;
    std::unique_ptr<SaveData::ChatMessageAccessor> chatMessageAccessor_;
    std::unique_ptr<SaveData::SimpleStringAccessor> viewedPostIdsHistory_;
    std::unique_ptr<SaveData::ActivityTimestampAccessor> activityTimestampAccessor_;
    std::unique_ptr<SaveData::TutorialData::TutorialDataAccessor> tutorialDataAccessor_;
    std::unique_ptr<SaveData::NotificationDataAccessor> notificationDataAccessor_;
    std::unique_ptr<SaveData::TrackEventCountAccessor> trackEventCountAccessor_;
    std::unique_ptr<SaveData::PromptData::PromptDataAccessor> promptDataAccessor_;
    std::unique_ptr<SaveData::SimpleStringAccessor> newGetItemIdCache_;
    std::unique_ptr<SaveData::LocalPushCacheAccessor> localPushCacheAccessor_;
    std::unique_ptr<SaveData::SimpleStringAccessor> hideCampaignIdAccessor_;
    std::unique_ptr<SaveData::SelfPostLikeCountAccessor> selfPostLikeCountAccessor_;
    std::unique_ptr<SaveData::ItemSortAccessor> coordItemSortAccessor_;
    std::unique_ptr<SaveData::PostTempDraftAccessor> postTempDraftAccessor_;
    std::unique_ptr<SaveData::RentalPostTempDraftAccessor> rentalPostTempDraftAccessor_;
    std::unique_ptr<SaveData::PostDraftAccessor> postDraftAccessor_;
    std::unique_ptr<Coord::CoordResetItemAccessor> coordResetItemAccessor_;
    std::unique_ptr<Coord::CoordResetStateAccessor> coordResetStateAccessor_;
    std::unique_ptr<SaveData::CoordPostSettingAccessor> coordPostSettingAccessor_;

    std::vector<std::string> droppedCollections_;
};

}  // namespace Tamsine::SaveData
