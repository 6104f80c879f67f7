/*
 * Drives the Type 1 font service through a TestImage. Whether the service counts as running, not
 * running or missing follows the ATM32T.DLL file in the image's system folder and the ATM service
 * flag, and while nothing is bound every wrapper returns kAtmUnboundDown. Fonts are added and
 * removed through the bracketed wrappers. They are read back three ways: by enumeration with a
 * callback, by the raw path query, and through ActiveType1Fonts. The session's type1fonts record
 * file is watched by its bytes and its inode to see when a batch writes it and what it leaves
 * there.
 */
#include "platform/atm.h"

#include "platform/batch.h"
#include "platform/files.h"
#include "platform/hostfs.h"
#include "platform/image.h"
#include "platform/profile.h"
#include "platform/session.h"
#include "platform/systemtool.h"
#include "platform/type1store.h"
#include "tests/support/TestImage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sys/stat.h>

using namespace platform;
using namespace platform::atm;

namespace {

// Builds a 200-byte metrics file that is zero except for two things: a 32-bit offset of 150, in
// host byte order, stored at byte 139, and the PostScript name at that offset. At most 40
// characters of the name are copied, so bytes 190 to 199 stay zero and the name is always
// terminated.
std::string MakePfm(const std::string& postScriptName) {
    std::string pfm(200, '\0');
    uint32_t offset = 150;
    std::memcpy(&pfm[139], &offset, 4);
    std::memcpy(&pfm[offset], postScriptName.c_str(), std::min<size_t>(postScriptName.size(), 40));
    return pfm;
}

// Host path of the service library inside the given image; the tests delete or overwrite this file
// to change what the service state becomes.
std::string LibraryHost(const TestImage& image) {
    return image.Host(CurrentImage().SystemDir() + "\\ATM32T.DLL");
}

// Runs the system tool's status command with stdout captured and returns only the line that begins
// with "Type 1 service: ", or an empty string when no such line is printed. If no newline follows,
// find gives npos and substr keeps the rest of the output.
std::string StatusLine() {
    ::testing::internal::CaptureStdout();
    RunSystemTool(CurrentImage().Root(), {"status"});
    std::string out = ::testing::internal::GetCapturedStdout();
    size_t at = out.find("Type 1 service: ");
    if (at == std::string::npos) return {};
    return out.substr(at, out.find('\n', at) - at);
}

// A shared library of the host that exports no look-up function.
std::string SomeOtherLibrary() {
    // Scans this process's memory map for the first line that mentions libfreetype and returns its
    // path, which starts at the first slash; an empty result makes the caller skip its case.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        size_t slash = line.find('/');
        if (slash != std::string::npos && line.find("libfreetype") != std::string::npos)
            return line.substr(slash);
    }
    return {};
}

// What the enumeration callback saw for one font, plus the metrics path looked up for that font
// while the callback ran.
struct Enumerated {
    std::string face, postScriptName, metricsPath;
    int32_t weight;
    uint8_t italic;
};

// Enumeration callback: data carries the address of the vector to fill. The style code is rebuilt
// from the LOGFONT: a weight above 500 gives 2 and italic adds 1, so weight 700 upright gives 2
// and weight 400 italic gives 1. It returns 1 for every font.
int Collect(const LOGFONTA* lf, const char* ps, const void*, intptr_t data) {
    auto* out = reinterpret_cast<std::vector<Enumerated>*>(data);
    uint16_t style = (lf->lfWeight > 500 ? 2 : 0) + (lf->lfItalic ? 1 : 0);
    // The catalog asks for the files from inside the callback.
    out->push_back(
        Enumerated{lf->lfFaceName, ps, FontMetricsPath(lf->lfFaceName, style), lf->lfWeight, lf->lfItalic});
    return 1;
}

// Collects what the service enumerates for kAtmClient, in the order the callback is called.
std::vector<Enumerated> EnumerateAll() {
    std::vector<Enumerated> out;
    ATMEnumFonts32(kAtmClient, &Collect, reinterpret_cast<intptr_t>(&out));
    return out;
}

std::string RecordsHost() {
    return CurrentImage().SessionDir() + "/type1fonts";
}

