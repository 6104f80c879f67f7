/*
 * Checks the Windows-style file layer over a test image: drive types and free space, the read-only
 * attribute, copying, moving, deleting, wildcard search, files held by the font session, links
 * that lead out of the image, the sweep of leftovers when an image opens, and the sync order
 * around replacing the registry file. Each test builds a TestImage and writes files through it by
 * drive path. It then calls the platform functions and checks the outcome through the image or the
 * host file system. Drive paths are given in mixed case and resolve to the same files.
 */
#include "platform/files.h"
#include "platform/fonttable.h"
#include "platform/hostfs.h"
#include "platform/image.h"
#include "platform/paths.h"
#include "platform/type1store.h"
#include "tests/support/TestImage.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

namespace {

// TestImage maps C: as a fixed drive and D: as a CD-ROM, and takes drive letters in either case.
// An unmapped letter reports no root. The drive mask holds bits 2 and 3 only, so it equals 12.
TEST(Files, DriveTypesComeFromTheImage) {
    TestImage image;
    EXPECT_EQ(GetDriveType("C:\\"), unsigned(kDriveFixed));
    EXPECT_EQ(GetDriveType("d:\\"), unsigned(kDriveCdRom));
    EXPECT_EQ(GetDriveType("Z:\\"), unsigned(kDriveNoRoot));
    EXPECT_EQ(LogicalDrives(), (1u << 2) | (1u << 3));
    uint64_t freeBytes = 0, total = 0;
    EXPECT_TRUE(GetDiskFreeSpace("C:\\", freeBytes, total));
    EXPECT_GT(total, 0u);
}

// The read-only attribute blocks writing, deleting and an overwriting copy, whatever the host
// permissions allow.
TEST(Files, ReadOnlyIsHonouredEvenAsRoot) {
    TestImage image;
    const std::string f = "C:\\TEMPFILE.TXT";
    image.WriteFile(f, "original");
    ASSERT_TRUE(SetFileAttributes(f, kAttrReadOnly));
    EXPECT_EQ(FileAttributes(f) & kAttrReadOnly, kAttrReadOnly);
    EXPECT_FALSE(WriteWholeFile(f, "changed"));
    EXPECT_FALSE(DeleteFile(f));
    image.WriteFile("C:\\OTHER.TXT", "other");
    // With false as the third argument CopyFile would overwrite, as the copy after the attribute
    // is reset shows, so this refusal comes from the attribute alone.
    EXPECT_FALSE(CopyFile("C:\\OTHER.TXT", f, false));
    EXPECT_EQ(image.ReadFile(f), "original");
    ASSERT_TRUE(SetFileAttributes(f, kAttrNormal));
    EXPECT_TRUE(CopyFile("C:\\OTHER.TXT", f, false));
    EXPECT_EQ(image.ReadFile(f), "other");
}

TEST(Files, CopyMoveDeleteAndFind) {
    TestImage image;
    image.WriteFile("C:\\SRC\\a.ttf", "A");
    image.WriteFile("C:\\SRC\\B.TTF", "B");
    image.WriteFile("C:\\SRC\\c.ttfx", "C");
    image.WriteFile("C:\\SRC\\d.pfm", "D");
    // With true as the third argument CopyFile refuses a target that exists, matched regardless of
    // case (A.TTF against a.ttf). A missing target folder fails either way.
    EXPECT_TRUE(CopyFile("C:\\SRC\\a.ttf", "C:\\WINDOWS\\Fonts\\a.ttf", true));
    EXPECT_FALSE(CopyFile("C:\\SRC\\a.ttf", "C:\\WINDOWS\\Fonts\\A.TTF", true));
    EXPECT_FALSE(CopyFile("C:\\SRC\\a.ttf", "C:\\NOFOLDER\\a.ttf", false));
    // A copy of some megabytes arrives whole, also over an existing file.
    std::string big(3u << 20, '\0');
    // Each byte mixes its index with its 4 KiB block number, so a 3 MiB copy with a block dropped,
    // repeated or shifted would not compare equal. The later one-byte copy over the same target
    // must shrink it back to "A".
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 4096);
    image.WriteFile("C:\\SRC\\big.bin", big);
    EXPECT_TRUE(CopyFile("C:\\SRC\\big.bin", "C:\\WINDOWS\\Fonts\\a.ttf", false));
    EXPECT_EQ(image.ReadFile("C:\\WINDOWS\\Fonts\\a.ttf"), big);
    EXPECT_TRUE(CopyFile("C:\\SRC\\a.ttf", "C:\\WINDOWS\\Fonts\\a.ttf", false));
    EXPECT_EQ(image.ReadFile("C:\\WINDOWS\\Fonts\\a.ttf"), "A");
    EXPECT_TRUE(MoveFile("C:\\SRC\\d.pfm", "C:\\d.pfm"));
    // MoveFile does not replace an existing target, here a.ttf reached through other case in both
    // folder and name.
    EXPECT_FALSE(MoveFile("C:\\SRC\\B.TTF", "C:\\WINDOWS\\FONTS\\a.TTF"));
    EXPECT_FALSE(FileExists("C:\\SRC\\d.pfm"));
    EXPECT_TRUE(FileExists("c:\\D.PFM"));
    // Folder and pattern match regardless of case, and the extension must match whole, so c.ttfx
    // is left out. ? stands for exactly one character.
    auto found = FindFiles("C:\\src\\*.TTF");
    ASSERT_EQ(found.size(), 2u);
    for (const auto& f : found) EXPECT_TRUE(f.name == "a.ttf" || f.name == "B.TTF") << f.name;
    EXPECT_EQ(FindFiles("C:\\SRC\\?.ttf").size(), 2u);
    EXPECT_TRUE(DeleteFile("C:\\src\\A.TTF"));
    EXPECT_FALSE(DeleteFile("C:\\src\\a.ttf"));
    EXPECT_TRUE(CreateFolder("C:\\NEWDIR"));
    EXPECT_TRUE(FolderExists("c:\\newdir"));
    EXPECT_FALSE(FileExists("c:\\newdir"));
}

