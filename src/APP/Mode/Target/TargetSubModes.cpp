/*
 * Builds the target battle's sub-modes and, when the ghost was settled before the menus, passes it
 * from the car-load response to the start. The select method in the play state decides: only a
 * challenger or an appointment hands a ghost in, and only if the response really carries one. In
 * the other cases the start is returned bare.
 */
#include "APP/Mode/Target/TargetSubModes.h"

#include "APP/Game/Exchange/MenuNetUtil.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Mode/Menu/Common/SubMenus.h"
#include "APP/Mode/Target/TargetMenuEnd.h"
#include "APP/Mode/Target/TargetMenuStart.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Protobuf/service.pb.h"

namespace Mode {

namespace pb = k529::protobuf;

std::unique_ptr<Base> MakeTargetMenuStart(const SubMenuContext& context) {
    auto start = std::make_unique<TargetMenuStart>(context.commonMenu, context.menuScript);
    const int method = GameInfo::GetInstance().GetTargetInfo().mSelectMethod;
    if (method != pb::GHOST_ACCEPT_CHALLENGER && method != pb::GHOST_APPOINTMENT) {
        return start;
    }
    if (context.net == nullptr) {
        // Only the entry's network steps hold the car data that names the ghost.
        Sys::Printf(Sys::kLogWarning, "MakeTargetMenuStart: no car data to take ghost %d from; the menus choose\n",
                    method);
        return start;
    }
    const pb::LoadCarResponse& car = context.net->GetLoadCarResponse();
    // The method number is passed on as the ghost's kind, which the start tells apart later.
    if (method == pb::GHOST_ACCEPT_CHALLENGER && car.has_challenger()) {
        start->SetStartGhost(method, car.challenger());
    } else if (method == pb::GHOST_APPOINTMENT && car.has_opponent_ghost()) {
        start->SetStartGhost(method, car.opponent_ghost());
        // The 64-bit trail id travels as two halves: 0x0000000500000007 gives low 7 and high 5.
        const std::uint64_t trail = car.opponent_trail_id();
        start->SetAppointment(static_cast<std::uint32_t>(trail & 0xFFFFFFFFu), static_cast<std::uint32_t>(trail >> 32),
                              static_cast<int>(context.net->GetTerminalTarget()));
    }
    return start;
}

std::unique_ptr<Base> MakeTargetMenuEnd(const SubMenuContext& context) {
    return std::make_unique<TargetMenuEnd>(context.commonMenu, context.menuScript);
}

}  // namespace Mode
