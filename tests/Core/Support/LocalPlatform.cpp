/*
 * Starts the Node server of the local platform as a child process and calls its admin addresses
 * over HTTP or HTTPS. The constructor forks the server, learns its port from the first line it
 * prints, and with a certificate folder also works out the pin of its key. After that `Get`,
 * `Post`, `Delete` and `Reset` all go through `Call`, which makes a new curl handle each time and
 * turns a failed transfer or a status other than 200 into an exception.
 */
#include "Core/Support/LocalPlatform.h"

#include "Core/Crypto/Hashes.h"
#include "Core/Files/Files.h"
#include "Core/Support/SourcePath.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <openssl/pem.h>
#include <openssl/sha.h>
#include <openssl/x509.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace ViviruZI::Testing {
namespace {

// Passes a system call's result through, or throws with the reason in `errno` when it is negative.
// It has to wrap the call directly, before anything else can change `errno`.
template <typename T>
T Checked(T result, const char* action)
{
    if (result < 0)
        throw std::system_error(errno, std::generic_category(), fmt::format("Local platform: {}", action));
    return result;
}

/// Appends what arrives next; false at the end of the stream.
bool ReadMore(int descriptor, std::string& text)
{
    std::array<char, 16384> buffer{};
    const auto count = Checked(TEMP_FAILURE_RETRY(read(descriptor, buffer.data(), buffer.size())), "read");
    text.append(buffer.data(), static_cast<std::size_t>(count));
    return count > 0;
}

/// Takes "http://127.0.0.1:PORT" from the first line, "listening http://127.0.0.1:PORT/graphql".
std::string ReadOrigin(int output)
{
    // One read may bring part of the line or more than it, so bytes are gathered until a line
    // break is there.
    std::string text;
    while (text.find('\n') == std::string::npos) {
        if (!ReadMore(output, text))
            throw std::runtime_error("The local platform did not start; has scripts/setup been run?");
    }
    const auto start = text.find(' ') + 1;
    return text.substr(start, text.rfind("/graphql", text.find('\n')) - start);
}

/// The form of libcurl's CURLOPT_PINNEDPUBLICKEY for the key of the certificate in a --tls folder.
std::string PinnedKeyOf(const std::filesystem::path& certificateFolder)
{
    const std::string pem = Files::ReadAll(certificateFolder / "localhost.pem");
    const std::unique_ptr<BIO, decltype(&BIO_free)> input(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())),
                                                          BIO_free);
    const std::unique_ptr<X509, decltype(&X509_free)> certificate(
        PEM_read_bio_X509(input.get(), nullptr, nullptr, nullptr), X509_free);
    // With a null `der`, OpenSSL allocates the buffer itself, hence the `OPENSSL_free` below. A
    // certificate that could not be parsed takes the -1 and ends in the same exception as a key
    // that could not be encoded.
    unsigned char* der = nullptr;
    const int size = certificate ? i2d_PUBKEY(X509_get0_pubkey(certificate.get()), &der) : -1;
    if (size <= 0)
        throw std::runtime_error("No certificate in " + certificateFolder.string());
    // The pin is the Base64 of the SHA-256 over the whole encoded public key structure, not over
    // the certificate, so a new certificate for the same key keeps its pin.
    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
    SHA256(der, static_cast<std::size_t>(size), digest.data());
    OPENSSL_free(der);
    return "sha256//" + ToBase64({reinterpret_cast<const char*>(digest.data()), digest.size()});
}

} // namespace

LocalPlatform::Process::Process(const std::filesystem::path& contentFolder,
                                const std::filesystem::path& certificateFolder,
                                const std::filesystem::path& voiceModelsFolder)
{
    const std::filesystem::path script = SourcePath("tools/local-platform/server.js");
    // The array holds bare pointers into `script` and the three folders, which all outlive the
    // exec. An empty folder leaves out its option altogether.
    std::vector<const char*> arguments{"node", script.c_str(), "--port", "0"};
    if (!contentFolder.empty())
        arguments.insert(arguments.end(), {"--content", contentFolder.c_str()});
    if (!certificateFolder.empty())
        arguments.insert(arguments.end(), {"--tls", certificateFolder.c_str()});
    if (!voiceModelsFolder.empty())
        arguments.insert(arguments.end(), {"--voice-models", voiceModelsFolder.c_str()});
    arguments.push_back(nullptr);

    std::array<int, 2> ends{};
    Checked(pipe2(ends.data(), O_CLOEXEC), "pipe");
    const pid_t parent = getpid();
    Id = Checked(fork(), "fork");
    if (Id == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Whatever fails here, the child exits without printing, and `ReadOrigin` reports that the
        // platform did not start.
        if (getppid() == parent && dup2(ends[1], STDOUT_FILENO) >= 0)
            execvp(arguments.front(), const_cast<char* const*>(arguments.data()));
        _exit(127);
    }
    // The child must hold the only write end, or `ReadOrigin` would wait forever on a server that
    // died before its first line.
    close(ends[1]);
    Output = ends[0];
}

