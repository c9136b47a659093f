#pragma once

#include "Engine/Rtc/Description/AnswerTerms.h"

#include <gst/gst.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace ViviruZI::Engine {

/// Holds a connection to what the far end's answer agreed: RTP of a section that the answer rejected, or of a codec
/// it was never offered, is dropped before the stack demuxes it (the stack has no place for such a stream and falls
/// over it); what we send carries the payload type that the answer gave, and no sound goes to a far end that
/// declined to receive it.
class AnsweredMedia {
public:
    /// At creation: every RTP packet that the far end sends passes here before the stack routes it.
    void Watch(GstElement* webrtc);
    /// A send chain of our sound, by its source: nothing of it goes out until an answer says whether the far end takes
    /// it, and with what number. What was sent before would wait in the stack and leave the moment the transport is up.
    void Hold(GstElement* source);
    /// The offer that we made, which each answer is weighed against.
    void Offered(std::string sdp);
    /// We answered, and what we send goes out as our answer says.
    void Release();
    AnswerTerms Read(std::string_view answer) const;
    /// Before the answer is applied: from then on only its payload types come through.
    void Admit(const AnswerTerms& terms);
    /// Before the answer is applied: what we send follows it.
    void Follow(const AnswerTerms& terms, GstElement* webrtc);

private:
    static void OnRtpBinPad(GstElement* rtpBin, GstPad* pad, gpointer self);
    static GstCaps* OnPayloadTypeAsked(GstElement* rtpBin, guint session, guint payloadType, gpointer self);
    static GstPadProbeReturn OnReceived(GstPad* pad, GstPadProbeInfo* info, gpointer self);
    static GstPadProbeReturn OnSent(GstPad* pad, GstPadProbeInfo* info, gpointer self);
    bool Admits(GstBuffer* buffer);
    /// Each of our sound's send chains, with its payloader.
    static void ForEachOpusChain(GstElement* webrtc, const std::function<void(GstBin*, GstElement*)>& action);

    std::string _offer;
    std::mutex _lock;
    /// None until an answer came: until then nothing is agreed, and nothing arrives either.
    std::optional<std::set<int>> _admitted; // guarded by _lock
    std::set<int> _reported;                // guarded by _lock
    std::map<int, int> _offeredNumbers;     // guarded by _lock
    std::atomic<bool> _sendAudio = false;
    /// The number that what we send carries, once the answer gave it.
    std::atomic<int> _sentPayloadType = -1;
};

} // namespace ViviruZI::Engine