// Inode of the record file, or 0 when stat fails. The batch test expects it to stay the same while
// nothing is written and to change once the file is written, so comparing inodes shows whether a
// write happened.
ino_t RecordsInode() {
    struct stat st {};
    return ::stat(RecordsHost().c_str(), &st) == 0 ? st.st_ino : 0;
}

// One change of the service: add a font from C:\PSFONTS (its .PFM made on the way), or remove one.
struct Change {
    bool remove;
    const char* name;
    uint16_t style;
};

// Applies one Change. An add first writes C:\PSFONTS\<name>.PFM with the PostScript name
// <name>-PS, then adds the font with the matching .pfb path. On failure the ASSERT macros return
// only from this void helper, and the calling test goes on.
void Make(const TestImage& image, const Change& c) {
    if (c.remove) {
        ASSERT_EQ(RemoveFontBracketed(c.name, c.style), kAtmOk) << c.name;
        return;
    }
    const std::string pfm = std::string("C:\\PSFONTS\\") + c.name + ".PFM";
    image.WriteFile(pfm, MakePfm(std::string(c.name) + "-PS"));
    ASSERT_EQ(AddFontBracketed(c.name, c.style, pfm, std::string("C:\\PSFONTS\\") + c.name + ".pfb"), kAtmOk)
        << c.name;
}

// Net effect of the sequence: Beta is added and then removed, and ALPHA with style 3 is a font of
// its own beside Alpha style 0. That leaves three fonts: Alpha 0, Gamma 1 and ALPHA 3.
const Change kChanges[] = {
    {false, "Alpha", 0}, {false, "Beta", 2},  {false, "Gamma", 1},
    {true, "Beta", 2},   {false, "ALPHA", 3}, {false, "Alpha", 0}, // replaces the first
};

} // namespace

// Walks the three states in turn. A fresh image binds, and Bind returns 1. Clearing the ATM flag
// unbinds. With the flag set again, deleting the library file makes the state missing.
TEST(Type1Service, StatesFollowTheLibraryAndTheRunningFlag) {
    TestImage image;
    ASSERT_TRUE(host::Exists(LibraryHost(image))) << "the new image has the library in its system folder";
    EXPECT_EQ(QueryServiceState(), ServiceState::kRunning);
    EXPECT_EQ(Bind(), 1);
    EXPECT_TRUE(IsUp());
    EXPECT_EQ(StatusLine(), "Type 1 service: running");

    ASSERT_TRUE(CurrentImage().SetServiceFlag("ATM", false));
    EXPECT_EQ(QueryServiceState(), ServiceState::kNotRunning);
    EXPECT_EQ(Bind(), 0);
    EXPECT_FALSE(IsUp());
    EXPECT_EQ(StatusLine(), "Type 1 service: not running");
    // Nothing is bound: every wrapper answers -6 and nothing is recorded.
    EXPECT_EQ(ATMBeginFontChange16(), kAtmUnboundDown);
    EXPECT_EQ(AddFontBracketed("Alpha", 0, "C:\\A.PFM", "C:\\A.pfb"), kAtmUnboundDown);
    EXPECT_EQ(ATMGetFontPaths16(kAtmClient, nullptr, nullptr), kAtmUnboundDown);
    EXPECT_TRUE(ActiveType1Fonts().empty());

    ASSERT_TRUE(CurrentImage().SetServiceFlag("ATM", true));
    // The library stays loaded, but a refresh finds its file gone: the service is missing.
    ASSERT_TRUE(std::remove(LibraryHost(image).c_str()) == 0);
    EXPECT_EQ(QueryServiceState(), ServiceState::kMissing);
    EXPECT_EQ(Bind(), 0);
    EXPECT_EQ(StatusLine(), "Type 1 service: missing");
    EXPECT_EQ(ATMRemoveFont16(kAtmClient, "Alpha", 0), kAtmUnboundDown);
}

