// The folder chooser of Browse without its window: paths, parents, subfolders and the OK answer.
#include "app/browsefolder.h"
#include "tests/support/TestImage.h"

#include <gtest/gtest.h>

namespace {

TEST(FolderChooser, FolderPathsAndParents) {
    EXPECT_EQ(NormalFolderPath("c:\\Fonts\\"), "C:\\Fonts");
    EXPECT_EQ(NormalFolderPath("C:"), "C:\\");
    EXPECT_EQ(NormalFolderPath("C:\\A\\..\\B"), "C:\\B");
    EXPECT_EQ(NormalFolderPath("Fonts"), "");
    EXPECT_EQ(ParentFolder("C:\\A\\B"), "C:\\A");
    EXPECT_EQ(ParentFolder("C:\\A"), "C:\\");
    EXPECT_EQ(ParentFolder("C:\\"), "C:\\");
}

TEST(FolderChooser, OkAnswersAFolderNeverAFile) {
    TestImage image;
    image.WriteFile("C:\\FONTS\\A\\X.TTF", "x");
    image.WriteFile("C:\\FONTS\\B\\Y.TTF", "y");
    struct Case {
        const char* shown;
        const char* entry;
        bool close;
        const char* folder;
    };
    const Case cases[] = {
        {"C:\\FONTS\\A", "C:\\FONTS\\B", true, "C:\\FONTS\\B"}, // an existing folder
        {"C:\\FONTS\\A", "..\\b", true, "C:\\FONTS\\B"},        // relative to the folder shown, any case
        {"C:\\FONTS\\A", "..\\..", true, "C:\\"},               // up to the root
        {"C:\\FONTS\\A", "C:\\FONTS\\A", true, "C:\\FONTS\\A"}, // the folder shown itself
        {"C:\\FONTS\\A", "X.TTF", true, "C:\\FONTS\\A"},        // a file is refused; the folder shown answers
        {"C:\\FONTS", "C:\\FONTS\\A\\X.TTF", true, "C:\\FONTS"}, // also one of another folder
        {"C:\\FONTS\\A", "C:\\NOWHERE", false, "C:\\FONTS\\A"},  // nothing there: the chooser stays
        {"C:\\FONTS\\A", "Y.TTF", false, "C:\\FONTS\\A"},        // a file of another folder
        {"C:\\FONTS\\A", "   ", false, "C:\\FONTS\\A"},
    };
    for (const Case& c : cases) {
        const BrowseOk ok = ResolveBrowseOk(c.shown, c.entry);
        EXPECT_EQ(ok.close, c.close) << c.entry;
        EXPECT_EQ(ok.folder, c.folder) << c.entry;
    }
}

TEST(FolderChooser, ListsSubfoldersAndStartsAtTheNearestExistingFolder) {
    TestImage image;
    image.WriteFile("C:\\FONTS\\beta\\X.TTF", "x");
    image.WriteFile("C:\\FONTS\\Alpha\\Y.TTF", "y");
    image.WriteFile("C:\\FONTS\\Z.TTF", "z");
    EXPECT_EQ(SubfolderNames("C:\\FONTS"), (std::vector<std::string>{"Alpha", "beta"}));
    EXPECT_EQ(StartFolder("C:\\FONTS\\Alpha"), "C:\\FONTS\\Alpha");
    EXPECT_EQ(StartFolder("C:\\FONTS\\Gone\\Deeper"), "C:\\FONTS");
    EXPECT_EQ(StartFolder("Q:\\Nothing"), DriveRoots().front());
    EXPECT_EQ(DriveRoots().front(), "C:\\");
}

} // namespace
