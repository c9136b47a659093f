#pragma once

#include "Core/Time/Clock.h"

/// Every rule by which a download tries again or gives up, from a whole scenario down to one try of one file. Each
/// layer applies its own and no other: the queue counts attempts of a scenario, a file counts its tries within one
/// attempt, and the request watches for a stall across its files.
namespace ViviruZI::BackgroundDownloader::DownloadRules {

/// A scenario whose attempt fails is queued again, behind whatever else waits, this many times: three attempts in all.
/// Its partial files go before each new attempt, and the files it has completed stay.
inline constexpr int MaxAttemptRetries = 2;

/// The queue checks this often whether the device is online and whether the download has moved.
inline constexpr Duration OfflineCheckInterval = 2s;
/// An attempt is given up, and not retried, once the device has been offline this long,
inline constexpr Duration MaxOffline = 30s;
/// or once the connection is back and the download has not moved for this long (counted in whole checks: 16 s).
inline constexpr Duration RecoveryGrace = 15s;

/// Within an attempt, a file whose try fails is tried again at once, this many times: four tries in all. Its fourth
/// failure fails the attempt.
inline constexpr int MaxFileRetries = 3;
/// A try that the Android download class no longer knows for this long in a row counts as failed.
inline constexpr Duration ForgottenTransferLimit = 10s;

/// A request whose progress has not grown for this long is logged as stalled, once for each stall,
inline constexpr Duration StallReportAfter = 25s;
/// and given up, with its transfers stopped, after this long.
inline constexpr Duration AbortAfter = 120s;

/// How many files of one request the in-process helper transfers at a time.
inline constexpr int MaxConcurrentTransfers = 4;

} // namespace ViviruZI::BackgroundDownloader::DownloadRules
