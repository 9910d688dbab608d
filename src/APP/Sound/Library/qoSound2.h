// The sound library: tones from banks on 192 voices, a tree of buses, 3D placement and streams, mixed to six channels.
//
// Call it from one thread. It writes no log: a function that can fail answers a qoSound2Result, and its caller reports.
// "Volume" is a linear value on the level curve (1 is unity), "Decibel" is dB, pitch is in cents, pan is in degrees
// clockwise from straight ahead, and times are in milliseconds.
#pragma once

#include "APP/Sound/Library/Api/Banks.h"
#include "APP/Sound/Library/Api/Buses.h"
#include "APP/Sound/Library/Api/Library.h"
#include "APP/Sound/Library/Api/Output.h"
#include "APP/Sound/Library/Api/Sound3D.h"
#include "APP/Sound/Library/Api/Streams.h"
#include "APP/Sound/Library/Api/Voices.h"
