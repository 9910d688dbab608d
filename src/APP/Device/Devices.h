// The cabinet's devices as a whole. Each is a class of static calls, for the main thread, that do nothing or answer a
// neutral value while the device does not exist. docs/devices.md describes the units and their protocols.
#pragma once

namespace Sys::Device {

/// The device section of a frame: steps every device that exists, and then samples the inputs.
void UpdateDevices();

/// At shutdown, before JvioControl::Finalize: ends the card units, the touch controller, the face detection and the
/// camera, and lets go of the device settings, so that units created again read the ports as the site gives them
/// then. The wheel is switched off when the last FFBEffect is released, which needs the I/O board too.
void FinalizeDevices();

}  // namespace Sys::Device
