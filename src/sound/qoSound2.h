// The sound library: tones from banks on 192 voices, a tree of buses, 3D placement and streams, mixed to six channels.
//
// Call it from one thread. It writes no log: a function that can fail answers a qoSound2Result, and its caller reports.
// "Volume" is a linear value on the level curve (1 is unity), "Decibel" is dB, pitch is in cents, pan is in degrees
// clockwise from straight ahead, and times are in milliseconds.
#pragma once

#include "sound/Api/Banks.h"
#include "sound/Api/Buses.h"
#include "sound/Api/Library.h"
#include "sound/Api/Output.h"
#include "sound/Api/Sound3D.h"
#include "sound/Api/Streams.h"
#include "sound/Api/Voices.h"
