/*
 * Wraps the message database, the number formatter and the cabinet's place information in short
 * calls, so that the pages need not reach for those singletons themselves.
 */
#include "APP/Layout/Confirm/ConfirmLabels.h"

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/MenuUtil/Text/MenuStrUtil.h"
#include "APP/System/Message/MessageDBManager.h"
#include "common/Text.h"

namespace Confirm {

std::string Message(int id) {
    return Sys::MessageDBManager::GetInstance().GetMessageText(id);
}

// For example, "meter_meter_select" with 3 and no suffix gives "meter_meter_select03".
std::string Numbered(std::string_view name, int number, std::string_view suffix) {
    std::string text(name);
    text += common::FormatMessageText("%02d", {number});
    text += suffix;
    return text;
}

std::string NumberText(int value) {
    return Mode::MenuStrUtil().FormatNumber(value, 0);
}

bool IsTerminal() {
    return Mode::GameInfo::GetInstance().GetPlaceInfo().kind == Mode::CabinetKind::Terminal;
}

}  // namespace Confirm
