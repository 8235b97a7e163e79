// drafts: runs the outfit editor's draft and setting stores of a user's local database from a
// script on stdin, under a test clock that starts at 2026-01-01T00:00:00Z and moves only with
// `advance`.
//
//   drafts [--user KEY] < script
//
// See UsageText for the lines. The data folder is PLUMETTA_DATA's, the password the setting
// LocalDbPassword; local time is the engine's zone (TZ). Exit codes: 0 done, 1 a store failure,
// 2 a bad line or argument.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/savedata/db/LocalDbAccessor.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "framework/core/Base64.h"
#include "framework/core/UserPrefs.h"

namespace {

using nlohmann::ordered_json;
using namespace Tamsine::SaveData;
using Tamsine::Filter::FilterDefine;

constexpr std::string_view UsageText =
    "usage: drafts [--user KEY] < SCRIPT\n"
    "\n"
    "Runs the draft and setting stores of user KEY's local database (default: the preference store's\n"
    "user) in the data folder (PLUMETTA_DATA) with the password setting (PLUMETTA_LOCALDBPASSWORD).\n"
    "The clock starts at 2026-01-01T00:00:00Z and moves only with advance; local time is TZ's.\n"
    "One line of the script each:\n"
    "  STORE.Operation JSON        calls the operation with the JSON array of its arguments; STORE is\n"
    "                              temp, rental, saved, post, sort, reset or state. Records, enums,\n"
    "                              colours, vectors and dates are written as the store writes them,\n"
    "                              bytes as Base64, sort pairs as [SortType, Sort]; temp.SaveDeco takes\n"
    "                              decoration records, temp.SaveDecoItems the editor's decorations\n"
    "                              (the same and Id, IgnoreHistory, IsLocked). A result prints\n"
    "                              '= JSON' ('= null' for none)\n"
    "  model.Save THUMB            saves all working drafts as a draft and stamps its id into them\n"
    "  model.SaveRental SHOP THUMB EXPIRE_MS\n"
    "                              saves the shop's rental working draft, its items expiring at\n"
    "                              EXPIRE_MS (milliseconds since 1970 UTC), and stamps its id\n"
    "  model.Apply ID              opens saved draft ID into the working drafts\n"
    "                              (model.* print '= ID', or '= null' when there was nothing to do;\n"
    "                              THUMB is Base64)\n"
    "  advance SECONDS             moves the clock\n"
    "Exit codes: 0 done, 1 a store failure, 2 a bad line or argument.\n";

// Not derived from std::exception, so the handlers for store and JSON errors let it pass and it
// reaches its own handler in main, which exits with 2.
struct BadLine {
    std::string message;
};

[[noreturn]] void Bad(const std::string& message) { throw BadLine{message}; }

// Arguments and results both go through the store's own mapper, so a script reads and writes
// values in their stored form.
const DocumentMapper& Mapper() { return LocalDbAccessor::Mapper(); }

// The arguments of one call, each read the way the store reads a stored value.
class Arguments {
public:
    // The array test comes before the count because a JSON object has a size too. With the count
    // settled here, Get and Raw can index without a check as long as an operation stays below its
    // arity. For temp.Clear, "3" fails the first test, and "[1,2]" fails the second with "expected
    // 1 argument(s), found 2".
    Arguments(ordered_json values, std::size_t expected) : values_(std::move(values)) {
        if (!values_.is_array()) Bad("the arguments are a JSON array");
        if (values_.size() != expected)
            Bad("expected " + std::to_string(expected) + " argument(s), found " + std::to_string(values_.size()));
    }

    // Reads one argument as T and turns what the mapper throws for a wrong value into a BadLine.
    // The index counts from 0, the messages from 1.
    template <class T>
    T Get(std::size_t index) const {
        const auto& value = values_[index];
        try {
            // Null is accepted only where T is an optional, and is settled here without asking the
            // mapper. So temp.SaveCaptionBody [null, 0] passes no body, while temp.Clear [null] is
            // refused with "argument 1 may not be null".
            if constexpr (Detail::IsOptional<T>) {
                if (value.is_null()) return std::nullopt;
            } else {
                if (value.is_null()) Bad("argument " + std::to_string(index + 1) + " may not be null");
            }
            return Mapper().Deserialize<T>(value);
        } catch (const Engine::SerializationException& e) {
            Bad("argument " + std::to_string(index + 1) + ": " + e.Message());
        } catch (const Engine::FormatException& e) {
            Bad("argument " + std::to_string(index + 1) + ": " + e.Message());
        }
    }

