#include "APP/Network/Http/Tls.h"

#include <boost/asio/ssl/context.hpp>

namespace Sys::Http {

void UseCertificate(TlsContext& context, const std::string& chainFile, const std::string& keyFile,
                    const std::string& password) {
    context.set_options(TlsContext::default_workarounds | TlsContext::no_sslv2);
    // Also when it is empty: without a callback OpenSSL would ask for the pass phrase on the terminal, and wait.
    context.set_password_callback([password](size_t, TlsContext::password_purpose) { return password; });
    context.use_certificate_chain_file(chainFile);
    context.use_private_key_file(keyFile, TlsContext::pem);
}

}  // namespace Sys::Http
