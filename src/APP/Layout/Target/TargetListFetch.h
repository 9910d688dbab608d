// A server list fetched behind the sub-mode's network wait: the wait comes in, the request goes out, and the wait
// stays at least kNetworkWaitFrames while the answer comes; the list's cars are then set up one a frame and the wait
// goes out. A failed request shows the message instead, until decide or for kMessageFrames, and leaves the root id
// at "none"; so does an answer without an entry where the list needs one, whose message says that no ghost was found
// rather than that the server failed. Main thread only.
//
//     TargetListFetch::Request request{.send = ..., .list = ..., .listMovie = &m_ghost};
//     switch (m_fetch.Update(m_niSubState, request, m_shared, m_pParts, m_pictures, decide)) { ... }
#pragma once

#include <functional>

#include "APP/Layout/Target/TargetScreenParts.h"

class LayoutFlash;
class TargetCarPictures;
class TargetDataAccessor;
class TargetGhostCarData;

class TargetListFetch {
public:
    enum class Result { Running, Ready, Failed };

    struct Request {
        std::function<void(TargetDataAccessor&)> send;
        std::function<const TargetGhostCarData*(TargetDataAccessor&)> list;  ///< Null while in flight.
        LayoutFlash* listMovie = nullptr;  ///< Gets its placeholder pictures back before the answer.
        bool placeBackground = true;       ///< The place background stands behind the wait, the menu's goes out.
        bool emptyFails = true;            ///< An empty answer leaves no entry to rest a cursor on.
        bool reportedCount = false;        ///< One car for each ghost that the server reported, not each entry.
        bool logCreating = false;          ///< Logs the works still making their cars.
    };

    /// Once a frame with the step's sub-state; Ready once the wait has gone after a list with its cars, Failed once
    /// the message of a failure has gone.
    Result Update(int& subState, const Request& request, const TargetSharedMovies& shared, const MenuCommonParts* parts,
                  TargetCarPictures& pictures, bool decide);

private:
    int m_niCounter = 0;
    bool m_empty = false;  ///< The answer came, with nothing in it.
    target_screen::FailureNotice m_notice;
};
