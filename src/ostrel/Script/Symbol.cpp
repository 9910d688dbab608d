/*
 * Keeps one record for each distinct text, so that two symbols of a table are the same text
 * exactly when their pointers are equal. Adding a text hashes it, searches the bucket of the
 * folded hash, and on a miss takes a record from a free list or a pooled block. Each symbol keeps
 * the unfinished state of its hash, from which a concatenation goes on without reading the head
 * again. Transient symbols last until a collection finds them unmarked; kept ones stay until the
 * table is reset or destroyed. Joins and integer texts are remembered by pointer, so they must be
 * forgotten when symbols are freed.
 */
#include "ostrel/Script/Symbol.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

#include "ostrel/Support/Debug.h"
#include "ostrel/Support/Text.h"

namespace ostrel {
namespace {

constexpr size_type kBlockSize = 1024;
constexpr size_type kFirstBucketCount = 127;

constexpr ui32 kHashSeed = 0xDEADBEEF;

}  // namespace

/// MurmurHash2A over a stream of bytes, except that each byte is sign-extended and ORed into its word.
class SymbolTable::Hasher {
public:
    Hasher() = default;
    /// Goes on after the text of `symbol`.
    explicit Hasher(const Symbol& symbol)
        : m_hash(symbol.m_hash_state), m_word(symbol.m_hash_word), m_length(symbol.m_length) {}

    /// What a symbol of the text taken so far keeps to go on from.
    void save(Symbol& symbol) const {
        symbol.m_hash_state = m_hash;
        symbol.m_hash_word = m_word;
    }

    // Bytes go in singly up to a word boundary, then word by word, then singly again. At the
    // boundary m_word is 0, so whole words can be mixed without looking at it. The result is the
    // same however the text is split between calls.
    Hasher& add(std::string_view bytes) {
        const char* at = bytes.data();
        const char* const end = at + bytes.size();
        while (at != end && m_length % sizeof(ui32) != 0) {
            add_byte(*at++);
        }
        // A word of bytes below 0x80, whose sign extension adds no bits, is its four bytes as they lie.
        for (; end - at >= static_cast<std::ptrdiff_t>(sizeof(ui32)); at += sizeof(ui32)) {
            ui32 word = 0;
            std::memcpy(&word, at, sizeof(word));
            if ((word & kHighBits) == 0) {
                m_length += sizeof(ui32);
                mix(word);
            } else {
                for (const char* byte = at; byte != at + sizeof(ui32); ++byte) {
                    add_byte(*byte);
                }
            }
        }
        while (at != end) {
            add_byte(*at++);
        }
        return *this;
    }

    /// The hash of what was taken; the hasher itself is left as it was.
    ui32 finish() const {
        // The pending bytes and the length are mixed into a copy, since more text may still follow
        // the state in this one.
        Hasher last = *this;
        last.mix(m_word);
        last.mix(m_length);
        const ui32 hash = (last.m_hash ^ (last.m_hash >> kFirstFinalShift)) * kMultiplier;
        return hash ^ (hash >> kSecondFinalShift);
    }

private:
    static constexpr ui32 kMultiplier = 0x5BD1E995;
    static constexpr ui32 kByteBits = 8;
    static constexpr int kMixShift = 24;
    static constexpr int kFirstFinalShift = 13;
    static constexpr int kSecondFinalShift = 15;

    // The copied word must have its first byte in the lowest bits, where add_byte() puts it.
    static_assert(std::endian::native == std::endian::little);
    static constexpr ui32 kHighBits = 0x80808080;

    void add_byte(char byte) {
        // A byte from 0x80 up also sets every bit above it in the word: 0x80 as the second byte
        // ORs in 0xFFFF8000, which hides the two bytes after it.
        m_word |= static_cast<ui32>(static_cast<signed char>(byte)) << (kByteBits * (m_length % sizeof(ui32)));
        if (++m_length % sizeof(ui32) == 0) {
            mix(std::exchange(m_word, 0));
        }
    }

