/*
 * Gives three small error categories their texts and turns their enumerators into error codes.
 * make_error_code pairs an enumerator's number with the category from the matching Get function,
 * and message() later finds the text for that number in the table here.
 */
#include "APP/System/Error/CabinetCategories.h"

namespace Sys::Error {
namespace {

// The category keeps only a span of its rows, so these tables need their static lifetime.
constexpr MessageRow kPcbMessages[] = {{PcbError::Clock1, "Clock error1"}, {PcbError::Clock2, "Clock error2"}};
constexpr MessageRow kWiFiMessages[] = {{WiFiError::Connect, "Connect NG"}};
constexpr MessageRow kVersionUpMessages[] = {{VersionUpError::Failed, "Version UP error1"}};

}  // namespace

detail::PcbCategory::PcbCategory() : TableCategory("Pcb", kPcbMessages, "Pcb error") {}
detail::WiFiCategory::WiFiCategory() : TableCategory("WiFi", kWiFiMessages, "WiFi error") {}
detail::VersionUpCategory::VersionUpCategory() : TableCategory("VersionUp", kVersionUpMessages, "VersionUp error") {}

const boost::system::error_category& GetPcbCategory() {
    // Built by the first call, which C++ makes thread-safe; later calls return the same object.
    static const detail::PcbCategory category;
    return category;
}

boost::system::error_code make_error_code(PcbError error) {
    return {static_cast<int>(error), GetPcbCategory()};
}

const boost::system::error_category& GetWiFiCategory() {
    static const detail::WiFiCategory category;
    return category;
}

boost::system::error_code make_error_code(WiFiError error) {
    return {static_cast<int>(error), GetWiFiCategory()};
}

const boost::system::error_category& GetVersionUpCategory() {
    static const detail::VersionUpCategory category;
    return category;
}

boost::system::error_code make_error_code(VersionUpError error) {
    return {static_cast<int>(error), GetVersionUpCategory()};
}

}  // namespace Sys::Error
