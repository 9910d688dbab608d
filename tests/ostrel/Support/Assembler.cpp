/*
 * Reads a listing word by word and writes its byte code in one pass, filling in jump offsets at
 * the end of each block. Literals collect in a pending push record, which is flushed before the
 * next action so that its values are on the stack in time. A function or With body is assembled by
 * a nested Block that reads on from the same word stream and shares the symbol list, but has its
 * own code and labels.
 */
#include "tests/ostrel/Support/Assembler.h"

#include <algorithm>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "common/ByteWriter.h"

namespace ostrel::test {
namespace {

using common::Bytes;
using common::ByteWriter;

// clang-format off
const std::map<std::string, uint8_t> kCodes = {
    {"End", 0x00}, {"NextFrame", 0x04}, {"PreviousFrame", 0x05}, {"Play", 0x06}, {"Stop", 0x07},
    {"ToggleQuality", 0x08}, {"StopSounds", 0x09}, {"Add", 0x0A}, {"Subtract", 0x0B}, {"Multiply", 0x0C},
    {"Divide", 0x0D}, {"Equals", 0x0E}, {"Less", 0x0F}, {"And", 0x10}, {"Or", 0x11}, {"Not", 0x12},
    {"StringEquals", 0x13}, {"StringLength", 0x14}, {"StringExtract", 0x15}, {"Pop", 0x17}, {"ToInteger", 0x18},
    {"GetVariable", 0x1C}, {"SetVariable", 0x1D}, {"SetTarget2", 0x20}, {"StringAdd", 0x21}, {"GetProperty", 0x22},
    {"SetProperty", 0x23}, {"CloneSprite", 0x24}, {"RemoveSprite", 0x25}, {"Trace", 0x26}, {"StartDrag", 0x27},
    {"EndDrag", 0x28}, {"StringLess", 0x29}, {"Throw", 0x2A}, {"CastOp", 0x2B}, {"ImplementsOp", 0x2C},
    {"RandomNumber", 0x30}, {"MBStringLength", 0x31}, {"CharToAscii", 0x32}, {"AsciiToChar", 0x33}, {"GetTime", 0x34},
    {"MBStringExtract", 0x35}, {"MBCharToAscii", 0x36}, {"MBAsciiToChar", 0x37}, {"Delete", 0x3A}, {"Delete2", 0x3B},
    {"DefineLocal", 0x3C}, {"CallFunction", 0x3D}, {"Return", 0x3E}, {"Modulo", 0x3F}, {"NewObject", 0x40},
    {"DefineLocal2", 0x41}, {"InitArray", 0x42}, {"InitObject", 0x43}, {"TypeOf", 0x44}, {"TargetPath", 0x45},
    {"Enumerate", 0x46}, {"Add2", 0x47}, {"Less2", 0x48}, {"Equals2", 0x49}, {"ToNumber", 0x4A}, {"ToString", 0x4B},
    {"PushDuplicate", 0x4C}, {"StackSwap", 0x4D}, {"GetMember", 0x4E}, {"SetMember", 0x4F}, {"Increment", 0x50},
    {"Decrement", 0x51}, {"CallMethod", 0x52}, {"NewMethod", 0x53}, {"InstanceOf", 0x54}, {"Enumerate2", 0x55},
    {"BitAnd", 0x60}, {"BitOr", 0x61}, {"BitXor", 0x62}, {"BitLShift", 0x63}, {"BitRShift", 0x64}, {"BitURShift", 0x65},
    {"StrictEquals", 0x66}, {"Greater", 0x67}, {"StringGreater", 0x68}, {"Extends", 0x69}, {"GotoFrame", 0x81},
    {"GetURL", 0x83}, {"StoreRegister", 0x87}, {"ConstantPool", 0x88}, {"WaitForFrame", 0x8A}, {"SetTarget", 0x8B},
    {"GoToLabel", 0x8C}, {"WaitForFrame2", 0x8D}, {"DefineFunction2", 0x8E}, {"Try", 0x8F}, {"With", 0x94},
    {"Push", 0x96}, {"Jump", 0x99}, {"GetURL2", 0x9A}, {"DefineFunction", 0x9B}, {"If", 0x9D}, {"Call", 0x9E},
    {"GotoFrame2", 0x9F},
};
// clang-format on

constexpr uint8_t kFirstLongCode = 0x80;
constexpr uint8_t kRegisterCount = 4;

// Type tag before each value in a Push record. The numbers are part of the byte code, so the gap
// at 6 has to stay.
enum Pushed : uint8_t { kString = 0, kFloat = 1, kNull = 2, kUndefined = 3, kRegister = 4, kBoolean = 5, kInteger = 7 };

// Empty text gives no pieces, so a function written with () gets zero parameters.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::istringstream stream(text);
    for (std::string piece; std::getline(stream, piece, separator);) {
        pieces.push_back(piece);
    }
    return pieces;
}

/// A quoted text keeps its opening quote only.
std::optional<std::string> next_word(std::istream& words) {
    std::string word;
    // Quoted text may hold blanks and braces. The kept quote tells '}' from the brace that ends a
    // block.
    if ((words >> std::ws).peek() == '\'') {
        std::getline(words.ignore(), word, '\'');
        return "'" + word;
    }
    return words >> word ? std::optional(word) : std::nullopt;
}

bool is_register(const std::string& word) {
    return word.size() > 1 && word[0] == 'r' && std::isdigit(word[1]);
}

// One brace body, or the whole listing at the outermost level. Labels are offsets into this
// block's own code; a jump to a name that is not among them throws std::out_of_range.
class Block {
public:
    Block(std::istream& words, SymbolList& symbols) : m_words(words), m_symbols(symbols) {}

