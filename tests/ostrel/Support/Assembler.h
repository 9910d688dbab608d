// Turns a postfix listing into byte code, with no help from the script compiler or the player's own tables.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/ByteReader.h"

namespace ostrel::test {

/// A movie's symbol list. Symbol 0 is the empty string.
class SymbolList {
public:
    /// Adds the text when it is new.
    uint16_t operator()(std::string_view text);
    const std::vector<std::string>& texts() const { return m_texts; }

private:
    std::vector<std::string> m_texts{""};
};

/// Words stand between blanks; a word that is not understood throws. An End record is added.
///
///     7  -1.5  'a text'  true  false  null  undefined  r2      push (neighbours share one record)
///     Add2  Trace  GotoFrame:3  StoreRegister:1  GoToLabel:in  actions, with their operand after a colon
///     $x   .x   f()   .f()                                     'x' GetVariable, GetMember, CallFunction, CallMethod
///     @top  Jump:top  If:top                                   a label, and jumps to it
///     function:name(a,b) { ... }                               DefineFunction; the name may be empty
///     function2:name(a,r3):0x29 { ... }                        DefineFunction2 with its flags; r3 goes to register 3
///     With { ... }     #83,02,00                               a With block; raw bytes in hexadecimal
///
/// So o.f(1, 2) is "2 1 2 $o .f()": the arguments from last to first, their count, the object, the call.
common::Bytes assemble(std::string_view listing, SymbolList& symbols);

}  // namespace ostrel::test
