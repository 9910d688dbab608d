// What the service's front server answers to the four form posts, read as the client reads them; and the same bytes
// as a sealed buffer, which a caller may take from a file.
#include <cstdlib>
#include <cstring>
#include <string>

#include "APP/Network/MakerService/client/Cipher/VoskFile.h"
#include "APP/Network/MakerService/client/Detail/FormPosts.h"
#include "fuzz/Support/Require.h"
#include "fuzz/Support/Seeds.h"

namespace {

/// The largest reply that the client keeps.
constexpr std::size_t kMaxReply = 98303;

using fuzz::Require;

// The array is taken by reference, so N is the field's declared size and a pointer does not
// compile here. The search stops at N: a field filled to its last byte without a zero fails here,
// before anyone reads past it as a string.
template <std::size_t N>
void RequireTerminated(const char (&field)[N]) {
    Require(std::memchr(field, '\0', N) != nullptr);
}

void ReadBoardAuth(const std::string& body) {
    vantu_auth_reply reply;
    // The fields are checked only after a result of 0; a refused reply may leave anything in them.
    if (vantu_parse_boardauth(body.c_str(), reply) == 0) {
        RequireTerminated(reply.results);
        RequireTerminated(reply.shopName);
        RequireTerminated(reply.areaFullEn[3]);
        RequireTerminated(reply.prefectureId);
    }
    const std::int32_t results = vantu_form_results(body.c_str());
    Require(results >= -99 && results <= 999);  // Three characters at most, a sign among them.
}

void ReadUpdateCheck(const std::string& body) {
    vantu_update_offer offer;
    const std::int32_t result = vantu_parse_updatacheck(body, offer);
    Require(result == 0 || result == 2 || result == -1 || result == -3 || result == -6);
    // A refusal must leave no versions behind, so that a caller who overlooks the result finds
    // nothing to act on.
    Require(result == 0 || offer.versions.empty());
    if (result != 0) {
        return;
    }
    Require(!offer.versions.empty() && offer.versions.size() <= 99);
    for (const kovra::vantu_version_entry& entry : offer.versions) {
        Require(kovra::MajorOf(entry.version) >= 1 && kovra::MajorOf(entry.version) <= 99);
        Require(kovra::MinorOf(entry.version) <= 99);
        Require(entry.checkUrl.size() <= 255 && entry.imageUrl.size() <= 255);
    }
    Require(offer.server.credentials.size() <= 31);
    // Only upper bounds: unlike an entry's version, the latest version may have a major number of
    // zero.
    Require(kovra::MajorOf(offer.latestVersion) <= 99 && kovra::MinorOf(offer.latestVersion) <= 99);
}

void Unseal(const std::uint8_t* data, std::size_t size) {
    std::uint8_t output[512];
    // Starts out of range, so that a success which never sets the length fails the check below.
    std::int32_t length = -1;
    const std::int32_t result =
        unseal_buffer(data, static_cast<std::int32_t>(size), output, sizeof(output), &length, "phrase");
    Require(result >= kSealOk && result <= kSealDamaged);
    // The sign is tested before the cast, which would turn a negative length into a huge one. On a
    // refusal the length is not looked at.
    Require(result != kSealOk || (length >= 0 && static_cast<std::size_t>(length) <= sizeof(output)));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    const auto text = [](std::string_view reply) { return common::Bytes(reply.begin(), reply.end()); };
    std::uint8_t sealed[64];
    std::int32_t sealedLength = 0;
    // 15 is the length of the text without its terminating zero. The phrase must be the one that
    // Unseal passes, or this seed would not exercise a successful unsealing.
    seal_buffer("a sealed record", 15, sealed, sizeof(sealed), &sealedLength, "phrase");
    fuzz::WriteSeeds(
        *argc, *argv,
        {
            text("RESULTS=001&SERVER_TIME_UTC=20261228070000&AUTH_INTERVAL=86400&COUNTRY_CD=JPN&PLACE_ID=JPN00001"
                 "&SHOP_NAME=Bay+side%20Arcade&AREA_0=Tokyo&PREFECTURE_ID=13"),
            text("RESULTS=001&UPDATE_VER_1=ABCD0JPN01.02&UPDATE_URL_1=http://f/1.img&UPDATE_SIZE_1=1000"
                 "&UPDATE_CRC_1=DEADBEEF&CHECK_URL_1=http://f/1.chk&CHECK_SIZE_1=40&CHECK_CRC_1=0A0B0C0D"
                 "&EXE_VER_1=ABCD0JPN01.02&INFO_SIZE_1=600&COM_SIZE_1=4096&COM_TIME_1=25&LAN_INFO_SIZE_1=900"
                 "&USER_ID=cabinet&PASSWORD=secret&EXE_VER=ABCD0JPN01.02"),
            text("RESULTS=001&USER_ID=cabinet&PASSWORD=secret"),
            text("RESULTS=002"),
            common::Bytes(sealed, sealed + sealedLength),
        });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), std::min(size, kMaxReply));
    // The client terminates what it received at its length, so a zero byte inside ends the text there.
    ReadBoardAuth(body.c_str());
    // Passed with its length, so here the bytes after a zero byte reach the parser too.
    ReadUpdateCheck(body);
    // Takes the raw input, not the body, so it is not cut at kMaxReply.
    Unseal(data, size);
    return 0;
}