    /// Up to the closing brace, or to the end.
    Bytes assemble() {
        // The closing brace is consumed here, so the enclosing block goes on with the word after
        // it.
        for (auto word = next_word(m_words); word && *word != "}"; word = next_word(m_words)) {
            if (!push_literal(*word) && !expand_shorthand(*word)) {
                // Labels need this too: literals listed ahead of a label must lie before its
                // offset.
                flush_pushes();
                add_statement(*word);
            }
        }
        flush_pushes();
        // Jumps wait until the whole block is written, so that they may lead forward. The offset
        // counts from the end of the jump record, whose last two bytes hold it: in "@top Jump:top"
        // the label is at 0, the record takes 5 bytes, and -5 is stored at byte 3.
        for (const auto& [end, label] : m_jumps) {
            m_code.Patch(end - sizeof(int16_t), static_cast<int16_t>(m_labels.at(label) - end));
        }
        return m_code.Take();
    }

private:
    template <class... Fields>
    void push(Fields... fields) {
        (m_pushes.Write(fields), ...);
    }

    bool push_literal(const std::string& word) {
        // A lone minus is no number: word[1] is then the terminating null character.
        const bool is_number = std::isdigit(word[word.starts_with('-') ? 1 : 0]);
        if (word.starts_with('\'')) {
            push(kString, m_symbols(word.substr(1)));
        } else if (is_number && word.find_first_of(".e") != word.npos) {
            push(kFloat, std::stof(word));
        } else if (is_number) {
            // Base 0 accepts hexadecimal as well. Parsing in 64 bits lets 0xFFFFFFFF through,
            // which the cast turns into -1.
            push(kInteger, static_cast<int32_t>(std::stoll(word, nullptr, 0)));
        } else if (is_register(word)) {
            push(kRegister, static_cast<uint8_t>(std::stoi(word.substr(1))));
        } else if (word == "true" || word == "false") {
            push(kBoolean, word == "true");
        } else if (word == "null" || word == "undefined") {
            push(word == "null" ? kNull : kUndefined);
        } else {
            return false;
        }
        return true;
    }

    // The name is pushed last, so it is on top when the action runs: "2 1 2 $o .f()" gives Push(2,
    // 1, 2, 'o'), GetVariable, Push('f'), CallMethod.
    bool expand_shorthand(std::string word) {
        // The colon test leaves function:f() to add_statement, though it too ends in ().
        const bool is_call = word.ends_with("()") && word.find(':') == word.npos;
        const bool is_member = word.starts_with('.');
        const bool has_sigil = is_member || word.starts_with('$');
        if (!is_call && !has_sigil) {
            return false;
        }
        word.resize(word.size() - (is_call ? 2 : 0));
        push(kString, m_symbols(word.substr(has_sigil ? 1 : 0)));
        flush_pushes();
        if (is_call) {
            add_record(is_member ? "CallMethod" : "CallFunction");
        } else {
            add_record(is_member ? "GetMember" : "GetVariable");
        }
        return true;
    }

    // Without the test, two actions in a row would get an empty Push record between them.
    void flush_pushes() {
        if (m_pushes.Size() > 0) {
            add_record("Push", m_pushes.Take());
        }
    }

    // Codes from 0x80 up are followed by a 16-bit length and the data; lower ones are a single
    // byte. GotoFrame:3 thus becomes 0x81, length 2 and a 16-bit 3.
    void add_record(const std::string& name, const Bytes& data = {}) {
        if (!kCodes.contains(name)) {
            throw std::invalid_argument("no such action: " + name);
        }
        m_code.Write(kCodes.at(name));
        if (kCodes.at(name) >= kFirstLongCode) {
            m_code.Write(static_cast<uint16_t>(data.size()));
            m_code.WriteBytes(data);
        }
    }

