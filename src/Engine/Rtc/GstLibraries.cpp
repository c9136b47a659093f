// GStreamer's libraries and those they bring in (fourteen in all, with those of its debugging's stack traces and of the
// plug-ins' vector code) are opened when the media stack starts, for the first call or streamed class, rather than when
// the program starts. Each function here stands in for GStreamer's own of the same name.

#include "Engine/Rtc/GstLibraries.h"

#include "Engine/Rtc/RtcTypes.h"

#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>
#include <gst/rtp/rtp.h>
#include <gst/video/video.h>
#define GST_USE_UNSTABLE_API
#include <gst/sdp/sdp.h>
#include <gst/webrtc/webrtc.h>

#include <cstdarg>

namespace ViviruZI::Engine::Detail {
namespace {

// The failure handler that all six library descriptions below are given. Its type says `void`, yet
// it never returns normally: its one statement throws, so code after a call to it is not reached,
// and the caller has to be ready for `RtcLibraryMissing`. The message goes into the exception
// unchanged.
void FailRtc(const std::string& message)
{
    throw RtcLibraryMissing(message);
}

// A compile-time constant, so it has its value before any start-up code runs, including whatever
// sets up the library objects below that point to it.
constexpr const char* Kind = "WebRTC library";

} // namespace

// These are the run-time names, with the ABI number at the end. The plain `.so` name usually comes
// only with development packages, so a machine that merely runs the program may not have it. The
// object itself, not its name, is the template argument of `LibraryHandle` and the first argument
// of the forwarding macros, so each must stay a namespace-scope object with static storage.
const LazyLibrary Gstreamer{"libgstreamer-1.0.so.0", Kind, FailRtc};
const LazyLibrary App{"libgstapp-1.0.so.0", Kind, FailRtc};
const LazyLibrary Video{"libgstvideo-1.0.so.0", Kind, FailRtc};
const LazyLibrary WebRtc{"libgstwebrtc-1.0.so.0", Kind, FailRtc};
const LazyLibrary Sdp{"libgstsdp-1.0.so.0", Kind, FailRtc};
// Needed for reading RTP and RTCP packets; the functions under the last heading below are bound to
// this object. A forwarding line has to name the library that really exports its function, since
// the compiler can't tell a wrong pairing from a right one.
const LazyLibrary Rtp{"libgstrtp-1.0.so.0", Kind, FailRtc};

// Goes through all six libraries at one point, so that a missing one can show up here rather than
// in the middle of a call. There is no result to check: a failure leaves as the exception that
// `FailRtc` throws. A library described above is opened by this function only if it has its own
// line here.
void OpenGstreamerLibraries()
{
    // The core library comes first, as the other five are built on it. The handles are dropped on
    // purpose, since the calls are made for their effect alone. An exception ends the sequence
    // where it arises: if it came from `Video`, then `WebRtc`, `Sdp` and `Rtp` would not be
    // reached.
    LibraryHandle<Gstreamer>();
    LibraryHandle<App>();
    LibraryHandle<Video>();
    LibraryHandle<WebRtc>();
    LibraryHandle<Sdp>();
    LibraryHandle<Rtp>();
}

} // namespace ViviruZI::Engine::Detail

using namespace ViviruZI::Engine::Detail;

// libgstreamer

