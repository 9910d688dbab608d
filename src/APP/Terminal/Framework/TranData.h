// What one page hands to the next: its layouts and header, kept loaded, and the number of the request that the
// communication page is to wait for. One record for all pages of all modules. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

namespace tlayout {

class CTLayoutBasic;
class CHeader;

/// Bits of a page's hand-over flags and of the record's.
enum LayoutSharing : std::uint32_t {
    LSO_DataExists = 0x01,      ///< The ending page's layouts go into the record instead of being forgotten.
    LSO_NotRelease = 0x02,      ///< They outlive the receiving page: no out-animation there, no release.
    LSO_NotSelfRelease = 0x04,  ///< The ending page neither plays its layouts out nor releases them.
    LSO_HeaderExists = 0x08,    ///< With LSO_DataExists, the header goes too.
    LSO_ForceRelease = 0x10,    ///< A finished page releases what it received after all; never copied into the record.
    LSO_ErrorExit = 0x20,       ///< Only with LSO_ForceRelease, on the way to the error exit; carried, not read.
    LSO_NotLoad = 0x40,         ///< The next page starts as if it had loaded and shown its layouts.
};

using LayoutList = std::vector<CTLayoutBasic*>;

class CTranData {
public:
    bool isLiving() const { return m_uiFlags != 0; }
    bool isDataExists() const { return (m_uiFlags & LSO_DataExists) != 0; }
    bool isNotRelease() const { return (m_uiFlags & LSO_NotRelease) != 0; }

    /// Forgets everything, releasing nothing.
    void reset();
    /// Releases the layouts handed over, if any, then forgets everything: for the end of the terminal UI.
    void releaseAll();

    std::uint32_t m_uiFlags = 0;
    std::uint16_t m_usNetNum = 0;            ///< The request for the communication page; 0 for none.
    const LayoutList* m_pLayouts = nullptr;  ///< The giving page's own list.
    std::uint16_t m_usLayoutMark = 0;        ///< Under which the giving page registered its draws.
    CHeader* m_pHeader = nullptr;
};

}  // namespace tlayout
