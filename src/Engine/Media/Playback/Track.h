#pragma once

#include "Engine/Media/MediaInfo.h"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace ViviruZI::Engine {

/// How far a track has come.
struct TrackStatus {
    enum class State { Opening, Absent, Unreadable, Decoding, Ended, Broken };

    State Now = State::Opening;
    bool HasDelivered = false; ///< Something was decoded since the open or the last seek.
    double DecodedUntil = 0;
    std::optional<double> LapEnd; ///< Where the file ends, once that has been reached.
    std::string Error;

    bool IsRunning() const { return Now == State::Opening || Now == State::Decoding; }
    bool IsPrimed() const { return HasDelivered || !IsRunning(); }
};

/// Runs a `PictureReader` or a `SoundReader` on a thread of its own, a little ahead of the playhead.
///
/// Times are on a line that keeps rising through a loop, so whoever takes the items never sees the join. A seek puts
/// the line back in step with the file.
template <typename Reader>
class Track {
public:
    using Item = typename Reader::Item;

    /// A loop shorter than this would spin.
    static constexpr double ShortestLoop = 0.02;

    explicit Track(std::filesystem::path path);

    TrackStatus Status() const;
    MediaInfo Info() const;

    void Seek(double seconds);

    /// Where to go on from at the end of the file. Changing a loop that may already have been taken needs a seek.
    void SetLoop(std::optional<double> start);

    /// Lets `take` remove what it wants from the front of the queue and say where the playhead is now.
    template <typename Take>
    void Consume(Take take)
    {
        const std::scoped_lock lock(_mutex);
        _playhead = take(_queue);
        if (_queue.size() < Reader::ReadAhead)
            _changed.notify_one();
    }

    void RequestStop() { _thread.request_stop(); }

private:
    struct Order {
        std::optional<double> SeekTo;
        std::optional<double> LoopStart;
        double Playhead = 0;
    };

    void Run(const std::stop_token& stop);
    bool Open();
    std::optional<Order> AwaitOrder(const std::stop_token& stop);
    void Step(const Order& order, const std::stop_token& stop);
    void PrepareNextLap(double loopStart, const std::stop_token& stop);
    void BeginNextLap(double loopStart, const std::stop_token& stop);
    bool CanLoopFrom(std::optional<double> start) const;
    void Deliver(Item item);
    void ReachEnd();
    void Conclude(TrackStatus::State state, std::string error = {});

    const std::filesystem::path _path;

    mutable std::mutex _mutex;
    std::condition_variable_any _changed;
    std::deque<Item> _queue;          // guarded by _mutex
    TrackStatus _status;              // guarded by _mutex
    MediaInfo _info;                  // guarded by _mutex
    std::optional<double> _seekTo;    // guarded by _mutex
    std::optional<double> _loopStart; // guarded by _mutex
    double _playhead = 0;             // guarded by _mutex

    // The thread's own.
    std::unique_ptr<Reader> _reader;
    std::future<std::unique_ptr<Reader>> _nextLap;
    double _nextLapStart = 0;
    std::optional<double> _sharedEnd;
    double _lapStart = 0;
    double _lapOffset = 0;
    double _readUntil = 0;
    bool _atEnd = false;
    bool _lapIsEmpty = false;

    std::jthread _thread;
};

} // namespace ViviruZI::Engine
