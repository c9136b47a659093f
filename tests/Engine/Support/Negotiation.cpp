/*
 * Carries one offer and one answer between two peer connections of the same process, waiting on
 * the loop for each step to finish, because the next step builds on it.
 */
#include "Engine/Support/Negotiation.h"

namespace ViviruZI::Testing {

using Engine::SdpType;

void Negotiate(TestLoop& loop, Engine::PeerConnection& caller, Engine::PeerConnection& callee)
{
    const auto offer = loop.Await(caller.CreateOffer());
    loop.Await(caller.SetLocalDescription(SdpType::Offer, offer));
    loop.Await(callee.SetRemoteDescription(SdpType::Offer, offer));
    const auto answer = loop.Await(callee.CreateAnswer());
    loop.Await(callee.SetLocalDescription(SdpType::Answer, answer));
    loop.Await(caller.SetRemoteDescription(SdpType::Answer, answer));
}

} // namespace ViviruZI::Testing
