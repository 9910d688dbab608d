// The communication page's take-over of a previous title's magnetic card, after the server has prepared it: the card
// is read again and compared with the card first read, written back marked as taken over, printed, and only then is
// the take-over completed on the server. One step a frame; each command has a wait after it.
//
// Once the card is written it is spent, so from then on nothing stops the take-over from being completed: a card
// taken out, a refused print or a unit in error skip the print, and a unit in error stops the page only after
// SucceedCar is out. The take-over is recorded in the terminal's store before the card's first write, so that a power
// cut, a lost answer or a stopped page leaves it to be completed at the next start-up.
#include "APP/Layout/Error/ErrorMessage.h"
#include "APP/Setting/BookKeep/BookKeepManager.h"
#include "APP/System/Error/MgCardCategory.h"
#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/MgCardWrapper.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/TakeOverCompletion.h"
#include "APP/Terminal/Login/CommunicationPage.h"

namespace tlayout {
namespace {

using Sys::kLogErrorT;
using Sys::kLogInfoT;

/// The rewrites after a write error; the card is written at most once more than this.
constexpr std::uint16_t kMaxWriteRetries = 2;

/// The waits after which a missing card does not fail the check: the card is written or being written.
bool cardMayBeOut(int state) {
    return state == CC021_6::kTakeOverWriteWait || state == CC021_6::kTakeOverPrintSettingWait ||
           state == CC021_6::kTakeOverPrintWait;
}

}  // namespace

/// A stopped page waits for the operator's restart; a card that may be written need not wait for its car so long.
void CC021_6::stopForDevice() {
    Sys::Printf(kLogErrorT, "CC021_6: the magnetic card unit is in error, the page stops\n");
    if (m_bTakeOverRecorded) {
        TakeOverCompletion::Get().release(successionId());
        m_bTakeOverRecorded = false;
    }
    freeze();
}

void CC021_6::failCardStep(const char* what, int answer) {
    if (answer == kMgNo) {
        Sys::Printf(kLogErrorT, "%s mcard error\n", what);
        m_niMCardProcSt = kCardError;
        return;
    }
    Sys::Printf(kLogErrorT, "%s mcard hardware error\n", what);
    if (CMCard::occuredReadError() == kMgYes) {
        CMCard::clearState();
        m_niMCardProcSt = kCardError;
    } else {
        stopForDevice();
    }
}

void CC021_6::skipPrint(const char* what, int answer) {
    Sys::Printf(kLogErrorT, "%s %s: the card is not printed\n", what,
                answer == kMgNo ? "mcard error" : "mcard hardware error");
    if (answer == kMgDeviceError) {
        if (CMCard::occuredReadError() == kMgYes) {
            CMCard::clearState();
        } else {
            m_bStopAfterSend = true;
        }
    }
    m_niMCardProcSt = kTakeOverSend;
}

bool CC021_6::checkCardInPlace() {
    const int inserted = CMCard::isCardInserted();
    if (inserted == kMgYes || (inserted == kMgNo && cardMayBeOut(m_niMCardProcSt))) {
        return true;
    }
    if (m_bCardWritten) {
        // Taken out before the print: the card is spent all the same.
        skipPrint("CC021_6::readMCard() waitRead", inserted);
        return false;
    }
    if (inserted == kMgNo) {
        Sys::Printf(kLogErrorT, "CC021_6::readMCard() waitRead error\n");
        m_niMCardProcSt = kCardError;
        return false;
    }
    Sys::Printf(kLogErrorT, "CC021_6::readMCard() waitRead hardware error\n");
    if (CMCard::occuredReadError() == kMgYes) {
        CMCard::clearState();
        m_niMCardProcSt = kCardError;
    } else if (m_niMCardProcSt == kTakeOverWriteWait && CMCard::occuredWriteError() == kMgYes) {
        // The wait decides on a rewrite.
        return true;
    } else {
        stopForDevice();
    }
    return false;
}

void CC021_6::updateMCardRWSt() {
    if (CMCard::updateRWState() == kMgYes) {
        m_niMCardProcSt = kTakeOverStatusWait;
        return;
    }
    Sys::Printf(kLogErrorT, "CC021_6::updateMCardRWSt() mcard hardware error\n");
    if (CMCard::occuredReadError() == kMgYes) {
        m_niMCardProcSt = kCardError;
    } else {
        stopForDevice();
    }
}

void CC021_6::readMCard() {
    if (!checkCardInPlace()) {
        return;
    }
    const int answer = CMCard::waitRead();
    if (answer == kMgYes) {
        m_niMCardProcSt = kTakeOverReadWait;
    } else {
        failCardStep("CC021_6::readMCard() waitRead", answer);
    }
}

void CC021_6::judgeEqualMCardDataCurAndFst() {
    if (!checkCardInPlace()) {
        return;
    }
    std::array<std::uint8_t, kMagneticCardBytes> current{};
    const int answer = CMCard::chkReadData(current);
    if (answer != kMgYes) {
        failCardStep("judgeEqualMCardDataCurAndFst", answer);
        return;
    }
    if (current != m_rShared.m_mgCardImage) {
        // Another card than the one that was read and prepared.
        Sys::Printf(kLogErrorT, "judgeEqualMCardDataCurAndFst mcard compare error\n");
        setTransEventIdx(kCompiledNo);
        m_niMCardProcSt = kPolling;
        m_usPending = 0;
        return;
    }
    m_niMCardProcSt = kTakeOverCompareWait;
}

std::uint32_t CC021_6::successionId() const {
    return m_rShared.m_rHolders.m_prepareCarSuccession.response().succession_id();
}

void CC021_6::forgetUnwrittenTakeOver() {
    if (m_bTakeOverRecorded && m_usMCardWriteRetry == 0) {
        TakeOverCompletion::Get().forget(successionId());
        m_bTakeOverRecorded = false;
    }
}

void CC021_6::writeDtorForMCard() {
    if (!checkCardInPlace()) {
        return;
    }
    if (!m_bTakeOverRecorded) {
        if (!TakeOverCompletion::Get().record(successionId())) {
            // Without the record a cut could spend the card without its car: the card stays as it is.
            errorExit();
            m_niMCardProcSt = kPolling;
            m_usPending = 0;
            return;
        }
        m_bTakeOverRecorded = true;
    }
    const int answer = CMCard::writeDtor(m_rShared.m_mgCardImage);
    if (answer == kMgYes) {
        m_niMCardProcSt = kTakeOverWriteWait;
        return;
    }
    if (answer == kMgNo) {
        forgetUnwrittenTakeOver();
    }
    failCardStep("writeDtorForMCard", answer);
}

void CC021_6::printSettingSucceeded() {
    if (!checkCardInPlace()) {
        return;
    }
    const int answer = CMCard::printSetting();
    if (answer == kMgYes) {
        m_niMCardProcSt = kTakeOverPrintSettingWait;
    } else {
        skipPrint("printSettingSucceeded", answer);
    }
}

void CC021_6::printSucceeded() {
    if (!checkCardInPlace()) {
        return;
    }
    const int answer = CMCard::printSucceeded(m_rShared.m_rHolders.m_prepareCarSuccession.response().search_code());
    if (answer == kMgYes) {
        m_niMCardProcSt = kTakeOverPrintWait;
    } else {
        skipPrint("printSucceeded", answer);
    }
}

void CC021_6::doMCardProcChgSt() {
    if (m_niMCardProcSt < kTakeOverStatusWait || m_niMCardProcSt > kTakeOverPrintWait || m_niMCardProcSt % 2 != 0) {
        Sys::Printf(kLogErrorT, "CC021_6::doMCardProcChgSt() no card step %d\n", m_niMCardProcSt);
        m_niMCardProcSt = kCardError;
        return;
    }
    if (m_niMCardProcSt > kTakeOverReadWait && !checkCardInPlace()) {
        return;
    }
    const int busy = CMCard::isBusy();
    if (busy == kMgYes) {
        return;
    }
    if (busy == kMgDeviceError) {
        Sys::Printf(kLogErrorT, "doMCardProcChgSt mcard hardware error\n");
        if (CMCard::occuredReadError() == kMgYes) {
            Sys::Printf(kLogErrorT, "doMCardProcChgSt mcard hardware error1\n");
            CMCard::clearState();
            if (m_bCardWritten) {
                skipPrint("doMCardProcChgSt", kMgNo);
            } else {
                m_niMCardProcSt = kCardError;
            }
        } else if (m_niMCardProcSt == kTakeOverWriteWait && CMCard::occuredWriteError() == kMgYes) {
            Sys::Printf(kLogErrorT, "doMCardProcChgSt mcard hardware error2\n");
            if (m_usMCardWriteRetry >= kMaxWriteRetries) {
                SetErrorMessage(make_error_code(Sys::Error::MgCardError::Write));
                stopForDevice();
                return;
            }
            CMCard::clearState();
            ++m_usMCardWriteRetry;
            m_niMCardProcSt = kTakeOverWrite;
        } else if (m_bCardWritten) {
            Sys::Printf(kLogErrorT, "doMCardProcChgSt mcard hardware error3\n");
            skipPrint("doMCardProcChgSt", kMgDeviceError);
        } else {
            Sys::Printf(kLogErrorT, "doMCardProcChgSt mcard hardware error3\n");
            stopForDevice();
        }
        return;
    }
    // A command that the unit gave up without a fault (no card in place, say) did nothing.
    const bool failed = CMCard::failedCommand() == kMgYes;
    switch (m_niMCardProcSt) {
    case kTakeOverReadWait:
    case kTakeOverWriteWait:
        if (failed) {
            Sys::Printf(kLogErrorT, "doMCardProcChgSt the unit did not carry out the command of step %d\n",
                        m_niMCardProcSt - 1);
            if (m_niMCardProcSt == kTakeOverWriteWait) {
                forgetUnwrittenTakeOver();
            }
            m_niMCardProcSt = kCardError;
            return;
        }
        m_bCardWritten = m_niMCardProcSt == kTakeOverWriteWait;
        break;
    case kTakeOverPrintSettingWait:
        if (failed) {
            skipPrint("printSettingSucceeded", kMgNo);
            return;
        }
        break;
    case kTakeOverPrintWait:
        if (failed) {
            Sys::Printf(kLogErrorT, "printSucceeded mcard error: the card is not printed\n");
            break;
        }
        if (auto bookkeeping = Sys::BookKeep::Manager::GetInstance(); bookkeeping != nullptr) {
            bookkeeping->CountUp(Sys::BookKeep::kSystem, Sys::BookKeep::System::kPrints, false);
        }
        break;
    default:
        break;
    }
    ++m_niMCardProcSt;
}

}  // namespace tlayout