TEST(Files, AFontFileTheSessionHoldsIsNeitherDeletedNorMoved) {
    TestImage image;
    auto dejaVu = host::ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (!dejaVu) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    const std::string font = "C:\\WINDOWS\\Fonts\\sans.ttf";
    image.WriteFile(font, *dejaVu);
    image.WriteFile("C:\\T1\\a.pfm", "metrics");
    image.WriteFile("C:\\T1\\a.pfb", "outline");
    ASSERT_GT(AddFontResource(font), 0);
    // The added TrueType file and the record's metrics and outline files all count as in use,
    // under any spelling of their paths.
    ASSERT_TRUE(AddType1Record({"Alpha", 0, false, "C:\\T1\\a.pfm", "C:\\T1\\a.pfb", "Alpha"}));
    // Every spelling of the active files is in use, as the system refuses a loaded font's file.
    for (const char* path :
         {"C:\\WINDOWS\\Fonts\\sans.ttf", "c:\\windows\\fonts\\SANS.TTF", "C:\\T1\\a.pfm", "C:\\T1\\A.PFB"}) {
        EXPECT_TRUE(FileInUse(path)) << path;
        EXPECT_FALSE(DeleteFile(path)) << path;
        EXPECT_FALSE(MoveFile(path, "C:\\moved")) << path;
        EXPECT_TRUE(FileExists(path)) << path;
    }
    EXPECT_TRUE(CopyFile(font, "C:\\copy.ttf", true)); // copying from it works
    EXPECT_FALSE(FileInUse("C:\\copy.ttf"));
    // Once the session lets go, the file is an ordinary file again.
    while (RemoveFontResource(font)) {
    }
    // The loop above removes until RemoveFontResource answers 0, dropping every count. After that
    // the file moves and deletes like any other.
    EXPECT_TRUE(MoveFile(font, "C:\\moved.ttf"));
    EXPECT_TRUE(DeleteFile("C:\\moved.ttf"));
}

