/*
 * Leads the player from a finished challenge race through a chain of steps: the maps, the cleared
 * block, then the completed cycle, each passed over when the target record has nothing for it. A
 * cycle that earns a sticker goes on to the base class's ModeInit; the hooks here supply the part,
 * its colours and the preview, and Finish takes control back for the end. Otherwise the chain
 * stops in ModeEnd. The challenge steps share m_niCounter, which has to be filled before WaitMovie
 * counts it down, and they only read the target record.
 */
#include "APP/Layout/DressUp/MenuLayoutTargetDressUpWS.h"

#include <algorithm>
#include <array>
#include <string>

#include "APP/Device/Input/GameInput.h"
#include "APP/Game/Car/Tables/VinylTable.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/DressUp/DressUpRules.h"
#include "APP/Layout/Menu/MenuLayoutCover.h"
#include "APP/Layout/Menu/MenuScreen.h"
#include "common/Text.h"

using namespace dressup;
using Sys::Device::GameInput;

namespace {

/// The list, then the screen's own movies.
constexpr const char* kMovieNames[] = {
    "MENU_D/B073/B073_02_10_DRESSUP_SEL00",
    "MENU_D/B071/B071_15_01_00",
    "MENU_D/B071/B071_15_02_00",
    "MENU_D/B071/B071_15_03_00",
};
// Checks the number of names only. Their order has to follow the Movie enum by hand: the list
// first, then kMap, kBlock and kWhole.
static_assert(std::size(kMovieNames) == MenuLayoutTargetDressUpWS::kMovieCount - MenuLayoutTargetDressUpWS::kList);

constexpr int kLastSticker = 5;
// Sticker 1 is vinyl 32 and sticker 5 is vinyl 36.
constexpr int kFirstWholeVinyl = 31;  ///< Plus the sticker's number.
// WaitMovie takes one off per call and gives up below 2, so its own decrements use this up on the
// 599th call.
constexpr int kChallengeWait = 600;
constexpr int kChallengeFooterKeys = 14;
constexpr int kChallengeTitle = 40;
constexpr int kAnimeDone = 2;
constexpr int kMsgRemainBlock = 29501;
constexpr int kMsgRemainArea = 29502;
constexpr int kHeaderOnlyFourth = 3;
constexpr int kToneDecide = 47;

/// The block's maps as they stood before the race.
constexpr const char* kMapCompletions[] = {"map_complete00", "map_complete01", "map_complete02", "map_complete03",
                                           "map_complete04", "map_complete05", "map_complete06", "map_complete07"};
// ModeMap uses one index for these names and for the record's maps, so there must not be more
// names than a block has maps.
static_assert(std::size(kMapCompletions) <= std::tuple_size_v<Mode::ChallengeBlock>);

struct CycleColor {
    int r;
    int g;
    int b;
};
constexpr CycleColor kCycleColors[] = {{255, 0, 0}, {0, 0, 255}, {255, 0, 255}, {255, 128, 0}, {0, 255, 255}};

// The fields left out keep their defaults: with a null initLog the first step does not wait, and
// the colour chips are not logged.
const MenuLayoutTargetDressUpSingle::Settings kSettings = {
    .movies = kMovieNames,
    .iconCode = kDressUpSpecialSticker,
    .itemsMax = kLastSticker,
    .chooseMessage = 29000,
    .getPartsTitle = 43,
    .listTitle = 63,
    .listFooterKeys = 5,
};

// An item number means something only together with its group: the special group looks its name up
// among the messages, any other group among the car's items.
const char* StickerName(const DressUpRecord& record, int carId) {
    if (record.stickerGroup == kDressUpSpecialSticker) {
        return getDressUpMessage(record.stickerItem);
    }
    return getDressUpItemName(record.stickerGroup, record.stickerItem, carId);
}

const char* NameOrEmpty(const char* name) {
    return name != nullptr ? name : "";
}

}  // namespace

void MenuLayoutTargetDressUpWS::GetCycleColor(int cycle, int& r, int& g, int& b) {
    // Negative cycles take the first colour and later ones wrap round: cycle 5 is red again, cycle
    // 7 gives index 2, magenta. std::ssize keeps the remainder signed.
    const CycleColor& color = kCycleColors[cycle < 0 ? 0 : cycle % std::ssize(kCycleColors)];
    r = color.r;
    g = color.g;
    b = color.b;
}

