// Interned strings: two texts of one table are equal exactly when their pointers are.
#pragma once

#include <array>
#include <string_view>

#include "ostrel/Script/BuiltinSymbols.h"
#include "ostrel/Support/Memory.h"

namespace ostrel {

/// An immutable byte string, valid until its table is reset or destroyed.
class Symbol {
public:
    const char* text() const { return m_text; }  ///< NUL-terminated.
    ui32 length() const { return m_length; }
    ui32 id() const { return m_id; }  ///< 0, 1, 2 ... in the order of interning.
    bool empty() const { return m_length == 0; }
    std::string_view view() const { return {m_text, m_length}; }

    /// The number that the text starts with. `whole` tells whether the text is that number and nothing else.
    si32 to_int(int base, bool* whole = nullptr) const;
    flt to_float(bool* whole = nullptr) const {
        if (m_number_state == NumberState::Unknown) [[unlikely]] {
            parse_number();
        }
        if (whole != nullptr) {
            *whole = m_number_state == NumberState::Whole;
        }
        return m_number;
    }

private:
    friend class SymbolTable;
    enum class NumberState : ui8 { Unknown, Whole, Partial };

    void parse_number() const;

    Symbol* m_next = nullptr;  ///< In its hash bucket.
    char* m_text = nullptr;
    ui32 m_length = 0;
    ui32 m_id = 0;
    /// The hash of the text before its last partial word and that word's bytes, so that the hash of a text that
    /// starts with this one goes on from here.
    ui32 m_hash_state = 0;
    ui32 m_hash_word = 0;
    ui16 m_folded_hash = 0;
    bool m_external = false;  ///< The text has a block of its own instead of following the record.
    /// What to_float() gave the first time, in the record's spare bytes: scripts convert the same texts again and
    /// again, as a sort's compare function does with its elements' strings.
    mutable NumberState m_number_state = NumberState::Unknown;
    mutable flt m_number = 0;
    /// The last join with this text at its head, and what it gave: a text that a loop grows is joined with the same
    /// tail again and again.
    mutable const Symbol* m_joined_tail = nullptr;
    mutable const Symbol* m_joined = nullptr;
};

/// Owns the symbols of one context. They are never freed one by one.
class SymbolTable {
public:
    explicit SymbolTable(const abstract::Alloc* alloc);
    SymbolTable(const SymbolTable&) = delete;
    SymbolTable& operator=(const SymbolTable&) = delete;
    ~SymbolTable();

    static ui32 hash(std::string_view text);

    /// The symbol of these bytes, made when absent. `text_hash` is hash(text).
    const Symbol* intern(std::string_view text, ui32 text_hash);
    const Symbol* intern(std::string_view text) { return intern(text, hash(text)); }
    /// The symbol of the two joined, a symbol of this table and more bytes; they are only copied when the symbol is
    /// new, and only the tail's bytes are hashed.
    const Symbol* intern_concat(const Symbol& head, std::string_view tail);
    /// intern_concat() of two symbols, through a memory of the last joins: scripts join the same texts again and
    /// again, as a label and its number are joined every frame.
    const Symbol* concat(const Symbol& head, const Symbol& tail);
    /// The existing symbol, or null.
    const Symbol* find(std::string_view text, ui32 text_hash) const;
    const Symbol* find(std::string_view text) const { return find(text, hash(text)); }

    /// The decimal text of an integer, as "%d" writes it. Scripts turn the same numbers into texts again and again, as
    /// a sort does with its elements, so the last few are remembered.
    const Symbol* integer_text(si32 value);

    const Symbol* symbol(SymbolId id) const { return m_by_id[static_cast<size_type>(id)]; }
    size_type size() const { return m_by_id.size(); }

    /// Frees every symbol and interns the built-in ones again.
    void reset();

private:
    struct Pieces;
    class Hasher;

    const Symbol* find(const Pieces& text, ui16 folded_hash) const;
    /// `hasher` has taken the text.
    const Symbol* find_or_add(const Pieces& text, const Hasher& hasher);
    void* take_from_pool(size_type bytes);
    void rebuild_buckets(size_type count);
    void link(Symbol* symbol);
    void free_symbols();

    /// A join that concat() made, in a slot chosen by the two symbols.
    struct Join {
        const Symbol* head = nullptr;
        const Symbol* tail = nullptr;
        const Symbol* joined = nullptr;
    };
    static constexpr size_type kJoins = 256;

    struct IntegerText {
        si32 value = 0;
        const Symbol* text = nullptr;
    };
    static constexpr size_type kIntegerTexts = 256;

    const abstract::Alloc* m_alloc;
    std::array<Join, kJoins> m_joins{};                        ///< Emptied with the symbols.
    std::array<IntegerText, kIntegerTexts> m_integer_texts{};  ///< By the value's low bits; emptied with the symbols.
    Vector<char*> m_blocks;                                    ///< The pool that records are carved from.
    size_type m_block_left = 0;                                ///< Bytes free in the last block.
    Vector<Symbol*> m_buckets;
    Vector<Symbol*> m_by_id;
};

}  // namespace ostrel
