// GameInfo: the race's music.
#include <algorithm>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Sound/Manager/BgmTable.h"
#include "APP/Sound/Manager/SoundManager.h"
#include "APP/System/Data/Random.h"

namespace Mode {
namespace {

struct Collection {
    int first;
    int last;
};

Collection GetCollection(int bgmNumber) {
    // Numbers outside the range from kRaceBgm to kRivalBgm fall to the nearer end. GetBGMEnd is
    // taken as one past the last track, hence the 1 taken off below.
    const int type = std::clamp<int>(bgmNumber, kRaceBgm, kRivalBgm);
    return {SoundManager::GetBGMID(type, 0), SoundManager::GetBGMEnd(type) - 1};
}

bool IsBgmId(int id) {
    return id >= 0 && id < kBgmCount;
}

}  // namespace

bool GameInfo::SetBgmID(int id) {
    if (!IsBgmId(id)) {
        return false;
    }
    m_play.bgm = id;
    return true;
}

void GameInfo::SetRandomBgm() {
    const Collection collection = GetCollection(GetUserBgmNumber());
    m_play.bgm = Sys::Utility::Random::Create(collection.first, collection.last).Next();
}

void GameInfo::ResolveBgmID() {
    // Other choices, kBgmNone included, stay as they are.
    if (m_play.bgm == kBgmRandom) {
        SetRandomBgm();
    }
}

// With a collection of 10 to 12, track 10 leads to 11, 12 to none, and none to random. A number
// outside the collection, say 30, leads to 10.
void GameInfo::SelectNextBgm() {
    const Collection collection = GetCollection(GetUserBgmNumber());
    int& bgm = m_play.bgm;
    if (bgm == kBgmNone) {
        bgm = kBgmRandom;
    } else if (bgm == collection.last) {
        bgm = kBgmNone;
    } else {
        bgm = bgm >= collection.first && bgm < collection.last ? bgm + 1 : collection.first;
    }
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->playPreviewBGM(bgm);
    }
}

bool GameInfo::SetStoryBgmIDs(int first, int second) {
    // Both are checked before the pair is stored, so one bad ID leaves the old pair in place.
    if (!IsBgmId(first) || !IsBgmId(second)) {
        return false;
    }
    m_play.storyBgm = {first, second};
    return true;
}

// A bad ID gets the title of the kBgmNone row instead of reading outside the table.
const char* GameInfo::GetBgmName(int id) {
    return kBgmRows[IsBgmId(id) ? id : kBgmNone].title;
}

}  // namespace Mode