MenuLayoutTargetDressUpWS::MenuLayoutTargetDressUpWS() : MenuLayoutTargetDressUpSingle(kSettings) {
    // The base class starts at its own ModeInit, so this has to replace the step after the base is
    // built. The cast to the base's pointer type is sound because the step is only called on an
    // object of this class.
    m_pStep = static_cast<Step>(&MenuLayoutTargetDressUpWS::ModeMap);
}

MenuLayoutTargetDressUpWS::~MenuLayoutTargetDressUpWS() = default;

int MenuLayoutTargetDressUpWS::EarnedPart() const {
    // The clear count doubles as the sticker's number. A count of 7 gives 5, and a negative one
    // gives 0.
    return std::clamp(Mode::GameInfo::GetInstance().GetUserData().target.mRg_Clear_Count, 0, kLastSticker);
}

std::vector<std::string> MenuLayoutTargetDressUpWS::CameraFiles() const {
    return GetWholeStickerCameraFiles(GetVisualModel());
}

void MenuLayoutTargetDressUpWS::DrawExtraMovies() {
    for (Movie movie : {kMap, kBlock, kWhole}) {
        GetMovie(movie).Draw();
    }
}

void MenuLayoutTargetDressUpWS::SetGetPartsVariables() {
    SetInt(kGetParts, "parts_select00", kDressUpSpecialSticker);
    // The movie counts from 0: sticker 3 is sent as 2, while its name below is looked up with 3.
    SetInt(kGetParts, "parts_select01", m_PartNum - 1);
    AddMenuLayoutText("sticker_name00", NameOrEmpty(getDressUpMessage(m_PartNum)));
}

int MenuLayoutTargetDressUpWS::ColorCount() const {
    // A selection outside 1 to 5 asks for the colours of vinyl 0. The result is at least 1, so the
    // list has a colour even where the table has none.
    const bool isSticker = m_niSelection >= 1 && m_niSelection <= kLastSticker;
    return std::max(getVinylColorNum(isSticker ? kFirstWholeVinyl + m_niSelection : 0), 1);
}

void MenuLayoutTargetDressUpWS::ApplySelection(DressUpRecord& car) {
    // This choice puts the current car's own sticker back, all three fields together, so that
    // nothing of an earlier preview stays on the car.
    if (m_niSelection == kChoiceNoWing) {
        AddMenuLayoutText("parts_name00", NameOrEmpty(StickerName(m_DressCur, GetVisualModel())));
        car.stickerGroup = m_DressCur.stickerGroup;
        car.stickerItem = m_DressCur.stickerItem;
        car.stickerColor = m_DressCur.stickerColor;
    } else {
        AddMenuLayoutText("parts_name00", NameOrEmpty(getDressUpMessage(m_niSelection)));
        car.stickerGroup = kDressUpSpecialSticker;
        // A negative selection or chip becomes 0, and item 0 is what IsWorn takes as no sticker.
        car.stickerItem = std::max(m_niSelection, 0);
        car.stickerColor = std::max(GetInt(kList, "chip_select00"), 0);
    }
}

bool MenuLayoutTargetDressUpWS::IsWorn(const DressUpRecord& record) const {
    // The item alone decides; the group may hold any value.
    return record.stickerItem != 0;
}

bool MenuLayoutTargetDressUpWS::Differs(const DressUpRecord& a, const DressUpRecord& b) const {
    // The colour is left out, so the same sticker in another colour does not count as a
    // difference.
    return a.stickerGroup != b.stickerGroup || a.stickerItem != b.stickerItem;
}

bool MenuLayoutTargetDressUpWS::IsLastPart() const {
    const int cycles = Mode::GameInfo::GetInstance().GetUserData().target.mRg_Clear_Count;
    // True from a count of 5 on, using the raw count and not the clamped one of EarnedPart.
    return cycles > kLastSticker - 1;
}

void MenuLayoutTargetDressUpWS::FitGained(DressUpRecord& record) {
    FitGainedPart(record, kDressUpSpecialSticker, m_PartNum);
}