    void mix(ui32 word) {
        word *= kMultiplier;
        word = (word ^ (word >> kMixShift)) * kMultiplier;
        m_hash = (m_hash * kMultiplier) ^ word;
    }

    ui32 m_hash = kHashSeed;
    // The bytes since the last full word; 0 whenever m_length is a multiple of four.
    ui32 m_word = 0;
    ui32 m_length = 0;
};

namespace {

// XORs the two halves: 0x12345678 gives 0x1234 ^ 0x5678 = 0x444C. Different hashes can fold alike,
// so a match still needs the texts compared.
ui16 fold(ui32 hash) {
    return static_cast<ui16>((hash >> std::numeric_limits<ui16>::digits) ^ hash);
}

}  // namespace

si32 Symbol::to_int(int base, bool* whole) const {
    return parse_int(view(), base, whole);
}

void Symbol::parse_number() const {
    bool is_whole = false;
    m_number = parse_float(view(), &is_whole);
    m_number_state = is_whole ? NumberState::Whole : NumberState::Partial;
}

// A text in two parts, looked up without joining them first; a plain text has an empty tail.
struct SymbolTable::Pieces {
    std::string_view head;
    std::string_view tail;

    size_type size() const { return head.size() + tail.size(); }
    bool spell(std::string_view text) const {
        // The size has to be checked too: "abc" starts with "ab" and ends with "bc", but is not
        // "abbc".
        return text.size() == size() && text.starts_with(head) && text.ends_with(tail);
    }
};

SymbolTable::SymbolTable(const abstract::Alloc* alloc)
    : m_alloc(alloc), m_blocks(alloc), m_buckets(alloc), m_by_id(alloc), m_transients(alloc) {
    if (verify(alloc != nullptr, "alloc_if != nullptr")) {
        reset();
    }
}

SymbolTable::~SymbolTable() {
    free_symbols();
}

ui32 SymbolTable::hash(std::string_view text) {
    return Hasher().add(text).finish();
}

// The given hash only serves the first search. On a miss the text is hashed again, because a new
// symbol has to store the hasher's state and not just the finished hash.
const Symbol* SymbolTable::intern(std::string_view text, ui32 text_hash) {
    const Pieces pieces{text, {}};
    if (const Symbol* existing = find(pieces, fold(text_hash))) {
        existing->keep();
        return existing;
    }
    Hasher hasher;
    return find_or_add(pieces, hasher.add(text), true);
}

const Symbol* SymbolTable::intern_transient(std::string_view text) {
    Hasher hasher;
    return find_or_add({text, {}}, hasher.add(text), false);
}

// For "foo" and "bar" the hasher starts with three pending bytes, and the "b" completes the word,
// so the hash equals that of "foobar" taken whole.
const Symbol* SymbolTable::intern_concat(const Symbol& head, std::string_view tail) {
    Hasher hasher(head);
    return find_or_add({head.view(), tail}, hasher.add(tail), false);
}

// Tries the join that the head itself remembers, then the shared table, where a pair replaces
// whatever other pair had its place. Comparing pointers is enough, as a text has one symbol.
const Symbol* SymbolTable::concat(const Symbol& head, const Symbol& tail) {
    if (head.m_joined_tail == &tail) {
        return head.m_joined;
    }
    // Records are aligned to 8 bytes, so their low bits tell nothing.
    const auto key =
        (reinterpret_cast<std::uintptr_t>(&head) >> 3) * 31 + (reinterpret_cast<std::uintptr_t>(&tail) >> 3);
    Join& join = m_joins[key % kJoins];
    if (join.head != &head || join.tail != &tail) {
        join = {&head, &tail, intern_concat(head, tail.view())};
    }
    // A collection forgets the joins that transient symbols remember; a kept one remembers only kept symbols.
    if (!head.m_kept || (tail.m_kept && join.joined->m_kept)) {
        head.m_joined_tail = &tail;
        head.m_joined = join.joined;
    }
    return join.joined;
}

const Symbol* SymbolTable::integer_text(si32 value) {
    // The unsigned remainder gives negative values an index in range as well.
    IntegerText& remembered = m_integer_texts[static_cast<ui32>(value) % kIntegerTexts];
    if (remembered.text == nullptr || remembered.value != value) {
        // Room for the longest value, sign included: 9 + 2 = 11 characters for -2147483648. The
        // length comes from written.ptr, as to_chars adds no terminator.
        std::array<char, std::numeric_limits<si32>::digits10 + 2> digits;
        const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value);
        remembered = {value, intern_transient({digits.data(), written.ptr})};
    }
    return remembered.text;
}

