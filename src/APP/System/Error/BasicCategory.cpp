/*
 * Offers a one-row category and the code 0 in it; the category is built on first use and shared
 * from then on.
 */
#include "APP/System/Error/BasicCategory.h"

namespace Sys::Error {
namespace {

constexpr int kSuccess = 0;
constexpr MessageRow kMessages[] = {{kSuccess, "Success"}};

}  // namespace

detail::BasicCategory::BasicCategory() : TableCategory("Basic", kMessages, "Basic error") {}

const boost::system::error_category& GetBasicCategory() {
    static const detail::BasicCategory category;
    return category;
}

boost::system::error_code Success() {
    return {kSuccess, GetBasicCategory()};
}

}  // namespace Sys::Error