void MenuLayoutTargetDressUpWS::Finish() {
    // Replaces the base's ending, so the closing camera is set once before the screen reports its
    // end.
    ChangeStep(static_cast<Step>(&MenuLayoutTargetDressUpWS::ModeEndCam));
}

void MenuLayoutTargetDressUpWS::ModeEndCam() {
    SetEndCam();
    SetEnd(true);
    ChangeStep(static_cast<Step>(&MenuLayoutTargetDressUpWS::ModeEnd));
}

// The resting state: it changes no step and repeats the end flag at every call. The base has a
// ModeEnd too, and it is not virtual, so the class named in the member pointer decides which one
// runs.
void MenuLayoutTargetDressUpWS::ModeEnd() {
    SetEnd(true);
}

// ---- The challenge's maps, block and cycle ---------------------------------------------------------------------

bool MenuLayoutTargetDressUpWS::GivesSticker() const {
    // The count already includes the cycle just completed, so 5 still gives the fifth sticker and
    // 6 gives none.
    const Mode::GameInfo& game = Mode::GameInfo::GetInstance();
    return game.GetUserData().target.mRg_Clear_Count <= kLastSticker && !game.IsSpecialCar();
}

void MenuLayoutTargetDressUpWS::SetCycleColor(Movie movie) {
    const Mode::TargetRecord& record = Mode::GameInfo::GetInstance().GetUserData().target;
    int r = 0;
    int g = 0;
    int b = 0;
    // Completing a cycle raises the count, so one is taken off to keep that cycle's colour: the
    // first is red both while it runs (count 0) and once it is complete (count 1, less 1).
    GetCycleColor(record.mRg_ClearWhole ? record.mRg_Clear_Count - 1 : record.mRg_Clear_Count, r, g, b);
    SetInt(movie, "map_color_r00", r);
    SetInt(movie, "map_color_g00", g);
    SetInt(movie, "map_color_b00", b);
}

// Ends on the counter or on the accelerator key. The key counts only once the movie has come in
// and its animation reports done; the time limit checks neither, plays no sound and also works
// without an input device.
bool MenuLayoutTargetDressUpWS::WaitMovie(Movie movie) {
    FlashCommonInOut& shown = GetMovie(movie);
    const int anime = GetInt(movie, "flg_anime");
    --m_niCounter;
    if (m_niCounter < 2) {
        shown.Out();
        return true;
    }
    if (shown.IsInEnd() && anime == kAnimeDone && m_pInput && m_pInput->IsMenuKey(GameInput::kCursorAccel)) {
        shown.PlaySE(kToneDecide);
        shown.Out();
        return true;
    }
    return false;
}

void MenuLayoutTargetDressUpWS::ModeMap() {
    if (IsLoading() || !m_bStart) {
        return;
    }
    const Mode::TargetRecord& record = Mode::GameInfo::GetInstance().GetUserData().target;
    // Without progress there is no map to show; going on would also send a map state of -1 below.
    if (record.mRg_ResultProgress == 0) {
        ChangeStep(static_cast<Step>(&MenuLayoutTargetDressUpWS::ModeBlockClear));
        return;
    }
    switch (SubStep<MapStep>()) {
    case MapStep::Show: {
        if (MenuLayoutCover* cover = Cover()) {
            cover->Reset();
            cover->SetSubInfo(0, 0);
            if (!cover->IsHeaderLock()) {
                cover->SetHeaderType(kHeaderOnlyFourth);
            }
            cover->SetFooterKey(kChallengeFooterKeys, 0);
            cover->SetTitle(kChallengeTitle);
            cover->In();
        }
        AddMenuLayoutText("sub_txt00", "");
        AddMenuLayoutText("text_remain_num00", common::FormatMessageText(
                                                   Message(record.mRg_BlockPos == 0 ? kMsgRemainBlock : kMsgRemainArea),
                                                   {record.mRestBlockRegionNum}));
        // Either the last block is still being played, with no block cleared by this race, or the
        // whole challenge has just been completed.
        const bool lastMaps = (record.mRestBlockNum == 1 && record.mRg_ClearBlock == -1) || record.mRg_ClearWhole;
        SetInt(kMap, "select_remain00", lastMaps ? 1 : 0);
        SetInt(kMap, "remain_num00", record.mRestBlockRegionNum);
        SetInt(kMap, "map_select00", record.mRg_PlayRegionIdx);
        // Progress counts from 1 here and from 0 in the movie: 1 is sent as 0.
        SetInt(kMap, "map_state00", record.mRg_ResultProgress - 1);
        SetInt(kMap, "get_number00",
               record.mNumberPlateNextRace && !Mode::GameInfo::GetInstance().IsSpecialCar() ? 1 : 0);
        for (std::size_t map = 0; map < std::size(kMapCompletions); ++map) {
            SetInt(kMap, kMapCompletions[map], record.mRg_BlockProgressOfBefore[map]);
        }
        SetCycleColor(kMap);
        GetMovie(kMap).In();
        GetMovie(kMap).SetDrawEnable(true);
        m_niCounter = kChallengeWait;
        SetSubStep(MapStep::Wait);
        break;
    }
    case MapStep::Wait:
        if (WaitMovie(kMap)) {
            SetSubStep(MapStep::Shown);
        }
        break;
    // Goes on without asking whether the map has finished leaving, so the block's movie may come
    // in over it.
    default:
        ChangeStep(static_cast<Step>(&MenuLayoutTargetDressUpWS::ModeBlockClear));
        break;
    }
}