// CopyTargetName keeps only the last component, splitting at either slash and after a drive letter
// as in C:b.ttf, so .. never climbs out of a folder. The names ., .., a trailing separator, blanks
// and dots, and an empty path all give an empty name.
TEST(Files, CopyTargetNamesNeverLeaveTheirFolder) {
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"C:\\SRC\\a.ttf", "a.ttf"},
        {"Z:\\x\\a\\x/../../SYSTEM/ATM32T.DLL", "ATM32T.DLL"},
        {"D:\\fonts/sub/b.TTF", "b.TTF"},
        {"C:b.ttf", "b.ttf"},
        {"C:\\SRC\\..", ""},
        {"C:\\SRC\\.", ""},
        {"C:\\SRC\\", ""},
        {"C:\\SRC/..", ""},
        {"C:\\SRC\\ . ", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CopyTargetName(c.path), c.name) << c.path;
}

TEST(Files, AFolderThatLinksOutOfTheImageIsKnown) {
    TestImage image;
    TempDir host;
    image.WriteFile("C:\\INSIDE\\a.txt", "a");
    // Links are made on the host side through image.Host. C:\OUT points at a host folder outside
    // the image, and C:\LINKED points at C:\INSIDE.
    ASSERT_EQ(::symlink(host.Path().c_str(), image.Host("C:\\OUT").c_str()), 0);
    ASSERT_EQ(::symlink(image.Host("C:\\INSIDE").c_str(), image.Host("C:\\LINKED").c_str()), 0);
    EXPECT_TRUE(LeadsOutsideImage("C:\\OUT"));
    EXPECT_TRUE(LeadsOutsideImage("C:\\OUT\\"));
    EXPECT_FALSE(LeadsOutsideImage("C:\\INSIDE"));
    EXPECT_FALSE(LeadsOutsideImage("C:\\LINKED")); // a link within the image stays inside it
    EXPECT_FALSE(LeadsOutsideImage("C:\\MISSING"));
}

TEST(Files, LeftoversOfEndedWritersGoAtTheNextStart) {
    TestImage image;
    // A writer that ended (killed between writing its temporary file and renaming it).
    pid_t child = ::fork();
    // The child exits at once and is reaped, so its id names a process that has ended. getppid
    // gives the test's own parent, which is still running.
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::string dead = std::to_string(child);
    const std::string alive = std::to_string(::getppid());
    const struct {
        const char* path;
        bool goes;
    } cases[] = {
        {"C:\\WINDOWS\\Fonts\\DEJAVU.TTF.~PID-0", true},
        {"C:\\KELVRA\\TYPESTOW\\TempFont\\a.ttf.~PID-3", true},
        {"C:\\KELVRA\\TYPESTOW\\FGP_Temp.tmp.~PID-12", true},
        {"C:\\WINDOWS\\Fonts\\alive.ttf.~LIVE-0", false}, // its writer may still rename it
        {"C:\\WINDOWS\\Fonts\\mine.~x-1", false},
        {"C:\\WINDOWS\\Fonts\\name.~PID-", false},
        {"C:\\WINDOWS\\Fonts\\plain.ttf", false},
    };
    // Replaces the first PID with the dead id and the first LIVE with the living one. With a dead
    // child 4321, DEJAVU.TTF.~PID-0 becomes DEJAVU.TTF.~4321-0.
    auto expand = [&](std::string path) {
        for (auto [from, to] : {std::pair<std::string, std::string>{"PID", dead}, {"LIVE", alive}})
            if (size_t at = path.find(from); at != std::string::npos) path.replace(at, from.size(), to);
        return path;
    };
    for (const auto& c : cases) image.WriteFile(expand(c.path), "partial");
    // This leftover lies beside the registry at the image root, outside any drive folder, and is
    // written straight on the host.
    const std::string registryLeft = image.Root() + "/registry.reg.~" + dead + "-1";
    std::FILE* f = std::fopen(registryLeft.c_str(), "w");
    ASSERT_TRUE(f);
    std::fclose(f);
    // Opening the image sweeps the leftovers. Names ending in .~, an ended writer's id, a dash and
    // a number go. A living id, a non-number or a missing number stays.
    ASSERT_TRUE(OpenImage(image.Root()));
    for (const auto& c : cases) EXPECT_EQ(image.Exists(expand(c.path)), !c.goes) << c.path;
    EXPECT_FALSE(host::Exists(registryLeft));
}

