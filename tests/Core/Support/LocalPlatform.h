#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ViviruZI::Testing {

/// Runs tools/local-platform on a free port for as long as this object lives, and never longer than the thread that
/// made it. Its README lists the admin calls, the codes that sign in and the form of a content folder.
///
/// The admin calls block, take a path below /admin ("faults", "devices/latest/deregister") and JSON text, and give
/// JSON text. They throw std::runtime_error when the server refuses one, so a mistyped call fails its test.
class LocalPlatform {
public:
    /// Without a content folder the catalogue is empty. With a certificate folder, such as `Certificates()` or one
    /// of `RefusedCertificates`, it speaks HTTPS, and its addresses start with https.
    /// The speech-model archives are served from their folder.
    explicit LocalPlatform(const std::filesystem::path& contentFolder = {},
                           const std::filesystem::path& certificateFolder = {},
                           const std::filesystem::path& voiceModelsFolder = {});

    /// What scripts/setup makes: "ca.pem", the authority that the test programs trust through SSL_CERT_FILE, and a
    /// certificate of it for 127.0.0.1.
    static std::filesystem::path Certificates();
    /// Folders of certificates that a client must refuse: "other-authority", "expired" and "wrong-host".
    static std::filesystem::path RefusedCertificates(std::string_view name);

    /// The GraphQL address.
    [[nodiscard]] std::string ApiUrl() const;

    /// The address of a file in the content folder, such as "hall/cover.jpg".
    [[nodiscard]] std::string MediaUrl(std::string_view relativePath) const;

    [[nodiscard]] std::string Get(std::string_view path) const;
    std::string Post(std::string_view path, std::string_view json = "{}") const;
    std::string Delete(std::string_view path) const;

    /// Returns the server to how it started and reads the content again: cheaper than a new server for each test.
    void Reset() const;

private:
    /// Owns the server's process and the pipe that it prints to.
    struct Process {
        Process(const std::filesystem::path& contentFolder, const std::filesystem::path& certificateFolder,
                const std::filesystem::path& voiceModelsFolder);
        Process(const Process&) = delete;
        Process& operator=(const Process&) = delete;
        ~Process();

        int Id = -1;
        int Output = -1;
    };

    std::string Call(std::string_view method, std::string_view path, std::string_view json) const;

    Process _process;
    /// "http://127.0.0.1:PORT" or its https form.
    std::string _origin;
    /// The admin calls trust the server by its key, so that they reach it whatever is wrong with its certificate.
    std::string _pinnedKey;
};

} // namespace ViviruZI::Testing
