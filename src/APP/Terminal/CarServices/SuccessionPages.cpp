#include "APP/Terminal/CarServices/SuccessionPages.h"

#include <vector>

#include "APP/Network/Core/Network.h"
#include "APP/Setting/BookKeep/BookKeepManager.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/System/Protobuf/service.pb.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/MgCardWrapper.h"
#include "APP/Terminal/Framework/RequestBuilders.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/TerminalSound.h"
#include "APP/Terminal/Framework/TerminalText.h"

namespace tlayout {
namespace {

constexpr CompiledEvent kReadCard = Compiled(44);
constexpr CompiledEvent kOpenGuide = Compiled(48);
constexpr int kReadButton = 1;
constexpr const char* kNextKey = "next_idx";

namespace pb = k529::protobuf;

enum SuccessionMessage : int {
    kMsgGuideFirst = 43000,
    kMsgGuideSecond = 43001,
    kMsgNext = 43002,
    kMsgOk = 18026,
    kMsgCarsLeftPrefix = 80135,
    kMsgCarsLeftSuffix = 80136,
};

/// The reasons for which the card is ejected, under "page", which decide the page after its eject.
enum EjectReason : std::uint16_t { kEjectBack = 713, kEjectRetry = 714, kEjectChosen = 7162 };

constexpr int kMostCars = 99;

std::string message(int id) {
    return Sys::MessageDBManager::GetInstance().GetMessageText(id);
}

void setBackground(CLocalShared& shared) {
    if (CBg* bg = shared.m_pBackground; bg != nullptr) {
        bg->setInt("set_bg", kSuccessionBackground);
    }
}

int pressFromCode(CTLayoutSelectEventInOut& layout, int button) {
    layout.callFunc("selectBtn", ostrel::Value(static_cast<ostrel::si32>(button)));
    return kCtrlPressNext;
}

void eraseFirstOf(CPageValueStore& store, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        if (store.exists(key)) {
            if (std::string(key) == "carname") {
                store.takeStr(key);
            } else {
                store.takeInt(key);
            }
            return;
        }
    }
}

}  // namespace

void CC071_1::onInitImpl() {
    setBackground(m_rShared);
    setPageText("but_text00", message(kMsgNext));
    if (m_eRole != Role::First) {
        return;
    }
    setPageText("but_text01_00", message(kMsgGuideFirst));
    setPageText("but_text01_01", message(kMsgGuideSecond));
    // A new attempt: no reason to eject, no failed reads, no closing notice pending.
    for (const char* key : {"page", "retry", "select"}) {
        if (m_rValueStore.exists(key)) {
            m_rValueStore.takeInt(key);
        }
    }
}

int CC071_1::onCtrlImpl(int reason) {
    if (reason == kReasonCountdown && m_pComButton != nullptr) {
        stopInput();
        m_pComButton->callFunc("selectBtn", ostrel::Value(static_cast<ostrel::si32>(BtnIDFinish)));
        return kCtrlPressNext;
    }
    return kCtrlNothing;
}

void CC071_1::onPressImpl() {
    playTerminalSe(kToneDecide);
    switch (m_eRole) {
    case Role::First:
        if (window().takeSelectedId() == kReadButton) {
            setTransEventIdx(kReadCard);
        } else {
            m_rValueStore.setInt(kNextKey, ToInt(kReadCard));
            setTransEventIdx(kOpenGuide);
        }
        break;
    case Role::Guide:
        window().clearSelectedId();
        setTransEventIdx(Compiled(44));
        break;
    case Role::GuideEnd:
        window().clearSelectedId();
        // The page that opened the guide named its own way back.
        setTransEventIdx(Compiled(m_rValueStore.exists(kNextKey) ? m_rValueStore.takeInt(kNextKey) : 44));
        break;
    }
}

// Page 42 ------------------------------------------------------------------------------------------------------------

void CC071_3::onInitImpl() {
    setBackground(m_rShared);
    setPageText("but_text01_00", message(kMsgGuideFirst));
    setPageText("but_text01_01", message(kMsgGuideSecond));
    m_niLocalSt = LocalStWaitRead;
    m_niExit = kNoExit;
    m_bTimeoutArmed = true;
}

void CC071_3::stop() {
    freeze();
    m_niLocalSt = kStopped;
}

