/*
 * Registers TableReader with a pack's Lua state and collects the words a script appends, in the
 * order of the calls.
 */
#include "APP/Mode/Debug/Devices/TableReader.h"

#include "APP/System/Lua/LuabindPack.h"

namespace Mode {

TableReader::TableReader(Sys::Lua::LuabindPack& pack) {
    Sys::Lua::Class<TableReader>(pack.GetState(), "TableReader")
        .Constructor<Sys::Lua::LuabindPack&>()
        .Method("Append", &TableReader::Append);
}

void TableReader::Append(const char* text, bool expected) {
    // Building a std::string from a null pointer is undefined.
    if (text != nullptr) {
        m_entries.push_back({text, expected});
    }
}

}  // namespace Mode
