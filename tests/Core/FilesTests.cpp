/*
 * Checks how files are replaced, read and named, and how preferences survive errors. Faults are
 * put in by number: `FileFaults` makes the file operation with that number fail, so a test can hit
 * a chosen step or walk through all of them. Other tests watch the order of the operations or the
 * wording of the errors. The preferences tests show the same care one level up, for values that
 * must outlast a failed write or a broken file.
 */
#include "Core/Files/Files.h"
#include "Core/Files/SafeName.h"
#include "Core/Preferences.h"
#include "Core/Support/FileFaults.h"
#include "Core/Support/TempDirectory.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace ViviruZI::Testing {
namespace {

using testing::AnyOf;
using testing::ElementsAre;

TEST(FilesTest, ReplaceLeavesOldOrNewContentWhicheverOperationFails)
{
    // Fails the first operation, then the second and so on, each time in a new folder. The loop
    // ends with the first round in which `Replace` gets through without meeting its fault.
    for (int failing = 1;; ++failing) {
        const TempDirectory folder;
        const auto file = folder.Write("file", "old");
        FileFaults faults(failing);
        bool failed = false;
        try {
            Files::Replace(file, "new");
        } catch (const FileError&) {
            failed = true;
        }
        // The checks below use files themselves and must not meet the fault.
        faults.Stop();
        ASSERT_EQ(failed, faults.HasStruck());
        // A failed call may still leave the new content, since the sync that follows the rename
        // can fail too. A call that reports success must have left the new one. No temporary file
        // may remain in either case.
        EXPECT_THAT(Files::ReadAll(file), AnyOf("new", failed ? "old" : "new"));
        EXPECT_THAT(Files::ListFiles(folder.Path()), ElementsAre(file));
        if (!failed)
            break;
    }
}

TEST(FilesTest, ReplaceSyncsTheFileBeforeTheRenameAndTheFolderAfter)
{
    using enum Files::Operation;
    const TempDirectory folder;
    std::vector<Files::Operation> operations;
    const auto watching = Files::Intercept([&](Files::Operation operation, const Files::Path&) {
        operations.push_back(operation);
        // Reports no error, so the operation goes ahead and the whole sequence is seen.
        return 0;
    });
    Files::Replace(folder / "new/file", "content");
    // The file is synced before the rename so that a power cut cannot leave the final name on
    // content that never reached the disk; the sync after it makes the rename itself last.
    EXPECT_THAT(operations, ElementsAre(CreateDirectory, Sync, Create, Write, Sync, Rename, Sync));
}

TEST(FilesTest, UnreadableIsNotAbsent)
{
    const TempDirectory folder;
    EXPECT_EQ(Files::ReadIfExists(folder / "none"), std::nullopt);
    const auto file = folder.Write("file", "content");
    const FileFaults faults(1);
    // An error must not look like a missing file, or a caller would start afresh and write over
    // content that is still there.
    EXPECT_THROW(Files::ReadIfExists(file), FileError);
}

TEST(FilesTest, AFolderWhereAFileIsSaysSoOfTheFile)
{
    const TempDirectory folder;
    const auto file = folder.Write("data", "");
    const auto messageOf = [](const std::filesystem::path& directory) {
        try {
            Files::CreateDirectories(directory);
        } catch (const FileError& error) {
            return std::string(error.what());
        }
        return std::string("created");
    };
    EXPECT_EQ(messageOf(file),
              fmt::format("Could not create the folder '{}': it is a file, not a folder", file.string()));
    // When the obstacle is a parent further up, the message names both the folder asked for and
    // the file in its way.
    EXPECT_EQ(messageOf(file / "a" / "b"), fmt::format("Could not create the folder '{}': '{}' is a file, not a folder",
                                                       (file / "a" / "b").string(), file.string()));
    EXPECT_EQ(messageOf(folder / "a" / "b"), "created");
}

TEST(FilesTest, NamesFromOutsideCannotLeaveTheirFolder)
{
    using namespace std::string_view_literals;
    // The literals are views because a plain C string would end at the zero byte, and "a\0b" would
    // be tested as "a".
    for (const auto name : {"a/b"sv, "a\\b"sv, ".."sv, "."sv, "a\0b"sv})
        EXPECT_FALSE(IsSafeFileName(name)) << name;
    for (const auto name : {"12T", "pt-BR", "v1.2 é"})
        EXPECT_EQ(RequireSafeFileName(name), name);
}

TEST(PreferencesTest, KeepValuesAndTheirKindsAcrossARestart)
{
    const TempDirectory folder;
    {
        Preferences store(folder / "preferences.json");
        store.SetInt("int", 2);
        store.SetFloat("float", 2);
        store.SetString("text", "2");
        // Destroyed before `store`, as locals go in reverse order, so the store can still write
        // its values at the end of the scope after the failed flush.
        const FileFaults faults(1);
        EXPECT_FALSE(store.Flush());
    }
    const Preferences store(folder / "preferences.json");
    EXPECT_EQ(store.GetInt("int"), 2);
    EXPECT_EQ(store.GetFloat("float"), 2);
    EXPECT_EQ(store.GetString("text"), "2");
    // A text is not turned into a number, even when it reads like one, so the fallback is
    // returned.
    EXPECT_EQ(store.GetInt("text", -1), -1);
}

TEST(PreferencesTest, SetABrokenFileAside)
{
    const TempDirectory folder;
    const Preferences store(folder.Write("preferences.json", R"({"a": 1, )"));
    EXPECT_FALSE(store.HasKey("a"));
    // The broken file is kept under another name, so later writes to the preferences do not
    // destroy what might still be recovered from it.
    EXPECT_TRUE(Files::Exists(folder / "preferences.json.unreadable"));
}

} // namespace
} // namespace ViviruZI::Testing