int CC071_3::onCtrlImpl(int reason) {
    if (m_bTimeoutArmed && (m_niLocalSt == LocalStWaitRead || m_niLocalSt == LocalStWaitReadFinish) &&
        reason == kReasonCountdown) {
        stopInput();
        return pressFromCode(comButtons(), BtnIDFinish);
    }
    switch (m_niLocalSt) {
    case LocalStWaitRead:
        if (CMCard::waitRead() == kMgYes) {
            stopInput();
            m_niLocalSt = kReadSent;
        } else {
            Sys::Printf(Sys::kLogErrorT, "CC071_3 read refused\n");
            stop();
        }
        break;
    case LocalStWaitCancel:
        doCancel();
        break;
    case LocalStNextTran:
        if (m_niExit == kExitRead) {
            setTransEventIdx(Compiled(28));
        } else if (m_niExit == kExitBack) {
            setTransEventIdx(kCompiledBack);
        } else {
            m_rValueStore.setInt("timeoutfinish", 1);
            setTransEventIdx(kCompiledFinish);
        }
        m_niLocalSt = kEjecting;
        break;
    case kStopped:
    case kEjecting:
        break;
    default:
        doMCardProcChgSt();
        break;
    }
    return kCtrlNothing;
}

void CC071_3::doMCardProcChgSt() {
    if (m_niLocalSt == kReadSent) {
        if (m_niExit == kExitBack || m_niExit == kExitFinish) {
            m_niLocalSt = LocalStWaitCancel;
            return;
        }
        const int pending = CMCard::nothing();
        if (pending == kMgNo) {
            return;
        }
        if (pending == kMgDeviceError && CMCard::occuredReadError() != kMgYes) {
            stop();
            return;
        }
        enableEvents();
        m_niLocalSt = LocalStWaitReadFinish;
    }
    const int busy = CMCard::isBusy();
    if (busy == kMgYes) {
        return;
    }
    const auto read = [this] {
        m_niExit = kExitRead;
        m_niLocalSt = LocalStNextTran;
    };
    if (busy == kMgDeviceError) {
        // A card that the reader could not read is a card fault: the check tells the player.
        if (m_niLocalSt == LocalStWaitReadFinish && CMCard::occuredReadError() == kMgYes) {
            stopInput();
            read();
        } else {
            stop();
        }
        return;
    }
    switch (m_niLocalSt) {
    case LocalStWaitReadFinish:
        stopInput();
        read();
        break;
    case LocalStWaitCancelFinish:
        switch (CMCard::failedCommand()) {
        case kMgDeviceError:
            stop();
            break;
        case kMgNo:
            m_niLocalSt = LocalStNextTran;
            break;
        default:
            m_niLocalSt = m_niExit == kExitBack ? kLookForCard : LocalStNextTran;
            break;
        }
        break;
    case kLookForCard:
        switch (CMCard::isCardInserted()) {
        case kMgYes:
            m_rValueStore.setInt("page", kEjectBack);
            setTransEventIdx(Compiled(52));
            m_niLocalSt = kEjecting;
            break;
        case kMgNo:
            m_niLocalSt = LocalStNextTran;
            break;
        default:
            if (CMCard::occuredReadError() == kMgYes) {
                CMCard::clearState();
                setTransEventIdx(kCompiledFinish);
                m_niLocalSt = kEjecting;
            } else {
                stop();
            }
            break;
        }
        break;
    default:
        break;
    }
}

void CC071_3::doCancel() {
    m_niLocalSt = LocalStWaitCancelFinish;
    switch (CMCard::isBusy()) {
    case kMgDeviceError:
        stop();
        break;
    case kMgYes:
        if (CMCard::cancel() != kMgYes) {
            stop();
        }
        break;
    default:
        break;  // Nothing runs that needs a cancel.
    }
}

void CC071_3::onPressImpl() {
    playTerminalSe(kToneDecide);
    m_bTimeoutArmed = false;
    disableEvents();
    switch (CMCard::isCardInserted()) {
    case kMgYes:
        // The card is on its way in: the read goes on.
        m_niLocalSt = LocalStWaitReadFinish;
        return;
    case kMgDeviceError:
        stop();
        return;
    default:
        break;
    }
    disableEvents();
    doCancel();
    if (m_niLocalSt == kStopped) {
        return;
    }
    m_niExit = comButtons().takeSelectedId() == BtnIDPrev ? kExitBack : kExitFinish;
}

// Page 43 ------------------------------------------------------------------------------------------------------------

