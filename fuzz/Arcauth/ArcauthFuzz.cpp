// The arcade network's answer to a cabinet's power-on, read as the authentication reads it, and the forms inside it.
// The first byte says whether the rest is the answer as it comes, or a form that the target compresses first, since
// a fuzzer rarely writes a sound deflate stream. Whatever decodes must come back the same from its own encoding.
#include <zlib.h>

#include <cstdlib>
#include <string>

#include "APP/Network/Form/Form.h"
#include "APP/Network/Form/PowerOn.h"
#include "common/ByteWriter.h"
#include "fuzz/Support/Seeds.h"

namespace {

using Sys::Arcauth::Grant;

constexpr std::uint8_t kCompressedFlag = 0x01;  ///< Of the first byte: the rest is the answer as it comes.

std::string Compress(std::string_view text) {
    uLongf size = compressBound(text.size());
    std::string packed(size, '\0');
    if (compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                 text.size()) != Z_OK) {
        std::abort();
    }
    packed.resize(size);
    return packed;
}

common::Bytes Seed(std::uint8_t flag, std::string_view text) {
    common::ByteWriter seed;
    seed.Write(flag);
    seed.WriteBytes(common::AsBytes(text));
    return seed.Take();
}

void CheckGrant(std::string_view body) {
    const std::optional<Grant> grant = Sys::Arcauth::DecodeGrant(body);
    if (!grant) {
        return;
    }
    const std::string again = Sys::Arcauth::EncodeGrant(*grant);
    const std::optional<Grant> back = Sys::Arcauth::DecodeGrant(again);
    if (!back || Sys::Arcauth::EncodeGrant(*back) != again) {
        std::abort();
    }
}

void CheckForm(std::string_view text) {
    const std::optional<Sys::Net::Form> form = Sys::Net::DecodeForm(text);
    if (form && Sys::Net::DecodeForm(Sys::Net::EncodeForm(*form)) != form) {
        std::abort();
    }
    if (const std::optional<Sys::Arcauth::PowerOn> request = Sys::Arcauth::DecodePowerOn(text)) {
        const std::optional<Sys::Arcauth::PowerOn> back =
            Sys::Arcauth::DecodePowerOn(Sys::Arcauth::EncodePowerOn(*request));
        if (!back || back->gameId != request->gameId || back->version != request->version ||
            back->serial != request->serial || back->address != request->address) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Grant grant;
    grant.gameServer = {.uri = "https://192.168.10.1:8443", .replyTimeout = 30, .maxRetryCount = 3};
    grant.shop = {.placeId = "0101",
                  .name = "Night Arcade",
                  .nickname = "NA",
                  .regionId = 13,
                  .regionNames = {"Kanto", "Tokyo", "Minato", ""},
                  .country = "JPN",
                  .routerAddress = 0xC0A80A01};
    const std::string answer = Sys::Arcauth::EncodeGrant(grant);
    fuzz::WriteSeeds(*argc, *argv,
                     {Seed(kCompressedFlag, answer),
                      Seed(0,
                           "place_id=0101&uri=https%3A%2F%2Fserver%3A443&reply_timeout=3600&region_id=4294967295"
                           "&router=10.0.0.1&name=%E3%81%82"),
                      Seed(0, "place_id=1&server_timeout=-1&region_name3=x"),
                      Seed(0, "game_id=SBZZ&ver=3&serial=280810000001&ip=192.168.10.21")});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    if ((data[0] & kCompressedFlag) != 0) {
        CheckGrant(rest);
    } else {
        CheckGrant(Compress(rest));
        CheckForm(rest);
    }
    return 0;
}
