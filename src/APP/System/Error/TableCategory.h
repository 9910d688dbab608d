// The base of every error category whose messages are a fixed table.
//
//     constexpr Error::MessageRow kCoinMessages[] = {{101, "Coin error1"}, {102, "Coin error2"}};
//     CoinCategory::CoinCategory() : TableCategory("Coin", kCoinMessages, "Coin error") {}
//
// Codes compare categories by address, so each category has one instance, behind a Get...Category() function.
#pragma once

#include <boost/system/error_code.hpp>
#include <span>
#include <string>

namespace Sys::Error {

struct MessageRow {
    /// `code` is a number, or an enumerator that stands for one.
    constexpr MessageRow(auto code, const char* text) : value(static_cast<int>(code)), message(text) {}

    int value;
    const char* message;
};

class TableCategory : public boost::system::error_category {
public:
    const char* name() const noexcept override { return m_pName; }

    using boost::system::error_category::message;
    std::string message(int value) const override;

protected:
    /// The texts and the rows must be constants. `otherMessage` answers every value without a row.
    TableCategory(const char* name, std::span<const MessageRow> rows, const char* otherMessage)
        : m_pName(name), m_rows(rows), m_pOtherMessage(otherMessage) {}
    ~TableCategory() = default;

private:
    const char* m_pName;
    std::span<const MessageRow> m_rows;
    const char* m_pOtherMessage;
};

}  // namespace Sys::Error
