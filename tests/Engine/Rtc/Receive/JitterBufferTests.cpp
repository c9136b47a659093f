#include "Engine/Rtc/GstSupport.h"
#include "Engine/Rtc/MediaSteering.h"
#include "MadePackets.h"
#include "TestClock.h"

#include <gst/app/gstappsrc.h>
#include <gst/check/gsttestclock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <random>
#include <stdexcept>
#include <vector>

namespace ViviruZI::Engine {
namespace {

using namespace Detail;
using namespace Testing;
using namespace std::chrono_literals;

constexpr int Packets = 500;
constexpr auto Spacing = 20ms;

/// Ten seconds of a voice in 20 ms packets.
std::vector<GstBuffer*> VoicePackets()
{
    return Testing::MadePackets("audiotestsrc num-buffers=" + std::to_string(Packets) +
                                " samplesperbuffer=960 ! audio/x-raw,rate=48000,channels=1 ! opusenc frame-size=20 ! "
                                "rtpopuspay pt=111 timestamp-offset=0 ! appsink name=sink sync=false");
}

/// When each packet arrives over a path of 100 ms ± 80 ms, from the first packet's sending; they overtake each other.
std::vector<std::chrono::milliseconds> Arrivals()
{
    std::mt19937 random(53);
    std::uniform_int_distribution<int> delay(20, 180);
    std::vector<std::chrono::milliseconds> arrivals;
    for (int packet = 0; packet < Packets; ++packet)
        arrivals.push_back(packet * Spacing + std::chrono::milliseconds(delay(random)));
    return arrivals;
}

/// How long a packet that the buffer holds is looked for, where the clock stands, so that it would never go.
constexpr GstClockTime Glance = GST_SECOND / 5;

GstClockTime ClockTimeOf(std::chrono::nanoseconds time)
{
    return static_cast<GstClockTime>(time.count());
}

/// One of the counts in the buffer's statistics, by its name there.
std::uint64_t CountOf(GstElement* buffer, const char* name)
{
    GstStructure* stats = nullptr;
    g_object_get(buffer, "stats", &stats, nullptr);
    guint64 count = 0;
    gst_structure_get_uint64(stats, name, &count);
    gst_structure_free(stats);
    return count;
}

/// A jitter buffer steered as the call's are, fed from a live source and drained into an appsink, and the packets
/// that it is fed.
struct SteeredBuffer {
    static constexpr const char* Sound =
        "application/x-rtp,media=audio,encoding-name=OPUS,clock-rate=48000,payload=111";

    std::vector<GstBuffer*> Packets = VoicePackets();
    /// The packets that have come to the buffer.
    std::atomic<int> TakenIn = 0;
    GstElement* Pipeline = gst_pipeline_new(nullptr);
    GstElement* Source = nullptr;
    GstElement* Buffer = nullptr;
    GstElement* Sink = nullptr;

    /// `caps` are those of what the source sends; `beforeSteering` does to the buffer what the stack does first.
    explicit SteeredBuffer(const std::string& caps = Sound, const std::function<void(GstElement*)>& beforeSteering = {})
    {
        auto* chain =
            MakeChain("appsrc name=source is-live=true do-timestamp=true format=time caps=" + caps +
                      " ! rtpjitterbuffer name=buffer ! appsink name=sink sync=false drop=true max-buffers=1");
        Source = gst_bin_get_by_name(GST_BIN(chain), "source");
        Buffer = gst_bin_get_by_name(GST_BIN(chain), "buffer");
        Sink = gst_bin_get_by_name(GST_BIN(chain), "sink");
        if (beforeSteering)
            beforeSteering(Buffer);
        SteerJitterBuffer(Buffer);
        auto* in = gst_element_get_static_pad(Buffer, "sink");
        gst_pad_add_probe(in, GST_PAD_PROBE_TYPE_BUFFER, CountIn, &TakenIn, nullptr);
        gst_object_unref(in);
        gst_bin_add(GST_BIN(Pipeline), chain);
    }

    static GstPadProbeReturn CountIn(GstPad*, GstPadProbeInfo*, gpointer taken)
    {
        ++*static_cast<std::atomic<int>*>(taken);
        return GST_PAD_PROBE_OK;
    }

