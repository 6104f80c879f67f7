/*
 * Checks how ScanSourceFolder fills app->m_sourceList from a folder of the test image. The tests
 * cover which files become fonts, their order, names and paths, and what happens with duplicates,
 * odd entries, rescans and missing folders. Each test puts files in through the InstallFixture
 * helpers or straight into the image, runs a scan, and compares the list with the rows it expects,
 * read through Listed.
 */
#include "install/scan.h"
#include "platform/files.h"
#include "platform/hostfs.h"
#include "platform/image.h"
#include "platform/paths.h"
#include "tests/support/InstallFixture.h"
#include "tests/support/TestImage.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

class SourceScan : public InstallFixture {
protected:
    // One listed font, reduced to what the scan decides: type, full name and path. Equality needs
    // all three to match.
    struct Row {
        FontType type;
        std::string name;
        std::string path;
        bool operator==(const Row& o) const { return type == o.type && name == o.name && path == o.path; }
    };
    // Copies the list in its own order, so comparing with a vector also checks the order the scan
    // produced.
    std::vector<Row> Listed() const {
        std::vector<Row> rows;
        for (const FontItem* f : *app->m_sourceList)
            rows.push_back({f->m_nType, f->m_strFullName, f->m_strFilePath});
        return rows;
    }
};

TEST_F(SourceScan, ListsTrueTypeFilesBeforeType1Files) {
    PutType1("C:\\MIX\\helv.pfm", "Helvetica-Bold");
    PutTrueType("C:\\MIX\\sans.TTF");
    image.WriteFile("C:\\MIX\\readme.txt", "not a font");
    // Of the three files, the text file is not listed, and the TrueType file comes first even
    // though its name sorts after helv.pfm.
    ScanSourceFolder("C:\\MIX");
    const std::vector<Row> expected = {{FT_TRUETYPE, "DejaVu Sans", "C:\\MIX\\sans.TTF"},
                                       {FT_TYPE1, "Helvetica", "C:\\MIX\\helv.pfm"}};
    EXPECT_TRUE(Listed() == expected);
    // The metrics file given Helvetica-Bold yields the name Helvetica on the second row and keeps
    // bold as that row's style.
    EXPECT_EQ(app->m_sourceList->GetAt(1)->m_strStyle, "bold");
    // The scan enters the wait state exactly once and leaves it balanced: count 1, depth back to
    // 0.
    EXPECT_EQ(ui.m_waitCount, 1);
    EXPECT_EQ(ui.m_waitDepth, 0);
}

TEST_F(SourceScan, SameFontAndFileIsListedOnce) {
    // A TrueType file and a metrics file of the same base name and full name: the TrueType one stays.
    PutTrueType("C:\\DUP\\sans.ttf");
    PutType1("C:\\DUP\\SANS.PFM", "DejaVu Sans");
    // Same full name, other base name: both stay.
    PutTrueType("C:\\DUP\\other.ttf");
    // Host names that differ only in case are the same file base name.
    image.WriteFile("C:\\DUP\\x.ttf", "");
    // Written on the host side, so the two names differ only in case. Which of the pair survives
    // is left open on the last path check.
    host::WriteFileAtomic(image.Host("C:\\DUP") + "/X.TTF", "");
    ScanSourceFolder("C:\\DUP\\");
    std::vector<std::string> paths;
    for (const FontItem* f : *app->m_sourceList) paths.push_back(f->m_strFilePath);
    // Sorted because the scan does not fix the order of the case-folded pair, and the checks need
    // a known order.
    std::sort(paths.begin(), paths.end());
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[0], "C:\\DUP\\other.ttf");
    EXPECT_EQ(paths[1], "C:\\DUP\\sans.ttf");
    EXPECT_TRUE(paths[2] == "C:\\DUP\\x.ttf" || paths[2] == "C:\\DUP\\X.TTF");
    for (const FontItem* a : *app->m_sourceList)
        for (const FontItem* b : *app->m_sourceList)
            if (a != b) {
                // No two of the remaining items may count as the same font and file.
                EXPECT_FALSE(IsSameFontAndFile(*a, *b));
            }
}

TEST_F(SourceScan, PathsAndOddEntries) {
    PutTrueType("D:\\root.ttf");
    image.WriteFile("D:\\damaged.ttf", "xx");
    host::MakeDirectories(image.Host("D:\\") + "/folder.ttf");
    ScanSourceFolder("D:\\");
    const std::vector<Row> expected = {{FT_TRUETYPE, "DejaVu Sans", "D:\\root.ttf"},
                                       {FT_TRUETYPE, "", "D:\\damaged.ttf"}};
    std::vector<Row> listed = Listed();
    // Descending by path puts D:\root.ttf before D:\damaged.ttf, since r sorts after d.
    std::sort(listed.begin(), listed.end(), [](const Row& a, const Row& b) { return a.path > b.path; });
    EXPECT_TRUE(listed == expected) << "one backslash after the drive, a damaged file keeps an empty name, "
                                       "a folder is no font";

    // A rescan replaces every font; a missing folder leaves the list empty without a message.
    const FontItem* first = app->m_sourceList->GetAt(0);
    ScanSourceFolder("D:\\");
    // Still 2 and not 4: the second scan replaced the first scan's items instead of adding to
    // them.
    EXPECT_EQ(app->m_sourceList->GetCount(), 2u);
    (void)first;
    ScanSourceFolder("C:\\NO\\SUCH\\FOLDER");
    EXPECT_TRUE(app->m_sourceList->IsEmpty());
    ScanSourceFolder("");
    EXPECT_TRUE(app->m_sourceList->IsEmpty());
    // Neither the missing folder nor the empty path raised a message box.
    EXPECT_TRUE(ui.boxes.empty());
}

} // namespace