NUVARO_FORWARD(Gstreamer, gboolean, gst_bin_add, GstBin*, GstElement*)
NUVARO_FORWARD(Gstreamer, GstElement*, gst_bin_get_by_name, GstBin*, const gchar*)
NUVARO_FORWARD(Gstreamer, GType, gst_bin_get_type)
NUVARO_FORWARD(Gstreamer, GstIterator*, gst_bin_iterate_elements, GstBin*)
NUVARO_FORWARD(Gstreamer, GstIterator*, gst_bin_iterate_recurse, GstBin*)
NUVARO_FORWARD(Gstreamer, gsize, gst_buffer_extract, GstBuffer*, gsize, gpointer, gsize)
NUVARO_FORWARD(Gstreamer, gsize, gst_buffer_fill, GstBuffer*, gsize, gconstpointer, gsize)
NUVARO_FORWARD(Gstreamer, gsize, gst_buffer_get_size, GstBuffer*)
NUVARO_FORWARD(Gstreamer, gboolean, gst_buffer_list_foreach, GstBufferList*, GstBufferListFunc, gpointer)
NUVARO_FORWARD(Gstreamer, GstBuffer*, gst_buffer_list_get, GstBufferList*, guint)
NUVARO_FORWARD(Gstreamer, guint, gst_buffer_list_length, GstBufferList*)
NUVARO_FORWARD(Gstreamer, gboolean, gst_buffer_map, GstBuffer*, GstMapInfo*, GstMapFlags)
NUVARO_FORWARD(Gstreamer, GstBuffer*, gst_buffer_new_allocate, GstAllocator*, gsize, GstAllocationParams*)
NUVARO_FORWARD(Gstreamer, void, gst_buffer_unmap, GstBuffer*, GstMapInfo*)
NUVARO_FORWARD(Gstreamer, void, gst_bus_set_sync_handler, GstBus*, GstBusSyncHandler, gpointer, GDestroyNotify)
NUVARO_FORWARD(Gstreamer, void, gst_caps_append_structure, GstCaps*, GstStructure*)
NUVARO_FORWARD(Gstreamer, GstStructure*, gst_caps_get_structure, const GstCaps*, guint)
NUVARO_FORWARD(Gstreamer, GstCaps*, gst_caps_new_empty)
NUVARO_FORWARD(Gstreamer, void, gst_element_call_async, GstElement*, GstElementCallAsyncFunc, gpointer, GDestroyNotify)
NUVARO_FORWARD(Gstreamer, GstElementFactory*, gst_element_factory_find, const gchar*)
NUVARO_FORWARD(Gstreamer, GstElement*, gst_element_factory_make, const gchar*, const gchar*)
NUVARO_FORWARD(Gstreamer, GstClockTime, gst_element_get_current_running_time, GstElement*)
NUVARO_FORWARD(Gstreamer, gboolean, gst_element_post_message, GstElement*, GstMessage*)
NUVARO_FORWARD(Gstreamer, GstElementFactory*, gst_element_get_factory, GstElement*)
NUVARO_FORWARD(Gstreamer, GstPad*, gst_element_get_static_pad, GstElement*, const gchar*)
NUVARO_FORWARD(Gstreamer, GType, gst_element_get_type)
NUVARO_FORWARD(Gstreamer, GstIterator*, gst_element_iterate_sink_pads, GstElement*)
NUVARO_FORWARD(Gstreamer, GstPad*, gst_element_request_pad_simple, GstElement*, const gchar*)
NUVARO_FORWARD(Gstreamer, GstStateChangeReturn, gst_element_set_state, GstElement*, GstState)
NUVARO_FORWARD(Gstreamer, gboolean, gst_element_sync_state_with_parent, GstElement*)
NUVARO_FORWARD(Gstreamer, gboolean, gst_event_has_name, GstEvent*, const gchar*)
NUVARO_FORWARD(Gstreamer, GstEvent*, gst_event_new_eos)
NUVARO_FORWARD(Gstreamer, void, gst_event_parse_gap, GstEvent*, GstClockTime*, GstClockTime*)
NUVARO_FORWARD(Gstreamer, GType, gst_fraction_get_type)
NUVARO_FORWARD(Gstreamer, void, gst_init, int*, char***)
NUVARO_FORWARD(Gstreamer, void, gst_iterator_free, GstIterator*)
NUVARO_FORWARD(Gstreamer, GstIteratorResult, gst_iterator_next, GstIterator*, GValue*)
NUVARO_FORWARD(Gstreamer, GstMessage*, gst_message_new_error, GstObject*, GError*, const gchar*)
NUVARO_FORWARD(Gstreamer, void, gst_message_parse_error, GstMessage*, GError**, gchar**)
NUVARO_FORWARD(Gstreamer, GstMiniObject*, gst_mini_object_copy, const GstMiniObject*)
NUVARO_FORWARD(Gstreamer, GstMiniObject*, gst_mini_object_make_writable, GstMiniObject*)
NUVARO_FORWARD(Gstreamer, GstMiniObject*, gst_mini_object_ref, GstMiniObject*)
NUVARO_FORWARD(Gstreamer, void, gst_mini_object_unref, GstMiniObject*)
NUVARO_FORWARD(Gstreamer, gpointer, gst_object_ref, gpointer)
NUVARO_FORWARD(Gstreamer, gpointer, gst_object_ref_sink, gpointer)
NUVARO_FORWARD(Gstreamer, void, gst_object_unref, gpointer)
NUVARO_FORWARD(Gstreamer, gulong, gst_pad_add_probe, GstPad*, GstPadProbeType, GstPadProbeCallback, gpointer,
               GDestroyNotify)
