// The base library's readers of outside bytes.

#include <numeric>

#include "APP/System/File/SavePackFormat.h"
#include "APP/System/Message/MessageDataBaseFile.h"
#include "APP/System/Text/Encoding.h"
#include "APP/System/Text/TableReader.h"
#include "common/Xmd/Xmd.h"

namespace {

void ReadContainer(common::Bytes file) {
    if (!XmdSetup(file.data(), file.size())) {
        return;
    }
    for (std::uint32_t index = 0; index < XmdGetCount(file.data()); ++index) {
        const common::ByteSpan entry = XmdGetBytes(file.data(), file.size(), index);
        [[maybe_unused]] const volatile auto sum =
            std::accumulate(entry.begin(), entry.end(), XmdGetId(file.data(), index));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const common::ByteSpan bytes(data, size);
    ReadContainer({bytes.begin(), bytes.end()});
    Sys::MessageDataBaseFile().Parse(common::AsText(bytes));
    Sys::Utility::CheckSavePack(bytes);
    Sys::Utility::Csv::Create(bytes)->GetCell(0, 0);
    Sys::Utility::TsvUTF16::Create(bytes)->GetCell(0, 0);
    Sys::Utility::WideToUtf8(Sys::Utility::Utf8ToWide(common::AsText(bytes)));
    Sys::Utility::SjisToWide(common::AsText(bytes));
    return 0;
}