// Each case overwrites the library in a fresh image with bytes that cannot serve as the service
// library. The second case has no bytes when no libfreetype mapping is found, and is then skipped.
TEST(Type1Service, LibraryThatIsNotOneCountsAsMissing) {
    const std::string other = SomeOtherLibrary();
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"not a library at all", "MZ this is no library"},
        {"a library without the look-up function", other.empty() ? std::string() : *host::ReadFile(other)},
    };
    for (const auto& c : cases) {
        if (c.bytes.empty()) continue;
        TestImage image;
        // The bytes are written over the library before the first state query, so that query
        // already sees them.
        ASSERT_TRUE(host::WriteFileAtomic(LibraryHost(image), c.bytes));
        EXPECT_EQ(QueryServiceState(), ServiceState::kMissing) << c.what;
        EXPECT_EQ(Bind(), 0) << c.what;
        EXPECT_EQ(ATMEndFontChange16(), kAtmUnboundDown) << c.what;
    }
}

// Adds two fonts, one with kAtmPermanent added to its style code, checks two refusals, then reads
// both fonts back by enumeration and from the records.
TEST(Type1Service, AddsEnumeratesAnswersPathsAndRemoves) {
    TestImage image;
    ASSERT_EQ(Bind(), 1);
    // After a successful Bind each of the six entry points must be found by the name given here,
    // the enumeration one by its name with the leading underscore and @12.
    for (const char* name : {"ATMBeginFontChange16", "ATMEndFontChange16", "ATMAddFont16", "ATMRemoveFont16",
                             "_ATMEnumFonts32@12", "ATMGetFontPaths16"})
        EXPECT_TRUE(IsBound(name)) << name;

    image.WriteFile("D:\\FONTS\\HELVB.PFM", MakePfm("Helvetica-Bold"));
    image.WriteFile("D:\\FONTS\\GARAI.PFM", MakePfm("Garamond-Italic"));
    EXPECT_EQ(AddFontBracketed("Helvetica", 2, "D:\\FONTS\\HELVB.PFM", "D:\\FONTS\\HELVB.pfb"), kAtmOk);
    // The style passed is 1 plus kAtmPermanent; the record below keeps style 1 and sets permanent
    // instead.
    EXPECT_EQ(AddFontBracketed("Garamond", 1 + kAtmPermanent, "D:\\FONTS\\GARAI.PFM", "D:\\FONTS\\GARAI.pfb"),
              kAtmOk);
    // A font whose metrics file is missing is refused; a bad client constant too.
    EXPECT_EQ(AddFontBracketed("Ghost", 0, "D:\\FONTS\\NONE.PFM", "D:\\FONTS\\NONE.pfb"), kAtmCannotRead);
    EXPECT_EQ(ATMAddFont16(4, "Helvetica", 0, "D:\\FONTS\\HELVB.PFM", "", 0), kAtmBadArgument);

    // Enumeration follows the order of adding: Helvetica, style 2, comes back with weight 700 and
    // not italic, and Garamond, style 1, with weight 400 and italic set.
    std::vector<Enumerated> fonts = EnumerateAll();
    ASSERT_EQ(fonts.size(), 2u);
    EXPECT_EQ(fonts[0].face, "Helvetica");
    EXPECT_EQ(fonts[0].postScriptName, "Helvetica-Bold");
    EXPECT_EQ(fonts[0].weight, 700);
    EXPECT_EQ(fonts[0].italic, 0);
    EXPECT_EQ(fonts[0].metricsPath, "D:\\FONTS\\HELVB.PFM");
    EXPECT_EQ(fonts[1].face, "Garamond");
    EXPECT_EQ(fonts[1].weight, 400);
    EXPECT_NE(fonts[1].italic, 0);
    EXPECT_EQ(fonts[1].metricsPath, "D:\\FONTS\\GARAI.PFM");
    std::vector<Type1Record> records = ActiveType1Fonts();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_FALSE(records[0].permanent);
    EXPECT_TRUE(records[1].permanent);
    EXPECT_EQ(records[1].style, 1);

    // Another style of the same menu name is another font.
    EXPECT_EQ(FontMetricsPath("Helvetica", 0), "");
    EXPECT_EQ(RemoveFontBracketed("Helvetica", 0), kAtmNoSuchFont);
    // Menu names match without regard to case, but the style code must match exactly.
    EXPECT_EQ(RemoveFontBracketed("HELVETICA", 2), kAtmOk);
    EXPECT_EQ(RemoveFontBracketed("Helvetica", 2), kAtmNoSuchFont);
    ASSERT_EQ(EnumerateAll().size(), 1u);
}

