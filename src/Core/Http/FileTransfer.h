#pragma once

#include "Core/Files/Files.h"
#include "Core/Http/Transfer.h"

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

    std::filesystem::path _path;
    std::shared_ptr<HttpProgress> _progress;
    std::optional<Files::Writer> _file;
};

} // namespace ViviruZI::inline Core
