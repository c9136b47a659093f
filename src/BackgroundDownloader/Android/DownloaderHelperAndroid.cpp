/*
 * Carries one transfer through the Android class: starts it, polls it, turns the answers into
 * reports, and returns true once the answer is 100. A transfer that failed, or stayed unknown for
 * too long, is cancelled there and returned as false, which leaves the next step to the caller.
 * The token cancels it through a registered callback.
 */
#include "BackgroundDownloader/Android/DownloaderHelperAndroid.h"

#include "BackgroundDownloader/DownloadRules.h"
#include "BackgroundDownloader/LogCategories.h"
#include "Core/Async/Waits.h"
#include "Core/Log.h"
#include "Data/Services/IDownloader.h"

#include <limits>
#include <optional>

namespace ViviruZI::BackgroundDownloader {
namespace {

constexpr std::int32_t Whole = 100;

} // namespace

DownloaderHelperAndroid::DownloaderHelperAndroid(std::shared_ptr<IAndroidDownloader> downloadHelper)
    : _downloadHelper(std::move(downloadHelper))
{
}

Task<bool> DownloaderHelperAndroid::TransferAsync(DownloadItem item, TransferReportHandler report,
                                                  CancellationToken token)
{
    const auto fileName = item.DestinationPath.filename().string();
    if (!_downloadHelper) {
        Log::Info(Logs::Plain, "Download Helper is null!");
        // Nothing ever arrives, which the request takes for a stall.
        for (;;)
            co_await Delay(DownloadRules::AbortAfter, token);
    }

    const auto android = _downloadHelper;
    const auto id =
        android->StartDownload(item.Url.Text, "file://" + item.DestinationPath.string() + PartialFileEnding, "", false);
    // The class forgets a transfer only when told to, whether it ended well or not.
    Subscription release = token.Register([android, id] { android->CancelDownload(id); });
    // The callback goes first, so that a token fired later does not cancel the same id again.
    const auto giveUp = [&] {
        release.Reset();
        android->CancelDownload(id);
        return false;
    };

    TransferReport last;
    std::optional<TimePoint> forgottenSince;
    bool errorLogged = false;
    for (;;) {
        try {
            co_await Delay(PollInterval, token);
        } catch (const OperationCanceled&) {
            // The callback registered on the token tells the class to cancel, so nothing is left
            // to do here.
            co_return false;
        }

        std::int32_t answer = 0;
        try {
            answer = android->GetDownloadProgress(id);
        } catch (const std::exception& error) {
            if (!std::exchange(errorLogged, true)) {
                Log::Warning(Logs::DownloadThread, "GetDownloadProgress threw for {}, keeping the previous state: {}",
                             fileName, error.what());
            }
            // Skips the report and leaves `last` and `forgottenSince` alone, so a failed query
            // neither resets the state nor restarts the wait.
            continue;
        }

        if (answer == TransferCode::UnknownId) {
            // Keeps the time of the first unknown answer in a row. Any other answer clears it, so
            // the limit measures one unbroken spell.
            forgottenSince = forgottenSince.value_or(Clock::Now());
            if (Clock::Now() - *forgottenSince >= DownloadRules::ForgottenTransferLimit) {
                Log::Warning(
                    Logs::DownloadThread, "{} waiting to retry for {}s, queueing it again", fileName,
                    std::chrono::duration_cast<std::chrono::seconds>(DownloadRules::ForgottenTransferLimit).count());
                co_return giveUp();
            }
            last = {};
        } else {
            forgottenSince.reset();
            if (answer == Whole)
                co_return true;
            if (answer == TransferCode::Failed)
                co_return giveUp();
            // An answer of 42 becomes a fraction of 0.42. An answer of 0 falls to the last branch,
            // which clears the fraction but keeps the rest of the previous report.
            if (answer == TransferCode::NoProgressYet)
                last = {};
            else if (answer > 0 && answer < Whole)
                last = {true, static_cast<float>(answer) / Whole};
            else
                last.Fraction = 0; // an answer that the class does not document tells nothing of the state
        }
        report(last);
    }
}

int DownloaderHelperAndroid::MaxConcurrentDownloads() const
{
    // Sets no limit here, since the class keeps its own queue.
    return std::numeric_limits<int>::max();
}

} // namespace ViviruZI::BackgroundDownloader
