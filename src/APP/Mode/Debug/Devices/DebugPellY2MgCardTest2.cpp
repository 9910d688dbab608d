#include "APP/Mode/Debug/Devices/DebugPellY2MgCardTest2.h"

#include "APP/Device/MgCard/MgCard.h"
#include "APP/Mode/Debug/Input/DeveloperInput.h"
#include "APP/System/Error/MgCardCategory.h"
#include "APP/System/Log/Log.h"

namespace Mode {
namespace {

using Sys::Device::MgCard;

/// Left and right act on the rows as decide does.
constexpr std::uint32_t kDecideMask = DeveloperInput::kPadDecide | DeveloperInput::kPadRight | DeveloperInput::kPadLeft;
constexpr int kNoTrack = 0;
constexpr std::uint8_t kPrintPosition = 1;
constexpr std::uint8_t kBlankByte = 0xFF;

DebugPellY2MgCardTest2::Image BlankImage() {
    DebugPellY2MgCardTest2::Image image;
    image.fill(kBlankByte);
    return image;
}

}  // namespace

const std::string DebugPellY2MgCardTest2::kTransferText = "            \x88\xF8\x8C\x70\x8D\xCF\r            00000\r";

const MenuItem<DebugPellY2MgCardTest2> DebugPellY2MgCardTest2::kItems[] = {
    {"Menu_GetCard", &DebugPellY2MgCardTest2::GetCard},
    {"Menu_IncludeCard", &DebugPellY2MgCardTest2::IncludeCard},
    {"Menu_ReadCard TRACK123", &DebugPellY2MgCardTest2::ReadCard},
    {"Menu_EjectCard", &DebugPellY2MgCardTest2::EjectCard},
    {"Menu_DataWrite", &DebugPellY2MgCardTest2::DataWrite},
    {"Menu_StatusRead", &DebugPellY2MgCardTest2::StatusRead},
    {kMenuSeparator, nullptr},
    {"Menu_SetUsed", &DebugPellY2MgCardTest2::SetUsed},
    {"Menu_PrintUsed", &DebugPellY2MgCardTest2::PrintUsed},
    {kMenuSeparator, nullptr},
    {"Binary   Disp", &DebugPellY2MgCardTest2::BinaryDisp},
    {"CardData Disp", &DebugPellY2MgCardTest2::CardDataDisp},
    {"CardData Disp2", &DebugPellY2MgCardTest2::CardDataDisp2},
    {"Menu_Exit", &DebugPellY2MgCardTest2::Exit},
};

std::shared_ptr<DebugPellY2MgCardTest2> DebugPellY2MgCardTest2::CreateInstance() {
    auto [page, menu] = CreatePage("DebugPellY2MgCardTest2", kItems, "MAG CARD TEST1");
    menu->SetDecideMask(kDecideMask);
    return page;
}

DebugPellY2MgCardTest2::DebugPellY2MgCardTest2()
    : m_readImage(BlankImage()), m_plainImage(BlankImage()), m_workImage(BlankImage()) {
    Sys::Printf(Sys::kLogInfo, "DebugPellY2MgCardTest2::DebugPellY2MgCardTest2()\n");
}

DebugPellY2MgCardTest2::~DebugPellY2MgCardTest2() {
    Sys::Printf(Sys::kLogInfo, "DebugPellY2MgCardTest2::~DebugPellY2MgCardTest2()\n");
    // The exit chord releases the pages without closing them; a closed page holds no unit and this does nothing.
    Term();
}

void DebugPellY2MgCardTest2::Init() {
    m_spDevice = MgCard::GetInstance();
    m_state.Set(m_spDevice ? &DebugPellY2MgCardTest2::State_Initial : &DebugPellY2MgCardTest2::State_Close);
}

void DebugPellY2MgCardTest2::Term() {
    if (m_spDevice && !MgCard::IsReady()) {
        MgCard::Cancel();
    }
    m_spDevice.reset();
}

void DebugPellY2MgCardTest2::Update() {
    if (m_bExit) {
        m_bExit = false;
        PopTopMenu();
        return;
    }
    m_state.Run(*this);
    // The frame steps the unit too, so its commands go on at twice the pace while the page is open.
    if (m_spDevice) {
        MgCard::Update();
    }
}

void DebugPellY2MgCardTest2::WaitFor(Step wait, Step then) {
    m_state.Set(wait);
    m_continuation = then;
}

bool DebugPellY2MgCardTest2::State_Initial() {
    Sys::Printf(Sys::kLogInfo, "DebugPellY2MgCardTest2::State_Initial()\n");
    WaitFor(&DebugPellY2MgCardTest2::State_WaitDone, &DebugPellY2MgCardTest2::State_Open);
    return false;
}

bool DebugPellY2MgCardTest2::State_Open() {
    Sys::Printf(Sys::kLogInfo, "DebugPellY2MgCardTest2::State_Open()\n");
    MgCard::Initialize();
    WaitFor(&DebugPellY2MgCardTest2::State_WaitStatus, &DebugPellY2MgCardTest2::State_Done);
    return false;
}

bool DebugPellY2MgCardTest2::State_Done() {
    MgCard::ClearError();
    m_niPending = kCommandNone;
    m_state.Set(&DebugPellY2MgCardTest2::State_Idle);
    return false;
}

bool DebugPellY2MgCardTest2::State_Idle() {
    Dispatch(std::exchange(m_niPending, kCommandNone));
    return false;
}

bool DebugPellY2MgCardTest2::State_WaitReady() {
    if (!MgCard::IsReady()) {
        return false;
    }
    if (MgCard::IsError()) {
        m_state.Set(&DebugPellY2MgCardTest2::State_Idle);
        return false;
    }
    m_state.Set(std::exchange(m_continuation, nullptr));
    return true;
}

bool DebugPellY2MgCardTest2::State_WaitDone() {
    if (!MgCard::IsReady()) {
        return false;
    }
    MgCard::ClearDone();
    const Step then = std::exchange(m_continuation, nullptr);
    m_state.Set(then != nullptr ? then : &DebugPellY2MgCardTest2::State_Idle);
    return true;
}

bool DebugPellY2MgCardTest2::State_WaitStatus() {
    if (!MgCard::IsReady()) {
        return false;
    }
    if (MgCard::IsError()) {
        m_state.Set(&DebugPellY2MgCardTest2::State_Idle);
        return false;
    }
    if (!MgCard::IsThirdStatus0()) {
        return false;
    }
    MgCard::ClearDone();
    const Step then = std::exchange(m_continuation, nullptr);
    m_state.Set(then != nullptr ? then : &DebugPellY2MgCardTest2::State_Idle);
    return true;
}

void DebugPellY2MgCardTest2::Dispatch(int command) {
    switch (command) {
    case kCommandGetCard:
        MgCard::GetCard(false);
        WaitFor(&DebugPellY2MgCardTest2::State_WaitStatus, &DebugPellY2MgCardTest2::State_Done);
        break;
    case kCommandIncludeCard:
        MgCard::ReadData(false, false, kNoTrack);
        WaitFor(&DebugPellY2MgCardTest2::State_WaitDone, &DebugPellY2MgCardTest2::State_Done);
        break;
    case kCommandReadCard:
        MgCard::ReadData(true, false, MgCard::kAllTracks);
        WaitFor(&DebugPellY2MgCardTest2::State_WaitDone, &DebugPellY2MgCardTest2::State_DataRead1);
        break;
    case kCommandEject:
        MgCard::Eject();
        WaitFor(&DebugPellY2MgCardTest2::State_WaitStatus, &DebugPellY2MgCardTest2::State_Done);
        break;
    case kCommandDataWrite:
        if (MgCard::WriteData(m_workImage, MgCard::kAllTracks, false)) {
            WaitFor(&DebugPellY2MgCardTest2::State_WaitStatus, &DebugPellY2MgCardTest2::State_Done);
        }
        break;
    case kCommandStatusRead:
        MgCard::RequestStatus();
        WaitFor(&DebugPellY2MgCardTest2::State_WaitDone, &DebugPellY2MgCardTest2::State_Done);
        break;
    case kCommandSetUsed:
        MarkTransferred();
        break;
    case kCommandPrintUsed:
        m_printText = kTransferText;
        m_state.Set(&DebugPellY2MgCardTest2::State_PrintPrepare);
        break;
    default:
        break;
    }
}

void DebugPellY2MgCardTest2::MarkTransferred() {
    clK527CardData record(m_workImage);
    if (!record.isValid()) {
        Sys::Printf(Sys::kLogError, "CardPrinter SetUsed: the work image does not decode\n");
        return;
    }
    record.setDtor(true);
    record.encode();
    m_workImage = record.getImage();
    m_cardData = record;
}

bool DebugPellY2MgCardTest2::State_DataRead1() {
    Sys::Printf(Sys::kLogInfo, "DebugPellY2MgCardTest2::State_DataRead1()\n");
    m_state.Set(&DebugPellY2MgCardTest2::State_DataRead2);
    return true;
}

bool DebugPellY2MgCardTest2::State_DataRead2() {
    Sys::Printf(Sys::kLogInfo, "DebugPellY2MgCardTest2::State_DataRead2()\n");
    if (MgCard::IsError()) {
        const boost::system::error_code error = MgCard::GetErrorCode();
        if (error == Sys::Error::MgCardError::Read) {
            Sys::Printf(Sys::kLogInfo, "CardPrinter Read Data Illegal\n");
        } else {
            Sys::Printf(Sys::kLogInfo, "CardPrinter Read Error\n");
        }
    } else if (MgCard::GetDataSize() <= static_cast<int>(clK527CardData::kImageSize)) {
        MgCard::CopyData(m_readImage);
        Image plain = BlankImage();
        const clK527CardData record(m_readImage, &plain);
        m_plainImage = plain;
        if (record.isValid()) {
            m_workImage = record.getImage();
            m_cardData = record;
            Sys::Printf(Sys::kLogInfo, "CardPrinter Read OK\n");
        } else {
            Sys::Printf(Sys::kLogError, "CardPrinter Read Data Broken: the card's data does not decode\n");
        }
    }
    m_state.Set(&DebugPellY2MgCardTest2::State_Done);
    return false;
}

bool DebugPellY2MgCardTest2::State_PrintPrepare() {
    if (MgCard::IsReady() && !MgCard::IsError()) {
        MgCard::Transport('2', '1', '0', '0');
        WaitFor(&DebugPellY2MgCardTest2::State_WaitReady, &DebugPellY2MgCardTest2::State_PrintSend);
    }
    return false;
}

bool DebugPellY2MgCardTest2::State_PrintSend() {
    MgCard::PrintText(m_printText, kPrintPosition, true, false);
    WaitFor(&DebugPellY2MgCardTest2::State_WaitDone, &DebugPellY2MgCardTest2::State_Done);
    return false;
}

bool DebugPellY2MgCardTest2::State_Close() {
    PopTopMenu();
    return false;
}

void DebugPellY2MgCardTest2::ShowCardData(View view, std::uint32_t bits) {
    m_uiView = view;
    if ((bits & DeveloperInput::kPadLeft) != 0) {
        --m_niViewPage;
    }
    if ((bits & DeveloperInput::kPadRight) != 0) {
        ++m_niViewPage;
    }
}

bool DebugPellY2MgCardTest2::Draw() {
    if (!DrawMenu()) {
        return false;
    }
    if (m_uiView == kViewCardData) {
        if (m_niViewPage >= kCardDataPages) {
            m_niViewPage = 0;
        } else if (m_niViewPage < 0) {
            m_niViewPage = kCardDataPages - 1;
        }
    } else if (m_uiView != kViewBinary && m_uiView != kViewCardData2) {
        m_uiView = kViewBinary;
    }
    return true;
}

}  // namespace Mode
