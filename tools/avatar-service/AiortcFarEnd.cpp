/*
 * Runs a far end as a Python process and talks to it in JSON operations and events. Construction
 * first finds the script and an interpreter that can import aiortc, and throws before anything is
 * launched if either is missing. The scripted misbehaviours are turned into JSON once, travel with
 * the offer and are repeated in the description. Events that come back update the latest
 * measurements and add to the list of modes set off, which `Describe` reports later.
 */
#include "AiortcFarEnd.h"

#include "Core/Crypto/Hashes.h"

#include <array>
#include <fcntl.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace ViviruZI::AvatarService {
namespace {

/// Where Python may be: the one on PATH first, then the system's own, whose packages hold aiortc.
constexpr std::array PythonCandidates = {"python3", "/usr/bin/python3"};

// Tries the import in a child process and judges by its exit status, so a missing interpreter, a
// failed import, a death by signal and a failed fork all count as no.
bool HasAiortc(const char* python)
{
    auto child = fork();
    if (child == 0) {
        // Only whether it has it matters, not why not.
        if (int nothing = open("/dev/null", O_WRONLY); nothing >= 0)
            dup2(nothing, STDERR_FILENO);
        execlp(python, python, "-c", "import aiortc", nullptr);
        // Reached only if the interpreter could not be run. `_exit` ends the child without running
        // the parent's exit handlers or flushing its copied buffers.
        _exit(127);
    }
    if (child < 0)
        return false;
    int status = 0;
    // A signal may interrupt the wait, which is then taken up again so that the child is reaped.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

JsonObject ModesOf(const ConversationScript::AiortcModes& modes)
{
    JsonObject json;
    // Tests whether a value is present, not whether it is nonzero: a delay of 0 is still passed
    // on, while an unset one leaves its key out altogether.
    auto put = [&](const char* key, const auto& value) {
        if (value)
            json.emplace_back(key, *value);
    };
    if (!modes.AnswerRejects.empty())
        json.emplace_back("answerRejects", JsonArray(modes.AnswerRejects.begin(), modes.AnswerRejects.end()));
    if (modes.SendRejectedVideo)
        json.emplace_back("sendRejectedVideo", true);
    put("leaveAfterSeconds", modes.LeaveAfterSeconds);
    put("goQuietAfterSeconds", modes.GoQuietAfterSeconds);
    put("abortAfterSeconds", modes.AbortAfterSeconds);
    put("closeChannelAfterSeconds", modes.CloseChannelAfterSeconds);
    put("fingerprint", modes.Fingerprint);
    put("dtlsRole", modes.DtlsRole);
    put("opusPayloadType", modes.OpusPayloadType);
    if (modes.SendsOfferedOpus)
        json.emplace_back("sendsOfferedOpus", true);
    put("changeSsrcAfterSeconds", modes.ChangeSsrcAfterSeconds);
    put("audioDirection", modes.AudioDirection);
    put("answerVideoCodec", modes.AnswerVideoCodec);
    if (modes.SctpSilent)
        json.emplace_back("sctpSilent", true);
    return json;
}

} // namespace

// `Command` runs while the base is being initialised, before this object's own members exist, so
// it has to stay static.
AiortcFarEnd::AiortcFarEnd(const std::filesystem::path& script, const ConversationScript::AiortcModes& modes,
                           std::string id, const std::string& space)
    : PeerFarEnd(std::make_shared<PeerProcess>(PeerProcess::InNamespace(space, Command(script)), "aiortc peer"),
                 std::move(id), "aiortc peer"),
      _modes(ModesOf(modes))
{
}

std::optional<std::string> AiortcFarEnd::Python()
{
    // Looked up once per process, because each probe starts Python. A negative result is kept too:
    // aiortc installed later is found only after a restart.
    static const std::optional<std::string> found = []() -> std::optional<std::string> {
        for (const char* python : PythonCandidates)
            if (HasAiortc(python))
                return python;
        return std::nullopt;
    }();
    return found;
}

std::vector<std::string> AiortcFarEnd::Command(const std::filesystem::path& script)
{
    if (!std::filesystem::exists(script))
        throw std::runtime_error("there is no aiortc peer at " + script.string());
    auto python = Python();
    if (!python)
        throw std::runtime_error("there is no python3 with aiortc; scripts/setup --tests installs it");
    return {*python, script.string()};
}

JsonObject AiortcFarEnd::OfferMessage(std::string offer) const
{
    return {{"op", "offer"}, {"sdp", std::move(offer)}, {"modes", _modes}};
}

void AiortcFarEnd::OnOwnEvent(const JsonValue& event)
{
    auto kind = event["ev"].ToText();
    if (kind == "measured") {
        // Each measurement replaces the one before, so keys from an older event do not linger.
        _measured.clear();
        for (const char* key : {"traineeTone", "traineeLevel", "inboundAudio", "inboundVideo", "feedback"})
            _measured.emplace_back(key, event[key]);
    } else if (kind == "mode") {
        // Mode events add up in the order they arrive, without their routing fields: {"id": "s-1",
        // "ev": "mode", "at": 5} is kept as {"at": 5}.
        JsonObject mode;
        for (const auto& [key, value] : event.AsObject())
            if (key != "id" && key != "ev")
                mode.emplace_back(key, value);
        _modesSetOff.emplace_back(std::move(mode));
    }
}

void AiortcFarEnd::Flood(const std::string& text, int count)
{
    // Goes out as a single message with the count, and is dropped without an error while the far
    // end is not up.
    if (IsUp())
        _process->Send(_id, {{"op", "flood"}, {"text", text}, {"count", count}});
}

void AiortcFarEnd::PushPicture(const Engine::Image& picture)
{
    if (_closed)
        return;
    std::string rows;
    // Three bytes a pixel, in the picture's own order and without alpha: 2 by 1 pixels make 6
    // bytes, or 8 characters of Base64, which lets them travel inside JSON.
    rows.reserve(picture.Pixels().size() * 3);
    for (const auto& pixel : picture.Pixels()) {
        rows.push_back(static_cast<char>(pixel.R));
        rows.push_back(static_cast<char>(pixel.G));
        rows.push_back(static_cast<char>(pixel.B));
    }
    _process->Send(
        _id, {{"op", "picture"}, {"width", picture.Width()}, {"height", picture.Height()}, {"rgb", ToBase64(rows)}});
}

void AiortcFarEnd::Describe(JsonObject& description) const
{
    description.emplace_back("farEnd", "aiortc");
    PeerFarEnd::Describe(description);
    // Before the first measurement there is nothing to copy, so these keys are then absent from
    // the description.
    for (const auto& [key, value] : _measured)
        description.emplace_back(key, value);
    description.emplace_back("modes", _modes);
    description.emplace_back("modesSetOff", _modesSetOff);
}

} // namespace ViviruZI::AvatarService