const Symbol* SymbolTable::find(std::string_view text, ui32 text_hash) const {
    return find(Pieces{text, {}}, fold(text_hash));
}

void SymbolTable::reset() {
    free_symbols();
    m_joins.fill({});
    m_integer_texts.fill({});
    m_by_id.reserve(kFirstBucketCount);
    // The buckets must be there before the first name is interned, since find() divides by their
    // count. With the free lists empty, new names take ids upwards from 0.
    rebuild_buckets(kFirstBucketCount);
    for (const char* name : kBuiltinSymbolNames) {
        intern(name);
    }
}

const Symbol* SymbolTable::find(const Pieces& text, ui16 folded_hash) const {
    const Symbol* symbol = m_buckets[folded_hash % m_buckets.size()];
    while (symbol != nullptr && (symbol->m_folded_hash != folded_hash || !text.spell(symbol->view()))) {
        symbol = symbol->m_next;
    }
    return symbol;
}

const Symbol* SymbolTable::find_or_add(const Pieces& text, const Hasher& hasher, bool kept) {
    const ui16 folded_hash = fold(hasher.finish());
    if (const Symbol* existing = find(text, folded_hash)) {
        if (kept) {
            existing->keep();
        }
        return existing;
    }

    // One byte more for the terminator.
    const size_type bytes = text.size() + 1;
    const bool external = text.size() >= kLeastExternalLength;
    const auto [record, id] = take_record(grains_of(text.size(), external, kept));
    // This constructs the record afresh, so an old id had to be read out of it before, in
    // take_record().
    auto* symbol = new (record) Symbol;
    symbol->m_text = external ? static_cast<char*>(allocate(*m_alloc, bytes)) : record + sizeof(Symbol);
    symbol->m_length = static_cast<ui32>(text.size());
    symbol->m_folded_hash = folded_hash;
    symbol->m_external = external;
    symbol->m_kept = kept;
    hasher.save(*symbol);

    char* end = std::copy(text.head.begin(), text.head.end(), symbol->m_text);
    end = std::copy(text.tail.begin(), text.tail.end(), end);
    *end = '\0';

    // A record that never held a symbol gets the next id; a reused one brings its old id, whose
    // entry is empty.
    if (id == kNoId) {
        symbol->m_id = static_cast<ui32>(m_by_id.size());
        m_by_id.push_back(symbol);
    } else {
        symbol->m_id = id;
        m_by_id[id] = symbol;
    }
    ++m_count;
    if (!kept) {
        ++m_transients_made;
        m_transients.push_back(symbol);
    }
    link(symbol);
    // Keeps the buckets at most about half full: with 127 of them, the 64th symbol makes them 255.
    // The new symbol must be in m_by_id by now, as rebuilding links only what it finds there.
    if (m_count > m_buckets.size() / 2) {
        rebuild_buckets(2 * m_buckets.size() + 1);
    }
    return symbol;
}

// Expects the symbols in use to be marked beforehand, and clears the marks for the next time. The
// list is compacted in place: survivors move down over the freed. Symbols that have become kept
// leave the list here, but still lose their remembered join, which may name a freed symbol.
size_type SymbolTable::collect() {
    size_type freed = 0;
    auto staying = m_transients.begin();
    for (Symbol* symbol : m_transients) {
        const bool in_use = symbol->m_marked;
        symbol->m_marked = false;
        if (!symbol->m_kept && !in_use) {
            // Unlinking comes first, because release() reuses m_next for the free list.
            unlink(symbol);
            release(symbol);
            ++freed;
            continue;
        }
        // What a join remembers may be among the freed, whose records are taken again.
        symbol->m_joined_tail = nullptr;
        symbol->m_joined = nullptr;
        if (!symbol->m_kept) {
            *staying++ = symbol;
        }
    }
    m_transients.erase(staying, m_transients.end());
    if (freed != 0) {
        m_joins.fill({});
        m_integer_texts.fill({});
    }
    m_transients_made = 0;
    m_room_left = short_room();
    return freed;
}

