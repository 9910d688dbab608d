// The steps of the terminal's car services that several scenarios play: the card sale's coins and guide, and the
// take-over of an old magnetic card from the top menu to its card in the reader.
#pragma once

#include <cstdint>
#include <string>

#include "rig/Hardware/Units/MagneticUnit.h"
#include "rig/Scenarios/TerminalSteps.h"

namespace rig {

namespace carServices {
// The card touch's sale button, the sale's guide and its purchase.
inline constexpr Point kBuyCard = {895, 522};
inline constexpr Point kGuideBuy = {680, 552};
inline constexpr Point kPurchaseBuy = {470, 552};
inline constexpr int kCardPrice = 3;  ///< The factory's, in credits of one coin each.

// The take-over: the top menu's door, the first page's and the accepted card's buttons, the name keyboard's decide
// key and the confirmation's take-over button.
inline constexpr Point kTakeOverDoor = {680, 245};
inline constexpr Point kReadCard = {470, 552};
inline constexpr Point kNameTheCar = {680, 552};
inline constexpr Point kDecideKey = {1191, 609};
inline constexpr Point kTakeOver = {400, 532};
}  // namespace carServices

/// Coins into the terminal, waited for until it counts them.
void InsertCoins(Visit& visit, Cabinet& terminal, int coins);
/// From the attract to the sale's guide, with its coin chute open.
void OpenSale(Visit& visit, Cabinet& terminal, const std::string& title);

/// The previous title's card of a car, as the shop's owner brings it, dressed up with a few parts; `serial` tells
/// apart two cards of the same car.
MagneticCard MakePreviousCard(std::uint32_t carCode, std::uint32_t serial = 7);
/// Into the take-over's read page, and the card into the reader once it waits for one.
void InsertPreviousCard(Visit& visit, Cabinet& terminal, MagneticCard card, const std::string& title);
/// Until the old card comes out of the slot, and takes it.
MagneticCard TakePreviousCard(Visit& visit, Cabinet& terminal);

/// The requests of that method that the game server has received.
std::size_t CountRequests(const Shop& shop, const std::string& method);

}  // namespace rig
