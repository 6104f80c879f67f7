/*
 * Checks the property sheet's decision functions with plain values: the name shown, icons, help
 * contexts, button placement, sample sizes, text wrapping, variable-font instances, character
 * names and the character grid setup. The last group uses InstallFixture to put real font files in
 * place and tracks through ActiveCount how often each file is added as an active font resource. In
 * that group, OpenSheetOnFont and LookUpFace may add a file, and each such add is taken back by
 * ReleasePreview or UndoFaceLookupInstall. FontStillHeld is checked against the permanent list,
 * the source list and every group's list.
 */
#include "groups/FontGroup.h"
#include "install/engine.h"
#include "platform/fonttable.h"
#include "properties/propsheetlogic.h"
#include "tests/support/InstallFixture.h"

#include <gtest/gtest.h>

#include <cstring>

// ---------------------------------------------------------------------------------------------
// Sheet and Sample page decisions

TEST(PropSheetLogic, NameIsCutAt47AndIconFollowsType) {
    // A 60-character full name is cut to 47, and shorter names pass unchanged.
    FontItem item;
    item.m_strFullName = std::string(60, 'x');
    EXPECT_EQ(SheetFontName(item).size(), 47u);
    item.m_strFullName = "Short";
    EXPECT_EQ(SheetFontName(item), "Short");
    // Only TrueType gets its own icon id; Type 1, other and unset types all share a second one.
    EXPECT_EQ(TypeIconId(FT_TRUETYPE), 146u);
    for (FontType t : {FT_TYPE1, FT_OTHER, FT_UNSET}) EXPECT_EQ(TypeIconId(t), 147u);
}

// Page indexes 0 to 4 each map to a help context, and indexes outside that range, below or above,
// map to 0.
TEST(PropSheetLogic, PageHelpContexts) {
    EXPECT_EQ(PageHelpContext(0), 31u);
    EXPECT_EQ(PageHelpContext(1), 36u);
    EXPECT_EQ(PageHelpContext(2), 40u);
    EXPECT_EQ(PageHelpContext(-1), 0u);
    EXPECT_EQ(PageHelpContext(3), 33320u); // Waterfall
    EXPECT_EQ(PageHelpContext(4), 33450u); // Coverage
    EXPECT_EQ(PageHelpContext(5), 0u);
}

// The gap is the Help button's distance from the sheet's right edge: 385 - 375 = 10. Close ends 10
// left of Help (300 - 10 = 290) and keeps Help's width of 75, so it starts at 215. Print ends 10
// left of Close (205) and starts at 130. All keep Help's top and bottom.
TEST(PropSheetLogic, PrintAndCloseSitLeftOfHelpSpacedByTheGap) {
    // Help 75 wide, 23 high, 10 pixels from the sheet's right edge.
    const SheetButtonRow row = PlaceSheetButtons({300, 400, 375, 423}, {0, 0, 385, 440});
    EXPECT_EQ(row.close, (ScreenRect{215, 400, 290, 423}));
    EXPECT_EQ(row.print, (ScreenRect{130, 400, 205, 423}));
}

// The height is -(points * dpi / 72), truncated rather than rounded: 120 * 10 / 72 = 16.67 gives
// -16, and 120 * 8 / 72 = 13.33 gives -13.
TEST(PropSheetLogic, SampleHeightTruncatesTowardZero) {
    struct Case {
        int dpi, points, height;
    } cases[] = {{96, 18, -24}, {120, 10, -16}, {96, 72, -96}, {96, 6, -8}, {120, 8, -13}, {144, 12, -24}};
    for (const Case& c : cases)
        EXPECT_EQ(SampleHeight(c.dpi, c.points), c.height) << c.dpi << " " << c.points;
}