    ~SteeredBuffer()
    {
        gst_element_set_state(Pipeline, GST_STATE_NULL);
        for (auto* element : {Sink, Buffer, Source, Pipeline})
            gst_object_unref(element);
        for (auto* packet : Packets)
            gst_buffer_unref(packet);
    }

    void Start() const { gst_element_set_state(Pipeline, GST_STATE_PLAYING); }

    /// Stamped by its arrival, at `time` on the pipeline's clock (a test clock, which stands at `time` by then);
    /// returns once the buffer has taken it in, so that the clock moves on only behind it.
    void ArrivesAt(int packet, GstClockTime time)
    {
        auto* copy = gst_buffer_copy(Packets[static_cast<size_t>(packet)]);
        GST_BUFFER_PTS(copy) = GST_BUFFER_DTS(copy) = time;
        const int before = TakenIn;
        gst_app_src_push_buffer(GST_APP_SRC(Source), copy);
        WaitUntil([&] { return TakenIn > before; });
        // The buffer counts a packet before it takes it in, and takes it in holding the pad's stream lock.
        auto* in = gst_element_get_static_pad(Buffer, "sink");
        GST_PAD_STREAM_LOCK(in);
        GST_PAD_STREAM_UNLOCK(in);
        gst_object_unref(in);
    }