    // Hands out the JSON untouched, null included, for values that need a reader of their own.
    // DecoItemsOf and SortPairsOf check its shape themselves.
    const ordered_json& Raw(std::size_t index) const { return values_[index]; }

private:
    ordered_json values_;
};

// What an operation prints: nothing, or its result.
using Result = std::optional<ordered_json>;

// Gives a filled Result even when the value serializes to JSON null, so an operation that found
// nothing prints "= null". An operation without a result returns an empty Result and prints no
// line at all.
template <class T>
Result Print(const T& value) {
    return Mapper().Serialize(value);
}

// One entry of the table: Script::Run checks the argument count against arity while building the
// Arguments, then calls run with them.
struct Operation {
    std::size_t arity;
    // Reads its arguments first (a bad one is a BadLine), then calls the store.
    std::function<Result(const Arguments&)> run;
};

// Builds an editor decoration from one object in two ways: the fields of the stored record come
// through the mapper, while Id, IgnoreHistory and IsLocked, which the record does not carry, are
// picked from the same JSON by hand. Its mapper and JSON errors are left to DecoItemsOf. A new
// record field has to be copied here as well, or it is dropped on the way to the store.
Tamsine::Coord::DecoItem DecoItemOf(const ordered_json& json) {
    if (!json.is_object()) Bad("a decoration is a JSON object");
    const auto record = Mapper().Deserialize<DecoDraftData>(json);
    Tamsine::Coord::DecoItem item;
    // An Id that is missing or not a string leaves the one the new item was constructed with.
    if (const auto id = json.find("Id"); id != json.end() && id->is_string()) item.Id = id->get<std::string>();
    item.DecoType = record.DecoType;
    item.TextStampType = record.TextStampType;
    item.TextColor = record.TextColor;
    item.TextBgColor = record.TextBgColor;
    item.TextSize = record.TextSize;
    item.TextAlign = record.TextAlign;
    item.BalloonKey = record.BalloonKey;
    item.Value = record.Value;
    item.Position = record.Position;
    item.Rotate = record.Rotate;
    item.Scale = record.Scale;
    item.IsFlip = record.IsFlip;
    item.IsInit = record.IsInit;
    // A missing flag counts as false, but one that is present and not a boolean throws a JSON type
    // error, which DecoItemsOf turns into a bad line.
    item.IgnoreHistory = json.value("IgnoreHistory", false);
    item.IsLocked = json.value("IsLocked", false);
    return item;
}

// Converts the whole list before the caller touches the store, so one bad decoration means that
// none of the list is saved. A BadLine from DecoItemOf passes both handlers unchanged.
std::vector<Tamsine::Coord::DecoItem> DecoItemsOf(const ordered_json& json) {
    if (!json.is_array()) Bad("the decorations are a JSON array");
    std::vector<Tamsine::Coord::DecoItem> items;
    try {
        for (const auto& item : json) items.push_back(DecoItemOf(item));
    } catch (const Engine::SerializationException& e) {
        Bad("a decoration: " + e.Message());
    } catch (const nlohmann::json::exception& e) {
        Bad(std::string("a decoration: ") + e.what());
    }
    return items;
}

// Keeps the pairs in the order of the script and does not merge repeated sort types. In each pair
// the first element is read as the SortType and the second as the Sort; an entry of any other
// length is refused.
std::vector<ItemSortAccessor::SortPair> SortPairsOf(const ordered_json& json) {
    if (!json.is_array()) Bad("the sort pairs are a JSON array");
    std::vector<ItemSortAccessor::SortPair> pairs;
    for (const auto& pair : json) {
        if (!pair.is_array() || pair.size() != 2) Bad("a sort pair is [SortType, Sort]");
        try {
            pairs.emplace_back(Mapper().Deserialize<FilterDefine::SortType>(pair[0]),
                               Mapper().Deserialize<FilterDefine::Sort>(pair[1]));
        } catch (const Engine::SerializationException& e) {
            Bad("a sort pair: " + e.Message());
        }
    }
    return pairs;
}

using Table = std::map<std::string, Operation, std::less<>>;

using TempFace = void (PostTempDraftAccessor::*)(std::int64_t, pb::ItemCategory, std::int32_t, std::int32_t);
using RentalFace = void (RentalPostTempDraftAccessor::*)(std::int64_t, pb::ItemCategory, std::int32_t,
                                                          const std::string&);

// Registers the operations on the ordinary working drafts, which are addressed by a number. The
// handlers stay in the table after this function returns and hold the accessor by reference, so
// the accessor must outlive the table. Locals of this function must not be captured by reference.
void AddTempOperations(Table& table, PostTempDraftAccessor& temp) {
    using Items = std::vector<CoordItemDraftData>;
    using Units = std::vector<AvatarMoverUnit>;
    table["temp.GetOrDefault"] = {1, [&](const Arguments& a) {
                                      const auto index = a.Get<std::int32_t>(0);
                                      return Print(temp.GetOrDefault(index));
                                  }};
    table["temp.GetAll"] = {0, [&](const Arguments&) { return Print(temp.GetAll()); }};
    table["temp.HasData"] = {0, [&](const Arguments&) { return Print(temp.HasData()); }};
    table["temp.Count"] = {0, [&](const Arguments&) { return Print(temp.Count()); }};
    table["temp.Save"] = {1, [&](const Arguments& a) {
                              auto data = a.Get<PostTempDraftData>(0);
                              temp.Save(data);
                              return Result{};
                          }};
    // Each argument is read into a local of its own, in script order, before the store is called.
    // C++ does not fix the order in which the arguments of a call are evaluated, so reading them
    // inside the call could report either of two bad ones. This way, when arguments 2 and 8 are
    // both wrong, argument 2 is named.
    table["temp.SavePostInfo"] = {8, [&](const Arguments& a) {
                                      const auto items = a.Get<Items>(0);
                                      const auto room = a.Get<std::optional<CoordRoomDraftData>>(1);
                                      const auto type = a.Get<Tamsine::UI::NewPostType>(2);
                                      const auto isMashUp = a.Get<bool>(3);
                                      const auto isMix = a.Get<bool>(4);
                                      const auto collab = a.Get<std::optional<std::string>>(5);
                                      const auto mode = a.Get<Tamsine::Coord::EditMode>(6);
                                      const auto index = a.Get<std::int32_t>(7);
                                      temp.SavePostInfo(items, room, type, isMashUp, isMix, collab, mode, index);
                                      return Result{};
                                  }};
    table["temp.SaveDeco"] = {2, [&](const Arguments& a) {
                                  const auto decos = a.Get<std::vector<DecoDraftData>>(0);
                                  const auto index = a.Get<std::int32_t>(1);
                                  temp.SaveDeco(decos, index);
                                  return Result{};
                              }};
    // Ends in the same SaveDeco name as the operation above; the element type of the list selects
    // the overload. Editor decorations are not read by the mapper as a whole, hence Raw and
    // DecoItemsOf instead of Get.
    table["temp.SaveDecoItems"] = {2, [&](const Arguments& a) {
                                       const auto items = DecoItemsOf(a.Raw(0));
                                       const auto index = a.Get<std::int32_t>(1);
                                       temp.SaveDeco(items, index);
                                       return Result{};
                                   }};
    table["temp.SaveMover"] = {2, [&](const Arguments& a) {
                                   const auto units = a.Get<Units>(0);
                                   const auto index = a.Get<std::int32_t>(1);
                                   temp.SaveMover(units, index);
                                   return Result{};
                               }};
    table["temp.SaveHeadRotate"] = {2, [&](const Arguments& a) {
                                        const auto units = a.Get<Units>(0);
                                        const auto index = a.Get<std::int32_t>(1);
                                        temp.SaveHeadRotate(units, index);
                                        return Result{};
                                    }};
    // These six setters share one signature, so a single handler shape serves them all. A setter
    // with the same parameters needs only another row here; its operation name is "temp." followed
    // by the name in the row.
    const std::pair<const char*, TempFace> faces[] = {
        {"SavePositionY", &PostTempDraftAccessor::SavePositionY},
        {"SaveScale", &PostTempDraftAccessor::SaveScale},
        {"SaveEyeDistance", &PostTempDraftAccessor::SaveEyeDistance},
        {"SaveBrightness", &PostTempDraftAccessor::SaveBrightness},
        {"SaveHeadScale", &PostTempDraftAccessor::SaveHeadScale},
        {"SaveEyeColorTint", &PostTempDraftAccessor::SaveEyeColorTint},
    };
    // The member pointer is copied into each handler because the array is gone once this function
    // returns; only the accessor is held by reference. The four arguments are avatar, category,
    // value and draft index, in that order.
    for (const auto& [name, face] : faces)
        table[std::string("temp.") + name] = {4, [&temp, face = face](const Arguments& a) {
                                                  const auto avatarId = a.Get<std::int64_t>(0);
                                                  const auto category = a.Get<pb::ItemCategory>(1);
                                                  const auto value = a.Get<std::int32_t>(2);
                                                  const auto index = a.Get<std::int32_t>(3);
                                                  (temp.*face)(avatarId, category, value, index);
                                                  return Result{};
                                              }};
    // Not part of the list above because it takes a yes or no and no category, which makes three
    // arguments.
    table["temp.SaveEyebrowOnHair"] = {3, [&](const Arguments& a) {
                                           const auto avatarId = a.Get<std::int64_t>(0);
                                           const auto isOnHair = a.Get<bool>(1);
                                           const auto index = a.Get<std::int32_t>(2);
                                           temp.SaveEyebrowOnHair(avatarId, isOnHair, index);
                                           return Result{};
                                       }};
    // Blur and filter can each be null independently of the other, and both are passed on in one
    // call.
    table["temp.SaveFilterOption"] = {3, [&](const Arguments& a) {
                                          const auto blur = a.Get<std::optional<Tamsine::Coord::PostBlurOptionData>>(0);
                                          const auto filter =
                                              a.Get<std::optional<Tamsine::Coord::PostFilterOptionData>>(1);
                                          const auto index = a.Get<std::int32_t>(2);
                                          temp.SaveFilterOption(blur, filter, index);
                                          return Result{};
                                      }};
    table["temp.SaveCaptionBody"] = {2, [&](const Arguments& a) {
                                         const auto body = a.Get<std::optional<std::string>>(0);
                                         const auto index = a.Get<std::int32_t>(1);
                                         temp.SaveCaptionBody(body, index);
                                         return Result{};
                                     }};
    // Null and an empty array stay distinct: null reaches the store as no tags value, [] as an
    // empty list.
    table["temp.SaveCaptionTags"] = {2, [&](const Arguments& a) {
                                         const auto tags = a.Get<std::optional<std::vector<std::string>>>(0);
                                         const auto index = a.Get<std::int32_t>(1);
                                         temp.SaveCaptionTags(tags, index);
                                         return Result{};
                                     }};
    // The draft index comes first here and the avatar second, the reverse of the face operations
    // above. Both are whole numbers, so swapped arguments are not caught as a bad line.
    table["temp.RemoveAvatar"] = {2, [&](const Arguments& a) {
                                      const auto index = a.Get<std::int32_t>(0);
                                      const auto avatarId = a.Get<std::int64_t>(1);
                                      temp.RemoveAvatar(index, avatarId);
                                      return Result{};
                                  }};
    // With a single argument there is no reading order to keep, so it is read inside the call. It
    // still runs before the store does, and a bad value changes nothing.
    table["temp.ApplyDraftId"] = {1, [&](const Arguments& a) {
                                      temp.ApplyDraftId(a.Get<std::int32_t>(0));
                                      return Result{};
                                  }};
    table["temp.ApplyPostDraftData"] = {1, [&](const Arguments& a) {
                                            temp.ApplyPostDraftData(a.Get<PostDraftData>(0));
                                            return Result{};
                                        }};
    table["temp.Clear"] = {1, [&](const Arguments& a) {
                               temp.Clear(a.Get<std::int32_t>(0));
                               return Result{};
                           }};
    table["temp.ClearAll"] = {0, [&](const Arguments&) {
                                  temp.ClearAll();
                                  return Result{};
                              }};
}

// Registers the same kind of operations for rental working drafts, which are addressed by a shop's
// id string instead of a number. GetAll, HasData, Count and Save have no rental form here. As with
// the temp operations, the handlers keep a reference to the accessor, which has to outlive the
// table.
void AddRentalOperations(Table& table, RentalPostTempDraftAccessor& rental) {
    using Items = std::vector<CoordItemDraftData>;
    using Units = std::vector<AvatarMoverUnit>;
    table["rental.GetOrDefault"] = {1, [&](const Arguments& a) {
                                        return Print(rental.GetOrDefault(a.Get<std::string>(0)));
                                    }};
    // The shop is the third argument here, not the last as in the other rental saves; the map of
    // rented items follows it.
    table["rental.SavePostInfo"] = {4, [&](const Arguments& a) {
                                        const auto items = a.Get<Items>(0);
                                        const auto room = a.Get<std::optional<CoordRoomDraftData>>(1);
                                        const auto shop = a.Get<std::string>(2);
                                        const auto rented = a.Get<std::map<std::string, std::int64_t>>(3);
                                        rental.SavePostInfo(items, room, shop, rented);
                                        return Result{};
                                    }};
    // The last argument can be read inside the call because the earlier one is already in a local,
    // so a bad line still names the first wrong argument. The handlers below use the same pattern.
    table["rental.SaveDeco"] = {2, [&](const Arguments& a) {
                                    const auto decos = a.Get<std::vector<DecoDraftData>>(0);
                                    rental.SaveDeco(decos, a.Get<std::string>(1));
                                    return Result{};
                                }};
    table["rental.SaveDecoItems"] = {2, [&](const Arguments& a) {
                                         const auto items = DecoItemsOf(a.Raw(0));
                                         rental.SaveDeco(items, a.Get<std::string>(1));
                                         return Result{};
                                     }};
    table["rental.SaveMover"] = {2, [&](const Arguments& a) {
                                     const auto units = a.Get<Units>(0);
                                     rental.SaveMover(units, a.Get<std::string>(1));
                                     return Result{};
                                 }};
    table["rental.SaveHeadRotate"] = {2, [&](const Arguments& a) {
                                          const auto units = a.Get<Units>(0);
                                          rental.SaveHeadRotate(units, a.Get<std::string>(1));
                                          return Result{};
                                      }};
    // Mirrors the list of the temp operations, with setters whose last parameter is the shop
    // string. The separate pointer type is needed because these belong to another class and have
    // another signature.
    const std::pair<const char*, RentalFace> faces[] = {
        {"SavePositionY", &RentalPostTempDraftAccessor::SavePositionY},
        {"SaveScale", &RentalPostTempDraftAccessor::SaveScale},
        {"SaveEyeDistance", &RentalPostTempDraftAccessor::SaveEyeDistance},
        {"SaveBrightness", &RentalPostTempDraftAccessor::SaveBrightness},
        {"SaveHeadScale", &RentalPostTempDraftAccessor::SaveHeadScale},
        {"SaveEyeColorTint", &RentalPostTempDraftAccessor::SaveEyeColorTint},
    };
    // As for the temp setters, the member pointer is copied and the accessor referenced. The
    // fourth argument is the shop, so a number in that place does not have the type asked for.
    for (const auto& [name, face] : faces)
        table[std::string("rental.") + name] = {4, [&rental, face = face](const Arguments& a) {
                                                    const auto avatarId = a.Get<std::int64_t>(0);
                                                    const auto category = a.Get<pb::ItemCategory>(1);
                                                    const auto value = a.Get<std::int32_t>(2);
                                                    const auto shop = a.Get<std::string>(3);
                                                    (rental.*face)(avatarId, category, value, shop);
                                                    return Result{};
                                                }};
    table["rental.SaveEyebrowOnHair"] = {3, [&](const Arguments& a) {
                                             const auto avatarId = a.Get<std::int64_t>(0);
                                             const auto isOnHair = a.Get<bool>(1);
                                             rental.SaveEyebrowOnHair(avatarId, isOnHair, a.Get<std::string>(2));
                                             return Result{};
                                         }};
    table["rental.SaveFilterOption"] = {3, [&](const Arguments& a) {
                                            const auto blur =
                                                a.Get<std::optional<Tamsine::Coord::PostBlurOptionData>>(0);
                                            const auto filter =
                                                a.Get<std::optional<Tamsine::Coord::PostFilterOptionData>>(1);
                                            rental.SaveFilterOption(blur, filter, a.Get<std::string>(2));
                                            return Result{};
                                        }};
    table["rental.SaveCaptionBody"] = {2, [&](const Arguments& a) {
                                           const auto body = a.Get<std::optional<std::string>>(0);
                                           rental.SaveCaptionBody(body, a.Get<std::string>(1));
                                           return Result{};
                                       }};
    table["rental.SaveCaptionTags"] = {2, [&](const Arguments& a) {
                                           const auto tags = a.Get<std::optional<std::vector<std::string>>>(0);
                                           rental.SaveCaptionTags(tags, a.Get<std::string>(1));
                                           return Result{};
                                       }};
    // The shop comes first here, whereas ApplyDraftId below takes it second. The argument order
    // follows the accessor methods, not a common scheme.
    table["rental.RemoveAvatar"] = {2, [&](const Arguments& a) {
                                        const auto shop = a.Get<std::string>(0);
                                        rental.RemoveAvatar(shop, a.Get<std::int64_t>(1));
                                        return Result{};
                                    }};
    table["rental.ApplyDraftId"] = {2, [&](const Arguments& a) {
                                        const auto draftId = a.Get<std::int32_t>(0);
                                        rental.ApplyDraftId(draftId, a.Get<std::string>(1));
                                        return Result{};
                                    }};
    // Takes no shop argument: the draft record has a RentalShopId of its own.
    table["rental.ApplyPostDraftData"] = {1, [&](const Arguments& a) {
                                              rental.ApplyPostDraftData(a.Get<PostDraftData>(0));
                                              return Result{};
                                          }};
    table["rental.Clear"] = {1, [&](const Arguments& a) {
                                 rental.Clear(a.Get<std::string>(0));
                                 return Result{};
                             }};
    table["rental.ClearAll"] = {0, [&](const Arguments&) {
                                    rental.ClearAll();
                                    return Result{};
                                }};
}

// Registers the operations on saved drafts. They act on the saved store alone: none of them reads
// or changes a working draft, which is what the model lines in Script::Model add.
void AddSavedOperations(Table& table, PostDraftAccessor& saved) {
    using Thumb = std::optional<std::vector<std::uint8_t>>;
    table["saved.GetAll"] = {0, [&](const Arguments&) { return Print(saved.GetAll()); }};
    table["saved.FindDraft"] = {1, [&](const Arguments& a) { return Print(saved.FindDraft(a.Get<std::int32_t>(0))); }};
    table["saved.GetCollectionCount"] = {0, [&](const Arguments&) { return Print(saved.GetCollectionCount()); }};
    // The ids go to the store as written; repeated ids are not filtered out here.
    table["saved.DeleteDrafts"] = {1, [&](const Arguments& a) {
                                       const auto ids = a.Get<std::vector<std::int32_t>>(0);
                                       saved.DeleteDrafts(ids);
                                       return Result{};
                                   }};
    table["saved.HasAnyRentalExpiredDraft"] = {0,
                                               [&](const Arguments&) { return Print(saved.HasAnyRentalExpiredDraft()); }};
    table["saved.DeleteRentalExpiredDrafts"] = {
        0, [&](const Arguments&) { return Print(saved.DeleteRentalExpiredDrafts()); }};
    // Saves the drafts given in the script, not the working ones, and does not stamp the resulting
    // id anywhere. The thumbnail may be null here, while model.Save requires one.
    table["saved.UpdatePostDrafts"] = {2, [&](const Arguments& a) {
                                           const auto drafts = a.Get<std::vector<PostTempDraftData>>(0);
                                           const auto thumb = a.Get<Thumb>(1);
                                           return Print(saved.UpdatePostDrafts(drafts, thumb));
                                       }};
    // The expiry is a date in the store's own form, unlike the milliseconds that model.SaveRental
    // takes. The draft itself may be null and is then passed to the store as none.
    table["saved.UpdateRentalPostDraft"] = {3, [&](const Arguments& a) {
                                                const auto data = a.Get<std::optional<RentalPostTempDraftData>>(0);
                                                const auto thumb = a.Get<Thumb>(1);
                                                const auto expire = a.Get<Engine::DateTime>(2);
                                                return Print(saved.UpdateRentalPostDraft(data, thumb, expire));
                                            }};
}

// Registers four small stores in one go. The locals are references to accessors reached through
// the database object, so the handlers that capture them depend on that object staying alive and
// not on this function's frame.
void AddSettingOperations(Table& table, LocalDbAccessor& db) {
    auto& post = db.CoordPostSettingAccessor();
    auto& sort = db.CoordItemSortAccessor();
    auto& reset = db.CoordResetItemAccessor();
    auto& state = db.CoordResetStateAccessor();
    table["post.Get"] = {0, [&](const Arguments&) { return Print(post.Get()); }};
    table["post.Save"] = {1, [&](const Arguments& a) {
                              post.Save(a.Get<CoordPostSettingAccessor::PostSettingData>(0));
                              return Result{};
                          }};
    table["post.SaveApplyCoord"] = {1, [&](const Arguments& a) {
                                        post.SaveApplyCoord(a.Get<bool>(0));
                                        return Result{};
                                    }};
    table["post.SaveCoordReset"] = {1, [&](const Arguments& a) {
                                        post.SaveCoordReset(a.Get<bool>(0));
                                        return Result{};
                                    }};
    table["post.DropSaveFlag"] = {0, [&](const Arguments&) {
                                      post.DropSaveFlag();
                                      return Result{};
                                  }};
    table["sort.GetData"] = {0, [&](const Arguments&) { return Print(sort.GetData()); }};
    table["sort.ClearData"] = {0, [&](const Arguments&) {
                                   sort.ClearData();
                                   return Result{};
                               }};
    // The pairs have a fixed two-element shape that SortPairsOf checks, so the raw JSON is handed
    // over instead of going through Get.
    table["sort.SetData"] = {1, [&](const Arguments& a) {
                                 sort.SetData(SortPairsOf(a.Raw(0)));
                                 return Result{};
                             }};
    table["reset.GetAll"] = {0, [&](const Arguments&) { return Print(reset.GetAll()); }};
    table["reset.Get"] = {1, [&](const Arguments& a) { return Print(reset.Get(a.Get<pb::ItemCategory>(0))); }};
    table["reset.SaveSetting"] = {2, [&](const Arguments& a) {
                                      const auto category = a.Get<pb::ItemCategory>(0);
                                      reset.SaveSetting(category, a.Get<bool>(1));
                                      return Result{};
                                  }};
    table["reset.DeleteAll"] = {0, [&](const Arguments&) {
                                    reset.DeleteAll();
                                    return Result{};
                                }};
    // Called on the class without an accessor, so the handler captures nothing. It shows the
    // default whatever GetState would return.
    table["state.GetDefault"] = {0, [](const Arguments&) { return Print(Coord::CoordResetStateAccessor::GetDefault()); }};
    table["state.GetState"] = {0, [&](const Arguments&) { return Print(state.GetState()); }};
    table["state.SetResetType"] = {1, [&](const Arguments& a) {
                                       state.SetResetType(a.Get<Coord::CoordResetStateAccessor::ResetType>(0));
                                       return Result{};
                                   }};
}

// Splits on runs of spaces and tabs and never yields an empty word: " a  b" gives a and b, and
// blank text gives no words. There is no quoting, so a shop id containing a space cannot be given
// to model.SaveRental.
std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
        const std::size_t start = at;
        while (at < text.size() && text[at] != ' ' && text[at] != '\t') ++at;
        // After trailing blanks the position is at the end and start equals it, so nothing is
        // added.
        if (at > start) words.emplace_back(text.substr(start, at - start));
    }
    return words;
}

