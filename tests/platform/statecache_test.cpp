// The caches of image state: every change on disk is seen, whoever made it and however soon after
// the last read; damaged stored facts are ignored; case-insensitive look-ups follow the folder.
#include "platform/files.h"
#include "platform/fonttable.h"
#include "platform/hostfs.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "platform/statecache.h"
#include "tests/support/FontFixtures.h"
#include "tests/support/TestImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace platform;
using fixtures::DejaVuFont;

namespace {

// Runs `work` in a child process (a separate copy of every cache) and waits for it.
void InOtherProcess(const std::function<void()>& work) {
    pid_t child = ::fork();
    if (child == 0) {
        work();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Overwrites a file in place (same inode, same size) and puts its modification time back, as a
// careless editor might: only the change time tells.
void RewriteInPlaceKeepingDate(const std::string& hostPath, const std::string& from, const std::string& to) {
    ASSERT_EQ(from.size(), to.size());
    struct stat st {};
    ASSERT_EQ(::stat(hostPath.c_str(), &st), 0);
    std::string bytes = host::ReadFile(hostPath).value_or(std::string());
    size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, from.size(), to);
    int fd = ::open(hostPath.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), 0), ssize_t(bytes.size()));
    ::close(fd);
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, hostPath.c_str(), times, 0), 0);
}

std::string QueryOrEmpty(const std::string& key, const std::string& name) {
    std::string out;
    return reg::QueryString(key, name, out) == kRegOk ? out : std::string();
}

// A change of the registry or of a profile is seen by the next read: made by another process, made
// in place with the date put back, made long after the last read or at once.
TEST(StateCache, RegistryAndProfileChangesOnDiskAreSeen) {
    TestImage image;
    const std::string key = "SOFTWARE\\Cache";
    ASSERT_EQ(reg::SetString(key, "v", "one"), kRegOk);
    ASSERT_TRUE(profile::Write("CACHE.INI", "S", std::string("k"), std::string("one")));
    EXPECT_EQ(QueryOrEmpty(key, "v"), "one");
    EXPECT_EQ(profile::GetString("CACHE.INI", "S", "k"), "one");

    InOtherProcess([&] {
        reg::SetString(key, "v", "two");
        profile::Write("CACHE.INI", "S", std::string("k"), std::string("two"));
    });
    EXPECT_EQ(QueryOrEmpty(key, "v"), "two");
    EXPECT_EQ(profile::GetString("CACHE.INI", "S", "k"), "two");

    // Left alone long enough for its date to be trusted, then changed in place behind our back.
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_EQ(QueryOrEmpty(key, "v"), "two");
    EXPECT_EQ(profile::GetString("CACHE.INI", "S", "k"), "two");
    RewriteInPlaceKeepingDate(CurrentImage().RegistryPath(), "\"v\"=\"two\"", "\"v\"=\"six\"");
    RewriteInPlaceKeepingDate(*HostPath("C:\\WINDOWS\\CACHE.INI"), "k=two", "k=six");
    EXPECT_EQ(QueryOrEmpty(key, "v"), "six");
    EXPECT_EQ(profile::GetString("CACHE.INI", "S", "k"), "six");

    // At once, in place, with the same size and date.
    RewriteInPlaceKeepingDate(CurrentImage().RegistryPath(), "\"v\"=\"six\"", "\"v\"=\"ten\"");
    EXPECT_EQ(QueryOrEmpty(key, "v"), "ten");
}

// Inside a read scope the image stands still for other programs, but never for this one's writes.
TEST(StateCache, ReadScopeSeesThisProcessesOwnWrites) {
    TestImage image;
    const std::string key = "SOFTWARE\\Scope";
    ASSERT_EQ(reg::SetString(key, "v", "before"), kRegOk);
    {
        ReadScope scope;
        EXPECT_EQ(QueryOrEmpty(key, "v"), "before");
        ASSERT_EQ(reg::SetString(key, "v", "after"), kRegOk);
        EXPECT_EQ(QueryOrEmpty(key, "v"), "after");
        ASSERT_TRUE(profile::Write("SCOPE.INI", "S", std::string("k"), std::string("1")));
        EXPECT_EQ(profile::GetInt("SCOPE.INI", "S", "k", 0), 1u);
    }
    InOtherProcess([&] { reg::SetString(key, "v", "other"); });
    EXPECT_EQ(QueryOrEmpty(key, "v"), "other");
}

