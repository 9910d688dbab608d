// The seventh and eighth confirmation pages, on which the player changes the car's race settings (transmission,
// retire, meter) and game settings (music volume, music source, team sticker). They are rebuilt while shown: a user
// that stores a changed record gets the new value record at once. What may be chosen for the meter and the music
// source depends on what the car owns. Main thread only.
#pragma once

#include <array>

#include "APP/Layout/Confirm/ConfirmLabels.h"
#include "APP/Layout/Confirm/ConfirmStateInterface.h"

/// An item that a car may own, and the bit value of its ownership mask that lets it be chosen. Item 0 is every car's.
struct OwnableItem {
    int item;
    std::int32_t bits;
};
inline constexpr OwnableItem kOwnableMeters[] = {{1, 1}, {2, 2}, {3, 4}, {4, 8}};
/// The first two music sources are owned the other way round from their numbers.
inline constexpr OwnableItem kOwnableSources[] = {{1, 2}, {2, 1}, {3, 4}, {4, 8}};

/// The list of choices of an owned item, built from an ownership mask: entry 0 is the item that every car has.
struct OwnedChoices {
    static constexpr int kEntries = 6;  ///< The last keeps an empty label.

    LabelValue count;  ///< Of the owned items.
    std::array<LabelValue, kEntries> entries;
};

struct ConfirmRaceSettingInfo {
    std::int32_t selectedRow = 0;
    std::int32_t transmission = 0;
    std::int32_t retire = 0;
    std::int32_t meter = 0;        ///< 0 to 4.
    std::int32_t ownedMeters = 0;  ///< Bit value 1 for meter 1, 2 for meter 2, 4 for meter 3, 8 for meter 4.
};

struct ConfirmRaceSettingItem {
    std::array<LabelText, 6> captions;
    OwnedChoices meters;
};

struct ConfirmRaceSettingDisp {
    LabelValue selectedRow;
    LabelValue transmission;
    LabelValue retire;
    LabelValue meterPosition;  ///< In the meter list.
};

class ConfirmRaceSettingInterface {
public:
    virtual ~ConfirmRaceSettingInterface() = default;

    /// Rebuilds the value record at once; the meter list waits for the next Enter.
    virtual void SetRaceSettingInfo(std::int32_t selectedRow, std::int32_t transmission, std::int32_t retire,
                                    std::int32_t meter, std::int32_t ownedMeters) = 0;
    virtual const ConfirmRaceSettingInfo* GetRaceSettingInfo() const = 0;
    virtual const ConfirmRaceSettingItem* GetRaceSettingItem() const = 0;
    virtual const ConfirmRaceSettingDisp* GetRaceSettingDisp() const = 0;
    virtual int GetHaveMeterNum() const = 0;
    /// Any bit of `bits` owned.
    virtual bool IsHaveMeter(std::int32_t bits) const = 0;
};

class ConfirmRaceSetting final : public ConfirmStateInterface, public ConfirmRaceSettingInterface {
public:
    void Enter(ConfirmCarInfo* owner) override;
    void Exit() override { m_pOwner = nullptr; }
    void Update() override {}

    void SetRaceSettingInfo(std::int32_t selectedRow, std::int32_t transmission, std::int32_t retire,
                            std::int32_t meter, std::int32_t ownedMeters) override;
    const ConfirmRaceSettingInfo* GetRaceSettingInfo() const override { return &m_info; }
    const ConfirmRaceSettingItem* GetRaceSettingItem() const override { return &m_item; }
    const ConfirmRaceSettingDisp* GetRaceSettingDisp() const override { return &m_disp; }
    int GetHaveMeterNum() const override;
    bool IsHaveMeter(std::int32_t bits) const override { return (m_info.ownedMeters & bits) != 0; }

private:
    void BuildDisp();

    ConfirmCarInfo* m_pOwner = nullptr;
    ConfirmRaceSettingItem m_item;
    ConfirmRaceSettingDisp m_disp;
    ConfirmRaceSettingInfo m_info;
};

struct ConfirmGameSettingInfo {
    std::int32_t selectedRow = 0;
    std::int32_t volume = 0;  ///< Of the music, 0 to 3.
    std::int32_t source = 0;  ///< The music source, 0 to 4.
    std::int32_t sticker = 0;
    std::int32_t ownedMusic = 0;  ///< Bit value 2 for source 1, 1 for source 2, 4 for source 3, 8 for source 4.
    std::string stickerText;
    std::int32_t stickerTextShown = 0;  ///< 0 shows the standard sticker.
};

struct ConfirmGameSettingItem {
    std::array<LabelText, 4> captions;
    OwnedChoices sources;
};

struct ConfirmGameSettingDisp {
    LabelValue selectedRow;
    LabelValue volume;
    LabelValue sourcePosition;  ///< In the source list.
    LabelValue sticker;
    LabelText stickerText;
};

class ConfirmGameSettingInterface {
public:
    virtual ~ConfirmGameSettingInterface() = default;

    /// Rebuilds the value record at once; the source list waits for the next Enter.
    virtual void SetGameSettingInfo(const ConfirmGameSettingInfo& info) = 0;
    virtual const ConfirmGameSettingInfo* GetGameSettingInfo() const = 0;
    virtual const ConfirmGameSettingItem* GetGameSettingItem() const = 0;
    virtual const ConfirmGameSettingDisp* GetGameSettingDisp() const = 0;
    virtual int GetHaveSourceNum() const = 0;
    virtual bool IsHaveSource(std::int32_t bits) const = 0;
};

class ConfirmGameSetting final : public ConfirmStateInterface, public ConfirmGameSettingInterface {
public:
    /// The team sticker of a car without a text of its own.
    static constexpr const char* kStandardSticker = "ＴＲＥＬＶＯ";

    void Enter(ConfirmCarInfo* owner) override;
    void Exit() override { m_pOwner = nullptr; }
    void Update() override {}

    void SetGameSettingInfo(const ConfirmGameSettingInfo& info) override;
    const ConfirmGameSettingInfo* GetGameSettingInfo() const override { return &m_info; }
    const ConfirmGameSettingItem* GetGameSettingItem() const override { return &m_item; }
    const ConfirmGameSettingDisp* GetGameSettingDisp() const override { return &m_disp; }
    int GetHaveSourceNum() const override;
    bool IsHaveSource(std::int32_t bits) const override { return (m_info.ownedMusic & bits) != 0; }

private:
    void BuildDisp();

    ConfirmCarInfo* m_pOwner = nullptr;
    ConfirmGameSettingItem m_item;
    ConfirmGameSettingDisp m_disp;
    ConfirmGameSettingInfo m_info;
};