// Accepts a decimal number with an optional minus sign, and only when it fills the whole word. For
// "12x" the parse stops at x, so the end test refuses it; a leading plus sign and a number too
// large for 64 bits are refused as well. The second parameter names the operand in the message.
std::int64_t WholeNumber(const std::string& text, const char* what) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        Bad(std::string(what) + " is not a whole number: '" + text + "'");
    return value;
}

// Turns a decoding error into a bad line, so a wrong thumbnail ends with exit code 2 and not as a
// store failure.
std::vector<std::uint8_t> Thumbnail(const std::string& text) {
    try {
        return Brivel::Base64::Decode(text);
    } catch (const Engine::FormatException&) {
        Bad("THUMB is not Base64: '" + text + "'");
    }
}

// Runs script lines against one database. The table is filled once on construction and maps
// operation names to handlers that refer into the database, so the database must outlive the
// script object.
class Script {
public:
    explicit Script(LocalDbAccessor& db) : db_(db) {
        AddTempOperations(table_, db.PostTempDraftAccessor());
        AddRentalOperations(table_, db.RentalPostTempDraftAccessor());
        AddSavedOperations(table_, db.PostDraftAccessor());
        AddSettingOperations(table_, db);
    }

    // Runs one line; bad lines throw BadLine before anything is written.
    void Run(const std::string& line, Engine::TestClock& clock) {
        // The first blank separates the operation from its arguments: "temp.Clear [0]" gives
        // temp.Clear and [0]. The name has to start the line, since a leading blank leaves it
        // empty and therefore unknown.
        const auto space = line.find_first_of(" \t");
        const std::string head = line.substr(0, space);
        const std::string rest = space == std::string::npos ? std::string() : line.substr(space + 1);
        // advance and the model lines are taken out before the table lookup because their operands
        // are plain words, not a JSON array.
        if (head == "advance") return Advance(rest, clock);
        if (head.starts_with("model.")) return Model(head, Words(rest));
        const auto found = table_.find(head);
        if (found == table_.end()) Bad("unknown operation: " + head);
        ordered_json values;
        try {
            // An operation without arguments still needs its empty array: "temp.GetAll []" runs,
            // while "temp.GetAll" alone leaves an empty text that does not parse and is a bad
            // line.
            values = ordered_json::parse(rest);
        } catch (const nlohmann::json::parse_error&) {
            Bad("the arguments are not JSON: " + rest);
        }
        // The count is checked here, before the handler starts. The types are checked inside the
        // handler as it reads each argument.
        const Arguments arguments(std::move(values), found->second.arity);
        // Print is the class's own text printer here, which hides the template of that name
        // outside the class. Only a filled result prints, so a silent line means the operation had
        // none to give.
        if (const auto result = found->second.run(arguments)) Print("= " + result->dump());
    }

private:
    static void Print(const std::string& text) {
        std::cout << text << '\n';
        // Flushed after each result so that a program driving the tool through a pipe can read an
        // answer before it sends the next line.
        std::cout.flush();
    }

