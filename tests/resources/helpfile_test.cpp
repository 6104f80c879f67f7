// The help file: its topics and popups, the shipped file against every help map, and its place.
#include "properties/propsheetlogic.h"
#include "resources/dialogs.h"
#include "resources/helpfile.h"
#include "resources/helpmaps.h"
#include "resources/resource.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

TEST(HelpFile, TopicsAndPopupsByContext) {
    // The sample uses each rule of the format. A line starting with ';' is skipped, and a ".topic"
    // line carries a context number and a title with its CRLF ending cut off. Lines of one
    // paragraph join with a newline, and the blank lines before the next directive are not kept in
    // the text.
    const HelpFile file = ParseHelpFile(
        "; comment\n.topic 7 Seven\r\nFirst line\nsame paragraph\n\nSecond\n\n.popup 8\nPopup text\n"
        ".popup\norphan text\n.topic 3 Three\nThree text\n");
    ASSERT_NE(file.Topic(7), nullptr);
    EXPECT_EQ(file.Topic(7)->title, "Seven");
    EXPECT_EQ(file.Topic(7)->text, "First line\nsame paragraph\n\nSecond");
    EXPECT_EQ(file.PopupText(8), "Popup text");
    EXPECT_EQ(file.PopupText(3), "Three text"); // a topic serves as a popup
    // A context with neither a topic nor a popup gives an empty string.
    EXPECT_EQ(file.PopupText(99), "");
    // Contents is not simply the first topic parsed: of topics 7 and 3 it gives 3.
    EXPECT_EQ(file.ContentsContext(), 3u);
    EXPECT_EQ(file.topics.size(), 2u);
    // The ".popup" line without a number makes no popup, so its "orphan text" is not counted.
    EXPECT_EQ(file.popups.size(), 1u);
}

TEST(HelpFile, ShippedFileCoversEveryHelpMap) {
    // Opened in binary mode, the shipped bytes reach the parser as stored, line endings included.
    std::ifstream in(std::string(TYPESTOW_SOURCE_DIR) + "/resources/typestow.HLP", std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const HelpFile file = ParseHelpFile(bytes.str());
    // For each listed map, the dialog's own context needs a topic, and every control context needs
    // nonempty popup text, which a topic's text can also supply.
    for (unsigned id : {102u, 142u, 143u, 144u, 148u, 149u}) {
        const HelpMap map = *LoadHelpMap(id);
        EXPECT_NE(file.Topic(map.ownContext), nullptr) << id;
        for (const auto& [control, context] : map.pairs) EXPECT_NE(file.PopupText(context), "") << context;
    }
}

TEST(HelpFile, CoveragePageAndDuplicatesDialogHaveTopicsAndEveryControlItsPopup) {
    const auto file = LoadHelpFile(std::string(TYPESTOW_SOURCE_DIR) + "/resources/typestow.HLP");
    ASSERT_TRUE(file.has_value());
    const std::pair<unsigned, const char*> dialogs[] = {{IDD_COVERAGE_PAGE, "Coverage"},
                                                        {IDD_DUPLICATES, "Duplicate Fonts"}};
    for (const auto& [id, title] : dialogs) {
        const auto map = LoadHelpMap(id);
        ASSERT_TRUE(map.has_value()) << id;
        ASSERT_NE(file->Topic(map->ownContext), nullptr) << id;
        EXPECT_EQ(file->Topic(map->ownContext)->title, title);
        // The own context and every control context must lie in 33450 to 33459 inclusive.
        EXPECT_GE(map->ownContext, 33450u);
        EXPECT_LE(map->ownContext, 33459u);
        // Labels and Close have no popup, as in the other dialogs.
        for (const DialogItem& item : FindDialogTemplate(id)->items) {
            if (item.id == IDC_STATIC_ANY || item.id == IDCANCEL_BUTTON) continue;
            const uint32_t context = map->ContextOf(item.id);
            EXPECT_GE(context, 33450u) << id << " " << item.id;
            EXPECT_LE(context, 33459u) << id << " " << item.id;
            EXPECT_NE(file->PopupText(context), "") << id << " " << item.id;
        }
    }
    // Page index 4 must give the Coverage page's own context, so the page order and this help map
    // stay in step.
    EXPECT_EQ(LoadHelpMap(IDD_COVERAGE_PAGE)->ownContext, PageHelpContext(4));
    ASSERT_NE(FindDialogTemplate(IDD_DUPLICATES)->Item(ID_HELP), nullptr);
}

TEST(HelpFile, NamedAfterTheProgram) {
    // The ".HLP" suffix replaces the program's extension, such as ".bin", or is added when there
    // is none. A dot in a directory name, as in "app.d", is not taken for an extension.
    EXPECT_EQ(HelpFilePathFor("/opt/app/typestow"), "/opt/app/typestow.HLP");
    EXPECT_EQ(HelpFilePathFor("/opt/app.d/typestow"), "/opt/app.d/typestow.HLP");
    EXPECT_EQ(HelpFilePathFor("/opt/typestow.bin"), "/opt/typestow.HLP");
}

} // namespace
