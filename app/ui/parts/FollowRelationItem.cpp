/*
 * Both overloads show or hide the whole game object and rewrite its label, one from a relation
 * value, the other from three flags.
 */
#include "app/ui/parts/FollowRelationItem.h"

#include "app/network/proto/FollowRelationExtension.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI {

void FollowRelationItem::Set(pb::FollowRelation::Enum relationType) {
    if (!statusLabel) return;
    gameObject()->SetActive(relationType != pb::FollowRelation::NO_RELATION);
    statusLabel->SetText(FollowRelationExtension::ToLabel(relationType));
}

void FollowRelationItem::Set(bool isFollowing, bool isFollowed, bool isFanOfTarget) {
    if (!statusLabel) return;
    gameObject()->SetActive(isFollowing || isFollowed || isFanOfTarget);
    // The first true test wins, so mutual has to precede the single flags; with isFollowing tested
    // earlier, a mutual pair would read "フォロー中".
    const char* label = isFanOfTarget               ? "ファンクラブ参加中"
                        : isFollowing && isFollowed ? "相互フォロー"
                        : isFollowing               ? "フォロー中"
                        : isFollowed                ? "フォロワー"
                                                    : "";
    statusLabel->SetText(label);
}

}  // namespace Tamsine::UI
