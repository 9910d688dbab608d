/*
 * Steps through a text's lists: OpenParamLists comes first, and ReadListType then replaces `type`
 * with the next list's until no type tag follows.
 */
#include "APP/Mode/Debug/Scene/ParamLists.h"

#include "APP/Game/Event/Data/ScannerBase.h"

void OpenParamLists(ScannerBase& scanner, std::span<const std::uint8_t> text) {
    scanner.SetText(text);
    scanner.Rewind();
    scanner.SkipTo("<LIST>");
}

bool ReadListType(ScannerBase& scanner, std::string& type) {
    if (!scanner.HasBefore("<LIST_TYPE>", nullptr)) {
        return false;
    }
    type.clear();
    scanner.ReadText(type, "<LIST_TYPE>", nullptr);
    return true;
}
