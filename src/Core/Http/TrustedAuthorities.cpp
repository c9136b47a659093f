/*
 * Reads extra certificate authorities from a PEM file, adds them to OpenSSL contexts and puts
 * refused certificates into words. FromEnvironment builds one set per process, and AddTo puts a
 * set into the context it is given. A file that fails costs only the extra authorities, as
 * FromEnvironment logs the error and uses an empty set instead.
 */
#include "Core/Http/TrustedAuthorities.h"

#include "Core/Files/Files.h"
#include "Core/Log.h"
#include "Core/LogCategories.h"

#include <fmt/format.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

#include <cstdlib>
#include <stdexcept>

namespace ViviruZI::inline Core {

std::string_view CertificateProblemOf(long verifyResult)
{
    switch (verifyResult) {
    // The chain passed the handshake, and libcurl, which checks the name only then, leaves no verdict of its own.
    case X509_V_OK:
    case X509_V_ERR_UNSPECIFIED:
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH: return CertificateProblem::WrongHost;
    case X509_V_ERR_CERT_HAS_EXPIRED: return CertificateProblem::Expired;
    case X509_V_ERR_CERT_NOT_YET_VALID: return CertificateProblem::NotYetValid;
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY: return CertificateProblem::UnknownAuthority;
    default: return X509_verify_cert_error_string(verifyResult);
    }
}

std::string DescribeRefusal(std::string_view reason)
{
    return fmt::format("The server's certificate was refused: {}", reason);
}

const TrustedAuthorities& TrustedAuthorities::FromEnvironment()
{
    // The catch inside the initialiser matters: if it threw, the static would stay unset, and the
    // next call would read the file and fail again.
    static const TrustedAuthorities authorities = [] {
        const char* file = std::getenv("SSL_CERT_FILE");
        if (!file || *file == '\0')
            return TrustedAuthorities();
        try {
            TrustedAuthorities authorities(file);
            Log::Info(Logs::Http, "Trusting the system's authorities and {} more from SSL_CERT_FILE",
                      authorities._certificates.size());
            return authorities;
        } catch (const std::exception& error) {
            Log::Warning(Logs::Http, "SSL_CERT_FILE adds no authority: {}", error.what());
            return TrustedAuthorities();
        }
    }();
    return authorities;
}

TrustedAuthorities::TrustedAuthorities(std::filesystem::path file) : _file(std::move(file))
{
    std::string text;
    try {
        text = Files::ReadAll(_file);
    } catch (const std::exception& error) {
        throw std::runtime_error(fmt::format("Cannot read {}: {}", _file.string(), error.what()));
    }
    // The buffer reads text in place, without a copy, so text has to outlive it.
    const std::unique_ptr<BIO, decltype(&BIO_free)> input(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())),
                                                          BIO_free);
    // Each call takes the next certificate, so a file with three fills the vector with three; null
    // ends the loop.
    while (X509* certificate = input ? PEM_read_bio_X509(input.get(), nullptr, nullptr, nullptr) : nullptr)
        _certificates.emplace_back(certificate, X509_free);
    // The loop ends on the error of reading past the last certificate.
    ERR_clear_error();
    if (_certificates.empty())
        throw std::runtime_error(fmt::format("{} holds no PEM certificate", _file.string()));
}

void TrustedAuthorities::AddTo(ssl_ctx_st* context) const
{
    // A certificate that the store has already is no error, so a shared store can be given them again.
    X509_STORE* store = SSL_CTX_get_cert_store(context);
    // The store takes its own reference to each certificate, so this set keeps its own and can
    // serve further contexts.
    for (const auto& certificate : _certificates)
        X509_STORE_add_cert(store, certificate.get());
    // OpenSSL's error queue belongs to the thread, and an entry left here could be taken for a
    // failure of the handshake that follows.
    ERR_clear_error();
}

} // namespace ViviruZI::inline Core
