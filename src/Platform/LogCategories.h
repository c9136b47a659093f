#pragma once

#include "Core/LogCategories.h"

/// The categories that this part of the program writes its log lines under, each once.
namespace ViviruZI::Platform::Logs {

using Core::Logs::Http;
using Core::Logs::Remote;
/// The classroom's coordinator, its device service and the scenario status it reports: parts of the classroom's lines.
inline constexpr Log::Category Coordinator{"Remote", "Coordinator"};
inline constexpr Log::Category RemoteDeviceService{"Remote", "DeviceService"};
inline constexpr Log::Category ScenarioStatusReporter{"Remote", "ScenarioStatusReporter"};
using Core::Logs::Roleplay;
using Core::Logs::Voice;
inline constexpr Log::Category Api{"api"};
inline constexpr Log::Category AttemptQueueDiag{"AttemptQueueDiag"};
inline constexpr Log::Category AttemptStateReporter{"AttemptStateReporter", Log::Category::Tag::Labelled};
inline constexpr Log::Category CohortService{"CohortService", Log::Category::Tag::Labelled};
inline constexpr Log::Category ContentService{"ContentService", Log::Category::Tag::Labelled};
inline constexpr Log::Category DeviceService{"DeviceService", Log::Category::Tag::Labelled};
inline constexpr Log::Category EventService{"EventService", Log::Category::Tag::Labelled};
inline constexpr Log::Category FileTokenStorage{"FileTokenStorage"};
inline constexpr Log::Category GetScenariosWithStatusAsync{"GetScenariosWithStatusAsync", Log::Category::Tag::Labelled};
inline constexpr Log::Category LocalFileSystem{"LocalFileSystem"};
inline constexpr Log::Category NetworkChecker{"NetworkChecker"};
inline constexpr Log::Category Reconcile{"Reconcile", Log::Category::Tag::Labelled};
inline constexpr Log::Category Reconciliation{"Reconciliation", Log::Category::Tag::Labelled};
inline constexpr Log::Category Recovery{"Recovery", Log::Category::Tag::Labelled};
inline constexpr Log::Category RemoteWakeDiag{"RemoteWakeDiag"};
inline constexpr Log::Category RoleplayService{"RoleplayService", Log::Category::Tag::Labelled};
inline constexpr Log::Category ValidateCache{"ValidateCache", Log::Category::Tag::Labelled};
/// Lines that read as they stand, with no tag before them.
inline constexpr Log::Category Plain{"Platform", Log::Category::Tag::Hidden};

} // namespace ViviruZI::Platform::Logs
