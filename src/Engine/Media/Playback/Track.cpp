/*
 * Decodes one stream on a worker thread and queues the items under _mutex for Consume to take. The
 * thread opens the reader, then repeats: AwaitOrder sleeps until there is room, Step decodes one
 * item, Deliver queues it. Seek and SetLoop do not touch the reader but leave their wishes in
 * guarded fields for the next order. While _seekTo is set, whatever is still being decoded is
 * outdated and gets dropped.
 */
#include "Engine/Media/Playback/Track.h"

#include "Engine/Media/Decoding/PictureReader.h"
#include "Engine/Media/Decoding/SoundReader.h"

#include <algorithm>

namespace ViviruZI::Engine {
namespace {

using State = TrackStatus::State;

/// A loop point may lie seconds after its key frame, so a second decoder sets out for it this long before the end.
constexpr double NextLapLead = 3;

} // namespace

// _thread is declared last, so it starts when the other members are ready, and is stopped and
// joined before they are destroyed.
template <typename Reader>
Track<Reader>::Track(std::filesystem::path path)
    : _path(std::move(path)), _thread([this](const std::stop_token& stop) { Run(stop); })
{
}

template <typename Reader>
TrackStatus Track<Reader>::Status() const
{
    const std::scoped_lock lock(_mutex);
    return _status;
}

template <typename Reader>
MediaInfo Track<Reader>::Info() const
{
    const std::scoped_lock lock(_mutex);
    return _info;
}

// Ended and Broken tracks decode again. Absent and Unreadable ones stay so, because their thread
// has already left Run.
template <typename Reader>
void Track<Reader>::Seek(double seconds)
{
    const std::scoped_lock lock(_mutex);
    _seekTo = seconds;
    _playhead = seconds;
    _queue.clear();
    _status.HasDelivered = false;
    _status.DecodedUntil = seconds;
    if (_status.Now == State::Ended || _status.Now == State::Broken)
        _status.Now = State::Decoding;
    _changed.notify_one();
}

template <typename Reader>
void Track<Reader>::SetLoop(std::optional<double> start)
{
    const std::scoped_lock lock(_mutex);
    _loopStart = start;
    if (start && _status.Now == State::Ended)
        _status.Now = State::Decoding;
    _changed.notify_one();
}

template <typename Reader>
void Track<Reader>::Run(const std::stop_token& stop)
{
    if (!Open())
        return;
    while (const auto order = AwaitOrder(stop)) {
        try {
            Step(*order, stop);
        } catch (const std::exception& error) {
            const std::scoped_lock lock(_mutex);
            // With a seek pending the error belongs to the old position, so decoding goes on from
            // the new one.
            if (!_seekTo)
                Conclude(State::Broken, error.what());
        }
    }
}

template <typename Reader>
bool Track<Reader>::Open()
{
    try {
        _reader = std::make_unique<Reader>(_path);
    } catch (const std::exception& error) {
        const std::scoped_lock lock(_mutex);
        Conclude(dynamic_cast<const MissingStream*>(&error) ? State::Absent : State::Unreadable, error.what());
        return false;
    }

    // Picture and sound must turn round at the same moment. A stream on its own may use its true end.
    const MediaInfo& info = _reader->Info();
    if (info.HasVideo && info.HasAudio && info.Duration > 0)
        _sharedEnd = info.Duration;

    const std::scoped_lock lock(_mutex);
    _info = info;
    _status.Now = State::Decoding;
    return true;
}

template <typename Reader>
auto Track<Reader>::AwaitOrder(const std::stop_token& stop) -> std::optional<Order>
{
    std::unique_lock lock(_mutex);
    _changed.wait(lock, stop, [this] { return _status.Now == State::Decoding && _queue.size() < Reader::ReadAhead; });
    if (stop.stop_requested())
        return std::nullopt;
    // Taking _seekTo makes the results from now on count for the new position. Step works on this
    // copy, so it can decode without the lock.
    return Order{std::exchange(_seekTo, std::nullopt), _loopStart, _playhead};
}

template <typename Reader>
void Track<Reader>::Step(const Order& order, const std::stop_token& stop)
{
    if (order.SeekTo) {
        _lapOffset = 0;
        _lapStart = _readUntil = *order.SeekTo;
        _atEnd = _lapIsEmpty = false;
        _reader->Seek(*order.SeekTo, stop);
    } else if (_atEnd) {
        if (!CanLoopFrom(order.LoopStart))
            return ReachEnd();
        BeginNextLap(*order.LoopStart, stop);
    }

    // The playhead is on the rising line, the reader on file time: with an offset of 8, playhead
    // 11 is 3 in the file.
    auto item = _reader->Next(order.Playhead - _lapOffset);
    if (!item || (_sharedEnd && item->Start >= *_sharedEnd))
        return ReachEnd();

    _lapIsEmpty = false;
    _readUntil = std::min(item->End, _sharedEnd.value_or(item->End));
    item->Start = std::max(item->Start, _lapStart) + _lapOffset;
    item->End = _readUntil + _lapOffset;
    Deliver(std::move(*item));

    // An empty optional compares less than 0.0, so only a loop point past the start gets a second
    // decoder. With a duration of 10, it sets out once _readUntil passes 7.
    if (order.LoopStart > 0.0 && _readUntil > _reader->Info().Duration - NextLapLead)
        PrepareNextLap(*order.LoopStart, stop);
}

template <typename Reader>
void Track<Reader>::PrepareNextLap(double loopStart, const std::stop_token& stop)
{
    if (_nextLap.valid() && _nextLapStart == loopStart)
        return;
    _nextLapStart = loopStart;
    _nextLap = std::async(std::launch::async, [path = _path, loopStart, stop] {
        auto reader = std::make_unique<Reader>(path);
        reader->Seek(loopStart, stop);
        return reader;
    });
}

template <typename Reader>
void Track<Reader>::BeginNextLap(double loopStart, const std::stop_token& stop)
{
    // get() waits for the second decoder if need be, passes its error on to Run, and leaves
    // _nextLap free for the lap after.
    if (_nextLap.valid() && _nextLapStart == loopStart)
        _reader = _nextLap.get();
    else
        _reader->Seek(loopStart, stop);

    // File end 10 and loop start 2 add 8 per lap, so file time 2 lands on 10, then on 18.
    _lapOffset += _sharedEnd.value_or(_readUntil) - loopStart;
    _lapStart = _readUntil = loopStart;
    _atEnd = false;
    _lapIsEmpty = true;
}

template <typename Reader>
bool Track<Reader>::CanLoopFrom(std::optional<double> start) const
{
    // A lap that brought no item must not start another, or a loop point with nothing behind it
    // would spin for ever.
    return start && !_lapIsEmpty && _sharedEnd.value_or(_readUntil) - *start >= ShortestLoop;
}

template <typename Reader>
void Track<Reader>::Deliver(Item item)
{
    const std::scoped_lock lock(_mutex);
    if (_seekTo)
        return;
    _status.HasDelivered = true;
    _status.DecodedUntil = item.End;
    _queue.push_back(std::move(item));

    // Of the items that are already late only the newest is of use, and dropping the rest lets decoding go on.
    while (_queue.size() > 1 && _queue[1].Start <= _playhead)
        _queue.pop_front();
}

template <typename Reader>
void Track<Reader>::ReachEnd()
{
    _atEnd = true;
    const std::scoped_lock lock(_mutex);
    if (_seekTo)
        return;
    _status.LapEnd = _sharedEnd.value_or(_readUntil);
    // Reads the current loop, not the order's, so one set during decoding still counts. If it can
    // be taken, the status stays Decoding and the next Step begins the lap.
    if (!CanLoopFrom(_loopStart))
        Conclude(State::Ended);
}

// The caller must hold _mutex. Without an error text, an old one is cleared.
template <typename Reader>
void Track<Reader>::Conclude(State state, std::string error)
{
    _status.Now = state;
    _status.Error = std::move(error);
}

template class Track<PictureReader>;
template class Track<SoundReader>;

} // namespace ViviruZI::Engine