// The size list has 15 entries. The default index holds "18" and the last entry is "72".
TEST(PropSheetLogic, SizeListAndEditedText) {
    ASSERT_EQ(SampleSizes().size(), 15u);
    EXPECT_EQ(SampleSizes()[kDefaultSizeIndex], "18");
    EXPECT_EQ(SampleSizes().back(), "72");
    struct Case {
        const char* text;
        int entry;
    } cases[] = {{"12", 3}, {"72", 14}, {"13", -1}, {"1", -1}, {"", -1}, {" 12", -1}, {"120", -1}, {"6", 0}};
    // Only exact text matches an entry. "6" is entry 0 and "12" entry 3, while a leading blank, a
    // prefix like "1", or "120" gives -1.
    for (const Case& c : cases) EXPECT_EQ(MatchSizeEntry(c.text), c.entry) << "'" << c.text << "'";
    // Only the first 31 characters count.
    EXPECT_EQ(MatchSizeEntry("12" + std::string(40, ' ')), -1);
    EXPECT_EQ(ParseSampleSize("36"), 36);
    // Text that is not a number falls back to 18, and a number too large is held at 999999 instead
    // of overflowing.
    EXPECT_EQ(ParseSampleSize("abc"), 18);
    EXPECT_EQ(ParseSampleSize("99999999999"), 999999); // no overflow
}

// PageLogFont keeps the item's logical font (weight 700 stays) but replaces the face name with the
// family name. A 50-character family is cut to 31 characters.
TEST(PropSheetLogic, PageLogFontTakesTheFamilyNameCutTo31) {
    FontItem item;
    item.m_logFont.elfLogFont.lfWeight = 700;
    std::strcpy(item.m_logFont.elfLogFont.lfFaceName, "Old");
    item.m_strFamilyName = "New Family";
    platform::LOGFONTA lf = PageLogFont(item);
    EXPECT_STREQ(lf.lfFaceName, "New Family");
    EXPECT_EQ(lf.lfWeight, 700);
    item.m_strFamilyName = std::string(50, 'F');
    lf = PageLogFont(item);
    EXPECT_EQ(std::strlen(lf.lfFaceName), 31u);
}

TEST(PropSheetLogic, WrapTextBreaksAtBlanksAndKeepsLongWords) {
    // Each character counts 10 pixels. At 100, "The quick" (90) fits but adding " brown" (150)
    // does not. A word wider than the limit, like "Extraordinarily" (150 against 50), gets a line
    // of its own instead of being split. Empty text gives no lines.
    const auto width = [](const std::string& s) { return static_cast<int>(s.size()) * 10; };
    EXPECT_EQ(WrapText("The quick brown fox", 100, width),
              (std::vector<std::string>{"The quick", "brown fox"}));
    EXPECT_EQ(WrapText("Extraordinarily long", 50, width),
              (std::vector<std::string>{"Extraordinarily", "long"}));
    EXPECT_EQ(WrapText("", 50, width), std::vector<std::string>{});
    EXPECT_EQ(WrapText("a b", 1000, width), std::vector<std::string>{"a b"});
}

// ---------------------------------------------------------------------------------------------
// Character Set page decisions

TEST(PropSheetLogic, AVariableFontOffersItsDefaultThenItsNamedInstances) {
    // Instance names need both axes and instances. Entry 0 is always "Default". An unnamed
    // instance is shown as "tag value" pairs joined by ", ".
    FontItem item;
    EXPECT_TRUE(SampleInstanceNames(item).empty()); // no axes, no choice
    item.m_axes = {{"wght", "Weight", 100, 400, 900}, {"slnt", "Slant", -10, 0, 0}};
    EXPECT_TRUE(SampleInstanceNames(item).empty()); // axes without named instances
    item.m_instances = {{"Light", {300, 0}}, {"", {700, -10}}, {"Bold", {700, 0}}};
    // An instance without a name shows its values.
    EXPECT_EQ(SampleInstanceNames(item),
              (std::vector<std::string>{"Default", "Light", "wght 700, slnt -10", "Bold"}));
    struct Case {
        int entry;
        std::vector<double> coordinates;
    };
    // Entry 0 (Default) and out-of-range entries (4, -1) give no coordinates. Entry n gives the
    // values of instance n - 1.
    const Case cases[] = {{0, {}}, {1, {300, 0}}, {2, {700, -10}}, {3, {700, 0}}, {4, {}}, {-1, {}}};
    for (const Case& c : cases) EXPECT_EQ(SampleInstanceCoordinates(item, c.entry), c.coordinates) << c.entry;
    // Instances without axes are no variable font.
    item.m_axes.clear();
    EXPECT_TRUE(SampleInstanceNames(item).empty());
    EXPECT_TRUE(SampleInstanceCoordinates(item, 1).empty());
}

