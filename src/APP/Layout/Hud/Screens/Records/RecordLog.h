// The banner lines between which the race screens log the records that they change.
#pragma once

/// "@-@-...-@ TITLE @-@-...-@" at the information level, and the same with "End" after the title.
void LogBanner(const char* title);
void LogBannerEnd(const char* title);
