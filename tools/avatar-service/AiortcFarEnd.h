#pragma once

#include "ConversationScript.h"
#include "PeerFarEnd.h"

#include <filesystem>

namespace ViviruZI::AvatarService {

/// The far end on aiortc, a WebRTC stack of its own in Python: a script beside the service (aiortc-peer/peer.py) runs
/// one call in a process of its own, so that the misbehaviours of the script's `AiortcModes` may reach into the stack.
/// Its voice is a tone of `ToneHertz`, its face the picture drawn here; it measures what the trainee sends.
class AiortcFarEnd : public PeerFarEnd {
public:
    static constexpr double ToneHertz = 440;

    /// Throws `std::runtime_error` when there is no Python with aiortc, or the script cannot be started.
    /// With `space` named, the process runs in that network namespace.
    AiortcFarEnd(const std::filesystem::path& script, const ConversationScript::AiortcModes& modes, std::string id,
                 const std::string& space = {});

    /// A Python interpreter that has aiortc, or nothing.
    static std::optional<std::string> Python();

    /// The script sends them at the rate that its association takes them, and says when the last has left.
    void Flood(const std::string& text, int count) override;
    bool TakesPictures() const override { return true; }
    void PushPicture(const Engine::Image& picture) override;
    void Describe(JsonObject& description) const override;

protected:
    JsonObject OfferMessage(std::string offer) const override;
    void OnOwnEvent(const JsonValue& event) override;

private:
    static std::vector<std::string> Command(const std::filesystem::path& script);

    JsonObject _modes;
    /// What the script measured last of what the trainee sent.
    JsonObject _measured;
    JsonArray _modesSetOff;
};

} // namespace ViviruZI::AvatarService