// The limit is the name field's left plus its kept width plus the gap: 75 + 60 + 5 = 140. Wanted
// 80 fits the current 261 - 165 = 96, so the left stays 165. Wanted 120 gives 261 - 120 = 141.
// Wanted 200 would give 61 but is held at 140. A left of 130 is already past the limit and is
// kept.
TEST(PropSheetLogic, TheChoiceOfInstanceWidensOverTheNameFieldAsFarAsItMay) {
    // The name field from 75 keeps 60 pixels and a gap of 5: the choice may begin at 140 at most.
    struct Case {
        int left, right, wanted, expected;
    } cases[] = {
        {165, 261, 80, 165},  // its longest name fits: it stays as it is
        {165, 261, 120, 141}, // wider, to the left
        {165, 261, 200, 140}, // as far as the name field allows
        {130, 261, 50, 130},  // already left of that: never narrower
    };
    for (const Case& c : cases)
        EXPECT_EQ(InstanceChoiceLeft(75, 60, 5, c.left, c.right, c.wanted), c.expected) << c.wanted;
}

// Code 32 is named "space", and a set of codes (127, several from 128 to 160) give "none". The
// other codes give the single character itself.
TEST(PropSheetLogic, CharacterNames) {
    struct Case {
        int code;
        const char* name;
    } cases[] = {{32, "space"}, {127, "none"}, {128, "none"}, {129, "none"}, {141, "none"}, {142, "none"},
                 {143, "none"}, {144, "none"}, {157, "none"}, {158, "none"}, {160, "none"}, {33, "!"},
                 {65, "A"},     {169, "\xA9"}, {255, "\xFF"}, {130, "\x82"}};
    for (const Case& c : cases) EXPECT_EQ(CharacterName(c.code), c.name) << c.code;
    EXPECT_EQ(CharacterNameLabel(160), " Character Name: none");
    // The ANSI label puts "0" before the decimal code: 65 gives "065", 200 gives "0200".
    EXPECT_EQ(AnsiCodeLabel(65), "ANSI Code: 065");
    EXPECT_EQ(AnsiCodeLabel(200), "ANSI Code: 0200");
    EXPECT_EQ(AnsiCodeLabel(33), "ANSI Code: 033");
    EXPECT_EQ(EmptyCharacterNameLabel(), " Character Name: nothing");
    EXPECT_EQ(EmptyAnsiCodeLabel(), "ANSI Code: 00");
}

// Cell scaling takes the larger of tmHeight and tmMaxCharWidth to 50, or to 100 when the last code
// is 0. In the text font, height 20 wins, so the factor is 2.5: lfHeight 20 becomes 50 and lfWidth
// 8 becomes 20. In the wide font, width 25 wins, so the factor is 2: 10 becomes 20 and 5 becomes
// 10. A first code of 32 is raised to 33 while 40 is kept. The count is last - first + 1, for
// example 255 - 33 + 1 = 223 and 126 - 40 + 1 = 87. Charset 2 is kept and any other set becomes 0.
// Zero metrics give no scaling, and last below first gives a count of 0.
TEST(PropSheetLogic, CharGridSetup) {
    struct Case {
        const char* name;
        int height, maxWidth, lfHeight, lfWidth, first, last, charset;
        int wantHeight, wantWidth, wantFirst, wantLast, wantCount, wantCharset;
    } cases[] = {
        // Height is the larger: it becomes 50.
        {"text font", 20, 10, 20, 8, 32, 255, 0, 50, 20, 33, 255, 223, 0},
        // The widest character is the larger.
        {"wide font", 10, 25, 10, 5, 40, 126, 0, 20, 10, 40, 126, 87, 0},
        // A last code of 0 shows up to 255 at twice the size.
        {"no last code", 20, 10, 20, 8, 0, 0, 0, 100, 40, 33, 255, 223, 0},
        {"symbol kept", 20, 10, 20, 8, 32, 255, 2, 50, 20, 33, 255, 223, 2},
        {"other set made ANSI", 20, 10, 20, 8, 32, 255, 204, 50, 20, 33, 255, 223, 0},
        // Nothing known: no scaling, no division by zero.
        {"empty metrics", 0, 0, 0, 0, 0, 0, 0, 0, 0, 33, 255, 223, 0},
        // A last code below the first gives no characters.
        {"last below first", 20, 10, 20, 8, 60, 40, 0, 50, 20, 60, 40, 0, 0},
    };
    for (const Case& c : cases) {
        FontItem item;
        item.m_textMetric.tmHeight = c.height;
        item.m_textMetric.tmMaxCharWidth = c.maxWidth;
        item.m_textMetric.tmFirstChar = static_cast<uint8_t>(c.first);
        item.m_textMetric.tmLastChar = static_cast<uint8_t>(c.last);
        item.m_logFont.elfLogFont.lfHeight = c.lfHeight;
        item.m_logFont.elfLogFont.lfWidth = c.lfWidth;
        item.m_logFont.elfLogFont.lfCharSet = static_cast<uint8_t>(c.charset);
        const CharGridSetup s = PrepareCharGrid(item);
        EXPECT_EQ(s.cellFont.lfHeight, c.wantHeight) << c.name;
        EXPECT_EQ(s.cellFont.lfWidth, c.wantWidth) << c.name;
        EXPECT_EQ(s.firstCode, c.wantFirst) << c.name;
        EXPECT_EQ(s.lastCode, c.wantLast) << c.name;
        EXPECT_EQ(s.count, c.wantCount) << c.name;
        EXPECT_EQ(s.cellFont.lfCharSet, c.wantCharset) << c.name;
        // The raised codes stay with the item.
        EXPECT_EQ(item.m_textMetric.tmFirstChar, c.wantFirst) << c.name;
        EXPECT_EQ(item.m_textMetric.tmLastChar, c.wantLast) << c.name;
    }
}