LocalPlatform::Process::~Process()
{
    // Stopped as a user stops it, so that it ends its stand-ins and removes its temporary folder; killed if it hangs.
    kill(Id, SIGTERM);
    // Polls every 10 ms, so the kill comes after about 5 seconds. It is sent once, at exactly 500,
    // and the loop then goes on until the child is collected.
    for (int waited = 0; TEMP_FAILURE_RETRY(waitpid(Id, nullptr, WNOHANG)) == 0; ++waited) {
        if (waited == 500)
            kill(Id, SIGKILL);
        usleep(10'000);
    }
    close(Output);
}

// The order of the members matters: the process must run before its output can be read for the
// origin. If a later step throws, the finished `_process` is destroyed and stops the server.
LocalPlatform::LocalPlatform(const std::filesystem::path& contentFolder, const std::filesystem::path& certificateFolder,
                             const std::filesystem::path& voiceModelsFolder)
    : _process(contentFolder, certificateFolder, voiceModelsFolder),
      _origin(ReadOrigin(_process.Output)),
      _pinnedKey(certificateFolder.empty() ? "" : PinnedKeyOf(certificateFolder))
{
}

std::filesystem::path LocalPlatform::Certificates()
{
    return SourcePath("build/local-ca");
}

std::filesystem::path LocalPlatform::RefusedCertificates(std::string_view name)
{
    return Certificates() / "refused" / name;
}

std::string LocalPlatform::ApiUrl() const
{
    return _origin + "/graphql";
}

// The path goes in unescaped: "hall/cover.jpg" becomes the origin followed by
// "/media/hall/cover.jpg".
std::string LocalPlatform::MediaUrl(std::string_view relativePath) const
{
    return fmt::format("{}/media/{}", _origin, relativePath);
}

std::string LocalPlatform::Get(std::string_view path) const
{
    return Call("GET", path, {});
}

std::string LocalPlatform::Post(std::string_view path, std::string_view json) const
{
    return Call("POST", path, json);
}

std::string LocalPlatform::Delete(std::string_view path) const
{
    return Call("DELETE", path, {});
}

void LocalPlatform::Reset() const
{
    Post("reset");
}

std::string LocalPlatform::Call(std::string_view method, std::string_view path, std::string_view json) const
{
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), curl_easy_cleanup);
    const std::string url = fmt::format("{}/admin/{}", _origin, path);
    // curl wants a string that ends in a null character, which a `string_view` does not promise.
    const std::string methodName(method);
    std::string body;
    // Returning less than `size` would make curl abort the transfer as a write error.
    const curl_write_callback append = [](char* data, std::size_t, std::size_t size, void* body) {
        static_cast<std::string*>(body)->append(data, size);
        return size;
    };
    curl_easy_setopt(handle.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle.get(), CURLOPT_CUSTOMREQUEST, methodName.c_str());
    if (method != "GET") {
        // curl keeps this pointer instead of copying the text, so `json` must last until the
        // transfer is over. The size is given because the view need not end in a null character.
        curl_easy_setopt(handle.get(), CURLOPT_POSTFIELDS, json.data());
        curl_easy_setopt(handle.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(json.size()));
    }
    curl_easy_setopt(handle.get(), CURLOPT_WRITEFUNCTION, append);
    curl_easy_setopt(handle.get(), CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(handle.get(), CURLOPT_NOSIGNAL, 1L);
    if (!_pinnedKey.empty()) {
        // The pin is what trusts the server here: the chain, its dates and its name may be wrong on purpose.
        curl_easy_setopt(handle.get(), CURLOPT_SSL_VERIFYPEER, 0L);
        curl_easy_setopt(handle.get(), CURLOPT_SSL_VERIFYHOST, 0L);
        curl_easy_setopt(handle.get(), CURLOPT_PINNEDPUBLICKEY, _pinnedKey.c_str());
    }
    if (const CURLcode result = curl_easy_perform(handle.get()); result != CURLE_OK)
        throw std::runtime_error(fmt::format("{} {} failed: {}", method, url, curl_easy_strerror(result)));
    long status = 0;
    curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &status);
    // The body collected so far holds the server's answer to the refused call, so it goes into the
    // message.
    if (status != 200)
        throw std::runtime_error(fmt::format("{} /admin/{} was refused: {}", method, path, body));
    return body;
}

} // namespace ViviruZI::Testing