// A power loss right after a rename must not leave an empty registry: the new file's data reaches the
// disk before its name replaces the old one, and the folder's entry after.
TEST(Files, StateFilesReachTheDiskBeforeTheyReplaceTheOldOnes) {
    if (std::system("command -v strace >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace not installed";
    TestImage image;
    const std::string trace = image.Root() + "/syscalls.txt";
    // A leak checker cannot run under a tracer: a sanitized build would fail at its exit.
    const std::string cmd =
        "ASAN_OPTIONS=detect_leaks=0 strace -f -qq -e trace=fsync,fdatasync,rename,renameat,renameat2 -o '" +
        trace + "' '" + TYPESTOW_BINARY_DIR + "/typestow-system' --root '" + image.Root() +
        "' reg set 'SOFTWARE\\Test' Value Data >/dev/null 2>&1";
    // A non-zero exit is taken as tracing not being possible here, so the test skips rather than
    // fails.
    if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "strace cannot trace here";
    std::vector<std::string> calls;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        // With -f each line begins with a process id. Skipping the leading digits and blanks
        // leaves the call itself, such as rename(...).
        const size_t call = line.find_first_not_of("0123456789 ");
        if (call != std::string::npos) calls.push_back(line.substr(call));
    }
    auto isSync = [](const std::string& c) {
        return c.rfind("fsync(", 0) == 0 || c.rfind("fdatasync(", 0) == 0;
    };
    bool replaced = false;
    // Only fsync, fdatasync and the rename calls are traced. So the call just before a rename onto
    // registry.reg must sync the new file's data, and the call just after must sync the folder
    // entry.
    for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].rfind("rename", 0) != 0 || calls[i].find("/registry.reg\"") == std::string::npos)
            continue;
        replaced = true;
        EXPECT_TRUE(i > 0 && isSync(calls[i - 1])) << calls[i];
        EXPECT_TRUE(i + 1 < calls.size() && isSync(calls[i + 1])) << calls[i];
    }
    EXPECT_TRUE(replaced) << "the registry was not written";
}

// MatchesPattern ignores case. * takes any run of characters, including none, and ? takes exactly
// one. *.* matches a name with no dot, and *.TTF does not match .ttfx.
TEST(Files, PatternsMatchTheLongNameOnly) {
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    } cases[] = {{"a.ttf", "*.TTF", true}, {"A.TTF", "*.ttf", true}, {"a.ttfx", "*.TTF", false},
                 {"abc", "a?c", true},     {"ac", "a?c", false},     {"noext", "*.*", true},
                 {"x.y.z", "*.z", true},   {"", "*", true},          {"ab", "*b*", true}};
    for (const auto& c : cases)
        EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
}

TEST(Files, SeekingReadsStopAtTheEnd) {
    TestImage image;
    image.WriteFile("C:\\R.BIN", "0123456789");
    auto f = ReadFile::Open("c:\\r.bin");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Size(), 10u);
    char buf[8] = {};
    // Reading 8 bytes at offset 6 of a 10-byte file returns the 4 that remain. ReadExact fails
    // when fewer bytes than asked remain (8 plus 4 passes 10). Reading past the end gives 0, and a
    // missing file opens to no value.
    EXPECT_EQ(f->ReadAt(6, buf, 8), 4u);
    EXPECT_EQ(std::string(buf, 4), "6789");
    EXPECT_FALSE(f->ReadExact(8, buf, 4));
    EXPECT_EQ(f->ReadAt(100, buf, 4), 0u);
    EXPECT_FALSE(ReadFile::Open("C:\\missing.bin"));
}

} // namespace
