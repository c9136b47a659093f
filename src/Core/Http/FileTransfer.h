#pragma once

#include "Core/Async/MainLoop.h"
#include "Core/Files/Files.h"
#include "Core/Http/Transfer.h"

#include <atomic>
#include <cstdint>
#include <optional>

namespace ViviruZI::inline Core {

/// A transfer that streams the body of a 2xx answer to a file, and removes the file when it fails.
class FileTransfer final : public Transfer {
public:
    explicit FileTransfer(const HttpDownload& download);

    /// After a transfer that went well: waits for the storage device, closes the file and gives its size.
    /// Throws `HttpError`. It can take long, so it runs on neither the main thread nor the transport's.
    std::int64_t Commit();

private:
    void Prepare() override;
    void Receive(std::string_view bytes) override;
    void Finish() override { RequireSuccessStatus(); }
    void Discard() override;

    void RequireSuccessStatus() const;
    void TellProgress();

    std::filesystem::path _path;
    std::shared_ptr<HttpProgress> _progress;
    bool _followRedirects;
    std::optional<Files::Writer> _file;
    MainLoop::Poster _mainThread;
    /// Whether a call of `HttpProgress::Changed` is on its way to the main thread.
    std::shared_ptr<std::atomic<bool>> _changePosted = std::make_shared<std::atomic<bool>>(false);
};

} // namespace ViviruZI::inline Core