    static void Advance(const std::string& rest, Engine::TestClock& clock) {
        const auto words = Words(rest);
        if (words.size() != 1) Bad("advance takes SECONDS");
        double seconds = 0;
        const auto& text = words[0];
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
        // Written as a negated comparison so that "nan", which from_chars accepts, is refused too:
        // every comparison with it is false. The upper limit keeps out infinity. Zero and exactly
        // 1e10 are allowed.
        if (error != std::errc() || end != text.data() + text.size() || !(seconds >= 0) || seconds > 1e10)
            Bad("SECONDS is not a number of seconds from 0: '" + text + "'");
        clock.AdvanceRealTime(seconds);
    }

    // Carries out the steps that span several stores, moving data between the working drafts and
    // the saved ones. Every branch checks its operands before its first store call, so a bad line
    // changes nothing.
    void Model(const std::string& head, const std::vector<std::string>& words) {
        auto& temp = db_.PostTempDraftAccessor();
        auto& rental = db_.RentalPostTempDraftAccessor();
        auto& saved = db_.PostDraftAccessor();
        if (head == "model.Save") {
            if (words.size() != 1) Bad("model.Save takes THUMB");
            const auto thumb = Thumbnail(words[0]);
            // The save comes first because the id to stamp is known only from the draft it
            // returns. When the store returns none, the working drafts are left unstamped.
            const auto draft = saved.UpdatePostDrafts(temp.GetAll(), thumb);
            if (!draft) return Print("= null");
            temp.ApplyDraftId(draft->Id);
            return Print("= " + std::to_string(draft->Id));
        }
        if (head == "model.SaveRental") {
            if (words.size() != 3) Bad("model.SaveRental takes SHOP THUMB EXPIRE_MS");
            const auto thumb = Thumbnail(words[1]);
            const auto milliseconds = WholeNumber(words[2], "EXPIRE_MS");
            // Checked before the multiplication below, which could overflow 64 bits for a very
            // large number. The limits are computed with the store's own conversion, so both ends
            // of the calendar are still accepted.
            if (milliseconds < DocumentMapper::DateTimeToMilliseconds(Engine::DateTime::MinValue) ||
                milliseconds > DocumentMapper::DateTimeToMilliseconds(Engine::DateTime::MaxValue))
                Bad("EXPIRE_MS is outside the calendar: " + words[2]);
            // A tick is 100 nanoseconds, so a millisecond is 10,000 ticks. An EXPIRE_MS of 1000
            // adds 10,000,000 ticks to the epoch and gives 1970-01-01T00:00:01Z.
            const auto expire = Engine::DateTime(Engine::DateTime::UnixEpoch.Ticks() + milliseconds * 10'000,
                                                 Engine::DateTimeKind::Utc);
            // Looked up before anything is saved: a shop without a working draft prints "= null"
            // and adds no saved draft.
            const auto working = rental.GetOrDefault(words[0]);
            if (!working) return Print("= null");
            const auto draft = saved.UpdateRentalPostDraft(working, thumb, expire);
            // The id goes back to the same shop's working draft, so the other shops are not
            // addressed by this call.
            rental.ApplyDraftId(draft.Id, words[0]);
            return Print("= " + std::to_string(draft.Id));
        }
        if (head == "model.Apply") {
            if (words.size() != 1) Bad("model.Apply takes ID");
            const auto id = WholeNumber(words[0], "ID");
            // The number was read as 64 bits but ids have 32. Without this test the cast would
            // wrap, and 4294967297 would open draft 1.
            if (id < INT32_MIN || id > INT32_MAX) Bad("ID is out of range: " + words[0]);
            const auto draft = saved.FindDraft(static_cast<std::int32_t>(id));
            if (!draft) return Print("= null");
            // A missing shop id and an empty one both mean an ordinary draft. That branch makes no
            // call to the rental store.
            if (draft->RentalShopId.value_or("").empty()) {
                temp.ApplyPostDraftData(*draft);
            } else {
                // Opening a rental draft empties the ordinary working drafts first, so they do not
                // remain beside the rental one.
                temp.ClearAll();
                rental.ApplyPostDraftData(*draft);
            }
            return Print("= " + std::to_string(draft->Id));
        }
        // Reached by any name that starts with "model." but matches none of the three above,
        // because Run sends the whole prefix here.
        Bad("unknown operation: " + head);
    }