std::string CC071_3_1::makeCarName(const std::string& cardName) {
    std::vector<std::string> characters;
    splitUtf8EncStr(cardName, characters);
    while (!characters.empty() && characters.back() == "\u3000") {
        characters.pop_back();
    }
    std::string name;
    for (const std::string& character : characters) {
        name += character == "\u30FC" ? std::string("\uFF0D") : character;
    }
    return name;
}

void CC071_3_1::onInitImpl() {
    setBackground(m_rShared);
}

bool CC071_3_1::onWaitImpl() {
    static_cast<CNoticePH&>(widgetAt(0)).setHeader(m_pHeader);
    return true;
}

int CC071_3_1::onCtrlImpl(int reason) {
    if (reason != kReasonTimeout || isSetItTransEventIdx()) {
        return kCtrlNothing;
    }
    if (CMCard::chkReadData(m_rShared.m_mgCardImage) != kMgYes) {
        if (CMCard::occuredReadError() == kMgYes) {
            setTransEventIdx(Compiled(48));
        } else {
            Sys::Printf(Sys::kLogErrorT, "CC071_3_1 no card data\n");
            freeze();
        }
        return kCtrlNothing;
    }
    chkMCardData();
    return kCtrlNothing;
}

void CC071_3_1::chkMCardData() {
    const int judged = CMCard::judgeSuccessionCard(m_rShared.m_mgCardImage);
    if (judged != 2 && judged != 3) {
        setTransEventIdx(Compiled(48));
        return;
    }
    m_rValueStore.setInt("first", 1);
    m_rValueStore.setInt("createcar", 1);
    Q7pCarRecord record;
    readQ7pCarRecord(m_rShared.m_mgCardImage, record);
    m_rValueStore.setStr("carname", makeCarName(record.name));
    setTransEventIdx(Compiled(judged == 2 ? 51 : 53));
}

// Pages 44 and 45 ----------------------------------------------------------------------------------------------------

void CC071_4::onInitImpl() {
    setBackground(m_rShared);
    if (!m_bLast) {
        setPageText("but_text00", message(kMsgOk));
    }
}

bool CC071_4::onWaitImpl() {
    if (m_bLast) {
        return true;
    }
    if (m_pHeader != nullptr) {
        static_cast<CNoticeEvent&>(notice()).setHeader(m_pHeader);
    }
    m_rValueStore.setInt("page", kEjectRetry);
    m_rValueStore.setInt("retry", m_rValueStore.exists("retry") ? m_rValueStore.getInt("retry") + 1 : 0);
    return true;
}

int CC071_4::onCtrlImpl(int reason) {
    if (reason == kReasonTimeout) {
        stopInput();
        return pressFromCode(notice(), 1);
    }
    return kCtrlNothing;
}

void CC071_4::onPressImpl() {
    playTerminalSe(kToneDecide);
    notice().takeSelectedId();
    if (m_bLast) {
        setTransEventIdx(kCompiledFinish);
        return;
    }
    switch (CMCard::isCardInserted()) {
    case kMgYes:
        setTransEventIdx(kCompiledFinish);
        break;
    case kMgNo:
        eraseFirstOf(m_rValueStore, {"retry", "select", "carname"});
        setTransEventIdx(Compiled(48));
        break;
    default:
        if (CMCard::occuredReadError() == kMgYes) {
            CMCard::clearState();
            setTransEventIdx(kCompiledFinish);
        } else {
            freeze();
        }
        break;
    }
}

// Page 46 ------------------------------------------------------------------------------------------------------------

void CC071_6_1::onInitImpl() {
    setBackground(m_rShared);
    setPageText("but_text01_00", message(kMsgGuideFirst));
    setPageText("but_text00", message(kMsgOk));
    m_usWait = 0;
}

bool CC071_6_1::onWaitImpl() {
    if (m_usWait < kWaitCalls) {
        ++m_usWait;
        return false;
    }
    return true;
}

int CC071_6_1::onCtrlImpl(int reason) {
    if (reason == kReasonCountdown && m_pComButton != nullptr) {
        stopInput();
        return pressFromCode(*m_pComButton, BtnIDFinish);
    }
    return kCtrlNothing;
}

void CC071_6_1::onPressImpl() {
    playTerminalSe(kToneDecide);
    if (static_cast<CTLayoutSelectEventInOut&>(widgetAt(1)).takeSelectedId() == 1) {
        m_rValueStore.setInt("prev_idx", ToInt(kCompiledBack));
        setTransEventIdx(Compiled(44));
    } else {
        m_rValueStore.setInt("next_idx", 46);
        setTransEventIdx(kOpenGuide);
    }
}