NUVARO_FORWARD(Gstreamer, GstCaps*, gst_pad_get_current_caps, GstPad*)
NUVARO_FORWARD(Gstreamer, GstElement*, gst_pad_get_parent_element, GstPad*)
NUVARO_FORWARD(Gstreamer, GstPad*, gst_pad_get_peer, GstPad*)
NUVARO_FORWARD(Gstreamer, GType, gst_pad_get_type)
NUVARO_FORWARD(Gstreamer, GstPadLinkReturn, gst_pad_link, GstPad*, GstPad*)
NUVARO_FORWARD(Gstreamer, GstBuffer*, gst_pad_probe_info_get_buffer, GstPadProbeInfo*)
NUVARO_FORWARD(Gstreamer, GstBufferList*, gst_pad_probe_info_get_buffer_list, GstPadProbeInfo*)
NUVARO_FORWARD(Gstreamer, GstFlowReturn, gst_pad_push, GstPad*, GstBuffer*)
NUVARO_FORWARD(Gstreamer, GstCaps*, gst_pad_query_caps, GstPad*, GstCaps*)
NUVARO_FORWARD(Gstreamer, gboolean, gst_pad_send_event, GstPad*, GstEvent*)
NUVARO_FORWARD(Gstreamer, GstElement*, gst_parse_bin_from_description, const gchar*, gboolean, GError**)
NUVARO_FORWARD(Gstreamer, GstBus*, gst_pipeline_get_bus, GstPipeline*)
NUVARO_FORWARD(Gstreamer, GType, gst_pipeline_get_type)
NUVARO_FORWARD(Gstreamer, GstElement*, gst_pipeline_new, const gchar*)
NUVARO_FORWARD(Gstreamer, const GstStructure*, gst_promise_get_reply, GstPromise*)
NUVARO_FORWARD(Gstreamer, GstPromise*, gst_promise_new_with_change_func, GstPromiseChangeFunc, gpointer, GDestroyNotify)
NUVARO_FORWARD(Gstreamer, GstPromiseResult, gst_promise_wait, GstPromise*)
NUVARO_FORWARD(Gstreamer, GstBuffer*, gst_sample_get_buffer, GstSample*)
NUVARO_FORWARD(Gstreamer, GstCaps*, gst_sample_get_caps, GstSample*)
NUVARO_FORWARD(Gstreamer, GQuark, gst_stream_error_quark)
NUVARO_FORWARD(Gstreamer, gboolean, gst_structure_foreach, const GstStructure*, GstStructureForeachFunc, gpointer)
NUVARO_FORWARD(Gstreamer, void, gst_structure_free, GstStructure*)
NUVARO_FORWARD(Gstreamer, const gchar*, gst_structure_get_name, const GstStructure*)
NUVARO_FORWARD(Gstreamer, const gchar*, gst_structure_get_string, const GstStructure*, const gchar*)
NUVARO_FORWARD(Gstreamer, GType, gst_structure_get_type)
NUVARO_FORWARD(Gstreamer, gboolean, gst_structure_get_uint64, const GstStructure*, const gchar*, guint64*)
NUVARO_FORWARD(Gstreamer, gboolean, gst_structure_has_field, const GstStructure*, const gchar*)
NUVARO_FORWARD(Gstreamer, void, gst_structure_set_value, GstStructure*, const gchar*, const GValue*)
NUVARO_FORWARD(Gstreamer, guint64, gst_util_uint64_scale, guint64, guint64, guint64)
NUVARO_FORWARD(Gstreamer, const GstStructure*, gst_value_get_structure, const GValue*)

// The variadic calls go through the forms that take a va_list, as GStreamer's own do.

NUVARO_STAND_IN GstStructure* gst_structure_new(const gchar* name, const gchar* firstField, ...)
{
    // C++ can't hand a `...` on to another variadic function, so the arguments are gathered in a
    // `va_list` and go to the library's `_valist` form. `firstField` is the last named parameter,
    // which is what `va_start` must be given.
    std::va_list values;
    va_start(values, firstField);
    // After the name come groups of field, type and value, closed by a null pointer. Nothing
    // checks them at compile time: `"width", G_TYPE_INT, 640, nullptr` is read as one int field,
    // while a 64-bit value under `G_TYPE_INT` or a forgotten terminator makes the library read the
    // wrong arguments.
    auto* structure = NUVARO_REAL(Gstreamer, gst_structure_new_valist)(name, firstField, values);
    // The callee has read through the list, so its position is no longer defined; ending it is all
    // that may still be done with it. This has to happen in the function that started it.
    va_end(values);
    // The caller owns the structure, until it frees it or gives it to something that takes it
    // over, such as caps.
    return structure;
}

