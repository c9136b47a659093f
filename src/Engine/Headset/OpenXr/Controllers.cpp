/*
 * Reads both controllers through OpenXR actions and sends vibration back to them. The constructor
 * creates the actions, suggests bindings, makes a space for each pose and attaches the set last,
 * since OpenXR takes no new actions or suggestions for a set after that. Each `Update` then
 * synchronises the actions once and reads both sides into their states. Left and right share every
 * action and are told apart by the path of the hand.
 */
#include "Engine/Headset/OpenXr/Controllers.h"

#include "Core/Log.h"
#include "Engine/LogCategories.h"
#include "Engine/Math/Scalars.h"

#include <cstring>

namespace ViviruZI::Engine::OpenXr {

namespace {

using enum Controllers::Action;

/// Apart, so that a finger resting half-way does not click again and again.
constexpr float TriggerPressesAt = 0.55f;
constexpr float TriggerReleasesAt = 0.4f;

// `Type` must suit the getter that `Read` uses for the action, because OpenXR refuses a getter of
// another type.
struct ActionKind {
    Controllers::Action Id;
    const char* Name;
    XrActionType Type;
};

// Each name also serves as the localized name, so it must be unique in the set and keep to the
// lower-case characters that OpenXR allows in action names.
constexpr ActionKind ActionKinds[] = {
    {Aim, "aim", XR_ACTION_TYPE_POSE_INPUT},
    {Grip, "grip", XR_ACTION_TYPE_POSE_INPUT},
    {Trigger, "trigger", XR_ACTION_TYPE_FLOAT_INPUT},
    {Squeeze, "squeeze", XR_ACTION_TYPE_FLOAT_INPUT},
    {Thumbstick, "thumbstick", XR_ACTION_TYPE_VECTOR2F_INPUT},
    {Primary, "primary", XR_ACTION_TYPE_BOOLEAN_INPUT},
    {Secondary, "secondary", XR_ACTION_TYPE_BOOLEAN_INPUT},
    {Menu, "menu", XR_ACTION_TYPE_BOOLEAN_INPUT},
    {Vibration, "vibration", XR_ACTION_TYPE_VIBRATION_OUTPUT},
};

/// A path below /user/hand/, which starts with "*" for both hands.
using Bindings = std::multimap<Controllers::Action, std::string>;

// `Trigger` is a float action bound to a click here. OpenXR turns the click into 0 or 1, which lie
// on either side of both trigger thresholds.
const Bindings SimpleBindings{{Aim, "*/input/aim/pose"},
                              {Grip, "*/input/grip/pose"},
                              {Trigger, "*/input/select/click"},
                              {Menu, "*/input/menu/click"},
                              {Vibration, "*/output/haptic"}};

// X and A are both `Primary`, Y and B both `Secondary`, which is why the table is a multimap. The
// menu button is bound on the left only.
const Bindings TouchBindings{
    {Aim, "*/input/aim/pose"},          {Grip, "*/input/grip/pose"},        {Trigger, "*/input/trigger/value"},
    {Squeeze, "*/input/squeeze/value"}, {Thumbstick, "*/input/thumbstick"}, {Primary, "left/input/x/click"},
    {Primary, "right/input/a/click"},   {Secondary, "left/input/y/click"},  {Secondary, "right/input/b/click"},
    {Menu, "left/input/menu/click"},    {Vibration, "*/output/haptic"}};

// Actions left out here, such as `Squeeze` and `Primary`, are inactive in OpenXR and read as zero
// or false.
const Bindings PicoG3Bindings{{Aim, "*/input/aim/pose"},
                              {Grip, "*/input/grip/pose"},
                              {Trigger, "*/input/trigger/value"},
                              {Thumbstick, "*/input/thumbstick"},
                              {Menu, "*/input/menu/click"}};

struct Profile {
    std::string Name;
    // A reference, so that several profiles can use one table, as three do with `TouchBindings`.
    const Bindings& Inputs;
    /// Null for a profile that every runtime knows.
    const char* Extension;
};

const Profile Profiles[] = {
    {"khr/simple_controller", SimpleBindings, nullptr},
    {"oculus/touch_controller", TouchBindings, nullptr},
    {"bytedance/pico4_controller", TouchBindings, PicoControllersExtension},
    {"bytedance/pico_neo3_controller", TouchBindings, PicoControllersExtension},
    {"bytedance/pico_g3_controller", PicoG3Bindings, PicoControllersExtension},
};

} // namespace

Controllers::Controllers(const Session& session) : _session(session)
{
    const XrActionSetCreateInfo info{XR_TYPE_ACTION_SET_CREATE_INFO, nullptr, "player", "Player"};
    _set = Make("create the actions", xrDestroyActionSet, xrCreateActionSet, session.Instance(), &info);
    const std::array hands{session.Path("/user/hand/left"), session.Path("/user/hand/right")};
    CreateActions(hands);
    SuggestBindings();
    // Left goes in before right. `Vibrate` picks a side by the number of its `Hand`, and `Update`
    // pairs sides with states by index, so this order matters to both.
    for (const XrPath hand : hands)
        _sides.push_back({hand, CreateSpace(Aim, hand), CreateSpace(Grip, hand)});

    // OpenXR wants a pointer to an array of handles, so the handle needs a variable of its own.
    const XrActionSet set = _set.get();
    const XrSessionActionSetsAttachInfo attach{XR_TYPE_SESSION_ACTION_SETS_ATTACH_INFO, nullptr, 1, &set};
    Check(xrAttachSessionActionSets(session.Get(), &attach), "attach the actions");
}

void Controllers::CreateActions(const std::array<XrPath, 2>& hands)
{
    for (const ActionKind& kind : ActionKinds) {
        // Declaring both hands here is what lets spaces, reads and pulses name one of them later.
        XrActionCreateInfo info{.type = XR_TYPE_ACTION_CREATE_INFO,
                                .actionType = kind.Type,
                                .countSubactionPaths = 2,
                                .subactionPaths = hands.data()};
        // The names are fixed arrays inside the structure, so the text is copied in and must fit
        // with its closing zero.
        std::strcpy(info.actionName, kind.Name);
        std::strcpy(info.localizedActionName, kind.Name);
        Check(xrCreateAction(_set.get(), &info, &_actions[kind.Id]), "create an action");
    }
}

void Controllers::SuggestBindings() const
{
    for (const Profile& profile : Profiles) {
        // A runtime rejects the paths of an extension that is not enabled.
        if (profile.Extension && !_session.HasExtension(profile.Extension))
            continue;
        std::vector<XrActionSuggestedBinding> bindings;
        for (const auto& [action, path] : profile.Inputs)
            for (const std::string hand : {"left", "right"})
                if (path.starts_with('*') || path.starts_with(hand))
                    bindings.push_back(
                        {_actions.at(action), _session.Path("/user/hand/" + hand + path.substr(path.find('/')))});

        const XrInteractionProfileSuggestedBinding suggestion{XR_TYPE_INTERACTION_PROFILE_SUGGESTED_BINDING, nullptr,
                                                              _session.Path("/interaction_profiles/" + profile.Name),
                                                              static_cast<std::uint32_t>(bindings.size()),
                                                              bindings.data()};
        // A refused profile costs only its own bindings, so it is logged and the loop goes on.
        if (XR_FAILED(xrSuggestInteractionProfileBindings(_session.Instance(), &suggestion)))
            Log::Warning(Logs::OpenXR, "The runtime does not take our bindings for {}", profile.Name);
    }
}

Owned<XrSpace> Controllers::CreateSpace(Action action, XrPath hand) const
{
    const XrActionSpaceCreateInfo info{XR_TYPE_ACTION_SPACE_CREATE_INFO, nullptr, _actions.at(action), hand, ToXr({})};
    return Make("create a controller's space", xrDestroySpace, xrCreateActionSpace, _session.Get(), &info);
}

void Controllers::Update(std::array<ControllerState, 2>& states, XrSpace base, XrTime time) const
{
    // The null path asks for both hands at once.
    const XrActiveActionSet active{_set.get(), XR_NULL_PATH};
    const XrActionsSyncInfo sync{XR_TYPE_ACTIONS_SYNC_INFO, nullptr, 1, &active};
    // OpenXR changes action states only in this call, so it must come before the reads, and both
    // hands then show the same moment.
    Check(xrSyncActions(_session.Get(), &sync), "read the controllers");
    for (std::size_t side = 0; side < states.size(); ++side)
        Read(states[side], _sides[side], base, time);
}

void Controllers::Read(ControllerState& state, const Side& side, XrSpace base, XrTime time) const
{
    // `value` comes in as a copy with its structure type already filled in, as OpenXR requires;
    // the getter completes the copy, which is returned.
    const auto read = [&](Action action, auto get, auto value) {
        const XrActionStateGetInfo info{XR_TYPE_ACTION_STATE_GET_INFO, nullptr, _actions.at(action), side.Path};
        Check(get(_session.Get(), &info, &value), "read a controller");
        return value;
    };
    const auto axis = [&](Action action) {
        return read(action, xrGetActionStateFloat, XrActionStateFloat{XR_TYPE_ACTION_STATE_FLOAT}).currentState;
    };
    const auto button = [&](Action action) {
        return read(action, xrGetActionStateBoolean, XrActionStateBoolean{XR_TYPE_ACTION_STATE_BOOLEAN}).currentState;
    };

    // An active aim pose stands for the whole controller being connected.
    state.IsConnected = read(Aim, xrGetActionStatePose, XrActionStatePose{XR_TYPE_ACTION_STATE_POSE}).isActive;
    const auto aim = Locate(side.Aim.get(), base, time);
    state.IsTracked = state.IsConnected && aim;
    // While a pose cannot be located the last one stays, so only `IsTracked` tells whether the aim
    // is current.
    state.Aim = aim.value_or(state.Aim);
    state.Grip = Locate(side.Grip.get(), base, time).value_or(state.Grip);

    state.TriggerValue = axis(Trigger);
    // The threshold depends on whether the trigger is already held. On the way up 0.5 does nothing
    // and 0.6 presses; on the way down 0.5 still holds and 0.3 releases.
    state.Trigger.Update(state.TriggerValue > (state.Trigger.IsHeld ? TriggerReleasesAt : TriggerPressesAt));
    state.GripValue = axis(Squeeze);
    const auto stick = read(Thumbstick, xrGetActionStateVector2f, XrActionStateVector2f{XR_TYPE_ACTION_STATE_VECTOR2F});
    state.Thumbstick = {stick.currentState.x, stick.currentState.y};
    state.PrimaryButton = button(Primary);
    state.SecondaryButton = button(Secondary);
    state.MenuButton = button(Menu);
}

void Controllers::Vibrate(Hand hand, float amplitude, float seconds) const
{
    const XrHapticActionInfo target{XR_TYPE_HAPTIC_ACTION_INFO, nullptr, _actions.at(Vibration),
                                    _sides[static_cast<std::size_t>(hand)].Path};
    // OpenXR counts durations in nanoseconds, so 0.5 seconds becomes 500,000,000. The amplitude is
    // clamped to the range from 0 to 1 that it accepts.
    const XrHapticVibration pulse{XR_TYPE_HAPTIC_VIBRATION, nullptr, static_cast<XrDuration>(seconds * 1e9),
                                  XR_FREQUENCY_UNSPECIFIED, Clamp01(amplitude)};
    // A pulse that is lost is not worth a word.
    xrApplyHapticFeedback(_session.Get(), &target, reinterpret_cast<const XrHapticBaseHeader*>(&pulse));
}

} // namespace ViviruZI::Engine::OpenXr
