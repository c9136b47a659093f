/*
 * Puts a connection problem into localized words, in a long form for the welcome screen and a
 * short one for the offline bar. Both return nothing for a state that they have no words for,
 * which tells the caller to show no such message.
 */
#include "Application/Presentation/Services/ConnectionWords.h"

#include "Core/Http/TrustedAuthorities.h"
#include "Localization/L.h"

namespace ViviruZI::Application::ConnectionWords {
namespace {

// The checker gives the reason as text, so one that matches none of the known values still gets a
// general wording.
std::string CertificateReason(std::string_view reason)
{
    if (reason == CertificateProblem::Expired)
        return L::Connection_Reason_Expired();
    if (reason == CertificateProblem::NotYetValid)
        return L::Connection_Reason_NotYetValid();
    if (reason == CertificateProblem::WrongHost)
        return L::Connection_Reason_WrongHost();
    if (reason == CertificateProblem::UnknownAuthority)
        return L::Connection_Reason_UnknownAuthority();
    return L::Connection_Reason_Other();
}

} // namespace

std::optional<std::string> Notice(const INetworkChecker& network)
{
    switch (network.Problem()) {
    case ConnectionProblem::Unreachable: return L::Connection_Notification_Unreachable();
    case ConnectionProblem::AddressNotFound: return L::Connection_Notification_AddressNotFound();
    case ConnectionProblem::CertificateRefused:
        // The reason becomes part of the sentence: an Expired certificate puts the Expired wording
        // inside the refusal text.
        return L::Connection_Notification_CertificateRefused(CertificateReason(network.CertificateReason()));
    case ConnectionProblem::SecureConnectionRefused: return L::Connection_Notification_SecureConnectionRefused();
    default: return std::nullopt;
    }
}

std::optional<std::string> Banner(ConnectionProblem problem)
{
    switch (problem) {
    case ConnectionProblem::Unreachable: return L::Connection_Banner_Unreachable();
    case ConnectionProblem::AddressNotFound: return L::Connection_Banner_AddressNotFound();
    // The bar leaves the certificate's reason out, so the problem alone is enough for it.
    case ConnectionProblem::CertificateRefused: return L::Connection_Banner_CertificateRefused();
    case ConnectionProblem::SecureConnectionRefused: return L::Connection_Banner_SecureConnectionRefused();
    default: return std::nullopt;
    }
}

} // namespace ViviruZI::Application::ConnectionWords
