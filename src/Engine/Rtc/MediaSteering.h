#pragma once

#include <gst/gst.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// What the call does for a path that loses, delays and reorders packets, hooked into the stack's own elements.
namespace ViviruZI::Engine {
class IcePaths;
}

namespace ViviruZI::Engine::Detail {

/// The rtpbin that webrtcbin keeps inside, or null; a reference the caller gives back.
GstElement* RtpBinOf(GstElement* webrtc);

/// Every jitter buffer of the connection as `SteerJitterBuffer`.
void SteerJitterBuffers(GstElement* webrtc);

/// A jitter buffer tells its decoder of each packet it gives up on, so that the decoder conceals it, and waits for
/// late packets as long as the path's jitter asks (`JitterTarget`); its first packet it passes on at once.
void SteerJitterBuffer(GstElement* buffer);

/// Marks the decoder's sound from just after a loss, which is quieter than it was sent at first (`LevelRestore`).
constexpr auto AfterLossFlag = GST_BUFFER_FLAG_LAST;

/// What decodebin plugs in for the far end's media: the sound decoder conceals lost packets and recovers them from
/// the next one's redundancy, what it had to make up is flagged as a gap filled, and what it decodes just after a loss
/// with `AfterLossFlag` (`LossRuns`); a picture depayloader or decoder that meets a loss or a broken frame asks the far
/// end for a key frame and shows nothing broken until it comes.
void TuneDecoding(GstElement* decodebin);
/// One element of them, as it is plugged in.
void TuneDecodingElement(GstElement* element);

/// The encoder of the trainee's voice follows the far end's receiver reports of its stream (`VoiceRate`). The same
/// reports tell `paths` how far our voice, as its payloader sends it, arrives, and `oneWay` (once, on the stack's
/// thread, with the path) when it has stopped arriving for good (`OneWayWatch`). What it gives keeps the voice's
/// packets within the longest that the far end takes (`VoiceRate::Limit`), once its answer says.
std::function<void(int longestMs)> SteerVoiceRate(GstElement* webrtc, GstElement* encoder, GstElement* payloader,
                                                  std::uint32_t ssrc, std::shared_ptr<IcePaths> paths,
                                                  std::function<void(std::string)> oneWay);

} // namespace ViviruZI::Engine::Detail
