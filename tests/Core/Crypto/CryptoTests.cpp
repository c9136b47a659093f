#include "Core/Crypto/FileKeyStore.h"
#include "Core/Crypto/Hashes.h"
#include "Core/Crypto/Sealer.h"
#include "Core/Crypto/SecureRandom.h"
#include "Core/Files/Files.h"
#include "Core/Support/FileFaults.h"
#include "Core/Support/TempDirectory.h"

#include <gmock/gmock.h>

namespace ViviruZI::Testing {
namespace {

Sealer SealerWith(const std::filesystem::path& keyFile)
{
    return Sealer(std::make_shared<FileKeyStore>(keyFile));
}

TEST(Hashes, MatchThePublishedVectors)
{
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(HmacSha256Hex("Jefe", "what do ya want for nothing?"),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    EXPECT_EQ(ToBase64("fooba"), "Zm9vYmE=");
}

TEST(SecureRandom, GuidsAreOfVersionFourAndDiffer)
{
    EXPECT_THAT(NewGuid(),
                testing::MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
    EXPECT_NE(NewGuidDigits(), NewGuidDigits());
}

TEST(Sealer, OpensOnlyWhatIsIntactAndItsOwn)
{
    const TempDirectory temp;
    const std::string sealed = SealerWith(temp / "key").Seal("top secret");
    const Sealer sealer = SealerWith(temp / "key");

    EXPECT_EQ(sealed.find("secret"), sealed.npos);
    EXPECT_NE(sealer.Seal("top secret"), sealed);
    EXPECT_EQ(sealer.Unseal(sealed), "top secret");
    EXPECT_EQ(sealer.Unseal(sealer.Seal("")), "");
    EXPECT_EQ(sealer.Unseal("plain text of an earlier version"), "plain text of an earlier version");
    EXPECT_EQ(SealerWith(temp / "other key").Unseal(sealed), std::nullopt);

    for (std::size_t at = sealed.find('\n') + 1; at < sealed.size(); ++at) {
        std::string flipped = sealed;
        flipped[at] ^= 1;
        EXPECT_EQ(sealer.Unseal(flipped), std::nullopt) << at;
        EXPECT_EQ(sealer.Unseal(sealed.substr(0, at)), std::nullopt) << at;
    }
}

TEST(FileKeyStore, KeepsItsKeyFromOthersAndThroughAReadError)
{
    using std::filesystem::perms;
    const TempDirectory temp;
    const std::string key = FileKeyStore(temp / "config/key").Key();
    EXPECT_EQ(std::filesystem::status(temp / "config/key").permissions(), perms::owner_read | perms::owner_write);

    FileKeyStore store(temp / "config/key");
    const FileFaults faults(1);
    EXPECT_THROW(store.Key(), FileError);
    EXPECT_EQ(store.Key(), key);
}

} // namespace
} // namespace ViviruZI::Testing
