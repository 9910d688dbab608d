// The team notices that a player reads right after his login: he was accepted into a team (his team car takes its
// sticker), his former team was dissolved by its leader or by force, he became the leader or his team has a new one,
// his team won a prize, or applicants wait for the team. Each ends with an OK, after which the notice module chooses
// again or closes the notices; the applicants' notice offers to answer them now. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "APP/Terminal/Teams/TeamCarPicture.h"
#include "APP/Terminal/Teams/TeamPages.h"

namespace tlayout {

/// kPageNoticeJoined: accepted into a team. The car that stands for him in it comes in, wearing what it wore; the new
/// team's sticker then goes on, and OK offers the next notice once the window's animation is over.
class CC122_1 final : public CStickerWindowPage {
public:
    CC122_1(const PageClassRow& row, CLocalShared& shared) : CStickerWindowPage(row, shared, 1) {}

private:
    void onInitImpl() override;
    bool onWaitImpl() override;
    void onPressImpl() override;
    void stepSticker() override;
};

/// The notice page of that class, or null for a class that is none of them.
std::unique_ptr<IPage> MakeTeamNoticePage(const PageClassRow& row, CLocalShared& shared);

}  // namespace tlayout
