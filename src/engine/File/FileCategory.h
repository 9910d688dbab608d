// The file layer's codes as error codes.
#pragma once

#include <boost/system/error_code.hpp>
#include <string>

namespace Sys::Qo::Error::detail {

/// Values are QO::File::Code; messages are their names.
class FileCategory final : public boost::system::error_category {
public:
    static const FileCategory& Instance();

    const char* name() const noexcept override;
    std::string message(int value) const override;

private:
    FileCategory() = default;
};

}  // namespace Sys::Qo::Error::detail