void MenuLayoutTargetDressUpWS::ModeBlockClear() {
    const Mode::TargetRecord& record = Mode::GameInfo::GetInstance().GetUserData().target;
    // -1 stands for no cleared block; any other value is passed to the movie as the block to show.
    if (record.mRg_ClearBlockIdx == -1) {
        ChangeStep(static_cast<Step>(&MenuLayoutTargetDressUpWS::ModeWholeClear));
        return;
    }
    if (SubStep<BlockStep>() == BlockStep::Show) {
        SetInt(kBlock, "block_select00", record.mRg_ClearBlockIdx);
        SetCycleColor(kBlock);
        GetMovie(kBlock).In();
        GetMovie(kBlock).SetDrawEnable(true);
        m_niCounter = kChallengeWait;
        SetSubStep(BlockStep::Wait);
    } else if (WaitMovie(kBlock)) {
        ChangeStep(static_cast<Step>(&MenuLayoutTargetDressUpWS::ModeWholeClear));
    }
}

void MenuLayoutTargetDressUpWS::ModeWholeClear() {
    const Mode::TargetRecord& record = Mode::GameInfo::GetInstance().GetUserData().target;
    if (!record.mRg_ClearWhole) {
        SetEnd(true);
        ChangeStep(static_cast<Step>(&MenuLayoutTargetDressUpWS::ModeEnd));
        return;
    }
    switch (SubStep<WholeStep>()) {
    case WholeStep::Show:
        // GivesSticker is asked again in each sub-state, so the count and the car must not change
        // during this step, or the movie would announce something other than what follows.
        SetInt(kWhole, "sticker_onoff00", GivesSticker() ? 0 : 1);
        SetInt(kWhole, "block_select00", record.mRg_ClearBlockIdx);
        SetCycleColor(kWhole);
        GetMovie(kWhole).In();
        GetMovie(kWhole).SetDrawEnable(true);
        m_niCounter = kChallengeWait;
        SetSubStep(WholeStep::Wait);
        break;
    case WholeStep::Wait:
        if (WaitMovie(kWhole)) {
            // The cover leaves only when the screen is about to end; the sticker choice still
            // needs it.
            if (!GivesSticker()) {
                if (MenuLayoutCover* cover = Cover()) {
                    cover->Out();
                }
            }
            SetSubStep(WholeStep::GoOut);
        }
        break;
    default:
        // Unlike the steps before it, this one waits until its movie is gone, then refills the
        // counter that WaitMovie ran down.
        if (GetMovie(kWhole).IsOutEnd()) {
            m_niCounter = kChallengeWait;
            if (GivesSticker()) {
                // ModeInit is inherited, so this pointer already has the base's type and needs no
                // cast.
                ChangeStep(&MenuLayoutTargetDressUpWS::ModeInit);
            } else {
                SetEnd(true);
                ChangeStep(static_cast<Step>(&MenuLayoutTargetDressUpWS::ModeEnd));
            }
        }
        break;
    }
}