// ---------------------------------------------------------------------------------------------
// Preview install and face lookup on a real font

class PropSheetFont : public InstallFixture {};

// For a font that is not installed, opening the sheet adds its file as an active font, counts one
// preview user and reads the family name. ReleasePreview clears the flag and removes the file
// again, leaving the active count at 0.
TEST_F(PropSheetFont, OpeningAndReleasingTheSheetOnASourceFont) {
    PutTrueType("C:\\SRC\\DejaVuSans.ttf");
    auto item = TrueType("DejaVu Sans", "C:\\SRC\\DejaVuSans.ttf");
    item->m_bInstalled = 0;
    OpenSheetOnFont(*item);
    EXPECT_EQ(item->m_bPreviewInstalled, 1);
    EXPECT_EQ(item->m_nPreviewUsers, 1);
    EXPECT_GT(ActiveCount("C:\\SRC\\DejaVuSans.ttf"), 0);
    EXPECT_EQ(item->m_strFamilyName, "DejaVu Sans"); // the details were read
    EXPECT_EQ(PrepareSheetFile(*item), 1);
    ReleasePreview(*item);
    EXPECT_EQ(item->m_bPreviewInstalled, 0);
    EXPECT_EQ(ActiveCount("C:\\SRC\\DejaVuSans.ttf"), 0);
}

// An installed font needs no preview add. Opening the sheet and releasing it both leave the active
// count at 0.
TEST_F(PropSheetFont, AnInstalledFontIsNotPreviewInstalled) {
    PutTrueType("C:\\SRC\\DejaVuSans.ttf");
    auto item = TrueType("DejaVu Sans", "C:\\SRC\\DejaVuSans.ttf");
    item->m_bInstalled = 1;
    OpenSheetOnFont(*item);
    EXPECT_EQ(item->m_bPreviewInstalled, 0);
    EXPECT_EQ(ActiveCount("C:\\SRC\\DejaVuSans.ttf"), 0);
    ReleasePreview(*item);
    EXPECT_EQ(ActiveCount("C:\\SRC\\DejaVuSans.ttf"), 0);
}

// With an empty file path, PrepareSheetFile takes m_strOriginalPath, stores it and reads the
// TrueType details, so glyphs become known. A path whose file does not exist, or no path at all,
// returns 0.
TEST_F(PropSheetFont, FileFallsBackToTheOriginalPathOrIsMissing) {
    PutTrueType("C:\\SRC\\orig.ttf");
    auto item = TrueType("DejaVu Sans", "");
    item->m_strOriginalPath = "C:\\SRC\\orig.ttf";
    EXPECT_EQ(PrepareSheetFile(*item), 1);
    EXPECT_EQ(item->m_strFilePath, "C:\\SRC\\orig.ttf");
    EXPECT_GT(item->m_nGlyphs, 0); // read now that there is a path
    auto gone = TrueType("Gone", "C:\\SRC\\gone.ttf");
    EXPECT_EQ(PrepareSheetFile(*gone), 0);
    auto none = TrueType("None", "");
    EXPECT_EQ(PrepareSheetFile(*none), 0);
}

