/*
 * Pairs a plain error number with the error category whose range holds it, giving an error_code
 * that keeps the number as its value. A number outside the table's ranges is logged and replaced
 * by the general debug error, so from there on it survives only in the log.
 */
#include "APP/Layout/Error/ErrorMessage.h"
#include "APP/Network/Error/ArcauthCategory.h"
#include "APP/Network/Error/NetworkCategory.h"
#include "APP/Network/Error/ServerCategory.h"
#include "APP/Network/Error/VantuCategory.h"
#include "APP/System/Error/BasicCategory.h"
#include "APP/System/Error/CabinetCategories.h"
#include "APP/System/Error/DebugCategory.h"
#include "APP/System/Error/DeviceCategories.h"
#include "APP/System/Error/MgCardCategory.h"
#include "APP/System/Error/OtherCategory.h"
#include "APP/System/Error/ProtocolCategory.h"
#include "APP/System/Log/Log.h"

namespace {

// Both ends are inclusive. The category is held as a function, so it is fetched on a match and the
// table can stay constexpr.
struct Range {
    int first;
    int last;
    const boost::system::error_category& (*getCategory)();
};

// The ranges don't overlap, so their order doesn't affect the result. Gaps such as 400 to 499 or
// 1000 to 1999 count as unknown.
constexpr Range kRanges[] = {
    {0, 0, Sys::Error::GetBasicCategory},
    {1, 99, Sys::Error::GetDebugCategory},
    {100, 199, Sys::Error::GetCoinCategory},
    {200, 299, Sys::Error::GetPcbCategory},
    {300, 399, Sys::Error::GetIoCategory},
    {500, 509, Sys::Net::Error::GetNetworkCategory},
    {510, 519, Sys::Arcauth::Error::GetArcauthCategory},
    {520, 529, Sys::Server::Error::GetServerCategory},
    {530, 549, Sys::Vantu::Error::GetVantuCategory},
    {550, 559, Sys::Net::Error::GetProtocolCategory},
    {600, 699, Sys::Error::GetMgCardCategory},
    {700, 799, Sys::Error::GetIcCardCategory},
    {800, 899, Sys::Error::GetCameraCategory},
    {900, 999, Sys::Error::GetWiFiCategory},
    {2000, 2099, Sys::Error::GetVersionUpCategory},
    {2200, 2299, Sys::Error::GetStrPcbCategory},
    {2300, 2399, Sys::Error::GetVenderCategory},
    {2400, 2499, Sys::Error::GetOtherCategory},
};

}  // namespace

boost::system::error_code MakeError(int number) {
    for (const Range& range : kRanges) {
        if (number >= range.first && number <= range.last) {
            // For example, 604 falls in 600 to 699 and gets the MgCard category.
            return {number, range.getCategory()};
        }
    }
    Sys::Printf(Sys::kLogWarning, "[ERRMES]MakeError() Unknown error value(%d)\n", number);
    return Sys::Error::DebugError::General;
}
