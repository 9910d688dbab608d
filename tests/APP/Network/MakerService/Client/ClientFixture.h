// A client handle that talks to the front server of the rig on loopback, with a clock of the test's own. The download
// engine stays off the shop's network, and its store is a small sparse file in a scratch directory.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "APP/Network/MakerService/client/Detail/FormPosts.h"
#include "common/Clock.h"
#include "rig/Certificates/CertificateAuthority.h"
#include "rig/MakerService/FrontServer.h"
#include "tests/Support/TestSupport.h"

namespace test {

class ClientFixture : public ::testing::Test {
public:
    static constexpr char kKeyOrder[] = "31570246";
    static constexpr char kSerial[] = "ABCD01234567";
    static constexpr std::int32_t kJapan = 32400;  ///< Seconds east of UTC.
    static constexpr std::uint64_t kStoreSize = 8 << 20;

protected:
    /// The clock starts at 21:59:59 UTC, 06:59:59 in Japan, on 27 December 2026.
    ClientFixture();
    ~ClientFixture() override;

    vantu_context& Context() { return *m_handle; }
    /// The first authentication, accepted.
    void Authenticate();
    /// Makes the store file and starts the download part.
    void StartDownload();
    [[nodiscard]] bool WaitForPosts(const std::string& file, int count);

    ScratchDirectory m_scratch;
    rig::CertificateAuthority m_authority;
    std::unique_ptr<rig::FrontServer> m_front;
    common::ManualClock m_clock;
    vantu_handle m_handle = nullptr;
    vantu_auth_info m_auth;
};

}  // namespace test
