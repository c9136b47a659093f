#pragma once

#include "Platform/Content/Catalogue.h"

/// The two ways of holding the catalogue's disk cache against the platform.
namespace ViviruZI::Platform::CacheChecks {

/// Decides with one small request whether the cache may be shown, and if so makes it the current content. Never fails.
Task<CacheValidationResult> ValidateAsync(std::shared_ptr<Catalogue> catalogue, CancellationToken token);

/// Fetches the three lists and tells which of them differ from what was cached.
Task<Result<ContentChanges>> CheckForChangesAsync(std::shared_ptr<Catalogue> catalogue, CancellationToken token);

} // namespace ViviruZI::Platform::CacheChecks
