// The entry test: stands in for the card entry of a play. The developer chooses a card play or a play without card,
// edits the user data that a card would have loaded (car, colour, parts and tuning), sets the cabinet's link group,
// number and versus choice, and hands over to the drive menu; a terminal starts at the hand-over and goes on to the
// card tools. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "APP/Game/PlayState/Records/UserData.h"
#include "APP/Mode/Debug/Input/DeveloperMode.h"

namespace Mode {

class DebugEntry final : public DeveloperMode {
public:
    static constexpr ModeId kId = static_cast<ModeId>(56);

    enum State : int { kStateStart, kStateCarOnly, kStateUserData, kStateHandOver };
    enum StartChoice : int { kStartCardPlay, kStartNoCard };

    /// The rows of the user data page.
    enum Item : int {
        kItemCar,
        kItemTuneToHandling,  ///< Left moves a point from power to handling, right back.
        kItemTuneToPower,     ///< The reverse.
        kItemDefaultColor,
        kItemWheel,
        kItemAero,
        kItemBonnet,
        kItemWing,
        kItemMirror,
        kItemSticker,
        kItemNeon,
        kItemTrunk,
        kItemPlate,
        kItemSpecialSticker,
        kItemCount,
    };

    static constexpr std::uint32_t kKeyDecide = 0x0002;
    static constexpr std::uint32_t kKeyBack = 0x0004;
    static constexpr std::uint32_t kKeyVersusContinue = 0x0040;
    static constexpr std::uint32_t kKeyGroup = 0x0010;
    static constexpr std::uint32_t kKeyPcb = 0x0080;       ///< On the hand-over page.
    static constexpr std::uint32_t kKeyColorDue = 0x0080;  ///< On the car and user data pages.
    static constexpr std::uint32_t kKeyEntry = 0x0200;
    static constexpr std::uint32_t kKeyCredit = 0x0100;
    static constexpr int kLastCar = 182;
    static constexpr int kLastGroup = 15;
    static constexpr int kLastPcb = 3;

    DebugEntry();
    ~DebugEntry() override;

    void init() override;
    void term() override;
    bool wait() override;
    void draw() override;
    ModeId Step(const PadWords& words) override;

    int GetState() const { return m_eState; }
    int GetItem() const { return m_niItem; }
    const UserData& GetUser() const { return m_user; }
    std::string DescribePage() const;

    /// The tuning rules after every frame of the user data page: neither side below 10 while the other is above, and
    /// no more than 32 in all.
    static void BalanceTuning(SettingInfo& tuning);

private:
    void StepItem(int direction);
    /// Credits and the entry flag, on every page of a drive cabinet.
    void StepCabinet(const PadWords& words);

    State m_eState = kStateStart;
    int m_niStart = kStartCardPlay;
    int m_niItem = kItemCar;
    UserData m_user;
};

}  // namespace Mode
