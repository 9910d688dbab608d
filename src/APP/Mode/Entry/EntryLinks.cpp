/*
 * Holds the table of links that the entry menus build their parts from, and the default device
 * object, whose methods pass straight on to the static interfaces of the card reader and vendor.
 * That object keeps no state of its own, so an override can replace one call without upsetting the
 * others.
 */
#include "APP/Mode/Entry/EntryLinks.h"

#include "APP/Device/IcCard/IcCard.h"
#include "APP/Device/Vender/CardVender.h"

using Sys::Device::CardVender;
using Sys::Device::IcCard;

namespace Mode {

// One table for the whole program, built on the first call; changes to it reach every later
// caller.
EntryLinks& EntryLinks::Get() {
    static EntryLinks links;
    return links;
}

bool EntryDevices::IsReaderBusy(int channel) {
    return IcCard::IsBusy(channel);
}

bool EntryDevices::WaitTouch(int channel, int seconds, int flags) {
    return IcCard::WaitTouch(channel, seconds, flags);
}

int EntryDevices::GetReaderResult(int channel) {
    return IcCard::GetResult(channel);
}

const Sys::Device::IcCardResponse* EntryDevices::GetCard(int channel) {
    return IcCard::GetResponse(channel);
}

bool EntryDevices::CancelReader(int channel) {
    return IcCard::Cancel(channel);
}

bool EntryDevices::SetReaderLed(int channel, int pattern) {
    return IcCard::ReqLed(channel, pattern);
}

bool EntryDevices::IsVendorBusy() {
    return CardVender::IsBusy();
}

bool EntryDevices::IsVendorError() {
    return CardVender::IsError();
}

int EntryDevices::GetVendorErrorValue() {
    return CardVender::GetErrorCode().value();
}

std::string EntryDevices::GetVendorErrorText() {
    return CardVender::GetErrorCode().message();
}

unsigned EntryDevices::GetVendorStatusBits() {
    return CardVender::GetStatusBits();
}

bool EntryDevices::StartVendorControl(int control) {
    switch (control) {
    case kReset:
        return CardVender::Reset();
    case kEject:
        return CardVender::Eject();
    case kCarry:
        return CardVender::Carry();
    case kEjectRF:
        return CardVender::EjectRF();
    case kGetStatus:
        return CardVender::GetStatus();
    // A number outside the five controls starts nothing and looks like a refusal to the caller.
    default:
        return false;
    }
}

}  // namespace Mode
