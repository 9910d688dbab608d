/*
 * Uploads the request log over real HTTPS to a log server running inside the test, then unpacks
 * what arrived. The fixture's certificate authority signs for the server and writes the
 * certificate file that the client's settings name, so the two can agree on a connection. The
 * client's completions run on an io_context that advances only while the upload helper turns it.
 * The tests cover a full upload with its CSV rows and the settings under which nothing may be
 * sent.
 */
#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <boost/iostreams/copy.hpp>
#include <boost/iostreams/filter/gzip.hpp>
#include <boost/iostreams/filtering_stream.hpp>
#include <chrono>
#include <filesystem>
#include <sstream>

#include "APP/Mode/Dummy/DummyImpl.h"
#include "APP/Network/Store/Log.h"
#include "rig/Certificates/CertificateAuthority.h"
#include "rig/MakerService/LogServer.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace Mode {
namespace {

using Impl = Dummy::Impl;
constexpr char kCredential[] = "dXOdmcazLCVlf29zKA==";

// Owns both ends of the connection. Tests make their client through MakeImpl() and run it through
// Upload(), since nothing else turns the io_context.
class DummyUploadTest : public test::SystemFixture {
protected:
    DummyUploadTest() {
        std::filesystem::create_directories("save/database00");  // The cabinet's disk has it.
        // Written to the default path, which MakeImpl() leaves unchanged in the settings it
        // builds, so each client made there finds this authority.
        m_authority.WriteCertificate(DummySettings{}.caFile);
        m_logs.Start();
    }

    std::shared_ptr<Impl> MakeImpl(const std::string& credential, const std::string& logServer) {
        DummySettings settings;
        settings.logCredential = credential;
        auto impl = std::make_shared<Impl>(settings);
        // The address is captured by value because the function is called later, when the caller's
        // string may be gone.
        impl->getIdent = [logServer](Sys::Vantu::Manager::Ident& ident) {
            ident.URL_2 = logServer;
            return static_cast<int>(Sys::Vantu::Manager::kIdentReady);
        };
        impl->SetUpHttp(m_ioService, {});
        return impl;
    }

    /// Runs the client's completions until the upload has ended.
    void Upload(Impl& impl) {
        impl.StartUploadLog();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // An upload refused at once skips the loop. The deadline of 60 seconds turns a hanging one
        // into a failed check instead of a test that does not end.
        while (impl.IsUploading() && std::chrono::steady_clock::now() < deadline) {
            // An io_context that has run out of work stays stopped, and run_for() would return at
            // once without this restart.
            m_ioService.restart();
            m_ioService.run_for(std::chrono::milliseconds(10));
        }
        EXPECT_FALSE(impl.IsUploading());
    }

    rig::CertificateAuthority m_authority;
    // Built from m_authority, which must therefore stay declared above it: members are initialised
    // in the order of their declaration.
    rig::LogServer m_logs{m_authority, {.directory = "logs", .credential = kCredential}};
    boost::asio::io_context m_ioService;
};

TEST_F(DummyUploadTest, TheFirstSlotMakesTheTableAndTheNextPutsTheLoggedRequestsAsGzip) {
    Sys::Net::Log log;
    const auto impl = MakeImpl(kCredential, m_logs.Address());
    // The table does not exist yet, so this upload logs an error and sends nothing, but it leaves
    // the table behind. The put() calls below depend on that.
    const std::string first = test::CaptureEveryLevel([&] { Upload(*impl); });
    EXPECT_NE(first.find("3  dummy: network_log broken"), std::string::npos) << first;
    EXPECT_TRUE(m_logs.GetUploads().empty());

    ASSERT_TRUE(log.put("ABCD01234567", "https://server/k529/load_user", 200, std::chrono::milliseconds(12), ""));
    ASSERT_TRUE(log.put("ABCD01234567", "https://server/k529/ping", 503, std::chrono::milliseconds(40), "busy"));
    const std::string second = test::CaptureEveryLevel([&] { Upload(*impl); });
    EXPECT_NE(second.find("1  dummy: on_upload_response(): created"), std::string::npos) << second;
    EXPECT_EQ(second.find(kCredential), std::string::npos) << second;

    const std::vector<rig::LoggedUpload> uploads = m_logs.GetUploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_TRUE(uploads[0].path.starts_with(std::string(rig::LogServer::kUploadFolder) + "log_")) << uploads[0].path;
    EXPECT_TRUE(uploads[0].path.ends_with(".csv.gz")) << uploads[0].path;
    EXPECT_EQ(uploads[0].contentEncoding, "gzip");
    std::istringstream packed(uploads[0].body);
    boost::iostreams::filtering_istream unpack;
    unpack.push(boost::iostreams::gzip_decompressor());
    unpack.push(packed);
    std::ostringstream csv;
    boost::iostreams::copy(unpack, csv);
    // The search starts at the comma after the time, which changes from run to run. The URL is cut
    // to its path, the empty text leaves an empty last field, and "busy" appears in quotes.
    EXPECT_NE(csv.str().find(",ABCD01234567,/k529/load_user,200,12,\r\n"), std::string::npos) << csv.str();
    EXPECT_NE(csv.str().find(",/k529/ping,503,40,\"busy\"\r\n"), std::string::npos) << csv.str();
}

TEST_F(DummyUploadTest, NothingIsSentWithoutACredentialOrToAPlainAddress) {
    Sys::Net::Log log;
    // The table and one row are made first, so there is something to send and a missing log cannot
    // be why nothing arrives.
    ASSERT_NO_THROW(log.create());
    ASSERT_TRUE(log.put("ABCD01234567", "https://server/k529/load_user", 200, std::chrono::milliseconds(12), ""));
    struct Case {
        const char* credential;
        std::string server;
        const char* line;
    };
    // Each row spoils one thing: the credential, the scheme or the address. The plain http row
    // points at the running server's own port, so an attempt would reach it.
    const Case cases[] = {
        {"", m_logs.Address(), "2  dummy: do_upload_log(): no log credential"},
        {kCredential, "http://127.0.0.1:" + std::to_string(m_logs.GetPort()) + "/vantu/log",
         "3  dummy: update_log_server(): base_uri is not https"},
        {kCredential, "", "2  dummy: do_upload_log(): no log server"},
    };
    for (const Case& row : cases) {
        const auto impl = MakeImpl(row.credential, row.server);
        const std::string lines = test::CaptureEveryLevel([&] { Upload(*impl); });
        EXPECT_NE(lines.find(row.line), std::string::npos) << row.server << "\n" << lines;
    }
    EXPECT_TRUE(m_logs.GetUploads().empty());
    // The list of uploads would also be empty if the server had turned a request away, so the
    // refusals are counted too.
    EXPECT_EQ(m_logs.CountRefused(), 0);
}

}  // namespace
}  // namespace Mode
