/*
 * Starts Monado through a script and drives its simulated headset and controllers over the
 * script's standard input. The constructor waits for the "ready" file, points the environment at
 * the runtime and sends the first poses. From then on each `Send` packs `Head`, `Left` and `Right`
 * into one message of fixed size.
 */
#include "Core/Support/Monado.h"

#include "Core/Files/Files.h"
#include "Core/Support/SourcePath.h"
#include "Core/Text/Strings.h"

#include <fmt/format.h>

#include <cmath>
#include <numbers>
#include <poll.h>
#include <stdexcept>

namespace ViviruZI::Testing {

namespace {

/// One message of the remote driver's protocol, version 3: floats and flags at fixed places, the rest zero.
class Message {
public:
    // The controllers take 120 bytes each, so the right one starts at 136 + 120 = 256 and ends at
    // 376, the size of the message.
    Message(const Monado::Placement& head, const Monado::Controller& left, const Monado::Controller& right)
    {
        Put(0, std::to_array("mndrmt3"));
        PutPose(104, head);
        PutController(136, left);
        PutController(256, right);
    }

    const std::string& Bytes() const { return _bytes; }

private:
    // The type of `value` decides how many bytes are written: a `bool` takes one, the seven floats
    // of a pose 28. Replacing as many bytes as it writes keeps the message's length.
    void Put(std::size_t offset, const auto& value)
    {
        _bytes.replace(offset, sizeof value, reinterpret_cast<const char*>(&value), sizeof value);
    }

    /// A quaternion and a position, right-handed and looking along -z.
    void PutPose(std::size_t offset, const Monado::Placement& placement)
    {
        // Dividing by 360 rather than 180 gives the half angles of a quaternion. Yaw changes sign
        // because a positive turn about the upward axis goes left: 90 degrees to the right gives
        // about (0, -0.71, 0, 0.71).
        const float yaw = -placement.Yaw * std::numbers::pi_v<float> / 360;
        const float pitch = placement.Pitch * std::numbers::pi_v<float> / 360;
        const auto [x, y, z] = placement.Position;
        Put(offset, std::array{std::cos(yaw) * std::sin(pitch), std::sin(yaw) * std::cos(pitch),
                               -std::sin(yaw) * std::sin(pitch), std::cos(yaw) * std::cos(pitch), x, y, -z});
    }

    void PutController(std::size_t offset, const Monado::Controller& controller)
    {
        PutPose(offset, controller.Aim);
        Put(offset + 72, controller.Trigger);
        Put(offset + 104, controller.IsHandTracked);
        Put(offset + 105, controller.IsActive);
        Put(offset + 112, controller.Trigger > 0.5f);
    }

    std::string _bytes = std::string(376, '\0');
};

} // namespace

// `exec` puts the script in the shell's place, so `pclose` waits for the script itself. The "e"
// keeps the pipe out of programs started later, which would otherwise hold it open.
Monado::Monado()
    : _input(
          popen(
              fmt::format("exec '{}' '{}'", SourcePath("scripts/run-monado").string(), _folder.Path().string()).c_str(),
              "we"),
          pclose)
{
    // The pipe reports an error as soon as the script has given up.
    pollfd script{fileno(_input.get()), 0, 0};
    // The poll is also the pause between looks at the folder: 1200 rounds of 50 ms allow about a
    // minute.
    for (int waited = 0; !Files::Exists(_folder / "ready"); ++waited)
        if (poll(&script, 1, 50) != 0 || waited > 1200)
            throw std::runtime_error("Monado did not start; has scripts/setup --tests been run?\n" +
                                     Files::ReadIfExists(_folder / "log").value_or(""));

    // Changed only once Monado is ready, since the destructor that restores it does not run when
    // the constructor throws.
    for (const auto& [name, value] :
         {std::pair{"XDG_RUNTIME_DIR", _folder.Path()}, {"XR_RUNTIME_JSON", _folder / "runtime.json"}}) {
        const char* former = std::getenv(name);
        _formerEnvironment[name] = former ? std::optional<std::string>(former) : std::nullopt;
        setenv(name, value.c_str(), true);
    }
    Send();
}

Monado::~Monado()
{
    for (const auto& [name, value] : _formerEnvironment)
        value ? setenv(name.c_str(), value->c_str(), true) : unsetenv(name.c_str());
}

void Monado::Send()
{
    const Message message(Head, Left, Right);
    std::fwrite(message.Bytes().data(), message.Bytes().size(), 1, _input.get());
    // Without the flush the message could stay in the stream's buffer.
    std::fflush(_input.get());
}

std::filesystem::path Monado::Screenshot() const
{
    const auto file = _folder / "eyes.png";
    // The display listens only inside Monado's network.
    const std::string command = fmt::format(
        "nsenter --target {} --user --net ffmpeg -nostdin -v error -y -f x11grab -draw_mouse 0 -i :{} "
        "-frames 1 '{}'",
        Trim(Files::ReadAll(_folder / "namespace")), Trim(Files::ReadAll(_folder / "display")), file.string());
    // Each capture overwrites the file of the one before.
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("Monado's display could not be captured");
    return file;
}

} // namespace ViviruZI::Testing
