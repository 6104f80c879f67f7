/*
 * Builds the rows the Install Font Group dialog shows and turns the button it ends with into an
 * InstallGroupChoice. Each row carries the index of its font in the group's list, so the choice
 * names fonts by that index whatever order the rows are shown in. AskAndInstall reads those
 * indexes back through GetAt.
 */
#include "groups/installgroupmodel.h"

#include "app/WFontMgrApp.h"
#include "platform/collate.h"
#include "resources/strings.h"

#include <algorithm>

std::string InstallGroupRowText(const FontItem& font) {
    const unsigned format = font.m_nType == FT_TRUETYPE ? IDS_GROUP_FONT_TTF
                            : font.m_nType == FT_TYPE1  ? IDS_GROUP_FONT_ATM
                                                        : IDS_GROUP_FONT_UNKNOWN;
    return FormatString(format, {font.m_strFullName});
}

int InstallGroupRowState(const FontItem& font) {
    WFontMgrApp& app = TheApp();
    // The temporary list is checked first, so a font whose full name is in both lists shows as
    // temporary.
    if (app.m_tempList && FindFontByFullName(*app.m_tempList, font.m_strFullName)) return kStateTemporary;
    if (app.m_permList && FindFontByFullName(*app.m_permList, font.m_strFullName)) return kStatePermanent;
    return kStateNotInstalled;
}

std::vector<InstallGroupRow> InstallGroupRows(const FontGroup& group) {
    std::vector<const FontItem*> fonts;
    for (const FontItem* font : *group.m_pFonts) fonts.push_back(font);
    std::vector<size_t> order(fonts.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Indexes are sorted rather than fonts, so each row keeps its font's place in the group; fonts
    // with equal names stay in group order.
    std::stable_sort(order.begin(), order.end(), [&fonts](size_t a, size_t b) {
        return platform::CompareStringAnsi(fonts[a]->m_strFullName, fonts[b]->m_strFullName) < 0;
    });
    std::vector<InstallGroupRow> rows;
    for (size_t index : order)
        rows.push_back({index, InstallGroupRowText(*fonts[index]), InstallGroupRowState(*fonts[index])});
    return rows;
}

platform::InstallGroupRequest InstallGroupRequestOf(const FontGroup& group) {
    return {group.m_strName, InstallGroupRows(group)};
}

platform::InstallGroupChoice InstallGroupAnswer(InstallGroupButton button,
                                                const std::vector<InstallGroupRow>& rows,
                                                const std::vector<bool>& selected) {
    platform::InstallGroupChoice choice;
    switch (button) {
    // Launch and Cancel end the dialog with no fonts chosen.
    case InstallGroupButton::Launch:
        choice.result = platform::kIdLaunch;
        return choice;
    case InstallGroupButton::Cancel:
        choice.result = platform::kIdCancel;
        return choice;
    case InstallGroupButton::AddTemp:
    case InstallGroupButton::AddPerm:
        break;
    }
    choice.result = platform::kIdOk;
    // AddPerm gives mode 1 and AddTemp mode 2, which AskAndInstall treats as temporary.
    choice.installMode = button == InstallGroupButton::AddPerm ? 1 : 2;
    // Only rows covered by both vectors count, and each row's font index is taken rather than i.
    // For example, rows[0].index = 2 with selected {true, false} gives selected {2}.
    for (size_t i = 0; i < rows.size() && i < selected.size(); ++i)
        if (selected[i]) choice.selected.push_back(rows[i].index);
    return choice;
}
