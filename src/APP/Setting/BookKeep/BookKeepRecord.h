// One bookkeeping item as it lies in its file.
#pragma once

#include <array>

#include "APP/Setting/BookKeep/BookKeepItems.h"

/// An elapsed time in eight bytes. The hours stop at 999999, while the minutes and seconds run on.
struct BookKeepTime {
    uint32_t hours : 20 = 0;
    uint32_t reserved1 : 4 = 0;
    uint32_t minutes : 6 = 0;
    uint32_t reserved2 : 2 = 0;
    uint32_t seconds : 6 = 0;
    uint32_t reserved3 : 26 = 0;

    uint64_t GetSeconds() const;
    void SetSeconds(uint64_t total);
    void AddSeconds(uint64_t more) { SetSeconds(GetSeconds() + more); }

    /// Zero for a count of 0.
    static BookKeepTime Average(const BookKeepTime& total, uint32_t count);

    /// At most 100; 0 when `whole` is zero.
    static uint32_t Percent(const BookKeepTime& part, const BookKeepTime& whole);
};

struct BookKeepRecord {
    /// A counter or a percentage, or the bits of a BookKeepTime.
    struct Value {
        uint32_t number = 0;
        uint32_t high = 0;
    };

    Sys::BookKeep::ItemType type = Sys::BookKeep::ItemType::None;
    uint8_t kind = 0;
    int16_t id = 0;
    std::array<Value, 2> values;  ///< Since the operator's last clear, and in total.
};
static_assert(sizeof(BookKeepRecord) == 20 && sizeof(BookKeepTime) == sizeof(BookKeepRecord::Value));

namespace Sys::BookKeep {

/// Which of an item's two values is meant.
enum Span : uint8_t { kSinceClear, kTotal, kBothSpans };

/// At most 100; 0 when `whole` is 0.
uint32_t Percentage(uint64_t part, uint64_t whole);

/// A view of one item, which sees later changes and is valid as long as the manager lives. An item that does not
/// exist, or is of another type than is asked for, reads as 0.
class Item {
public:
    Item() = default;
    Item(const BookKeepItemDesc& desc, const BookKeepRecord& record) : m_pDesc(&desc), m_pRecord(&record) {}

    bool IsValid() const { return m_pRecord != nullptr; }
    ItemType GetType() const { return m_pRecord ? m_pRecord->type : ItemType::None; }
    const char* GetName() const { return m_pDesc ? m_pDesc->name : ""; }
    bool IsSummary() const { return m_pDesc && m_pDesc->isSummary; }
    bool IsOperatorItem() const { return m_pRecord && m_pRecord->kind != kSystem; }

    uint32_t GetCount(Span span) const { return Read(ItemType::Counter, span).number; }
    uint32_t GetValue(Span span) const { return Read(ItemType::Value, span).number; }  ///< Percent.
    BookKeepTime GetTime(Span span) const;

private:
    BookKeepRecord::Value Read(ItemType type, Span span) const;

    const BookKeepItemDesc* m_pDesc = nullptr;
    const BookKeepRecord* m_pRecord = nullptr;
};

}  // namespace Sys::BookKeep
