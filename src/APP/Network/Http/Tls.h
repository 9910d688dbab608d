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

}  // namespace Sys::Http