// A name in another case resolves to the first entry of the folder listing that has it, also after
// the folder changed, at once or later.
TEST(StateCache, CaseInsensitiveLookUpFollowsTheFolder) {
    TestImage image;
    image.WriteFile("C:\\LOOK\\keep.txt", "x");
    const std::string dir = image.Host("C:\\LOOK");
    auto firstListed = [&](const std::string& upper) {
        std::string first;
        DIR* d = ::opendir(dir.c_str());
        while (dirent* e = ::readdir(d)) {
            std::string n = e->d_name;
            std::string u = n;
            std::transform(u.begin(), u.end(), u.begin(), ::toupper);
            if (first.empty() && u == upper) first = n;
        }
        ::closedir(d);
        return first.empty() ? std::string() : dir + "/" + first;
    };
    auto resolved = [&] { return HostPath("C:\\LOOK\\FONT.TTF").value_or(std::string()); };

    host::WriteFileAtomic(dir + "/Font.ttf", "a");
    EXPECT_EQ(resolved(), dir + "/Font.ttf");
    EXPECT_TRUE(FileExists("C:\\LOOK\\FONT.TTF"));
    host::WriteFileAtomic(dir + "/font.TTF", "b");
    EXPECT_EQ(resolved(), firstListed("FONT.TTF"));

    // The folder settles (its index is trusted), then changes.
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    const std::string first = firstListed("FONT.TTF");
    EXPECT_EQ(resolved(), first);
    ::unlink(first.c_str());
    EXPECT_EQ(resolved(), firstListed("FONT.TTF"));
    ::unlink(firstListed("FONT.TTF").c_str());
    EXPECT_EQ(resolved(), dir + "/FONT.TTF"); // nothing matches: the name as given
    EXPECT_FALSE(FileExists("C:\\LOOK\\FONT.TTF"));

    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_FALSE(FileExists("C:\\LOOK\\Font.ttf"));
    ::mkdir((dir + "/fONT.ttf").c_str(), 0755);
    EXPECT_EQ(resolved(), dir + "/fONT.ttf");
    EXPECT_FALSE(FileExists("C:\\LOOK\\FONT.TTF"));
    EXPECT_TRUE(FolderExists("C:\\LOOK\\FONT.TTF"));
    EXPECT_EQ(HostPath("C:\\look\\keep.TXT").value_or(""), dir + "/keep.txt");
}

// A run of copies into one folder keeps the folder's index without listing it after each copy:
// every copy, and a file another program put there meanwhile, is found in any letter case.
TEST(StateCache, CopiesIntoAFolderAreFoundInAnyCase) {
    TestImage image;
    image.WriteFile("C:\\FROM\\source.ttf", "font");
    image.WriteFile("C:\\INTO\\old.ttf", "old");
    const std::string dir = image.Host("C:\\INTO");
    ASSERT_TRUE(FileExists("C:\\INTO\\OLD.TTF")); // the folder is listed
    struct Case {
        const char* copyAs;
        const char* lookUp;
        const char* foreign; // put there by another program before the copy, or null
    };
    const Case cases[] = {
        {"Copy1.ttf", "COPY1.TTF", nullptr},
        {"copy2.TTF", "Copy2.ttf", "Other1.ttf"},
        {"COPY3.ttf", "copy3.ttf", nullptr},
        {"old.ttf", "OLD.TTF", "Other2.TTF"}, // over a file that is there
    };
    for (const Case& c : cases) {
        if (c.foreign) {
            // Clear of the tick of the last copy, whose date it could otherwise share.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            InOtherProcess([&] { host::WriteFileAtomic(dir + "/" + c.foreign, "x"); });
        }
        ASSERT_TRUE(CopyFile("C:\\FROM\\source.ttf", std::string("C:\\INTO\\") + c.copyAs, false));
        EXPECT_TRUE(FileExists(std::string("C:\\INTO\\") + c.lookUp)) << c.copyAs;
        EXPECT_EQ(HostPath(std::string("C:\\INTO\\") + c.lookUp).value_or(""), dir + "/" + c.copyAs);
        if (c.foreign) {
            std::string upper = c.foreign;
            std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
            EXPECT_EQ(HostPath("C:\\INTO\\" + upper).value_or(""), dir + "/" + c.foreign);
        }
    }
    EXPECT_FALSE(FileExists("C:\\INTO\\COPY4.TTF"));
    EXPECT_EQ(host::ReadFile(dir + "/old.ttf").value_or(""), "font");
}

