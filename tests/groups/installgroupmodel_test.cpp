// The Install Font Group dialog's rows and answers, and what AskAndInstall does with them.
#include "app/ConsoleAppUi.h"
#include "groups/installgroup.h"
#include "groups/installgroupmodel.h"
#include "tests/support/InstallFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Fixture with one unsaved group of three TrueType fonts whose files are put under C:\SRC. The
// fonts are added in the order Gamma, Alpha, beta. The dialog sorts them as Alpha, beta, Gamma, so
// a row's position differs from the font's index in the file (1, 2, 0).
class InstallGroupDialogTest : public InstallFixture {
protected:
    InstallGroupDialogTest() {
        PutTrueType("C:\\SRC\\sans.ttf");
        PutTrueType("C:\\SRC\\bold.ttf", "DejaVuSans-Bold.ttf");
        PutTrueType("C:\\SRC\\oblique.ttf", "DejaVuSans-Oblique.ttf");
        // In file order; the dialog shows them as Alpha, beta, Gamma.
        group.m_pFonts->AddTail(TrueType("Gamma", "C:\\SRC\\sans.ttf"));
        group.m_pFonts->AddTail(TrueType("Alpha", "C:\\SRC\\bold.ttf"));
        group.m_pFonts->AddTail(TrueType("beta", "C:\\SRC\\oblique.ttf"));
    }
    // Queues one dialog answer built against the same rows AskAndInstall will show, so selected[i]
    // means the i-th row in sorted order, not the i-th font in the file. It then runs the whole
    // ask-and-install step with a fresh job and returns its GJ_ code.
    int Run(InstallGroupButton button, std::vector<bool> selected) {
        ui.dialogAnswers.push_back(InstallGroupAnswer(button, InstallGroupRows(group), selected));
        GroupJob job;
        return AskAndInstall(job, &group);
    }
    // Counts activations of the three original files only. A font installed temporarily is
    // activated from its copy in the TempFont folder instead, so this stays 0 in that case.
    int Active() const {
        return ActiveCount("C:\\SRC\\sans.ttf") + ActiveCount("C:\\SRC\\bold.ttf") +
               ActiveCount("C:\\SRC\\oblique.ttf");
    }
    FontGroup group;
};

TEST_F(InstallGroupDialogTest, RowsShowStateAndTypeSortedByName) {
    // Gamma is in both lists; its expected state 3, unlike Alpha's 4 from the permanent list
    // alone, shows the temporary list decides.
    Add(*app->m_tempList, TrueType("Gamma", "C:\\ELSEWHERE\\g.ttf"));
    Add(*app->m_permList,
        TrueType("Gamma", "C:\\WINDOWS\\Fonts\\g.ttf")); // the temporary list is asked first
    Add(*app->m_permList, TrueType("Alpha", "C:\\WINDOWS\\Fonts\\a.ttf"));
    // The group's "beta" finds no match in "BETA", so its row keeps state 2, the state of a font
    // in neither list.
    Add(*app->m_permList, TrueType("BETA", "C:\\WINDOWS\\Fonts\\b.ttf")); // names compare with case
    const auto rows = InstallGroupRows(group);
    ASSERT_EQ(rows.size(), 3u);
    const struct {
        std::string text;
        int state;
        // Position of the row's font in the group's file order, e.g. Alpha was added second, so 1.
        size_t index;
    } expected[] = {{"Alpha [TTF]", 4, 1}, {"beta [TTF]", 2, 2}, {"Gamma [TTF]", 3, 0}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i].text, expected[i].text) << i;
        EXPECT_EQ(rows[i].state, expected[i].state) << i;
        EXPECT_EQ(rows[i].index, expected[i].index) << i;
    }

    // A Type 1 font is tagged [ATM]; a type the row text does not know falls back to [Unknown].
    auto type1 = Type1("Times", "bold", "C:\\PS\\TIB.PFM");
    EXPECT_EQ(InstallGroupRowText(*type1), "Times [ATM]");
    type1->m_nType = FT_OTHER;
    EXPECT_EQ(InstallGroupRowText(*type1), "Times [Unknown]");
}