// Here the groups are field, type and the address of a variable to fill. Strings and boxed values
// come back as copies and objects with a reference of their own, so the caller has to release
// them; plain numbers need nothing.
NUVARO_STAND_IN gboolean gst_structure_get(const GstStructure* structure, const char* firstField, ...)
{
    std::va_list values;
    va_start(values, firstField);
    // Fields are read in order, up to the first that is absent or of another type. With width 640
    // and no height in the structure, asking for both as ints sets the first variable to 640,
    // leaves the second as it was and gives false. So the variables count only when the result is
    // true.
    const auto found = NUVARO_REAL(Gstreamer, gst_structure_get_valist)(structure, firstField, values);
    va_end(values);
    return found;
}

// Makes caps with exactly one structure, whose name is the media type. With a null `firstField`
// the structure has no fields, so the caps stand for that media type with any properties, unlike
// empty caps, which match nothing.
NUVARO_STAND_IN GstCaps* gst_caps_new_simple(const char* mediaType, const char* firstField, ...)
{
    std::va_list values;
    va_start(values, firstField);
    // `gst_structure_new` above can't be used for this step, because the arguments are already in
    // a list and it takes them only as `...`.
    auto* structure = NUVARO_REAL(Gstreamer, gst_structure_new_valist)(mediaType, firstField, values);
    // The list can end before the caps are built: the structure holds its own copies of the values
    // by now, strings included.
    va_end(values);
    auto* caps = gst_caps_new_empty();
    // The caps take the structure over, so it must not be freed here, nor used through this
    // pointer afterwards.
    gst_caps_append_structure(caps, structure);
    // The caller gets the only reference and has to release it.
    return caps;
}

// libgstapp

NUVARO_FORWARD(App, GType, gst_app_sink_get_type)
NUVARO_FORWARD(App, GstSample*, gst_app_sink_pull_sample, GstAppSink*)
NUVARO_FORWARD(App, void, gst_app_sink_set_callbacks, GstAppSink*, GstAppSinkCallbacks*, gpointer, GDestroyNotify)
NUVARO_FORWARD(App, GstFlowReturn, gst_app_src_end_of_stream, GstAppSrc*)
NUVARO_FORWARD(App, GType, gst_app_src_get_type)
NUVARO_FORWARD(App, GstFlowReturn, gst_app_src_push_buffer, GstAppSrc*, GstBuffer*)
NUVARO_FORWARD(App, void, gst_app_src_set_caps, GstAppSrc*, const GstCaps*)

// libgstvideo

NUVARO_FORWARD(Video, gboolean, gst_video_event_is_force_key_unit, GstEvent*)
NUVARO_FORWARD(Video, GstEvent*, gst_video_event_new_upstream_force_key_unit, GstClockTime, gboolean, guint)
NUVARO_FORWARD(Video, gboolean, gst_video_event_parse_upstream_force_key_unit, GstEvent*, GstClockTime*, gboolean*,
               guint*)
NUVARO_FORWARD(Video, gboolean, gst_video_frame_map, GstVideoFrame*, const GstVideoInfo*, GstBuffer*, GstMapFlags)
NUVARO_FORWARD(Video, void, gst_video_frame_unmap, GstVideoFrame*)
NUVARO_FORWARD(Video, gboolean, gst_video_info_from_caps, GstVideoInfo*, const GstCaps*)

// libgstwebrtc

NUVARO_FORWARD(WebRtc, void, gst_webrtc_data_channel_close, GstWebRTCDataChannel*)
NUVARO_FORWARD(WebRtc, GType, gst_webrtc_data_channel_get_type)
NUVARO_FORWARD(WebRtc, gboolean, gst_webrtc_data_channel_send_string_full, GstWebRTCDataChannel*, const gchar*,
               GError**)
NUVARO_FORWARD(WebRtc, void, gst_webrtc_session_description_free, GstWebRTCSessionDescription*)
NUVARO_FORWARD(WebRtc, GType, gst_webrtc_session_description_get_type)
NUVARO_FORWARD(WebRtc, GstWebRTCSessionDescription*, gst_webrtc_session_description_new, GstWebRTCSDPType,
               GstSDPMessage*)
NUVARO_FORWARD(WebRtc, GType, gst_webrtc_stats_type_get_type)

// libgstsdp

