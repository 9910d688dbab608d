// Any bytes as the seal after a terminal's link frame, alone and laid over a good seal: no seal that a stranger makes
// or changes may pass for the terminal's. The TLS library takes its memory from the cabinet's pool, as in a cabinet.
#include <algorithm>

#include "APP/Network/Crypto/CryptoMemory.h"
#include "APP/Network/Link/LinkFrame.h"
#include "APP/Network/Link/LinkSeal.h"
#include "fuzz/Support/Require.h"
#include "fuzz/Support/Seeds.h"
#include "rig/Certificates/CertificateAuthority.h"

namespace {

using namespace Sys::Net;

using fuzz::Require;

constexpr uint64_t kCounter = 1'700'000'000'000'000;

/// A run's own authority and the terminal that it has sealed one frame for, made once in the target's folder.
struct Terminal {
    Terminal() {
        const rig::CertificateAuthority authority;
        authority.WriteCertificate("ca.pem");
        authority.IssueClient("280811000001", "terminal-cert.pem", "terminal-key.pem");
        checker = LinkSealChecker::Load("ca.pem");
        const std::unique_ptr<LinkSealer> sealer = LinkSealer::Load("terminal-cert.pem", "terminal-key.pem", {});
        Require(checker && sealer);
        seal = sealer->Seal(frame, kCounter);
        Require(checker->Check(frame, seal).has_value());
    }

    common::Bytes frame = EncodeFrame({.groupId = 0, .pcbId = 4, .payload = common::AsBytes("\x20\x01")});
    std::unique_ptr<LinkSealChecker> checker;
    common::Bytes seal;
};

const Terminal& GetTerminal() {
    static const Terminal terminal;
    return terminal;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Require(CryptoMemory::Install());
    fuzz::WriteSeeds(*argc, *argv, {GetTerminal().seal, common::Bytes(GetTerminal().seal.size())});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Terminal& terminal = GetTerminal();
    const common::ByteSpan bytes(data, size);
    if (!std::ranges::equal(bytes, terminal.seal)) {
        Require(!terminal.checker->Check(terminal.frame, bytes));
    }
    // The bytes as changes to the good seal, from its start.
    common::Bytes changed = terminal.seal;
    const size_t count = std::min(size, changed.size());
    for (size_t i = 0; i < count; ++i) {
        changed[i] ^= data[i];
    }
    const bool isUnchanged = std::all_of(data, data + count, [](uint8_t byte) { return byte == 0; });
    Require(terminal.checker->Check(terminal.frame, changed).has_value() == isUnchanged);
    return 0;
}
