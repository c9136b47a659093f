// Runs in the browser before page.js and across.js: what a receiver of the other side's voice missed, read from the
// RTP sequence numbers of the packets that reached it. The browser's own packetsLost takes a gap of more than about a
// second for the sender starting over and leaves it out, so it shows nothing of what a change of network cost; the
// sequence numbers show every packet that never came.
//
//   received       packets that came
//   missed         packets that never came, between two that did
//   missedSeconds  the voice those packets held, from the RTP timestamps across each gap
//   longestGap     the longest of those gaps, in seconds
//   firstAt, lastAt  when the first and the latest packet came, and at, when this was counted
//
// A receiver is counted only where its peer connection was made with encodedInsertableStreams, and only if
// watch() is called while the track event is handled. Such a connection passes on no frame of any sender or receiver
// whose frames nothing reads: pass() has each of the others carry its frames unchanged.
(() => {
  const clockRate = 48000;

  function pass(senderOrReceiver) {
    const { readable, writable } = senderOrReceiver.createEncodedStreams();
    readable.pipeTo(writable).catch(() => {});
  }

  class Arrivals {
    constructor() {
      this.received = 0;
      this.missed = 0;
      this.missedSeconds = 0;
      this.longestGap = 0;
      this.firstAt = null;
      this.lastAt = null;
      this.sequence = null;
      this.timestamp = null;
    }

    watch(receiver) {
      const { readable, writable } = receiver.createEncodedStreams();
      const counted = new TransformStream({
        transform: (frame, controller) => {
          this.arrived(frame);
          controller.enqueue(frame);
        },
      });
      readable.pipeThrough(counted).pipeTo(writable).catch(() => {});
    }

    arrived(frame) {
      const metadata = frame.getMetadata();
      const sequence = metadata.sequenceNumber;
      const timestamp = metadata.rtpTimestamp ?? frame.timestamp;
      if (sequence === undefined) return;
      const now = Date.now();
      if (this.sequence !== null) {
        const ahead = (sequence - this.sequence + 65536) % 65536;
        // Behind the latest: a late or repeated packet, which a gap before it already counted.
        if (ahead === 0 || ahead >= 32768) return;
        if (ahead > 1) {
          this.missed += ahead - 1;
          const span = ((timestamp - this.timestamp + 2 ** 32) % 2 ** 32) / clockRate;
          const gap = (span * (ahead - 1)) / ahead;
          this.missedSeconds += gap;
          this.longestGap = Math.max(this.longestGap, gap);
        }
      } else this.firstAt = now;
      this.sequence = sequence;
      this.timestamp = timestamp;
      this.lastAt = now;
      ++this.received;
    }

    result() {
      const { received, missed, missedSeconds, longestGap, firstAt, lastAt } = this;
      return { received, missed, missedSeconds, longestGap, firstAt, lastAt, at: Date.now() };
    }
  }

  Arrivals.pass = pass;
  window.Arrivals = Arrivals;
})();
