// Interned strings: two texts of one table are equal exactly when their pointers are.
#pragma once

#include <array>
#include <string_view>

#include "ostrel/Script/BuiltinSymbols.h"
#include "ostrel/Support/Memory.h"

namespace ostrel {

/// An immutable byte string.
///
/// A symbol that scripts made as a value (a join, a number turned into a text, a piece of a text) is transient: it
/// lives while a value, a property name or a display object holds it, and a collection of its table between frames
/// frees it once nothing does; its record and its id then serve a later symbol. Every other symbol is kept until its
/// table is reset or destroyed, as is one that is handed out where the collection cannot see, by keep().
class Symbol {
public:
    const char* text() const { return m_text; }  ///< NUL-terminated.
    ui32 length() const { return m_length; }
    /// Its place in its table, unique among the table's symbols while it lives.
    ui32 id() const { return m_id; }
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

    /// Keeps the symbol until its table is reset: for a text whose address goes where no collection looks.
    void keep() const { m_kept = true; }
    bool is_kept() const { return m_kept; }
    /// For the collection: something holds the symbol.
    void mark_in_use() const { m_marked = true; }

private:
    friend class SymbolTable;
    enum class NumberState : ui8 { Unknown, Whole, Partial };

    void parse_number() const;

    Symbol* m_next = nullptr;  ///< In its hash bucket, or among the free records.
    char* m_text = nullptr;
    ui32 m_length = 0;
    ui32 m_id = 0;
    /// The hash of the text before its last partial word and that word's bytes, so that the hash of a text that
    /// starts with this one goes on from here.
    ui32 m_hash_state = 0;
    ui32 m_hash_word = 0;
    ui16 m_folded_hash = 0;
    bool m_external : 1 = false;  ///< The text has a block of its own instead of following the record.
    mutable bool m_kept : 1 = true;
    mutable bool m_marked : 1 = false;
    /// What to_float() gave the first time, in the record's spare bytes: scripts convert the same texts again and
    /// again, as a sort's compare function does with its elements' strings.
    mutable NumberState m_number_state = NumberState::Unknown;
    mutable flt m_number = 0;
    /// The last join with this text at its head, and what it gave: a text that a loop grows is joined with the same
    /// tail again and again.
    mutable const Symbol* m_joined_tail = nullptr;
    mutable const Symbol* m_joined = nullptr;
};

/// Owns the symbols of one context.
class SymbolTable {
public:
    /// Transient symbols made since the last collection, from which the next one is due.
    static constexpr size_type kTransientsPerCollection = 64;
    /// The next is due sooner, though not before this many, once half the room that the last one left for short
    /// transient symbols is taken: so that the records that a collection frees serve the texts that scripts make every
    /// frame, and the pool stops growing once it holds what lives.
    static constexpr size_type kTransientsWorthCollecting = 8;
    /// The room for short transient symbols that a movie leaves when it has loaded.
    static constexpr size_type kShortReserve = 64;

    explicit SymbolTable(const abstract::Alloc* alloc);
    SymbolTable(const SymbolTable&) = delete;
    SymbolTable& operator=(const SymbolTable&) = delete;
    ~SymbolTable();

    static ui32 hash(std::string_view text);

    /// The symbol of these bytes, made when absent, and kept. `text_hash` is hash(text).
    const Symbol* intern(std::string_view text, ui32 text_hash);
    const Symbol* intern(std::string_view text) { return intern(text, hash(text)); }
    /// As intern(), but a new symbol is transient: for a text that scripts made as a value.
    const Symbol* intern_transient(std::string_view text);
    /// The symbol of the two joined, a symbol of this table and more bytes; they are only copied when the symbol is
    /// new, and only the tail's bytes are hashed. A new symbol is transient.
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
    /// The symbols that live.
    size_type size() const { return m_count; }
    /// Blocks of the pool that records are carved from, which only grows.
    size_type pool_blocks() const { return m_blocks.size(); }

    /// Whether enough transient symbols were made since the last collection.
    bool collection_due() const {
        return m_transients_made >= kTransientsPerCollection ||
               (m_transients_made >= kTransientsWorthCollecting && 2 * m_transients_made >= m_room_left);
    }
    /// Makes room for kShortReserve short transient symbols, so that the texts that a movie's scripts go on to make
    /// take the records that the collections free, and the pool does not grow later, in the middle of a play: for the
    /// end of a movie's loading.
    void reserve_transients();
    /// Frees every transient symbol that was not marked in use since the last collection, and unmarks the others.
    /// Returns how many went. Whoever calls it has marked every symbol that anything holds.
    size_type collect();

    /// Frees every symbol and interns the built-in ones again.
    void reset();

private:
    struct Pieces;
    class Hasher;

    const Symbol* find(const Pieces& text, ui16 folded_hash) const;
    /// `hasher` has taken the text.
    const Symbol* find_or_add(const Pieces& text, const Hasher& hasher, bool kept);
    /// A record of that many grains: a freed one, which keeps its id, or one from the pool, whose id is kNoId.
    std::pair<char*, ui32> take_record(size_type grains);
    void* take_from_pool(size_type bytes);
    void release(Symbol* symbol);
    void rebuild_buckets(size_type count);
    void link(Symbol* symbol);
    void unlink(Symbol* symbol);
    void free_symbols();

    /// Records are sized in grains. A kept symbol's record is as long as its text needs; a transient one's is of a
    /// few sizes only, so that one that is freed serves the next text of any length near its own, however the lengths
    /// of the texts that scripts make wander.
    static constexpr size_type kRecordGrain = 16;
    static constexpr size_type kLeastExternalLength = 64;
    static constexpr size_type kShortTransientLength = 24;  ///< Of most made texts: times, numbers, labels.
    static constexpr size_type kMostGrains = (sizeof(Symbol) + kLeastExternalLength + kRecordGrain - 1) / kRecordGrain;
    static constexpr size_type grains_of(size_type bytes) { return (bytes + kRecordGrain - 1) / kRecordGrain; }
    static constexpr size_type grains_of(size_type length, bool external, bool kept) {
        if (external) {
            return grains_of(sizeof(Symbol));
        }
        if (kept) {
            return grains_of(sizeof(Symbol) + length + 1);
        }
        return grains_of(sizeof(Symbol) +
                         (length < kShortTransientLength ? kShortTransientLength : kLeastExternalLength));
    }
    static constexpr ui32 kNoId = ~ui32{0};
    static constexpr size_type kShortGrains =
        (sizeof(Symbol) + kShortTransientLength + kRecordGrain - 1) / kRecordGrain;

    /// How many short transient symbols can be made before the pool grows.
    size_type short_room() const { return m_short_free + m_block_left / (kShortGrains * kRecordGrain); }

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
    Vector<Symbol*> m_by_id;  ///< Null at the ids of freed symbols.
    /// Freed records by their grains, linked through m_next, each with the id of its symbol for the next.
    std::array<Symbol*, kMostGrains + 1> m_free_records{};
    size_type m_short_free = 0;    ///< Records among the free ones of kShortGrains.
    size_type m_room_left = 0;     ///< short_room() after the last collection or reserve_transients().
    Vector<Symbol*> m_transients;  ///< Every transient symbol, and some that have been kept since.
    size_type m_count = 0;
    size_type m_transients_made = 0;  ///< Since the last collection.
};

}  // namespace ostrel