    LocalDbAccessor& db_;
    Table table_;
};

// A thumbnail travels inline as Base64, so lines may be long, but not without end.
constexpr std::size_t MaxLineBytes = 64u << 20;

// The next line without its end; false at the end of the input.
bool ReadLine(std::istream& in, std::string& line) {
    // Reads from the stream buffer byte by byte so that the length limit applies while the line
    // grows; std::getline would take in the whole line before it could be measured.
    line.clear();
    std::streambuf& buffer = *in.rdbuf();
    // The character is kept as an int so that the end marker stays distinct from every byte value.
    for (int c = buffer.sbumpc(); c != std::char_traits<char>::eof(); c = buffer.sbumpc()) {
        // An empty line returns true with empty text, which keeps it apart from the end of the
        // input.
        if (c == '\n') return true;
        // Tested before the byte is added, so a line of exactly the limit, 67,108,864 bytes, is
        // accepted and the next byte is refused.
        if (line.size() >= MaxLineBytes) Bad("the line is longer than " + std::to_string(MaxLineBytes) + " bytes");
        line.push_back(static_cast<char>(c));
    }
    // A last line without a newline still counts as a line. The call after it finds the end at
    // once with nothing collected and returns false.
    return !line.empty();
}

// Reads the user key the preference store last recorded.
struct LastUserKeyReader : Brivel::Detail::UserPrefsCore {
    using UserPrefsCore::ReadLastUserKey;
};

}  // namespace

