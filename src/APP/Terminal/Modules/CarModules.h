// The modules of the car services: the card sale (C061), the new car taken over from a previous title's card (C071),
// the player data (C081), the dress-up (C091) and the ghost competition corner (C110). Each leaves to the top menu or
// to the card exit, always with its reset, so that every entry starts afresh. Main thread only.
#pragma once

#include <span>

#include "APP/Terminal/Framework/StateControl.h"

namespace tlayout {

class CLocalShared;

/// Sells an IC card from the card vendor unit. Before its first page it asks the unit for a fresh status and waits,
/// one query a frame, until the unit is idle: cards in the stacker open the purchase guide, anything else the page that
/// refuses the sale. A unit still busy after kBusyLimitFrames refuses it too, rather than leave the screen empty.
class CC061 final : public CStateControl<CompiledEvent> {
public:
    /// The state between the status request and the first page.
    static constexpr int kVendorCheckState = kStateNoChange;
    static constexpr int kBusyLimitFrames = 600;

    CC061(const ModuleRow& row, PageSet pages, CLocalShared& shared);

    IPage* start(int& reported) override;

    static std::span<const TransRow<CompiledEvent>> Rows();

protected:
    void selectStartEvent() override;
    void selectStartEvent1() override;
    void onAction(int action) override;

private:
    CLocalShared& m_rShared;
    int m_niBusyFrames = 0;  ///< Queries that found the unit busy since the status request.
};

/// Takes a car over from the magnetic card of the previous title: read, check, name, prepare on the server, rewrite
/// and print the card, complete the take-over, eject.
class CC071 final : public CStateControl<CompiledEvent> {
public:
    CC071(const ModuleRow& row, PageSet pages);
    static std::span<const TransRow<CompiledEvent>> Rows();

protected:
    void selectStartEvent() override;
};

/// The player's and the car's data on one tabbed page; changed settings are saved with the car on the way out.
class CC081 final : public CStateControl<CompiledEvent> {
public:
    CC081(const ModuleRow& row, PageSet pages);
    static std::span<const TransRow<CompiledEvent>> Rows();

protected:
    void selectStartEvent() override;
};

/// Dresses the current car up; a changed car is saved before the information window.
class CC091 final : public CStateControl<CompiledEvent> {
public:
    CC091(const ModuleRow& row, PageSet pages);
    static std::span<const TransRow<CompiledEvent>> Rows();
};

/// The ghost competition corner: ranking, name plate, opponent registration and information, from one menu page.
class CC110 final : public CStateControl<TableEvent> {
public:
    CC110(const ModuleRow& row, PageSet pages);
    static std::span<const TransRow<TableEvent>> Rows();

protected:
    void selectStartEvent() override;
};

}  // namespace tlayout
