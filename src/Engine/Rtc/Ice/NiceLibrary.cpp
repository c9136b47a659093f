// Each function here stands in for the ICE agent's own of the same name.

#include "Engine/Rtc/Ice/NiceLibrary.h"

#include "Engine/Rtc/RtcTypes.h"

#include <nice/agent.h>

namespace ViviruZI::Engine::Detail {
namespace {

// Passed to `Nice` below as its failure handler. It ends in a throw and does not return, so code
// placed after a call to it would not run.
void FailRtc(const std::string& message)
{
    // The message goes into the exception unchanged.
    throw RtcLibraryMissing(message);
}

} // namespace

// The header's `extern` declaration gives this const object external linkage; without that include
// it would be private to this file. The soname carries the ABI number, so it has to agree with the
// headers that the signatures below are written against.
const LazyLibrary Nice{"libnice.so.10", "WebRTC library", FailRtc};

} // namespace ViviruZI::Engine::Detail

using namespace ViviruZI::Engine::Detail;

// These lines stand outside the namespace because the names are libnice's own global ones; the
// using directive above lets them find `Nice`. The arguments are the library, the return type, the
// function and its parameter types, which repeat the declaration in nice/agent.h.
NUVARO_FORWARD(Nice, GPtrArray*, nice_agent_get_sockets, NiceAgent*, guint, guint)
NUVARO_FORWARD(Nice, gboolean, nice_agent_get_selected_pair, NiceAgent*, guint, guint, NiceCandidate**, NiceCandidate**)
NUVARO_FORWARD(Nice, gboolean, nice_agent_set_selected_pair, NiceAgent*, guint, guint, const gchar*, const gchar*)
NUVARO_FORWARD(Nice, GSList*, nice_agent_get_local_candidates, NiceAgent*, guint, guint)
NUVARO_FORWARD(Nice, GSList*, nice_agent_get_remote_candidates, NiceAgent*, guint, guint)
NUVARO_FORWARD(Nice, int, nice_agent_set_remote_candidates, NiceAgent*, guint, guint, const GSList*)
NUVARO_FORWARD(Nice, gboolean, nice_agent_restart_stream, NiceAgent*, guint)
NUVARO_FORWARD(Nice, gboolean, nice_agent_get_local_credentials, NiceAgent*, guint, gchar**, gchar**)
NUVARO_FORWARD(Nice, gboolean, nice_agent_set_local_credentials, NiceAgent*, guint, const gchar*, const gchar*)
NUVARO_FORWARD(Nice, gboolean, nice_agent_set_remote_credentials, NiceAgent*, guint, const gchar*, const gchar*)
NUVARO_FORWARD(Nice, void, nice_candidate_free, NiceCandidate*)
NUVARO_FORWARD(Nice, NiceCandidate*, nice_candidate_copy, const NiceCandidate*)
NUVARO_FORWARD(Nice, void, nice_address_to_string, const NiceAddress*, gchar*)
NUVARO_FORWARD(Nice, void, nice_address_copy_to_sockaddr, const NiceAddress*, struct sockaddr*)
NUVARO_FORWARD(Nice, guint, nice_address_get_port, const NiceAddress*)
NUVARO_FORWARD(Nice, gboolean, nice_agent_set_selected_remote_candidate, NiceAgent*, guint, guint, NiceCandidate*)
NUVARO_FORWARD(Nice, GSocket*, nice_agent_get_selected_socket, NiceAgent*, guint, guint)