TEST_F(InstallGroupDialogTest, EnterInstallsTheFirstRowTemporarily) {
    // Add Temp with only the first row selected is what Enter does: that row is Alpha, file index
    // 1.
    EXPECT_EQ(Run(InstallGroupButton::AddTemp, {true, false, false}), GJ_INSTALLED);
    ASSERT_EQ(app->m_tempList->GetCount(), 1u);
    EXPECT_EQ(app->m_tempList->GetAt(0)->m_strFullName, "Alpha");
    // Installed from its copy in the TempFont folder.
    EXPECT_EQ(ActiveCount(TempFontDir() + "\\bold.ttf"), 1);
    EXPECT_EQ(Active(), 0);
    EXPECT_TRUE(app->m_permList->IsEmpty());
}

// The cases share one fixture, so their order matters: the permanent install comes last, and the
// earlier cases start from empty lists. Add Temp with nothing selected still reports GJ_INSTALLED.
TEST_F(InstallGroupDialogTest, AnswersOfTheButtons) {
    const struct {
        const char* what;
        InstallGroupButton button;
        std::vector<bool> selected;
        int result;
        int active;
        size_t perm;
    } cases[] = {
        {"Launch with fonts selected", InstallGroupButton::Launch, {true, true, true}, GJ_LAUNCH, 0, 0},
        {"Cancel", InstallGroupButton::Cancel, {true, false, false}, GJ_CANCELLED, 0, 0},
        {"Add Temp with nothing selected",
         InstallGroupButton::AddTemp,
         {false, false, false},
         GJ_INSTALLED,
         0,
         0},
        {"Select All, then Add Perm", InstallGroupButton::AddPerm, {true, true, true}, GJ_INSTALLED, 3, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.button, c.selected), c.result) << c.what;
        EXPECT_EQ(Active(), c.active) << c.what;
        EXPECT_EQ(app->m_permList->GetCount(), c.perm) << c.what;
        EXPECT_TRUE(app->m_tempList->IsEmpty()) << c.what;
    }
}

TEST_F(InstallGroupDialogTest, ChoiceNamesTheChosenFontsInTheDialogsOrder) {
    const auto rows = InstallGroupRows(group);
    // Rows 1 and 2 are beta and Gamma, whose file indexes are 2 and 0, listed in row order.
    auto choice = InstallGroupAnswer(InstallGroupButton::AddPerm, rows, {false, true, true});
    EXPECT_EQ(choice.result, platform::kIdOk);
    EXPECT_EQ(choice.installMode, 1);
    EXPECT_EQ(choice.selected, (std::vector<size_t>{2, 0}));
    // A flag vector shorter than the rows leaves the missing rows unselected, so only row 0
    // (Alpha, index 1) is chosen.
    choice = InstallGroupAnswer(InstallGroupButton::AddTemp, rows, {true});
    EXPECT_EQ(choice.installMode, 2);
    EXPECT_EQ(choice.selected, (std::vector<size_t>{1}));
    EXPECT_EQ(InstallGroupAnswer(InstallGroupButton::Launch, rows, {}).result, platform::kIdLaunch);
    EXPECT_EQ(InstallGroupAnswer(InstallGroupButton::Cancel, rows, {}).result, platform::kIdCancel);
}

// The console UI takes its answer from TYPESTOW_GROUP_DIALOG. Unset acts as Enter: temporary,
// first row. "all" and "none" pick every row in dialog order or none. The words match whatever
// their case. Mode and selection are compared only for kIdOk answers.
TEST_F(InstallGroupDialogTest, ConsoleAnswersFromTheEnvironment) {
    const struct {
        const char* answer; // nullptr: unset
        int result;
        int mode;
        std::vector<size_t> selected;
    } cases[] = {
        {nullptr, platform::kIdOk, 2, {1}},     {"Perm:all", platform::kIdOk, 1, {1, 2, 0}},
        {"temp:none", platform::kIdOk, 2, {}},  {"Launch", platform::kIdLaunch, 2, {}},
        {"cancel", platform::kIdCancel, 2, {}},
    };
    for (const auto& c : cases) {
        if (c.answer)
            ::setenv("TYPESTOW_GROUP_DIALOG", c.answer, 1);
        else
            ::unsetenv("TYPESTOW_GROUP_DIALOG");
        // Made after the variable is set for this case, so each case reads its own answer.
        ConsoleAppUi console;
        const auto choice = console.InstallGroupDialog(InstallGroupRequestOf(group));
        const char* what = c.answer ? c.answer : "(unset)";
        EXPECT_EQ(choice.result, c.result) << what;
        if (c.result == platform::kIdOk) {
            EXPECT_EQ(choice.installMode, c.mode) << what;
            EXPECT_EQ(choice.selected, c.selected) << what;
        }
    }
    ::unsetenv("TYPESTOW_GROUP_DIALOG");
}

} // namespace
