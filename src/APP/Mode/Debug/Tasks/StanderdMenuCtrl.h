// The standard menu of the developers' menu kit: a cursor over a table of items, whose decide and cancel presses go
// to the table and through it to the page that owns the items. Main thread only.
//
// It shows its title and items over a cleared screen, the cursor's item marked; the texts that it forms each frame are
// kept too.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "APP/Mode/Debug/Tasks/MenusManager.h"

namespace Mode {

class InputAccessor;

/// A position between two bounds, wrapped or clamped after every move.
class VirtualCursol {
public:
    /// The bounds in either order; the larger is the upper one.
    VirtualCursol(int first, int second, int start, bool wrap);

    int Get() const { return m_niPosition; }
    int Inc(int n);
    int Dec(int n);

private:
    /// Wrapping keeps the position in lower to upper - 1; clamping in lower to upper.
    void Adjust();

    int m_niUpper;
    int m_niLower;
    int m_niPosition;
    bool m_bWrap;
};

/// The items of a menu and the page behind them.
class MenuTableInterface {
public:
    virtual ~MenuTableInterface() = default;
    virtual unsigned GetCount() const = 0;
    virtual const char* GetName(unsigned index) const = 0;  ///< Null out of range.
    virtual void DecideItem(unsigned index, std::uint32_t bits) = 0;
    virtual bool CancelItem(unsigned index, std::uint32_t bits) = 0;  ///< True keeps the menu open.
    virtual void Init() = 0;
    virtual bool IsInitDone() { return true; }
    virtual void Term() = 0;
    virtual bool IsTermDone() { return true; }
    virtual void Update() = 0;
    virtual bool Draw() = 0;  ///< True when it has drawn the menu itself.
};
using spMenuTableInterface = std::shared_ptr<MenuTableInterface>;

/// What a page may do; the defaults make a page that shows the standard menu and closes on cancel.
class StanderdMenuInterface {
public:
    virtual ~StanderdMenuInterface() = default;
    virtual void Init() {}
    virtual bool IsInitDone() { return true; }
    virtual void Update() {}
    virtual bool Draw() { return true; }  ///< True suppresses the standard draw.
    virtual void Term() {}
    virtual bool IsTermDone() { return true; }
    virtual bool OnCancel(std::uint32_t /*bits*/) { return false; }  ///< True keeps the menu open.
};

class StanderdMenuCtrl : public MenusInterface {
public:
    static constexpr std::uint32_t kDefaultDecideMask = 0x0002;
    static constexpr std::uint32_t kDefaultCancelMask = 0x0004;
    static constexpr std::uint32_t kCursorUp = 0x1000;
    static constexpr std::uint32_t kCursorDown = 0x4000;
    static constexpr int kInputChannel = 0;

    static std::shared_ptr<StanderdMenuCtrl> Create(spMenuTableInterface a_spMTI);

    explicit StanderdMenuCtrl(spMenuTableInterface a_spMTI);
    ~StanderdMenuCtrl() override;

    void Init() override;
    bool IsInitDone() override;
    void Update() override;
    void Draw() override;
    void Term() override;
    bool IsTermDone() override;
    virtual void OnDecide(int index, std::uint32_t bits);
    virtual void OnCancel(int index, std::uint32_t bits);
    virtual void DecideItem(int index, std::uint32_t bits);
    virtual void CancelItem(int index, std::uint32_t bits);

    void SetPosition(int x, int y);
    void SetTitle(const std::string& title);
    /// The setters answer the previous mask; 0 switches the press off.
    std::uint32_t GetDecideMask() const { return m_uiDecideMask; }
    std::uint32_t SetDecideMask(std::uint32_t mask);
    std::uint32_t GetCancelMask() const { return m_uiCancelMask; }
    std::uint32_t SetCancelMask(std::uint32_t mask);

    int GetCursor() const { return m_cursor.Get(); }
    int GetX() const { return m_niX; }  ///< Text columns.
    int GetY() const { return m_niY; }  ///< Text rows.
    const std::string& GetTitle() const { return m_title; }
    /// The items as the last draw formed them, the one under the cursor marked with '>'.
    const std::vector<std::string>& GetLines() const { return m_lines; }

    /// The title and the items over a cleared screen: what the standard draw does, for pages that draw themselves.
    void DrawItems();

private:
    spMenuTableInterface m_spTable;
    VirtualCursol m_cursor;
    std::shared_ptr<InputAccessor> m_spInput;
    int m_niX = 0;
    int m_niY = 1;
    bool m_bTitled = false;
    std::string m_title;
    std::uint32_t m_uiDecideMask = kDefaultDecideMask;
    std::uint32_t m_uiCancelMask = kDefaultCancelMask;
    std::vector<std::string> m_lines;
};
using spStanderdMenuCtrl = std::shared_ptr<StanderdMenuCtrl>;

}  // namespace Mode