    /// Stamped by its arrival, as the network's source stamps it.
    void Arrives(int packet) const
    {
        auto* copy = gst_buffer_copy(Packets[static_cast<size_t>(packet)]);
        GST_BUFFER_PTS(copy) = GST_BUFFER_DTS(copy) = GST_CLOCK_TIME_NONE;
        gst_app_src_push_buffer(GST_APP_SRC(Source), copy);
    }
};

std::uint16_t SequenceOf(GstBuffer* packet)
{
    GstMapInfo map;
    if (!gst_buffer_map(packet, &map, GST_MAP_READ))
        throw std::runtime_error("a packet could not be read");
    const auto sequence = static_cast<std::uint16_t>(map.size >= 4 ? map.data[2] << 8 | map.data[3] : 0);
    gst_buffer_unmap(packet, &map);
    return sequence;
}

/// The place in `Packets` of the packet that the buffer let go next; -1 when none came within `wait` of real time.
int Pulled(const SteeredBuffer& path, GstClockTime wait)
{
    GstSample* out = nullptr;
    g_signal_emit_by_name(path.Sink, "try-pull-sample", wait, &out);
    if (!out)
        return -1;
    const auto place =
        static_cast<std::uint16_t>(SequenceOf(gst_sample_get_buffer(out)) - SequenceOf(path.Packets.front()));
    gst_sample_unref(out);
    return place;
}

/// The voice, as a stream that says that it ends an hour after its first packet (whose RTP time is 0).
const std::string EndlessSound = std::string(SteeredBuffer::Sound) +
                                 ",clock-base=(uint)0,npt-start=(guint64)0,npt-stop=(guint64)" +
                                 std::to_string(3600 * GST_SECOND);

/// Moves the clock on to `time`, and has the buffer give up on every packet whose wait is over by then before the next
/// one arrives, so that one of them that comes after is late, as it would be on the path. The buffer's timer thread
/// waits on the clock for its earliest timer; released, it reads the clock, gives up on every packet due by then and
/// waits on the clock again for the next. With no timer left it would wait out of sight, and a release that came to
/// nothing could not be told from one that it has yet to act on: the stream's end, an hour on, keeps one timer there
/// (`EndlessSound`), from once the buffer has passed on its first packet and taken in the next.
void GiveUpUntil(const SteeredBuffer& path, GstTestClock* clock, GstClockTime time)
{
    gst_test_clock_set_time(clock, time);
    if (path.TakenIn < 2)
        return;
    for (;;) {
        ASSERT_TRUE(WaitUntil([&] { return gst_test_clock_peek_id_count(clock) > 0; }))
            << "the buffer does not wait on the clock";
        GstClockID released = gst_test_clock_process_next_clock_id(clock);
        if (!released)
            return;
        gst_clock_id_unref(released);
    }
}

// At a fixed wait of 60 ms this path drops one packet in seven as late: a hole in the voice that the far end sent in
// time. The wait grows within the first seconds, and from then on nothing is dropped. The packets come on a clock that
// moves only as they arrive, so that what comes too late is what the path made late, whatever the load.
TEST(JitterBufferTests, OnAPathThatJittersTheWaitGrowsUntilNothingComesTooLate)
{
    EnsureGstreamer();
    SteeredBuffer path(EndlessSound);
    ASSERT_GE(path.Packets.size(), static_cast<size_t>(Packets));
    auto* clock = gst_test_clock_new();
    auto* moved = reinterpret_cast<GstTestClock*>(clock);
    gst_pipeline_use_clock(GST_PIPELINE(path.Pipeline), clock);
    const auto arrivals = Arrivals();
    path.Start();

    std::vector<int> order(Packets);
    for (int packet = 0; packet < Packets; ++packet)
        order[packet] = packet;
    std::ranges::stable_sort(order, {}, [&](int packet) { return arrivals[packet]; });
    // What the buffer dropped for coming after it had given up on it: as late, or, where it had yet to pass on that
    // it gave up, as a copy of what it had.
    const auto tooLate = [&] { return CountOf(path.Buffer, "num-late") + CountOf(path.Buffer, "num-duplicates"); };
    std::uint64_t tooLateInTheFirstHalf = 0;
    for (int at = 0; at < Packets; ++at) {
        if (at == Packets / 2)
            tooLateInTheFirstHalf = tooLate();
        const auto time = ClockTimeOf(arrivals[order[at]]);
        ASSERT_NO_FATAL_FAILURE(GiveUpUntil(path, moved, time));
        path.ArrivesAt(order[at], time);
        if (at == 0)
            ASSERT_TRUE(WaitUntil([&] { return CountOf(path.Buffer, "num-pushed") > 0; }));
    }
    const auto tooLateInTheSecondHalf = tooLate() - tooLateInTheFirstHalf;
    guint wait = 0;
    g_object_get(path.Buffer, "latency", &wait, nullptr);
    EXPECT_GT(tooLateInTheFirstHalf, 0u) << "the path made nothing late";
    EXPECT_EQ(tooLateInTheSecondHalf, 0u) << tooLateInTheFirstHalf << " came too late in the first half";
    EXPECT_GE(wait, 160u);
    gst_element_set_state(path.Pipeline, GST_STATE_NULL);
    gst_object_unref(clock);
}

// The far end's first word is not held for the wait: the buffer would keep its first packet for the whole of it, in
// case one sent before it came later. Here the wait is ten seconds on a clock that moves only when the test moves it:
// the first packet is out while it stands, and one behind a missing packet only once the wait has passed on it. The
// buffer passes on the events before the first packet from a thread of its own, which may not have passed them yet
// when the packet comes: each round sends the first packet right behind them.
TEST(JitterBufferTests, TheFirstPacketPassesWithoutWaiting)
{
    EnsureGstreamer();
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const SteeredBuffer path;
        ASSERT_GE(path.Packets.size(), 3u);
        auto* clock = gst_test_clock_new();
        gst_pipeline_use_clock(GST_PIPELINE(path.Pipeline), clock);
        g_object_set(path.Buffer, "latency", 10000u, nullptr);
        path.Start();

        path.Arrives(0);
        ASSERT_EQ(Pulled(path, Patience), 0) << "the first packet was held";
        path.Arrives(2);
        EXPECT_EQ(Pulled(path, Glance), -1) << "a packet behind a missing one went out before the wait";
        // To the time that the buffer waits for, the missing packet's wait over.
        EXPECT_TRUE(gst_test_clock_crank(reinterpret_cast<GstTestClock*>(clock)));
        EXPECT_EQ(Pulled(path, Patience), 2);
        gst_element_set_state(path.Pipeline, GST_STATE_NULL);
        gst_object_unref(clock);
    }
}

/// What leaves a jitter buffer on its way: the requests to send a packet again (upstream), and the packets it gave up
/// on (downstream).
struct Asked {
    std::atomic<int> Again = 0;
    std::atomic<int> GivenUp = 0;

