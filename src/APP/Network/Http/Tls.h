// Setting up a server's TLS context without including Asio.
#pragma once

#include <string>

namespace boost::asio::ssl {
class context;
}

namespace Sys::Http {

using TlsContext = boost::asio::ssl::context;

/// Gives a server its identity, from PEM files. With an empty `password` the key must be unencrypted.
/// Throws boost::system::system_error, "use_certificate_chain_file" or "use_private_key_file".
void UseCertificate(TlsContext& context, const std::string& chainFile, const std::string& keyFile,
                    const std::string& password);

/// What a client shows a server that asks who it is: PEM files, and an empty pass phrase for an unencrypted key.
struct TlsIdentity {
    std::string certificateFile;
    std::string keyFile;
    std::string passPhrase;
};

/// Makes a server ask each TLS client for a certificate of an authority in `caFile`, and refuse a client without one.
/// Throws boost::system::system_error, "load_verify_file".
void RequireClientCertificate(TlsContext& context, const std::string& caFile);

}  // namespace Sys::Http
