/*
 * Runs one fetch as a small state machine whose position the caller holds in subState, one call a
 * frame. The normal path brings the wait in, sends the request, polls for the list, lets
 * TargetCarPictures set up the cars and takes the wait out; a failed or unwanted empty answer
 * branches off to the message. The minimum wait and the kind of failure are kept in members
 * between calls, and the first step resets them.
 */
#include "APP/Layout/Target/TargetListFetch.h"

#include <algorithm>

#include "APP/Game/Ghost/Target/TargetDataAccessor.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Menu/MenuLayoutBG.h"
#include "APP/Layout/Menu/MenuScreen.h"
#include "APP/Layout/Target/TargetCarPictures.h"
#include "APP/System/Log/Log.h"

namespace {

// A fetch starts at 0, so the caller sets the sub-state to 0 for each new one; Ready and Failed do
// not reset it.
enum Sub : int { kWaitIn, kSend, kAnswer, kCars, kWaitOut, kFailure };

// The two lines of the message when the server answered with no ghost at all: it is not at fault.
constexpr int kNoGhostText = 17008;
constexpr int kDefaultGhostText = 17009;

}  // namespace

TargetListFetch::Result TargetListFetch::Update(int& subState, const Request& request, const TargetSharedMovies& shared,
                                                const MenuCommonParts* parts, TargetCarPictures& pictures,
                                                bool decide) {
    MenuLayoutStartSelFlashBase* wait = shared.networkWait;
    MenuLayoutStartSelFlashBase* place = request.placeBackground ? shared.placeBackground : nullptr;
    TargetDataAccessor* accessor = TargetDataAccessor::GetInstance();
    switch (subState) {
    case kWaitIn:
        if (wait != nullptr) {
            wait->In();
            wait->SetDrawEnable(true);
        }
        // Set here, but counted down only from the answer step on, so the time of the wait's entry
        // is not included.
        m_niCounter = target_screen::kNetworkWaitFrames;
        m_notice = {};
        m_empty = false;
        subState = kSend;
        break;
    case kSend:
        // The old cars and pictures are replaced only after the wait has fully come in; without a
        // wait movie this goes ahead at once.
        if (wait != nullptr && !wait->IsInEnd()) {
            break;
        }
        pictures.RemoveCars();
        if (accessor != nullptr) {
            request.send(*accessor);
        } else {
            // Nothing is sent, and the next step takes the absent accessor as a failure.
            Sys::Printf(Sys::kLogError, "TargetListFetch: no target data to ask\n");
        }
        if (request.placeBackground && parts != nullptr && parts->background != nullptr) {
            parts->background->Out();
        }
        if (place != nullptr) {
            place->In();
            menu::SetInt(*place, "place_select00", 0);
        }
        if (request.listMovie != nullptr) {
            pictures.RestorePlaceholders(*request.listMovie);
        }
        subState = kAnswer;
        break;
    case kAnswer: {
        // Stops at -1, which marks the minimum as served: a start of 2 gives 1, 0, -1 and lets the
        // third frame through. It also runs while the answer is still out, so a slow answer adds
        // no further delay.
        m_niCounter = std::max(m_niCounter - 1, -1);
        const TargetGhostCarData* list = accessor != nullptr ? request.list(*accessor) : nullptr;
        if (accessor != nullptr && list == nullptr) {
            break;
        }
        const bool failed = accessor == nullptr || accessor->m_ResultState == TargetDataAccessor::kResultFailed;
        // The list may be null when the request failed, so failure has to be tested before the
        // list is read.
        m_empty = !failed && request.emptyFails && list->GetEntryCount() == 0;
        // Tested before the counter, so a failure does not sit out the minimum wait.
        if (failed || m_empty) {
            if (wait != nullptr) {
                wait->Out();
            }
            if (place != nullptr) {
                place->Out();
            }
            if (accessor != nullptr) {
                accessor->m_RootId = TargetDataAccessor::kRootNone;
            }
            subState = kFailure;
        } else if (m_niCounter == -1) {
            // At most 10 cars are started: 12 ghosts give 10, and 4 give 4.
            const int cars = request.reportedCount ? list->count : list->GetEntryCount();
            pictures.Start(std::min(cars, TargetCarPictures::kWorks));
            subState = kCars;
        }
        break;
    }
    case kCars: {
        const TargetGhostCarData* list = accessor != nullptr ? request.list(*accessor) : nullptr;
        // A list that is gone by now ends the step as well, so the wait cannot stay up for cars
        // that will not come.
        if (list == nullptr || pictures.Step(*list)) {
            if (wait != nullptr) {
                wait->Out();
            }
            subState = kWaitOut;
        } else if (request.logCreating) {
            pictures.LogCreating();
        }
        break;
    }
    case kWaitOut:
        if (wait == nullptr || wait->IsOutEnd()) {
            return Result::Ready;
        }
        break;
    default:
        if (m_empty) {
            // Written after the host's network lines of this frame, so these are the ones shown.
            AddMenuLayoutText("cmn_cnctmsg_00", menu::Message(kNoGhostText));
            AddMenuLayoutText("cmn_cnctmsg_01", menu::Message(kDefaultGhostText));
        }
        // The notice takes the wait and the message movie and holds this step until it is done; no
        // retry happens here.
        if (m_notice.Update(wait, shared.message, decide)) {
            return Result::Failed;
        }
        break;
    }
    return Result::Running;
}