int main(int argc, char** argv) {
    std::optional<std::string> userKey;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << UsageText;
            return 0;
        }
        // The word after --user is taken as the key even if it starts with dashes. When the option
        // is repeated, the last key wins.
        if (arg == "--user" && i + 1 < argc) {
            userKey = argv[++i];
        } else {
            std::cerr << "drafts: " << (arg == "--user" ? "--user needs a key" : "unknown argument: " + std::string(arg))
                      << " (drafts --help shows the usage)\n";
            return 2;
        }
    }
    // Declared outside the try block so that the handlers can name the line. It stays 0 until
    // reading begins, which marks a failure to open the database as belonging to no line.
    std::size_t lineNumber = 0;
    try {
        // The order of these three matters: the clock is in place before the database opens, and
        // the script refers into the database. They are destroyed in reverse, so nothing outlives
        // what it depends on.
        Engine::TestClock clock;
        // The preference store is consulted only when no --user was given. An empty key given on
        // the command line is used as it is.
        LocalDbAccessor db(userKey ? *userKey : LastUserKeyReader::ReadLastUserKey());
        Script script(db);
        std::string line;
        while (true) {
            // Counted before the read, so a line that is too long is reported under its own
            // number. Blank lines count as well, which keeps the numbers equal to those an editor
            // shows.
            ++lineNumber;
            if (!ReadLine(std::cin, line)) break;
            // Drops the carriage return that a script with Windows line ends leaves before each
            // newline.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.find_first_not_of(" \t") == std::string::npos) continue;
            // The first line that throws ends the run. The lines before it have already been
            // carried out and are not undone here.
            script.Run(line, clock);
        }
        return 0;
    } catch (const BadLine& e) {
        std::cerr << "drafts: line " << lineNumber << ": " << e.message << '\n';
        return 2;
    } catch (const std::exception& e) {
        // The line prefix is left out while the number is still 0, that is, when the failure came
        // before the first line was read.
        std::cerr << "drafts: " << (lineNumber ? "line " + std::to_string(lineNumber) + ": " : std::string())
                  << Engine::ExceptionMessage(e) << '\n';
        return 1;
    }
}