// Makes short records ahead of need, with no id yet, so find_or_add() gives them one when it takes
// them.
void SymbolTable::reserve_transients() {
    while (short_room() < kShortReserve) {
        auto* record = new (take_from_pool(kShortGrains * kRecordGrain)) Symbol;
        record->m_id = kNoId;
        record->m_next = std::exchange(m_free_records[kShortGrains], record);
        ++m_short_free;
    }
    m_transients.reserve(m_transients.size() + kShortReserve);
    m_room_left = short_room();
}

std::pair<char*, ui32> SymbolTable::take_record(size_type grains) {
    if (Symbol* record = m_free_records[grains]) {
        m_free_records[grains] = record->m_next;
        m_short_free -= grains == kShortGrains ? 1 : 0;
        return {reinterpret_cast<char*>(record), record->m_id};
    }
    return {static_cast<char*>(take_from_pool(grains * kRecordGrain)), kNoId};
}

// Hands out a block from its end downwards: the first 24 bytes taken lie at offset 1000. What is
// left of a block too small for a request stays unused. A request must not exceed kBlockSize.
void* SymbolTable::take_from_pool(size_type bytes) {
    if (bytes > m_block_left) {
        m_blocks.push_back(static_cast<char*>(allocate(*m_alloc, kBlockSize)));
        m_block_left = kBlockSize;
    }
    m_block_left -= bytes;
    return m_blocks.back() + m_block_left;
}

void SymbolTable::release(Symbol* symbol) {
    if (symbol->m_external) {
        m_alloc->free(symbol->m_text);
    }
    // The entry must be emptied, or rebuild_buckets() would link a free record and break the free
    // list. The record itself keeps its id for the next symbol.
    m_by_id[symbol->m_id] = nullptr;
    --m_count;
    static_assert(kShortGrains == grains_of(0, false, false));
    // Only transient symbols are freed, and they never change their size.
    const size_type grains = grains_of(symbol->m_length, symbol->m_external, false);
    symbol->m_text = nullptr;
    symbol->m_next = std::exchange(m_free_records[grains], symbol);
    m_short_free += grains == kShortGrains ? 1 : 0;
}

void SymbolTable::rebuild_buckets(size_type count) {
    m_buckets.assign(count, nullptr);
    for (Symbol* symbol : m_by_id) {
        if (symbol != nullptr) {
            link(symbol);
        }
    }
}

void SymbolTable::link(Symbol* symbol) {
    symbol->m_next = std::exchange(m_buckets[symbol->m_folded_hash % m_buckets.size()], symbol);
}

// Walks the links rather than the symbols, so the first of a bucket needs no case of its own. The
// symbol must be in its bucket, for nothing stops the walk at the end.
void SymbolTable::unlink(Symbol* symbol) {
    Symbol** link = &m_buckets[symbol->m_folded_hash % m_buckets.size()];
    while (*link != symbol) {
        link = &(*link)->m_next;
    }
    *link = symbol->m_next;
}

void SymbolTable::free_symbols() {
    // External texts go before the blocks, which hold the records that point to them.
    for (Symbol* symbol : m_by_id) {
        if (symbol != nullptr && symbol->m_external) {
            m_alloc->free(symbol->m_text);
        }
    }
    for (char* block : m_blocks) {
        m_alloc->free(block);
    }
    m_by_id.clear();
    m_free_records.fill(nullptr);
    m_short_free = 0;
    m_room_left = 0;
    m_transients.clear();
    m_blocks.clear();
    m_block_left = 0;
    m_count = 0;
    m_transients_made = 0;
}

}  // namespace ostrel
