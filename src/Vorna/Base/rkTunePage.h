// The developer's list of tuning values, each with a label and a range.
#pragma once

#include <array>
#include <cstddef>
#include <span>

namespace rk {

/// The listed values belong to the cars of the race; race set-up empties the page. Items beyond 32 are ignored.
class CTunePage {
public:
    struct SItem {
        float* value = nullptr;
        float min = 0.0f;
        float max = 0.0f;
        float step = 0.0f;
        const char* label = "";
        int column = 0;
        int row = 0;
    };

    static CTunePage& Get();

    void Reset() { *this = {}; }
    void AddFloat(int column, int row, float* value, float min, float max, float step, const char* label);
    void AddWithValue(int column, int row, float* value, float initial, float min, float max, float step,
                      const char* label);
    void AddNextRow(float* value, float min, float max, float step, const char* label);
    void AddNextRowWithValue(float* value, float initial, float min, float max, float step, const char* label);

    void Tick() { ++m_frameCount; }
    /// The cabinet has no screen for the page: a debugger reads Items().
    void Draw() const {}

    std::span<const SItem> Items() const { return {m_items.data(), m_itemCount}; }
    int FrameCount() const { return m_frameCount; }

private:
    static constexpr std::size_t kMaxItems = 32;

    bool IsFull() const { return m_itemCount == kMaxItems; }

    std::array<SItem, kMaxItems> m_items{};
    std::size_t m_itemCount = 0;
    int m_frameCount = 0;
    int m_nextRow = 0;
};

}  // namespace rk