TEST(Type1Service, PathQueryLayout) {
    TestImage image;
    const std::string longName = "An Extraordinarily Long Menu Name For A Font";
    image.WriteFile("C:\\PSFONTS\\LONG.PFM", MakePfm("LongName-Regular"));
    ASSERT_EQ(AddFontBracketed(longName, 0, "C:\\PSFONTS\\LONG.PFM", "C:\\PSFONTS\\LONG.pfb"), kAtmOk);

    // 32 bytes of menu name, then the 16-bit style code: the query is made as the catalog makes it.
    uint8_t raw[34] = {};
    // Only 31 of the 44 characters are copied, so byte 31 stays zero and the name is terminated;
    // the query is still expected to find the font from that cut name.
    std::memcpy(raw, longName.c_str(), 31);
    raw[32] = 0; // style 0, little-endian
    uint8_t reply[kAtmReplySize];
    // Filling the reply with 0xAB first shows which bytes the call writes: every byte after the
    // metrics path must come back zero.
    std::memset(reply, 0xAB, sizeof reply);
    ASSERT_EQ(ATMGetFontPaths16(kAtmClient, reinterpret_cast<const AtmFontQuery*>(raw), reply), kAtmOk);
    // The reply holds the metrics path at offset 48 and the PostScript name at offset 0.
    EXPECT_STREQ(reinterpret_cast<const char*>(reply + 48), "C:\\PSFONTS\\LONG.PFM");
    EXPECT_STREQ(reinterpret_cast<const char*>(reply), "LongName-Regular");
    for (size_t i = 48 + std::strlen("C:\\PSFONTS\\LONG.PFM"); i < kAtmReplySize; ++i)
        ASSERT_EQ(reply[i], 0) << i;

    // A metrics path that does not fit the reply is left out rather than cut.
    std::string dir = "C:\\" + std::string(70, 'd') + "\\" + std::string(70, 'e');
    // The metrics path is 3 + 70 + 1 + 70 + 6 = 150 characters long. Adding the font still
    // succeeds, but the path query returns nothing for it.
    image.WriteFile(dir + "\\F.PFM", MakePfm("Far"));
    ASSERT_EQ(AddFontBracketed("Far", 3, dir + "\\F.PFM", dir + "\\F.pfb"), kAtmOk);
    EXPECT_EQ(FontMetricsPath("Far", 3), "");
    // An unknown font also gives an empty string, so empty means both "not found" and "does not
    // fit".
    EXPECT_EQ(FontMetricsPath("Nobody", 0), "");
}

// The font listed in ATM.INI's Fonts section is back after each restart, while Beta, added only
// through the service, is gone after the next restart. The BOLD entry returns with weight 700.
TEST(Type1Service, ActiveFontsAreGoneAfterRestartExceptAtmIni) {
    TestImage image;
    image.WriteFile("C:\\PSFONTS\\A.PFM", MakePfm("Alpha-Bold"));
    image.WriteFile("C:\\PSFONTS\\B.PFM", MakePfm("Beta"));
    // The key is the menu name and a style word; the value holds the metrics path and the outline
    // path, separated by a comma.
    ASSERT_TRUE(profile::Write("ATM.INI", "Fonts", std::string("Alpha,BOLD"),
                               std::string("C:\\PSFONTS\\A.PFM,C:\\PSFONTS\\A.pfb")));
    ASSERT_TRUE(RestartSession());
    ASSERT_EQ(AddFontBracketed("Beta", 0, "C:\\PSFONTS\\B.PFM", "C:\\PSFONTS\\B.pfb"), kAtmOk);
    ASSERT_EQ(EnumerateAll().size(), 2u);
    ASSERT_TRUE(RestartSession());
    std::vector<Enumerated> fonts = EnumerateAll();
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts[0].face, "Alpha");
    EXPECT_EQ(fonts[0].weight, 700);
    EXPECT_EQ(fonts[0].postScriptName, "Alpha-Bold");
}

