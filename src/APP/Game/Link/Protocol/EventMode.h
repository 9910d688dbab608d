// The event mode: the terminal announces it with a number of seats, and each drive cabinet decides whether it has one.
#pragma once

#include "APP/Game/Link/Protocol/LinkState.h"

namespace Mode {
struct PlaceInfo;
}

namespace Mode::Link {

/// Sets the event mode and distance of `place`. Free seats go to whoever asks; during a batch setting, when all ask at
/// once, to the lowest pcb ids.
void DecideEventMode(const LinkState& link, PlaceInfo& place);

EventConnection CheckEventModes(const Shop& shop);

/// For the terminal, when a race has been run: enters the operator's event into the bookkeeping, once.
void CountEvent();

}  // namespace Mode::Link
