// The sub-menus of the entry hub, one for each screen that the flow script puts up before the race. Each keeps no state
// of its own beyond the hub's fields and works only while its screen's movie is loaded and has content. Main thread
// only.
#pragma once

#include <cstdint>

namespace k529::protobuf {
class Car;
class GhostCar;
}  // namespace k529::protobuf

namespace Mode {

class MenuUtilEntry;

/// The shape of every sub-menu.
class EntryMenu {
public:
    explicit EntryMenu(MenuUtilEntry& owner) : m_owner(owner) {}
    virtual ~EntryMenu() = default;

    virtual void Init() {}
    virtual void Update() {}

protected:
    MenuUtilEntry& m_owner;
};

// ---- The card, before the player's data is loaded ------------------------------------------------------------------

/// Waits for a card at the seat's reader, and shows the alerts that the script raises.
class MenuCheckCard final : public EntryMenu {
public:
    static constexpr int kAlertFrames = 120;
    using EntryMenu::EntryMenu;
    void Init() override;
    void Update() override;
};

/// Counts the coins for a new card from the vendor.
class MenuCardBuy final : public EntryMenu {
public:
    using EntryMenu::EntryMenu;
    void Init() override;
    void Update() override;
};

/// Prepares the new player's car, watches the seat's reader and counts the coins for a further card.
class MenuCardAfterBuy final : public EntryMenu {
public:
    using EntryMenu::EntryMenu;
    void Init() override;
    void Update() override;
};

/// Follows the header that the take-over screen's movie asks for.
class MenuCardInherit final : public EntryMenu {
public:
    using EntryMenu::EntryMenu;
    void Init() override;
    void Update() override;
};

// ---- The player's cars ----------------------------------------------------------------------------------------------

/// The owned cars, of which the player picks one with the wheel.
class MenuUseCar final : public EntryMenu {
public:
    static constexpr int kShownCarSlot = 6;  ///< The menu car of the car under the cursor.
    using EntryMenu::EntryMenu;
    void Init() override;
    void Update() override;

private:
    void HandleKeys(bool eventMode);

    int m_niSetupId = 0;
    int m_niLastCursor = 0;
    int m_niInputLock = 0;  ///< Frames.
};

class MenuMoveUseCar final : public EntryMenu {
public:
    using EntryMenu::EntryMenu;
    void Init() override;
    void Update() override;

private:
    int m_niSetupId = 0;
};

class MenuAddMoveCar final : public EntryMenu {
public:
    using EntryMenu::EntryMenu;
    void Init() override;
};

class MenuAddCarEnd final : public EntryMenu {
public:
    using EntryMenu::EntryMenu;
    void Init() override;
};

// ---- The car's name and colour
// ---------------------------------------------------------------------------------------

class MenuCarName final : public EntryMenu {
public:
    static constexpr int kPushAccelFrames = 10;
    using EntryMenu::EntryMenu;
    void Init() override;
    void Update() override;
};

class MenuCustomColorGet final : public EntryMenu {
public:
    static constexpr int kFirstCustomColor = 100;  ///< Colour number of custom colour 1.
    static constexpr int kMaxCountdown = 60;
    using EntryMenu::EntryMenu;
    void Init() override;
    void Update() override;

    bool IsNewColor() const { return m_bNewColor; }

private:
    int GetStage() const;

    int m_niTuningFinish = 0;
    bool m_bNewColor = false;
};

// ---- The ghosts that come with the car
// --------------------------------------------------------------------------------

/// Shows a ghost opponent: the challenger for a revenge, or the target that the player chose at the terminal.
class MenuGhostIntro : public EntryMenu {
public:
    MenuGhostIntro(MenuUtilEntry& owner, bool revenge) : EntryMenu(owner), m_bRevenge(revenge) {}
    void Init() override;
    void Update() override;

    const k529::protobuf::GhostCar& GetGhost() const;

private:
    bool m_bRevenge;
};

class MenuRevenge final : public MenuGhostIntro {
public:
    explicit MenuRevenge(MenuUtilEntry& owner) : MenuGhostIntro(owner, true) {}
};

class MenuTermTarget final : public MenuGhostIntro {
public:
    explicit MenuTermTarget(MenuUtilEntry& owner) : MenuGhostIntro(owner, false) {}
};

}  // namespace Mode