class StoredFacts : public ::testing::Test {
protected:
    void SetUp() override {
        if (DejaVuFont("DejaVuSans.ttf").empty()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
        image.WriteFile("D:\\FONTS\\SANS.TTF", DejaVuFont("DejaVuSans.ttf"));
        image.WriteFile("D:\\FONTS\\SERIF.TTF", DejaVuFont("DejaVuSerif.ttf"));
        // Files written just now are read afresh on every use until their dates can be trusted.
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
        ClearFontFactsCache();
    }
    std::string FullName(const std::string& path) {
        auto faces = FacesOfFontFile(path);
        return faces.empty() ? std::string() : std::string(faces[0].logFont.elfFullName);
    }
    std::string FactsFile() const { return image.Root() + "/cache/fontfacts"; }
    TestImage image;
};

// A later run (this process with its own cache dropped) reads no font file whose facts are stored.
TEST_F(StoredFacts, LaterRunReadsNoFontFileAgain) {
    const uint64_t before = FontFilesReadForFacts();
    EXPECT_EQ(FullName("D:\\FONTS\\SANS.TTF"), "DejaVu Sans");
    EXPECT_EQ(FullName("D:\\FONTS\\SANS.TTF"), "DejaVu Sans");
    EXPECT_EQ(FontFilesReadForFacts(), before + 1);
    ASSERT_TRUE(host::Exists(FactsFile()));

    ClearFontFactsCache(/*stored=*/false);
    EXPECT_EQ(FullName("D:\\FONTS\\SANS.TTF"), "DejaVu Sans");
    EXPECT_EQ(FontFilesReadForFacts(), before + 1);

    // A changed file is read again.
    image.WriteFile("D:\\FONTS\\SANS.TTF", DejaVuFont("DejaVuSans-Bold.ttf"));
    EXPECT_EQ(FullName("D:\\FONTS\\SANS.TTF"), "DejaVu Sans Bold");
    EXPECT_EQ(FontFilesReadForFacts(), before + 2);
}

// A stored file that does not check out is ignored: the facts are read from the fonts, and the
// stored file is written afresh.
TEST_F(StoredFacts, DamagedStoreIsIgnoredAndRebuilt) {
    EXPECT_EQ(FullName("D:\\FONTS\\SANS.TTF"), "DejaVu Sans");
    EXPECT_EQ(FullName("D:\\FONTS\\SERIF.TTF"), "DejaVu Serif");
    const std::string good = host::ReadFile(FactsFile()).value_or(std::string());
    ASSERT_GT(good.size(), 100u);
    std::string flipped = good;
    flipped[good.size() / 2] ^= 0x40;
    std::string longer = good + "x";
    const struct {
        const char* what;
        std::string bytes;
    } kDamage[] = {
        {"empty", ""},
        {"cut short", good.substr(0, good.size() - 7)},
        {"header only", good.substr(0, 32)},
        {"one byte changed", flipped},
        {"trailing byte", longer},
        {"not a store", std::string(4096, '\xff')},
    };
    for (const auto& damage : kDamage) {
        SCOPED_TRACE(damage.what);
        ASSERT_TRUE(host::WriteFileAtomic(FactsFile(), damage.bytes));
        ClearFontFactsCache(/*stored=*/false);
        const uint64_t before = FontFilesReadForFacts();
        EXPECT_EQ(FullName("D:\\FONTS\\SANS.TTF"), "DejaVu Sans");
        EXPECT_EQ(FullName("D:\\FONTS\\SERIF.TTF"), "DejaVu Serif");
        EXPECT_EQ(FontFilesReadForFacts(), before + 2);
        // Written afresh: the next run reads nothing.
        ClearFontFactsCache(/*stored=*/false);
        EXPECT_EQ(FullName("D:\\FONTS\\SERIF.TTF"), "DejaVu Serif");
        EXPECT_EQ(FontFilesReadForFacts(), before + 2);
    }
}

// Two programs storing facts at the same time leave a store that checks out.
TEST_F(StoredFacts, TwoProcessesStoringAtOnceLeaveAGoodStore) {
    for (int i = 0; i < 12; ++i)
        image.WriteFile("D:\\FONTS\\F" + std::to_string(i) + ".TTF",
                        DejaVuFont(i % 2 ? "DejaVuSans.ttf" : "DejaVuSerif.ttf"));
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    pid_t child = ::fork();
    if (child == 0) {
        for (int i = 0; i < 12; i += 2) FacesOfFontFile("D:\\FONTS\\F" + std::to_string(i) + ".TTF");
        ::_exit(0);
    }
    for (int i = 1; i < 12; i += 2) FacesOfFontFile("D:\\FONTS\\F" + std::to_string(i) + ".TTF");
    int status = 0;
    ::waitpid(child, &status, 0);
    ClearFontFactsCache(/*stored=*/false);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(FullName("D:\\FONTS\\F" + std::to_string(i) + ".TTF"),
                  i % 2 ? "DejaVu Sans" : "DejaVu Serif");
    // Whatever each kept of the other's, the store is whole: a later run reads only what is missing.
    const uint64_t before = FontFilesReadForFacts();
    ClearFontFactsCache(/*stored=*/false);
    for (int i = 0; i < 12; ++i) FacesOfFontFile("D:\\FONTS\\F" + std::to_string(i) + ".TTF");
    EXPECT_EQ(FontFilesReadForFacts(), before);
}

// The session's font table changed by another program is seen by the next enumeration.
TEST_F(StoredFacts, FontTableChangedByAnotherProcessIsSeen) {
    ASSERT_EQ(AddFontResource("D:\\FONTS\\SANS.TTF"), 1);
    EXPECT_EQ(ActiveFontFiles().size(), 1u);
    InOtherProcess([] { AddFontResource("D:\\FONTS\\SERIF.TTF"); });
    EXPECT_EQ(ActiveFontFiles().size(), 2u);
    EXPECT_EQ(FontResourceCount("d:\\fonts\\serif.ttf"), 1);
    int seen = 0;
    EnumFontFamilies("DejaVu Serif", [&](const ENUMLOGFONTA&, const NEWTEXTMETRICA&, uint32_t) {
        ++seen;
        return 1;
    });
    EXPECT_EQ(seen, 1);
    InOtherProcess([] { RemoveFontResource("D:\\FONTS\\SERIF.TTF"); });
    EXPECT_EQ(FontResourceCount("D:\\FONTS\\SERIF.TTF"), 0);
}

} // namespace
