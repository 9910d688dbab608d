/*
 * Prints each banner in one call and keeps no state, so the closing line needs its title again.
 */
#include "APP/Layout/Hud/Screens/Records/RecordLog.h"

#include "APP/System/Log/Log.h"

void LogBanner(const char* title) {
    Sys::Printf(Sys::kLogInfo, "@-@-@-@-@-@-@-@-@-@-@ %s @-@-@-@-@-@-@-@-@-@-@\n", title);
}

void LogBannerEnd(const char* title) {
    Sys::Printf(Sys::kLogInfo, "@-@-@-@-@-@-@-@-@-@-@ %s End @-@-@-@-@-@-@-@-@-@-@\n", title);
}
