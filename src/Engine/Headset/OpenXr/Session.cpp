/*
 * Connects to the OpenXR runtime in a fixed order: the instance, then the headset, then a session
 * bound to the current EGL context. Each step uses the handles of the one before, and a failure in
 * one throws out of the constructor. The extensions that were enabled are remembered, and the
 * other classes ask for them before they use an optional feature.
 */
#include "Engine/Headset/OpenXr/Session.h"

#include "Core/Log.h"
#include "Engine/LogCategories.h"
#include "Engine/Window/Drivers.h"

#include <epoxy/egl.h>

#define XR_USE_PLATFORM_EGL
#define XR_USE_GRAPHICS_API_OPENGL_ES
#include <openxr/openxr_platform.h>

#include <cstdlib>

namespace ViviruZI::Engine::OpenXr {

namespace {

constexpr const char* RequiredExtensions[] = {XR_KHR_OPENGL_ES_ENABLE_EXTENSION_NAME,
                                              XR_MNDX_EGL_ENABLE_EXTENSION_NAME};
// Enabled where offered. Their absence is no error; it only switches off what depends on them.
constexpr const char* WelcomeExtensions[] = {
    LocalFloorExtension,
    PicoControllersExtension,
    XR_EXT_HAND_TRACKING_EXTENSION_NAME,
    XR_FB_PASSTHROUGH_EXTENSION_NAME,
    XR_FB_FOVEATION_EXTENSION_NAME,
    XR_FB_FOVEATION_CONFIGURATION_EXTENSION_NAME,
    XR_FB_SWAPCHAIN_UPDATE_STATE_EXTENSION_NAME,
};
constexpr const char* NoRuntime = "No OpenXR runtime answers. Start the headset's runtime, or leave out --openxr.";

std::set<std::string> OfferedExtensions()
{
    std::uint32_t count = 0;
    // This first call is the test for a runtime, so its failure gets the message for the user
    // instead of the one from Check.
    if (XR_FAILED(xrEnumerateInstanceExtensionProperties(nullptr, 0, &count, nullptr)))
        throw std::runtime_error(NoRuntime);
    std::set<std::string> names;
    for (const auto& extension :
         Enumerate("list its extensions", XrExtensionProperties{XR_TYPE_EXTENSION_PROPERTIES},
                   [](auto... list) { return xrEnumerateInstanceExtensionProperties(nullptr, list...); }))
        names.insert(extension.extensionName);
    return names;
}

} // namespace

Session::Session()
{
    // The loader would report a missing runtime at length, where one line of ours is enough.
    setenv("XR_LOADER_DEBUG", "none", false);
    CreateInstance();
    KeepDriversLoaded();
    FindHeadset();
    CreateSession();
}

void Session::CreateInstance()
{
    const auto offered = OfferedExtensions();
    std::vector<const char*> names;
    for (const char* name : RequiredExtensions) {
        if (!offered.contains(name))
            throw std::runtime_error(fmt::format("The OpenXR runtime lacks {}, which the player needs.", name));
        names.push_back(name);
    }
    for (const char* name : WelcomeExtensions)
        if (offered.contains(name))
            names.push_back(name);
    // Holds the enabled names, not all the offered ones, so HasExtension tells what may really be
    // used.
    _extensions.insert(names.begin(), names.end());

    const XrInstanceCreateInfo info{
        .type = XR_TYPE_INSTANCE_CREATE_INFO,
        .applicationInfo = {.applicationName = "Nuvaro Player", .apiVersion = XR_MAKE_VERSION(1, 0, 0)},
        .enabledExtensionCount = static_cast<std::uint32_t>(names.size()),
        .enabledExtensionNames = names.data()};
    XrInstance instance = XR_NULL_HANDLE;
    if (XR_FAILED(xrCreateInstance(&info, &instance)))
        throw std::runtime_error(NoRuntime);
    _instance = {instance, xrDestroyInstance};
}

void Session::FindHeadset()
{
    const XrSystemGetInfo wanted{XR_TYPE_SYSTEM_GET_INFO, nullptr, XR_FORM_FACTOR_HEAD_MOUNTED_DISPLAY};
    Check(xrGetSystem(Instance(), &wanted, &_system), "find a headset");

    XrSystemHandTrackingPropertiesEXT hands{XR_TYPE_SYSTEM_HAND_TRACKING_PROPERTIES_EXT};
    XrSystemProperties properties{XR_TYPE_SYSTEM_PROPERTIES};
    // The struct may only be chained with the extension enabled. Otherwise it stays zeroed, and
    // hands count as not tracked.
    if (HasExtension(XR_EXT_HAND_TRACKING_EXTENSION_NAME))
        properties.next = &hands;
    Check(xrGetSystemProperties(Instance(), _system, &properties), "describe the headset");
    _tracksPosition = properties.trackingProperties.positionTracking;
    _tracksHands = hands.supportsHandTracking;
    Log::Info(Logs::OpenXR, "Headset: {}", properties.systemName);
}

void Session::CreateSession()
{
    // A session is refused unless this has been asked.
    XrGraphicsRequirementsOpenGLESKHR requirements{XR_TYPE_GRAPHICS_REQUIREMENTS_OPENGL_ES_KHR};
    // Functions of extensions are looked up through the instance at run time rather than linked.
    Check(Function<PFN_xrGetOpenGLESGraphicsRequirementsKHR>("xrGetOpenGLESGraphicsRequirementsKHR")(
              Instance(), _system, &requirements),
          "say which OpenGL ES it needs");

    XrGraphicsBindingEGLMNDX binding{XR_TYPE_GRAPHICS_BINDING_EGL_MNDX};
    binding.getProcAddress = [](const char* name) { return eglGetProcAddress(name); };
    // Both are those of the calling thread, so the context has to be current here before the
    // session is made.
    binding.display = eglGetCurrentDisplay();
    binding.context = eglGetCurrentContext();
    EGLint configId[] = {EGL_CONFIG_ID, 0, EGL_NONE};
    EGLint found = 0;
    // The binding wants the config itself, but a context only tells its number. That number is
    // written into the attribute list, which then matches just the one config: for number 7 the
    // list reads EGL_CONFIG_ID, 7, EGL_NONE.
    eglQueryContext(binding.display, binding.context, EGL_CONFIG_ID, &configId[1]);
    eglChooseConfig(binding.display, configId, &binding.config, 1, &found);

    const XrSessionCreateInfo info{XR_TYPE_SESSION_CREATE_INFO, &binding, 0, _system};
    _session = Make("start a session", xrDestroySession, xrCreateSession, Instance(), &info);
}

XrPath Session::Path(const std::string& text) const
{
    // Paths are numbers that the runtime gives out for a text, valid only within this instance. A
    // malformed text makes Check throw.
    XrPath path = XR_NULL_PATH;
    Check(xrStringToPath(Instance(), text.c_str(), &path), "name an input");
    return path;
}

} // namespace ViviruZI::Engine::OpenXr
