// A card that belongs to no player yet: the choice to register it as a new player, to stop, or (with a phone) to have
// the registration address sent; and the notice with one button that follows a registration. Main thread only.
#pragma once

#include "APP/Terminal/Framework/PageBase.h"

namespace tlayout {

/// Asks the server for the touched card's access code (T058).
void sendAskAccessCode(CLocalShared& shared);

}  // namespace tlayout