    explicit Asked(const SteeredBuffer& path)
    {
        auto* sink = gst_element_get_static_pad(path.Buffer, "sink");
        gst_pad_add_probe(sink, GST_PAD_PROBE_TYPE_EVENT_UPSTREAM, Count, &Again, nullptr);
        gst_object_unref(sink);
        auto* source = gst_element_get_static_pad(path.Buffer, "src");
        gst_pad_add_probe(source, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, Count, &GivenUp, nullptr);
        gst_object_unref(source);
    }

    static GstPadProbeReturn Count(GstPad*, GstPadProbeInfo* info, gpointer data)
    {
        auto* event = GST_PAD_PROBE_INFO_EVENT(info);
        if (gst_event_has_name(event, "GstRTPRetransmissionRequest") || gst_event_has_name(event, "GstRTPPacketLost"))
            ++*static_cast<std::atomic<int>*>(data);
        return GST_PAD_PROBE_OK;
    }
};

/// What the session answers a jitter buffer that asks for the payload map of a packet whose caps do not carry it.
GstCaps* SoundMap(GstElement*, guint, gpointer)
{
    return gst_caps_new_simple("application/x-rtp", "media", G_TYPE_STRING, "audio", "encoding-name", G_TYPE_STRING,
                               "OPUS", "clock-rate", G_TYPE_INT, 48000, nullptr);
}

// The stack turns retransmission requests on for every jitter buffer of a bundle where one of its media asks for
// them, as the picture does. The far end's sound is never asked again: its loss is concealed, and a far end that
// answers anyway sends the packet again as it was, which the buffer takes for one that came too late. A lost packet
// of the sound is still given up on and told to the decoder; a picture's is asked for.
TEST(JitterBufferTests, TheFarEndsSoundIsNeverAskedAgainWhereThePictureIs)
{
    EnsureGstreamer();
    struct Case {
        const char* Name;
        std::string Caps;
        bool Mapped;
        bool Asks;
    };
    const Case cases[] = {
        {"sound", SteeredBuffer::Sound, false, false},
        {"sound known by its payload map", "application/x-rtp", true, false},
        {"picture", "application/x-rtp,media=video,encoding-name=VP8,clock-rate=48000,payload=111", false, true},
    };
    for (const auto& [name, caps, mapped, asks] : cases) {
        SCOPED_TRACE(name);
        SteeredBuffer path(caps, [mapped](GstElement* buffer) {
            g_object_set(buffer, "do-retransmission", TRUE, nullptr);
            if (mapped)
                g_signal_connect(buffer, "request-pt-map", G_CALLBACK(SoundMap), nullptr);
        });
        const Asked asked(path);
        auto* clock = gst_test_clock_new();
        auto* moved = reinterpret_cast<GstTestClock*>(clock);
        gst_pipeline_use_clock(GST_PIPELINE(path.Pipeline), clock);
        path.Start();
        // Two seconds of packets, one in ten lost, each arriving on its time.
        constexpr int Sent = 100;
        for (int packet = 0; packet < Sent; ++packet) {
            MoveTo(moved, ClockTimeOf(packet * Spacing));
            if (packet % 10 != 5)
                path.ArrivesAt(packet, ClockTimeOf(packet * Spacing));
        }
        // Past every wait for the last of them: each loss is given up on, and whatever would be asked again for one
        // is asked before that. The buffer's thread may come to wait for its next timer only after a release.
        gst_test_clock_set_time(moved, ClockTimeOf(Sent * Spacing + 2s));
        WaitUntil([&] {
            ReleaseDue(moved);
            return asked.GivenUp >= Sent / 10;
        });
        EXPECT_GE(asked.GivenUp, Sent / 10);
        if (asks)
            EXPECT_GT(asked.Again, 0);
        else
            EXPECT_EQ(asked.Again, 0);
        gst_element_set_state(path.Pipeline, GST_STATE_NULL);
        gst_object_unref(clock);
    }
}

} // namespace
} // namespace ViviruZI::Engine
