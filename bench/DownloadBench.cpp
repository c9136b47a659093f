// Downloads 1 GiB from the local platform, over HTTP and then over HTTPS, in turns with `curl` followed by `sync` of
// its file. It fails when the downloader's median takes more than 1.25 times theirs, or when memory grows by 32 MiB.

#include "BackgroundDownloader/Downloader.h"
#include "Core/Async/MainLoop.h"
#include "Core/Files/Files.h"
#include "Core/Log.h"
#include "Core/Support/LocalPlatform.h"
#include "Core/Support/TempDirectory.h"
#include "Measures.h"

#include <algorithm>
#include <random>
#include <sys/resource.h>

namespace ViviruZI {
namespace {

// Writes one file of noise, serves it from a plain and a secure local server, and has the
// downloader and curl fetch it in alternating rounds to the same path. Each fetch is checked for
// size, timed and deleted before the next one. The two time ratios and the growth of this
// process's peak memory decide the exit status.
constexpr std::int64_t Mebibyte = 1 << 20;
// WriteNoise writes whole blocks, so this has to stay a multiple of Mebibyte: 1024 blocks make
// 1,073,741,824 bytes.
constexpr std::int64_t FileSize = 1024 * Mebibyte;
constexpr int Rounds = 5;
constexpr double MostTimeRatio = 1.25;
constexpr double MostMemoryGrowth = 32;

void WriteNoise(const std::filesystem::path& file)
{
    std::string block(Mebibyte, '\0');
    // The generator has its default seed, so every run serves the same bytes; the one block is
    // repeated throughout the file.
    std::ranges::generate(block, std::minstd_rand());
    Files::Writer writer(file);
    for (std::int64_t written = 0; written < FileSize; written += Mebibyte)
        writer.Write(block);
    writer.Sync();
}

double PeakMemoryInMebibytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in KiB. It is a high-water mark that never falls, and RUSAGE_SELF
    // leaves out curl, which is a child process.
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

double SecondsToFetch(const std::filesystem::path& file, const std::function<bool()>& fetch)
{
    const auto start = Clock::Now();
    // A failed or short fetch throws, so its time never enters a median.
    if (!fetch() || Files::Size(file) != FileSize)
        throw std::runtime_error("The download failed");
    const double seconds = ToSeconds(Clock::Now() - start);
    // Removed after the clock is read, so that deleting costs neither side time and the next fetch
    // starts without a file.
    Files::Remove(file);
    return seconds;
}

/// The downloader's time against curl's, each the median of its rounds.
double Race(const char* scheme, const Testing::LocalPlatform& server, const std::filesystem::path& file,
            const std::function<bool(const std::string& url)>& withDownloader)
{
    const auto url = server.MediaUrl("video.mp4");
    const auto authority = Testing::LocalPlatform::Certificates() / "ca.pem";
    const auto withCurl = [&] {
        // The sync runs within the timed command, and only if curl succeeded; --fail turns an HTTP
        // error into a non-zero exit.
        return std::system(fmt::format("curl --silent --fail --cacert '{}' --output '{}' '{}' && sync '{}'",
                                       authority.string(), file.string(), url, file.string())
                               .c_str()) == 0;
    };

    std::vector<double> ours;
    std::vector<double> theirs;
    for (int round = 1; round <= Rounds; ++round) {
        theirs.push_back(SecondsToFetch(file, withCurl));
        ours.push_back(SecondsToFetch(file, [&] { return withDownloader(url); }));
        fmt::print("{} round {}: downloader {:.2f} s, curl and sync {:.2f} s\n", scheme, round, ours.back(),
                   theirs.back());
    }
    // Medians of 2.5 s against 2.0 s give 1.25, which still passes.
    const double ratio = Median(ours) / Median(theirs);
    fmt::print("{} time: {:.2f} x that of curl and sync (at most {})\n", scheme, ratio, MostTimeRatio);
    return ratio;
}

bool Run()
{
    const Testing::TempDirectory content;
    const Testing::TempDirectory media;
    WriteNoise(content / "video.mp4");
    const Testing::LocalPlatform plain(content.Path());
    const Testing::LocalPlatform secure(content.Path(), Testing::LocalPlatform::Certificates());
    const auto file = media / "video.mp4";

    MainLoop loop;
    // Taken once the noise is written and both servers exist, so their peak is in the baseline and
    // not in the growth.
    const double memoryBefore = PeakMemoryInMebibytes();
    const auto downloader = std::make_shared<BackgroundDownloader::Downloader>();
    const auto withDownloader = [&](const std::string& url) {
        const auto download = downloader->DownloadFileAsync(url, file, {}, {}, FileSize);
        // The main loop has to be driven here for the download to complete; each wait lasts at
        // most 10 ms.
        for (; !download.IsCompleted(); loop.AdvanceFrame())
            loop.WaitForPost(10ms);
        return download.Get();
    };

    const double plainRatio = Race("http", plain, file, withDownloader);
    const double secureRatio = Race("https", secure, file, withDownloader);
    const double growth = PeakMemoryInMebibytes() - memoryBefore;
    fmt::print("memory: grew by {:.1f} MiB (less than {})\n", growth, MostMemoryGrowth);
    return plainRatio <= MostTimeRatio && secureRatio <= MostTimeRatio && growth < MostMemoryGrowth;
}

} // namespace
} // namespace ViviruZI

int main()
{
    ViviruZI::Log::SetConsoleEnabled(false);
    // The player is told of the local authority as curl is, and trusts nothing else besides the system's.
    setenv("SSL_CERT_FILE", (ViviruZI::Testing::LocalPlatform::Certificates() / "ca.pem").c_str(), 1);
    return ViviruZI::Run() ? 0 : 1;
}
