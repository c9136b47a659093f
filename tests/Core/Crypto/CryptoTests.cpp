/*
 * Checks the hashes, the random ids, the sealing of text and the file that holds the sealing key.
 * A sealer gets its key from a `FileKeyStore`, and two stores on one path share the key through
 * the file, which is how the tests play a restart. Sealed content is then altered byte by byte,
 * cut and rearranged, to show that an alteration is refused and, for content sealed in pieces,
 * which pieces are lost with it.
 */
#include "Core/Crypto/FileKeyStore.h"
#include "Core/Crypto/Hashes.h"
#include "Core/Crypto/Sealer.h"
#include "Core/Crypto/SecureRandom.h"
#include "Core/Files/Files.h"
#include "Core/Support/FileFaults.h"
#include "Core/Support/TempDirectory.h"

#include <gmock/gmock.h>

#include <map>

namespace ViviruZI::Testing {
namespace {

// Makes a new store on each call, so a second sealer for the same path has to take its key from
// the file and not from memory.
Sealer SealerWith(const std::filesystem::path& keyFile)
{
    return Sealer(std::make_shared<FileKeyStore>(keyFile));
}

TEST(Hashes, MatchThePublishedVectors)
{
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(HmacSha256Hex("Jefe", "what do ya want for nothing?"),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    // Five bytes make one full group of three and a rest of two, which is the case that ends in a
    // single "=".
    EXPECT_EQ(ToBase64("fooba"), "Zm9vYmE=");
}

TEST(SecureRandom, GuidsAreOfVersionFourAndDiffer)
{
    // The 4 that opens the third group is the version, and one of 8, 9, a or b at the start of the
    // fourth is the variant.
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
    // Sealing the same text twice gives different results, so sealed values cannot be compared to
    // find out whether their texts are equal.
    EXPECT_NE(sealer.Seal("top secret"), sealed);
    EXPECT_EQ(sealer.Unseal(sealed), "top secret");
    // An empty text comes back as an empty string, which a caller must keep apart from `nullopt`,
    // the answer for content that does not open.
    EXPECT_EQ(sealer.Unseal(sealer.Seal("")), "");
    // Content without the mark of a seal is passed through unchanged. The loop below therefore
    // starts after the first line: from there on, a flipped bit or a cut at any byte must give
    // `nullopt`.
    EXPECT_EQ(sealer.Unseal("plain text of an earlier version"), "plain text of an earlier version");
    EXPECT_EQ(SealerWith(temp / "other key").Unseal(sealed), std::nullopt);

    for (std::size_t at = sealed.find('\n') + 1; at < sealed.size(); ++at) {
        std::string flipped = sealed;
        flipped[at] ^= 1;
        EXPECT_EQ(sealer.Unseal(flipped), std::nullopt) << at;
        EXPECT_EQ(sealer.Unseal(sealed.substr(0, at)), std::nullopt) << at;
    }
}

/// Which pieces pass their check: "+" for one that passes, "-" for one that does not, and "!" at the end when the
/// content is not whole.
std::string Passing(const Sealer::Opened& opened)
{
    std::string marks;
    for (const auto& piece : opened.Pieces)
        marks += piece ? "+" : "-";
    // `IsWhole` is kept apart from the pieces because all of them can pass while the content as a
    // whole does not, as with bytes appended at the end: "+++!".
    return marks + (opened.IsWhole ? "" : "!");
}

TEST(Sealer, ChecksEachPieceOnItsOwnAndBindsItToItsPlaceAndItsSealing)
{
    const TempDirectory temp;
    const Sealer sealer = SealerWith(temp / "key");
    const std::vector<std::string_view> pieces{"[{\"a\": 1},", "{\"b\": 2},", "{\"c\": 3}]"};
    const std::string sealed = sealer.SealPieces(pieces);
    const std::string other = sealer.SealPieces(pieces);
    // Each piece is its length, its nonce, its cipher text and its tag.
    constexpr size_t Header = 16 + 16 + 4;
    // Holds where each piece begins and, as its last entry, where the content ends. The texts have
    // 10, 9 and 9 bytes and each piece adds 32, so the entries are 36, 78, 119 and 160; `pieceAt`
    // for index 1 takes 41 bytes from 78.
    std::vector<size_t> starts{Header};
    for (const auto piece : pieces)
        starts.push_back(starts.back() + 4 + 12 + piece.size() + 16);
    const auto pieceAt = [&](const std::string& stored, size_t index) {
        return stored.substr(starts[index], starts[index + 1] - starts[index]);
    };

    EXPECT_EQ(sealed.find("\"b\""), sealed.npos);
    EXPECT_EQ(sealer.Unseal(sealed), "[{\"a\": 1},{\"b\": 2},{\"c\": 3}]");
    EXPECT_EQ(Passing(sealer.Open(sealed)), "+++");
    EXPECT_EQ(sealer.Unseal(sealer.SealPieces({})), "");
    EXPECT_EQ(Passing(SealerWith(temp / "other key").Open(sealed)), "---!");

    // A change within a piece costs that piece alone; one of the header, every piece.
    for (size_t at = Header; at < sealed.size(); ++at) {
        std::string changed = sealed;
        changed[at] ^= 0x20;
        // The piece is the last one that starts at or before `at`. For 80 the first greater start
        // is 119 at index 2, which gives piece 1, and 80 - 78 = 2 marks a byte of its length.
        // `upper_bound` also puts a piece's first byte, 78, into piece 1.
        const size_t piece = static_cast<size_t>(std::ranges::upper_bound(starts, at) - starts.begin()) - 1;
        const bool isLength = at - starts[piece] < 4;
        const auto opened = sealer.Open(changed);
        EXPECT_FALSE(sealer.Unseal(changed)) << at;
        EXPECT_FALSE(opened.IsWhole) << at;
        // An assertion that stops the test, because the next line would otherwise index past the
        // end.
        ASSERT_GT(opened.Pieces.size(), piece) << at;
        EXPECT_FALSE(opened.Pieces[piece]) << at;
        for (size_t before = 0; before < piece; ++before)
            EXPECT_EQ(opened.Pieces[before], pieces[before]) << at;
        // A changed length loses its piece's end, and with it where the others begin.
        if (!isLength)
            EXPECT_EQ(opened.FailedCount(), 1u) << at;
    }
    // The rest of the header is shared by all pieces, so one changed bit in it must make each of
    // them fail.
    for (size_t at = sealed.find('\n') + 1; at < Header; ++at) {
        std::string changed = sealed;
        changed[at] ^= 1;
        EXPECT_EQ(sealer.Open(changed).FailedCount(), sealer.Open(changed).Pieces.size()) << at;
    }

    const std::string header = sealed.substr(0, Header);
    // Maps each change to the stored bytes and the marks expected for them. Swapped pieces fail
    // although their bytes are intact, while the third still passes in its own place. A piece from
    // the other sealing fails despite the same key, text and place. Whatever is missing after a
    // cut counts as one failed piece, so both cuts give "+-!" and not "+--!".
    const std::map<std::string, std::pair<std::string, std::string>> rearranged{
        {"swapped", {header + pieceAt(sealed, 1) + pieceAt(sealed, 0) + pieceAt(sealed, 2), "--+!"}},
        {"taken from another sealing", {header + pieceAt(sealed, 0) + pieceAt(other, 1) + pieceAt(sealed, 2), "+-+!"}},
        {"cut after the first", {header + pieceAt(sealed, 0), "+-!"}},
        {"cut within the second", {sealed.substr(0, Header + pieceAt(sealed, 0).size() + 20), "+-!"}},
        {"bytes appended", {sealed + "more", "+++!"}},
    };
    for (const auto& [change, expected] : rearranged) {
        EXPECT_EQ(Passing(sealer.Open(expected.first)), expected.second) << change;
        // `Unseal` is all or nothing: it refuses even the appended case, where each piece passes.
        EXPECT_FALSE(sealer.Unseal(expected.first)) << change;
    }
}

TEST(FileKeyStore, KeepsItsKeyFromOthersAndThroughAReadError)
{
    using std::filesystem::perms;
    const TempDirectory temp;
    const std::string key = FileKeyStore(temp / "config/key").Key();
    EXPECT_EQ(std::filesystem::status(temp / "config/key").permissions(), perms::owner_read | perms::owner_write);

    // A new store has no key in memory yet, so its first call must read the file, and the fault
    // strikes there. It has to throw: a fresh key made in place of the unreadable one would leave
    // everything sealed before impossible to open. The second call finds the old key again.
    FileKeyStore store(temp / "config/key");
    const FileFaults faults(1);
    EXPECT_THROW(store.Key(), FileError);
    EXPECT_EQ(store.Key(), key);
}

TEST(FileKeyStore, RemembersWhatWasSealedBesideItsKeyAndForNoOtherKey)
{
    using std::filesystem::perms;
    const TempDirectory temp;
    FileKeyStore(temp / "config/key").NoteSealed("pending attempts");
    FileKeyStore store(temp / "config/key");
    // Noted before by another store, so it must not be added twice; the file below holds the name
    // once.
    store.NoteSealed("pending attempts");
    store.NoteSealed("tokens");

    EXPECT_TRUE(FileKeyStore(temp / "config/key").HasSealed("pending attempts"));
    EXPECT_TRUE(FileKeyStore(temp / "config/key").HasSealed("tokens"));
    // Names are compared as whole lines, so the beginning of a noted name does not count.
    EXPECT_FALSE(FileKeyStore(temp / "config/key").HasSealed("pending"));
    EXPECT_FALSE(FileKeyStore(temp / "config/other").HasSealed("pending attempts"));
    EXPECT_EQ(Files::ReadAll(temp / "config/key.sealed"), "pending attempts\ntokens\n");
    EXPECT_EQ(std::filesystem::status(temp / "config/key.sealed").permissions(),
              perms::owner_read | perms::owner_write);
    // The list keeps one name to a line, and a name with a line break would read back as two.
    EXPECT_THROW(store.NoteSealed("two\nlines"), std::invalid_argument);
}

TEST(FileKeyStore, AListCutShortIsEndedBeforeItIsAddedTo)
{
    const TempDirectory temp;
    // The last line has no line break, as after a write that was cut off. Without ending it first,
    // the next name would be joined to it as "pending attpending attempts" and never be found. The
    // fragment stays as a line of its own, and the second name then needs no extra break.
    Files::Replace(temp / "config/key.sealed", "tokens\npending att");
    FileKeyStore store(temp / "config/key");
    EXPECT_FALSE(store.HasSealed("pending attempts"));
    store.NoteSealed("pending attempts");
    store.NoteSealed("codes");

    EXPECT_EQ(Files::ReadAll(temp / "config/key.sealed"), "tokens\npending att\npending attempts\ncodes\n");
    EXPECT_TRUE(FileKeyStore(temp / "config/key").HasSealed("pending attempts"));
    EXPECT_TRUE(FileKeyStore(temp / "config/key").HasSealed("tokens"));
}

} // namespace
} // namespace ViviruZI::Testing
