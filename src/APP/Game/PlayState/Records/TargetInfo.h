// The opponent of a target (ghost) battle, as the menus hand it to the race and its screens.
#pragma once

#include <array>
#include <cstdint>

#include "APP/Game/PlayState/Records/FixedText.h"

namespace Mode {

struct TargetInfo {
    static constexpr int kSelectByLevel = 2;  ///< GHOST_SELECT_BY_LEVEL, without the protocol's header.
    static constexpr int kMaxStickers = 10;
    static constexpr int kCompetitionRankingSize = 150;

    /// The stickers won from one team.
    struct Sticker {
        uint32_t teamId = 0;
        FixedText<64> teamName;
        uint32_t count = 0;
    };

    int mSelectMethod = kSelectByLevel;   ///< A k529::protobuf::GhostSelectionMethod.
    int reportedMethod = kSelectByLevel;  ///< The one that the server is told.
    bool crownBattle = false;             ///< Chosen from the list of crown holders.
    bool appointmentDeclined = false;     ///< The player turned down the ghost appointed at the terminal.
    uint32_t terminalTarget = 0;          ///< The competition that the appointed ghost has won.

    int mOpponent_car_id = 0;  ///< The display car id.
    int mOpponent_car_color_id = 0;
    bool hasTeam = false;
    uint32_t teamId = 0;
    bool mOpponent_Crown = false;
    int ghostLevel = 0;
    DriverName mOpponent_Name = "DEFAULT";
    int mOpponent_ClassID01 = 0;  ///< The class's group.
    int mOpponent_ClassID02 = 0;  ///< Its index in the group.
    uint32_t mOpponent_HonorValue = 0;
    FixedText<31> mOpponent_CarSpec = "DEFAULT";
    ShopName mOpponent_ShopName = "DEFAULT";
    int revengeLevel = 0;
    DateText mOpponent_UpdateDateTime = "XXXX.XX.XX XX:XX";
    RegionName mOpponent_RegionName = "DEFAULT";
    int regionId = 0;
    uint32_t mOpponent_net_car_id = 0;  ///< The server's id.
    bool revenge = false;
    bool appointment = false;  ///< Appointed at the terminal. Such a ghost gives no team sticker.
    uint32_t appointmentCompetitionId = 0;
    int playRegion = 0;  ///< The region of a challenge's course, as the challenge map numbers them.

    std::array<Sticker, kMaxStickers> stickers{};
    int stickerCount = 0;

    /// The competition's best advantages, best first.
    std::array<int, kCompetitionRankingSize> competitionRanking{};

    void SetDefault() { *this = TargetInfo(); }
};

}  // namespace Mode