    void add_statement(const std::string& word) {
        const std::string name = word.substr(0, word.find(':'));
        // Without a colon the name is the whole word, and the limit keeps substr from starting
        // past its end. The first colon separates, so an operand may contain more of them.
        const std::string operand = word.substr(std::min(name.size() + 1, word.size()));
        if (word.starts_with('@')) {
            m_labels[word.substr(1)] = m_code.Size();
        } else if (word.starts_with('#')) {
            for (const std::string& byte : split(word.substr(1), ',')) {
                // Raw bytes get no length added; the listing has to spell out the whole record.
                m_code.Write(static_cast<uint8_t>(std::stoi(byte, nullptr, 16)));
            }
        } else if (name == "function" || name == "function2") {
            add_function(operand, name == "function2");
        } else if (name == "With") {
            add_record_with_body(name, {});
        } else {
            add_action(name, operand);
        }
    }

    void add_action(const std::string& name, const std::string& operand) {
        ByteWriter data;
        const bool is_jump = name == "Jump" || name == "If";
        if (is_jump) {
            // Placeholder: the label may come later, so assemble() patches in the offset.
            data.Write(int16_t{});
        } else if (name == "GotoFrame") {
            data.Write(static_cast<uint16_t>(std::stoi(operand)));
        } else if (name == "GoToLabel" || name == "SetTarget") {
            data.Write(m_symbols(operand));
        } else if (name == "GetURL") {
            for (const std::string& text : split(operand, ',')) {
                data.WriteTerminatedText(text);
            }
        } else if (!operand.empty()) {
            data.Write(static_cast<uint8_t>(std::stoi(operand)));
        }
        add_record(name, data.View());
        // Noted after the record is written, because the offset is measured from its end.
        if (is_jump) {
            m_jumps.emplace_back(m_code.Size(), operand);
        }
    }

    // The signature is a single word, so it cannot contain blanks. For "name(a,r3):0x29" open is 4
    // and close is 9, giving the parameters a and r3; close + 2 skips "):" to reach the flags.
    void add_function(const std::string& signature, bool has_registers) {
        const size_t open = signature.find('(');
        const size_t close = signature.find(')');
        const std::vector<std::string> parameters = split(signature.substr(open + 1, close - open - 1), ',');
        ByteWriter data;
        data.Write(m_symbols(signature.substr(0, open)));
        data.Write(static_cast<uint16_t>(parameters.size()));
        if (has_registers) {
            data.Write(kRegisterCount);
            data.Write(static_cast<uint16_t>(std::stoi(signature.substr(close + 2), nullptr, 0)));
        }
        for (const std::string& parameter : parameters) {
            if (has_registers) {
                // Register 0 means that the parameter becomes a named variable instead. Its name
                // follows in both cases.
                data.Write(static_cast<uint8_t>(is_register(parameter) ? std::stoi(parameter.substr(1)) : 0));
            }
            data.Write(m_symbols(parameter));
        }
        add_record_with_body(has_registers ? "DefineFunction2" : "DefineFunction", std::move(data));
    }

    // The body's length is the last field of the record, but the body itself comes after the
    // record and is not counted in the record's length. It is assembled first because its size
    // must be known by then.
    void add_record_with_body(const std::string& name, ByteWriter data) {
        if (next_word(m_words) != "{") {
            throw std::invalid_argument("no body after " + name);
        }
        const Bytes body = Block(m_words, m_symbols).assemble();
        data.Write(static_cast<uint16_t>(body.size()));
        add_record(name, data.View());
        m_code.WriteBytes(body);
    }

    std::istream& m_words;
    SymbolList& m_symbols;
    ByteWriter m_code;
    ByteWriter m_pushes;
    std::map<std::string, size_t> m_labels;
    std::vector<std::pair<size_t, std::string>> m_jumps;  ///< Where each record ends, and its label.
};

}  // namespace

// For a new text the search ends at the list's size, which is the index that emplace_back then
// fills. Texts are never removed or reordered, so numbers already handed out stay valid.
uint16_t SymbolList::operator()(std::string_view text) {
    const size_t index = std::ranges::find(m_texts, text) - m_texts.begin();
    if (index == m_texts.size()) {
        m_texts.emplace_back(text);
    }
    return static_cast<uint16_t>(index);
}

Bytes assemble(std::string_view listing, SymbolList& symbols) {
    std::istringstream words{std::string(listing)};
    Bytes code = Block(words, symbols).assemble();
    // Added to the outermost code only; nested bodies are delimited by their length.
    code.push_back(kCodes.at("End"));
    return code;
}

}  // namespace ostrel::test
