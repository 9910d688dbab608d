// Facts about the cabinet that do not change while it runs. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

/// Without an instance, every answer is 0 or null.
class KTR2_conf {
public:
    struct Entry {
        std::string_view name;
        std::array<int32_t, 2> values = {};
    };

    /// The locale must have been chosen: the region is copied once. A second call does nothing.
    static void Create();
    static void Destroy();

    static int32_t GetFlag();  ///< Nothing sets it; 0 stands for the ordinary cabinet.
    static int32_t GetRegion();

    static const Entry* FindEntry(std::string_view name);
    static const Entry* GetEntry(int index);
    static int GetEntryCount();

    KTR2_conf();

private:
    int32_t m_niFlag = 0;
    int32_t m_niRegion;
    std::array<Entry, 2> m_entries = {{{"JVIO_Enable"}, {"Network_GroupId"}}};
};