// A font in neither list whose file is not active is added by the lookup itself (ownInstall 1).
// Its logical font and text metric are filled from the face found. The undo removes only its own
// add, so the second add made just before keeps the count at 1.
TEST_F(PropSheetFont, FaceLookupInstallsAFontOfNeitherListAndTakesItsRecords) {
    PutTrueType("C:\\SRC\\DejaVuSans.ttf");
    auto item = TrueType("DejaVu Sans", "C:\\SRC\\DejaVuSans.ttf");
    item->EnsureTrueTypeInfo();
    item->m_bHasLogFont = item->m_bHasTextMetric = 0;
    FaceLookupInstall own = LookUpFace(*item);
    EXPECT_EQ(own.ownInstall, 1);
    EXPECT_EQ(ActiveCount("C:\\SRC\\DejaVuSans.ttf"), 1);
    EXPECT_EQ(item->m_bHasLogFont, 1);
    EXPECT_EQ(item->m_bHasTextMetric, 1);
    EXPECT_STREQ(item->m_logFont.elfLogFont.lfFaceName, "DejaVu Sans");
    EXPECT_EQ(item->m_textMetric.tmWeight, 400);
    // Another add of the same file (a second sheet) outlives the undo of this one.
    platform::AddFontResource("C:\\SRC\\DejaVuSans.ttf");
    UndoFaceLookupInstall(own);
    EXPECT_EQ(ActiveCount("C:\\SRC\\DejaVuSans.ttf"), 1);
}

// A listed font makes the lookup add nothing, so the undo changes no count. A face name that
// matches nothing leaves m_bHasLogFont at 0 and the preset weight of 123 untouched.
TEST_F(PropSheetFont, FaceLookupOfAListedFontInstallsNothingAndKeepsAnUnmatchedItem) {
    PutTrueType("C:\\SRC\\DejaVuSans.ttf");
    FontItem* listed = Add(*app->m_permList, TrueType("No Such Face", "C:\\SRC\\DejaVuSans.ttf"));
    listed->m_strFamilyName = "No Such Family";
    listed->m_logFont.elfLogFont.lfWeight = 123;
    FaceLookupInstall own = LookUpFace(*listed);
    EXPECT_EQ(own.ownInstall, 0);
    UndoFaceLookupInstall(own);
    EXPECT_EQ(ActiveCount("C:\\SRC\\DejaVuSans.ttf"), 0);
    EXPECT_EQ(listed->m_bHasLogFont, 0);
    EXPECT_EQ(listed->m_logFont.elfLogFont.lfWeight, 123);
}

// A font counts as held while the permanent list, the source list or any group's list contains it.
// A loose item and nullptr are not held.
TEST_F(PropSheetFont, AFontIsHeldWhileAListOrAGroupHoldsIt) {
    FontItem* perm = Add(*app->m_permList, TrueType("Perm", "C:\\SRC\\a.ttf"));
    FontItem* source = Add(*app->m_sourceList, TrueType("Source", "C:\\SRC\\b.ttf"));
    auto group = std::make_unique<FontGroup>();
    group->m_pFonts = std::make_unique<FontList>();
    FontItem* grouped = Add(*group->m_pFonts, TrueType("Grouped", "C:\\SRC\\c.ttf"));
    app->m_groupList->AddTail(std::move(group));
    for (const FontItem* f : {perm, source, grouped}) EXPECT_TRUE(FontStillHeld(f)) << f->m_strFullName;
    FontItem loose;
    EXPECT_FALSE(FontStillHeld(&loose));
    EXPECT_FALSE(FontStillHeld(nullptr));
    // Clearing the permanent and group lists leaves the source font held, and the permanent font
    // is no longer found.
    app->m_permList->RemoveAll(); // the installed lists are rebuilt
    app->m_groupList->RemoveAll();
    EXPECT_TRUE(FontStillHeld(source));
    EXPECT_EQ(app->m_permList->Find(perm), FontList::npos);
}
