#include "MigrationFixture.h"

#include "Application/Migration/VrLegacyMigrationService.h"
#include "Core/Crypto/FileKeyStore.h"
#include "Core/Crypto/Sealer.h"
#include "Platform/Adapters/FileTokenStorageAdapter.h"
#include "Platform/Adapters/LocalFileSystemAdapter.h"
#include "Platform/Attempts/AttemptQueue.h"
#include "Platform/Internal/StorageService.h"

namespace ViviruZI::Testing {

MigrationFixture::MigrationFixture()
    : Runtime(Engine::RuntimeOptions{.DrawOnlyForCapture = true, .DataRoot = Folder / "data"})
{
    UseInternalFolder(Folder / "internal");
    Adapters.FileSystem = std::make_shared<Platform::LocalFileSystemAdapter>(Folder / "data");
    OpenKeyStore();
}

void MigrationFixture::OpenKeyStore()
{
    const auto keys = std::make_shared<FileKeyStore>(Folder / "key");
    keys->Key();
    Adapters.Sealer = std::make_shared<Sealer>(keys);
    Adapters.TokenStorage = std::make_shared<Platform::FileTokenStorageAdapter>(Adapters.FileSystem, Adapters.Sealer);
}

MigrationFixture::~MigrationFixture()
{
    UseInternalFolder({});
    Application::VrLegacyMigrationService::Initialize();
}

void MigrationFixture::Wipe()
{
    for (const char* name : {"data", "internal"}) {
        std::filesystem::remove_all(Folder / name);
        std::filesystem::create_directory(Folder / name);
    }
    // The key stays, but what it has sealed is forgotten with the data.
    std::filesystem::remove(Folder / "key.sealed");
    OpenKeyStore();
    Prefs.emplace();
    Logs.Clear();
}

void MigrationFixture::UseInternalFolder(const Path& folder)
{
    Storage = std::make_shared<Engine::SimulatedStorage>(Folder / "data", folder);
    Storage->FreeBytes = int64_t{1} << 40;
    Engine::Device::Current().Android().Storage = Storage;
}

void MigrationFixture::Write(const Tree& files) const
{
    for (const auto& [name, content] : files)
        Files::SetModificationTime(Folder.Write(name, content), *DateTime::Parse("2023-04-05T06:07:08.5Z"));
}

MigrationFixture::Tree MigrationFixture::Read(const Path& folder) const
{
    Tree files;
    for (const auto& file : Files::ListFilesRecursively(Folder / folder))
        files[file.lexically_relative(Folder / folder).string()] =
            Adapters.Sealer->Unseal(Files::ReadAll(file)).value();
    return files;
}

std::vector<PendingAttempt> MigrationFixture::Queue()
{
    const auto storage =
        std::make_shared<Platform::StorageService>(Adapters.FileSystem, Folder / "data", Adapters.Sealer);
    return Runtime.Loop().Await(std::make_shared<Platform::AttemptQueue>(storage)->ListAsync());
}

Subscription MigrationFixture::Fail(Files::Operation operation, std::string part)
{
    return Files::Intercept([=](Files::Operation asked, const Path& path) {
        return asked == operation && path.string().find(part) != std::string::npos ? EIO : 0;
    });
}

} // namespace ViviruZI::Testing
