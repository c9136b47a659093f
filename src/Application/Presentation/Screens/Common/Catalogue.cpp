/*
 * Gets the content snapshot and single scenarios from the content service, and looks up entries in
 * a snapshot. The lookups return pointers into the snapshot, so a caller must hold on to its
 * `Catalogue` for as long as it uses them.
 */
#include "Application/Presentation/Screens/Common/Catalogue.h"

#include "Application/LogCategories.h"
#include "Core/Async/Combinators.h"
#include "Core/Log.h"
#include "Data/Lookup/ScenarioExtensions.h"
#include "Platform/PlatformClient.h"
#include "Platform/Services/IContentService.h"
#include "Platform/Services/IDownloadService.h"

#include <algorithm>

namespace ViviruZI::Application {

using Platform::ContentSnapshot;

Task<Catalogue> LoadCatalogueAsync(std::shared_ptr<Platform::PlatformClient> platform, CancellationToken token)
{
    const auto content = platform->Content();
    if (auto current = content->CurrentContent())
        co_return current;
    try {
        co_return co_await content->FetchContentSnapshotAsync(token);
    } catch (const OperationCanceled&) {
        // Only cancellation becomes null here; any other exception passes to the awaiting caller.
        co_return nullptr;
    }
}

// The parameters are taken by value because the coroutine may outlive the caller's own copies.
Task<Result<ScenarioData>> FetchScenarioAsync(std::shared_ptr<Platform::PlatformClient> platform,
                                              ScenarioSummary summary, CancellationToken token)
{
    auto fetched = co_await WithCancellation(platform->Content()->GetScenarioByIdAsync(summary.Id, token), token);
    if (!fetched.IsSuccess)
        co_return fetched;

    // Keys are compared, not ids: an answer with another `Id` but the same key is accepted.
    const auto asked = GetKey(summary);
    if (const auto answered = GetKey(fetched.Value); answered != asked) {
        Log::Warning(Logs::Catalogue, "Asked for scenario {} of {}, the platform answered with {} of {}", summary.Id,
                     asked.Value, fetched.Value.Id, answered.Value);
        co_return Result<ScenarioData>::Failure("The platform answered with another scenario");
    }
    co_return fetched;
}

const ScenarioSummary* FindScenario(const ContentSnapshot& catalogue, const std::string& keyValue)
{
    for (const auto& entry : catalogue.ScenariosWithStatus) {
        if (GetKey(entry.Scenario).Value == keyValue)
            return &entry.Scenario;
    }
    return nullptr;
}

const ClientData* FindClient(const ContentSnapshot& catalogue, const std::optional<ClientRef>& client)
{
    const auto found = std::ranges::find(catalogue.Clients, IdOf(client), &ClientData::Id);
    // The search runs even without a reference, so `client` is checked as well, lest an empty id
    // match an entry.
    return client && found != catalogue.Clients.end() ? &*found : nullptr;
}

// Empty without a reference, for an unknown client, and for one that has no title.
std::string ClientName(const ContentSnapshot& catalogue, const std::optional<ClientRef>& client)
{
    const auto* found = FindClient(catalogue, client);
    return found ? found->AppTitle.value_or("") : "";
}

} // namespace ViviruZI::Application