// First runs kChanges one at a time in a fresh image and keeps the record file they leave. Then it
// repeats them in a new image inside one BatchScope. The file must stay untouched until the scope
// ends, then equal the first run's.
TEST(Type1Service, BatchWritesTheRecordsOnceAsSingleChangesWouldLeaveThem) {
    std::string single;
    {
        TestImage image;
        for (const Change& c : kChanges) Make(image, c);
        single = host::ReadFile(RecordsHost()).value_or("");
    }
    TestImage image;
    ASSERT_TRUE(RestartSession());
    // The bytes and the inode are read after the restart, so they describe the file the batch must
    // leave alone.
    const std::string before = host::ReadFile(RecordsHost()).value_or("");
    const ino_t inode = RecordsInode();
    {
        BatchScope batch;
        for (const Change& c : kChanges) {
            Make(image, c);
            EXPECT_EQ(RecordsInode(), inode) << "not written inside the batch: " << c.name;
        }
        EXPECT_EQ(host::ReadFile(RecordsHost()).value_or(""), before);
        // The service answers from what it holds.
        EXPECT_EQ(EnumerateAll().size(), 3u);
        EXPECT_EQ(FontMetricsPath("Gamma", 1), "C:\\PSFONTS\\Gamma.PFM");
        // This batch has already added and removed Beta, so a second removal finds nothing.
        EXPECT_EQ(RemoveFontBracketed("Beta", 2), kAtmNoSuchFont);
    }
    // Leaving the scope writes the file once, which shows as a new inode, and its bytes match the
    // one-at-a-time run.
    EXPECT_NE(RecordsInode(), inode);
    EXPECT_EQ(host::ReadFile(RecordsHost()).value_or(""), single);
}

// Inside an open batch, the files of a font it added count as in use before anything is written.
// The path check ignores case: the file was written as Alpha.PFM, yet ALPHA.PFM is reported in
// use.
TEST(Type1Service, FontAddedInAnOpenBatchIsInUse) {
    TestImage image;
    BatchScope batch;
    Make(image, {false, "Alpha", 0});
    Make(image, {false, "Beta", 0});
    Make(image, {true, "Beta", 0});
    ASSERT_EQ(ActiveType1Fonts().size(), 1u);
    EXPECT_TRUE(FileInUse("C:\\PSFONTS\\ALPHA.PFM"));
    EXPECT_TRUE(FileInUse("C:\\PSFONTS\\Alpha.pfb"));
    // DeleteFile refuses a file in use and leaves it on the image.
    EXPECT_FALSE(DeleteFile("C:\\PSFONTS\\Alpha.PFM"));
    EXPECT_TRUE(image.Exists("C:\\PSFONTS\\Alpha.PFM"));
    // Removed in the same batch: free again.
    EXPECT_FALSE(FileInUse("C:\\PSFONTS\\Beta.PFM"));
    EXPECT_TRUE(DeleteFile("C:\\PSFONTS\\Beta.PFM"));
}

// A BatchPause writes what the batch holds so far. Writers that run during the pause or between
// batched steps land on the file. When the scope ends, the batch applies what it took on after the
// pause onto the file as those writers left it.
TEST(Type1Service, PausedBatchWritesWhatItHoldsAndKeepsOtherWriters) {
    TestImage image;
    {
        BatchScope batch;
        Make(image, {false, "Alpha", 0});
        {
            BatchPause pause;
            // Read during the pause, the records already show Alpha, so the pause wrote the
            // batch's pending add.
            std::vector<Type1Record> written = ActiveType1Fonts();
            ASSERT_EQ(written.size(), 1u);
            EXPECT_EQ(written[0].menuName, "Alpha");
            // Another writer while the batch waits on an answer, and one while it holds again.
            ASSERT_TRUE(AddType1Record({"Other", 0, false, "C:\\X\\O.PFM", "C:\\X\\O.pfb", "Other"}));
        }
        Make(image, {false, "Beta", 0});
        ASSERT_TRUE(AddType1Record({"Third", 0, false, "C:\\X\\T.PFM", "C:\\X\\T.pfb", "Third"}));
        // Removing Alpha after the pause must take out the record the pause wrote, while Other and
        // Third, added outside the batch, stay.
        Make(image, {true, "Alpha", 0});
    }
    std::vector<std::string> names;
    for (const Type1Record& r : ActiveType1Fonts()) names.push_back(r.menuName);
    // What the batch held after the pause lands on the file as it is at the batch's end.
    EXPECT_EQ(names, (std::vector<std::string>{"Other", "Third", "Beta"}));
}