// Page 47 ------------------------------------------------------------------------------------------------------------

void CC071_6_2::onInitImpl() {
    setBackground(m_rShared);
    setPageText("text_name00", m_rValueStore.exists("carname") ? m_rValueStore.getStr("carname") : std::string());
}

int CC071_6_2::onCtrlImpl(int reason) {
    if (reason == kReasonCountdown && m_pComButton != nullptr) {
        stopInput();
        return pressFromCode(*m_pComButton, BtnIDFinish);
    }
    return kCtrlNothing;
}

void CC071_6_2::makeRequest(pb::PrepareCarSuccessionRequest& request) {
    const CRPCCtrlResSet& holders = m_rShared.m_rHolders;
    const pb::LoadUserResponse& user = holders.m_loadUser.response();
    const std::uint32_t userId = user.has_user_id() ? user.user_id() : holders.m_createUser.response().user_id();
    const std::string name = m_rValueStore.exists("carname") ? m_rValueStore.getStr("carname") : "";
    Q7pCarRecord previous;
    Q7p2Q8CarRecord converted;
    readSuccessionCar(m_rShared.m_mgCardImage, previous, converted, name, user.has_team_id());
    makePrepareCarSuccessionRequest(request, {.userId = userId,
                                              .previous = &previous,
                                              .image = m_rShared.m_mgCardImage.data(),
                                              .imageSize = m_rShared.m_mgCardImage.size(),
                                              .converted = &converted});
}

void CC071_6_2::onPressImpl() {
    playTerminalSe(kToneDecide);
    switch (selector().takeSelectedId()) {
    case 1: {
        pb::PrepareCarSuccessionRequest request;
        makeRequest(request);
        RPCCtrlRes<pb::PrepareCarSuccessionResponse>& holder = m_rShared.m_rHolders.m_prepareCarSuccession;
        holder.prepare();
        holder.begin().Send(*Sys::Network::GetRpcStub(), &pb::Rpc::prepare_car_succession, request);
        m_rValueStore.setInt("page", kEjectChosen);
        m_rValueStore.setInt("select", 1);
        setTransEventIdx(Compiled(6));
        break;
    }
    case 2:
        m_rValueStore.setInt("page", kEjectChosen);
        m_rValueStore.setInt("select", 0);
        setTransEventIdx(Compiled(48));
        break;
    default:
        m_rValueStore.setInt("next_idx", 49);
        setTransEventIdx(Compiled(49));
        break;
    }
}

// Page 52 ------------------------------------------------------------------------------------------------------------

int CC071_10::remainingCars(const CLocalShared& shared) {
    const pb::LoadUserResponse& user = shared.m_rHolders.m_loadUser.response();
    int remaining = kMostCars - static_cast<int>(user.num_of_owned_cars() & 0xFFFF);
    if (user.car_campaign_user_state() == pb::CAR_CAMPAIGN_ACCEPTED || shared.m_valueStore.exists("enter_C181")) {
        --remaining;
    }
    // More cars than the terminal counts with would wrap round below 0.
    return remaining < 0 ? 0 : remaining;
}

void CC071_10::onInitImpl() {
    setBackground(m_rShared);
    setPageText("but_text00", message(kMsgOk));
    setPageText("text_mes_info00",
                message(kMsgCarsLeftPrefix) + intToFullWidth(remainingCars(m_rShared)) + message(kMsgCarsLeftSuffix));
    if (auto bookkeeping = Sys::BookKeep::Manager::GetInstance(); bookkeeping != nullptr) {
        bookkeeping->CountUp(Sys::BookKeep::kTTOpe, Sys::BookKeep::TTOpe::kTakeOvers, false);
    }
}

int CC071_10::onCtrlImpl(int reason) {
    if (reason == kReasonTimeout) {
        stopInput();
        return pressFromCode(static_cast<CTLayoutSelectEventInOut&>(widgetAt(0)), 1);
    }
    return kCtrlNothing;
}

void CC071_10::onPressImpl() {
    playTerminalSe(kToneDecide);
    static_cast<CTLayoutSelectEventInOut&>(widgetAt(0)).takeSelectedId();
    setTransEventIdx(kCompiledFinish);
}

}  // namespace tlayout
