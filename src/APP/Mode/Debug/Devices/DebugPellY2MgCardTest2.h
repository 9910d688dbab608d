// The magnetic card unit's test page: takes a card in, reads its three tracks, ejects it, writes an image back, asks
// the status, marks the card's data as taken over and prints that on the card, one command at a time.
// Main thread only.
//
// The items only choose a command; the page's states send it once the unit is idle and wait for it to end. A read
// that does not decode, and a work image that does not decode, never become the card's data.
#pragma once

#include <string>

#include "APP/Device/PreviousCard/clK527CardData.h"
#include "APP/Mode/Debug/Tasks/MenuTable.h"

namespace Sys::Device {
class MgCard;
}

namespace Mode {

class DebugPellY2MgCardTest2 final : public MenuPage<DebugPellY2MgCardTest2> {
public:
    enum Command {
        kCommandNone = 0,
        kCommandGetCard = 1,
        kCommandIncludeCard = 2,
        kCommandReadCard = 6,
        kCommandEject = 7,
        kCommandDataWrite = 9,
        kCommandStatusRead = 12,
        kCommandSetUsed = 14,
        kCommandPrintUsed = 15,
    };
    enum View { kViewBinary = 0, kViewCardData = 1, kViewCardData2 = 2 };
    static constexpr int kCardDataPages = 4;
    using Image = clK527CardData::Image;
    using Step = bool (DebugPellY2MgCardTest2::*)();

    /// "引継済" over "00000", in the card's own encoding.
    static const std::string kTransferText;

    static std::shared_ptr<DebugPellY2MgCardTest2> CreateInstance();

    DebugPellY2MgCardTest2();
    ~DebugPellY2MgCardTest2() override;

    void Init() override;
    void Update() override;
    bool Draw() override;
    void Term() override;

    const Image& GetReadImage() const { return m_readImage; }
    const Image& GetWorkImage() const { return m_workImage; }
    const clK527CardData& GetCardData() const { return m_cardData; }
    int GetView() const { return m_uiView; }
    int GetViewPage() const { return m_niViewPage; }
    bool IsIdle() const { return m_state.Get() == &DebugPellY2MgCardTest2::State_Idle; }

private:
    bool State_Initial();
    bool State_Open();
    bool State_Done();
    bool State_Idle();
    bool State_WaitReady();
    bool State_WaitDone();
    bool State_WaitStatus();
    bool State_DataRead1();
    bool State_DataRead2();
    bool State_PrintPrepare();
    bool State_PrintSend();
    bool State_Close();

    void Choose(Command command) { m_niPending = command; }
    void GetCard(std::uint32_t) { Choose(kCommandGetCard); }
    void IncludeCard(std::uint32_t) { Choose(kCommandIncludeCard); }
    void ReadCard(std::uint32_t) { Choose(kCommandReadCard); }
    void EjectCard(std::uint32_t) { Choose(kCommandEject); }
    void DataWrite(std::uint32_t) { Choose(kCommandDataWrite); }
    void StatusRead(std::uint32_t) { Choose(kCommandStatusRead); }
    void SetUsed(std::uint32_t) { Choose(kCommandSetUsed); }
    void PrintUsed(std::uint32_t) { Choose(kCommandPrintUsed); }
    void BinaryDisp(std::uint32_t) { m_uiView = kViewBinary; }
    void CardDataDisp(std::uint32_t bits) { ShowCardData(kViewCardData, bits); }
    void CardDataDisp2(std::uint32_t bits) { ShowCardData(kViewCardData2, bits); }
    void Exit(std::uint32_t) { m_bExit = true; }

    void ShowCardData(View view, std::uint32_t bits);
    void Dispatch(int command);
    void WaitFor(Step wait, Step then);
    void MarkTransferred();

    static const MenuItem<DebugPellY2MgCardTest2> kItems[];

    PageState<DebugPellY2MgCardTest2> m_state{&DebugPellY2MgCardTest2::State_Initial};
    Step m_continuation = nullptr;  ///< Where a wait goes once it is over.
    std::shared_ptr<Sys::Device::MgCard> m_spDevice;
    int m_niPending = kCommandNone;
    Image m_readImage;   ///< The data of the last read.
    Image m_plainImage;  ///< Its deciphered copy.
    Image m_workImage;   ///< What a write puts on the card.
    std::string m_printText;
    bool m_bExit = false;
    std::uint16_t m_uiView = kViewBinary;
    int m_niViewPage = 0;
    clK527CardData m_cardData;  ///< Of the last read that decoded, or of the last mark.
};

}  // namespace Mode