NUVARO_FORWARD(Sdp, GstSDPResult, gst_sdp_media_add_attribute, GstSDPMedia*, const gchar*, const gchar*)
NUVARO_FORWARD(Sdp, guint, gst_sdp_media_attributes_len, const GstSDPMedia*)
NUVARO_FORWARD(Sdp, const GstSDPAttribute*, gst_sdp_media_get_attribute, const GstSDPMedia*, guint)
NUVARO_FORWARD(Sdp, const gchar*, gst_sdp_media_get_attribute_val, const GstSDPMedia*, const gchar*)
NUVARO_FORWARD(Sdp, const gchar*, gst_sdp_media_get_attribute_val_n, const GstSDPMedia*, const gchar*, guint)
NUVARO_FORWARD(Sdp, GstSDPResult, gst_sdp_media_remove_attribute, GstSDPMedia*, guint)
NUVARO_FORWARD(Sdp, gchar*, gst_sdp_message_as_text, const GstSDPMessage*)
NUVARO_FORWARD(Sdp, const gchar*, gst_sdp_message_get_attribute_val, const GstSDPMessage*, const gchar*)
NUVARO_FORWARD(Sdp, const GstSDPMedia*, gst_sdp_message_get_media, const GstSDPMessage*, guint)
NUVARO_FORWARD(Sdp, guint, gst_sdp_message_medias_len, const GstSDPMessage*)
NUVARO_FORWARD(Sdp, GstSDPResult, gst_sdp_message_new_from_text, const gchar*, GstSDPMessage**)

// libgstrtp

NUVARO_FORWARD(Rtp, gboolean, gst_rtcp_buffer_get_first_packet, GstRTCPBuffer*, GstRTCPPacket*)
NUVARO_FORWARD(Rtp, gboolean, gst_rtcp_buffer_map, GstBuffer*, GstMapFlags, GstRTCPBuffer*)
NUVARO_FORWARD(Rtp, gboolean, gst_rtcp_buffer_unmap, GstRTCPBuffer*)
NUVARO_FORWARD(Rtp, gboolean, gst_rtcp_buffer_validate_reduced, GstBuffer*)
// More parameters than the forwarding takes.
NUVARO_STAND_IN void gst_rtcp_packet_get_rb(GstRTCPPacket* packet, guint nth, guint32* ssrc, guint8* fractionLost,
                                            gint32* packetsLost, guint32* highestSequence, guint32* jitter,
                                            guint32* lastReport, guint32* sinceLastReport)
{
    // All nine arguments go on in the library's own order. Several neighbours share the type
    // `guint32*`, so two of them swapped would still compile and would mix up the figures. The
    // results keep their RTCP units: a fraction lost of 64 means 64/256, or 25 percent, and a
    // delay since the last report of 32768 means 32768/65536, or half a second. The total lost is
    // signed, as duplicates can bring it below zero.
    NUVARO_REAL(Rtp, gst_rtcp_packet_get_rb)
    (packet, nth, ssrc, fractionLost, packetsLost, highestSequence, jitter, lastReport, sinceLastReport);
}
// This count bounds `nth` in the function above, which numbers the blocks from 0: with a count of
// 2, only 0 and 1 are valid. Only sender and receiver reports carry such blocks, so the packet's
// type has to be looked at first.
NUVARO_FORWARD(Rtp, guint, gst_rtcp_packet_get_rb_count, GstRTCPPacket*)
NUVARO_FORWARD(Rtp, guint8*, gst_rtcp_packet_fb_get_fci, GstRTCPPacket*)
NUVARO_FORWARD(Rtp, guint16, gst_rtcp_packet_fb_get_fci_length, GstRTCPPacket*)
NUVARO_FORWARD(Rtp, GstRTCPFBType, gst_rtcp_packet_fb_get_type, GstRTCPPacket*)
NUVARO_FORWARD(Rtp, GstRTCPType, gst_rtcp_packet_get_type, GstRTCPPacket*)
NUVARO_FORWARD(Rtp, gboolean, gst_rtcp_packet_move_to_next, GstRTCPPacket*)
NUVARO_FORWARD(Rtp, guint8, gst_rtp_buffer_get_payload_type, GstRTPBuffer*)
NUVARO_FORWARD(Rtp, guint16, gst_rtp_buffer_get_seq, GstRTPBuffer*)
NUVARO_FORWARD(Rtp, gboolean, gst_rtp_buffer_map, GstBuffer*, GstMapFlags, GstRTPBuffer*)
NUVARO_FORWARD(Rtp, void, gst_rtp_buffer_unmap, GstRTPBuffer*)
NUVARO_FORWARD(Rtp, GType, gst_rtp_header_extension_get_type)
NUVARO_FORWARD(Rtp, void, gst_rtp_header_extension_set_id, GstRTPHeaderExtension*, guint)
