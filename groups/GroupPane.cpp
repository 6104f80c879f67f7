/*
 * Runs the group pane: a tree whose top-level nodes are the FontGroups of the application's group
 * list, and whose child nodes are their fonts, filtered by the app's find text and view type. The
 * free functions decide names, what is shown, which menu items are enabled and which warnings
 * appear. GroupPane's methods change the tree and the group together, and save the group with
 * SaveGroup after most edits. Fonts come in through the app's clipboard (Copy, Paste, Cut,
 * Install) and by dragging; each add copies the FontItem and skips one the group already holds by
 * IsSameFontAndFile. Tree nodes point at group and font objects held by the lists, so a node is
 * removed before its object leaves its list.
 */
#include "groups/GroupPane.h"

#include "app/WFontMgrApp.h"
#include "fontdata/tempfolders.h"
#include "groups/GroupJob.h"
#include "groups/groupexport.h"
#include "groups/groupfile.h"
#include "groups/groupicon.h"
#include "install/engine.h"
#include "install/findrows.h"
#include "install/listpanes.h"
#include "platform/files.h"
#include "platform/lock.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "resources/resource.h"
#include "resources/strings.h"

#include <algorithm>

namespace {

platform::UiPort& Ui() {
    return TheApp().Ui();
}

// Shows a message box whose text and caption are loaded from resources, and returns the button the
// user pressed.
int Box(platform::WindowHandle owner, unsigned textId, unsigned captionId, unsigned flags) {
    return Ui().MessageBox(owner, LoadString(textId), LoadString(captionId), flags);
}

// Only trailing white space is removed; leading blanks stay.
std::string TrimTrailingWhiteSpace(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n' ||
                          s.back() == '\v' || s.back() == '\f'))
        s.pop_back();
    return s;
}

// Matching goes by IsSameFontAndFile, not by pointer, so a copy of a held font counts as held.
bool GroupHolds(const FontGroup& group, const FontItem& font) {
    for (const FontItem* held : *group.m_pFonts)
        if (IsSameFontAndFile(*held, font)) return true;
    return false;
}

// Returns 1 whenever any font is already in the group, even when warnings are off and no box is
// shown. Callers still go on to add the other fonts.
template <typename Fonts>
int ReportAlreadyIn(const FontGroup& group, const Fonts& fonts, platform::WindowHandle owner) {
    bool any = false;
    for (const FontItem* font : fonts)
        if (GroupHolds(group, *font)) {
            any = true;
            break;
        }
    if (any && TheApp().m_bShowWarnings)
        Box(owner, IDS_ALREADY_IN_GROUP, IDS_CAPTION_NOTICE, platform::kMbOk | platform::kMbIconInformation);
    return any ? 1 : 0;
}

// The text of the path before its last backslash; the whole path when it has none.
std::string FolderPart(const std::string& path) {
    // Only backslashes count: "C:\fonts\a.ttf" gives "C:\fonts", and a path with only forward
    // slashes comes back whole.
    const size_t slash = path.rfind('\\');
    return slash == std::string::npos ? path : path.substr(0, slash);
}

} // namespace

std::string GroupNodeLabel(const FontItem& font) {
    return PaneRowText(font, false);
}

int GroupNodeImage(const FontItem& font) {
    switch (font.m_nType) {
    case FT_TRUETYPE:
        return kGroupImageTrueType;
    case FT_TYPE1:
        return kGroupImageType1;
    default:
        return kGroupImageOtherFont;
    }
}

// Tries the base name, then the base followed by 2, 3 and so on, until no loaded group and no file
// folder + name + ".FGP" uses it. If the base B and B2 are both taken, it gives B3. The folder is
// joined without a separator, so it must end with one; an empty folder skips the file check.
std::string FreeNewGroupName(const GroupList& groups, const std::string& folder) {
    const std::string base = LoadString(IDS_NEW_GROUP_NAME);
    std::string name = base;
    for (int n = 2;; ++n) {
        // A file that no loaded group owns (one that could not be read) is not overwritten either.
        const bool fileTaken = !folder.empty() && platform::FileExists(folder + name + ".FGP");
        if (!FindGroupByName(groups, name) && !fileTaken) return name;
        name = base + std::to_string(n);
    }
}

bool IsValidGroupName(const std::string& name) {
    // A name holding any character of this set is invalid; every other character, blanks included,
    // is allowed.
    static const std::string forbidden = "\\/:*?\"<>|\x7F\x80\x81\x8D\x8E\x8F\x90\x9D\x9E\xA0";
    return name.find_first_of(forbidden) == std::string::npos;
}

// The checks run in this order, so an empty or all-blank name is Blank before anything else, and a
// name another group uses is Duplicate even if it also holds a forbidden character. The duplicate
// test uses the trimmed name, so "Fonts " clashes with a group named "Fonts". The group's own
// current name is not a duplicate.
LabelEditOutcome CheckGroupName(const GroupList& groups, const FontGroup* group, const std::string& typed) {
    const std::string name = TrimTrailingWhiteSpace(typed);
    if (name.empty()) return LabelEditOutcome::Blank;
    const FontGroup* other = FindGroupByName(groups, name);
    if (other && other != group) return LabelEditOutcome::Duplicate;
    if (!IsValidGroupName(name)) return LabelEditOutcome::Invalid;
    // The name as typed is what is kept, so its trailing blanks count here.
    if (typed.size() > kMaxGroupName) return LabelEditOutcome::TooLong;
    return LabelEditOutcome::Renamed;
}

int DropUnusableFonts(FontList& fonts, platform::WindowHandle owner) {
    const std::string tempFont = TempFontFolder();
    int removed = 0;
    // i advances only when nothing was removed, so the font that moves into slot i is checked
    // next.
    for (size_t i = 0; i < fonts.GetCount();) {
        const FontItem* font = fonts.GetAt(i);
        const std::string& path = font->m_strFilePath;
        const bool unusable =
            path.empty() || (path.find('\\') != std::string::npos && FolderPart(path) == tempFont &&
                             font->m_strOriginalPath.empty());
        if (unusable) {
            fonts.RemoveAt(i);
            ++removed;
        } else {
            ++i;
        }
    }
    if (removed)
        Box(owner, IDS_INVALID_FONT_FILES, IDS_CAPTION_ERROR, platform::kMbOk | platform::kMbIconWarning);
    return removed;
}

int ReportFontsAlreadyInGroup(const FontGroup& group, const std::vector<FontItem*>& fonts,
                              platform::WindowHandle owner) {
    return ReportAlreadyIn(group, fonts, owner);
}

int ReportFontsAlreadyInGroup(const FontGroup& group, const FontList& fonts, platform::WindowHandle owner) {
    return ReportAlreadyIn(group, fonts, owner);
}

// fontSelected is true when the selected node has a parent, that is, when a font node is selected.
// Group-only commands are disabled then, Properties works only for fonts, and commands not listed
// stay enabled.
bool GroupPaneItemEnabled(unsigned id, bool fontSelected, bool clipboardEmpty) {
    switch (id) {
    case ID_FILE_PROPERTIES:
        return fontSelected;
    case ID_FILE_GROUP_ICON:
    case ID_FILE_RENAME_GROUP:
    case ID_FILE_EXPORT_GROUP:
        return !fontSelected;
    case ID_EDIT_PASTE:
        return !clipboardEmpty;
    default:
        return true;
    }
}

const std::vector<unsigned>& GroupPaneItemsGrayedOnFocusLoss() {
    static const std::vector<unsigned> items = {
        ID_FILE_PROPERTIES, ID_FILE_GROUP_ICON, ID_FILE_RENAME_GROUP, ID_FILE_INSTALL, ID_FILE_INSTALL_TEMP,
        ID_EDIT_CUT,        ID_EDIT_COPY,       ID_EDIT_PASTE,        ID_EDIT_DELETE,  ID_FILE_EXPORT_GROUP};
    // The list is a function-local static built on the first call and returned by reference.
    return items;
}

// A group is found when its name or any of its fonts matches. The view filter is not applied here,
// so a found group can be shown with no font rows.
bool IsGroupFound(const FontGroup& group, const FindText& find) {
    if (find.IsIn(group.m_strName)) return true;
    for (const FontItem* font : *group.m_pFonts)
        if (IsFound(*font, find, false)) return true;
    return false;
}

std::vector<FontItem*> ShownGroupFonts(const FontGroup& group, const FindText& find, int viewType) {
    // A group found by its name shows all its fonts; otherwise only the fonts found.
    const bool everyFont = find.IsIn(group.m_strName);
    std::vector<FontItem*> shown;
    for (FontItem* font : *group.m_pFonts)
        if (PassesViewFilter(*font, viewType) && (everyFont || IsFound(*font, find, false)))
            shown.push_back(font);
    return shown;
}

// Builds a flat list in tree order: each found group, followed by its shown fonts, the same order
// RefillGroupTree and InsertGroupNode produce.
std::vector<const void*> ShownGroupNodes(const GroupList& groups, const FindText& find, int viewType) {
    std::vector<const void*> nodes;
    for (const FontGroup* group : groups) {
        if (!IsGroupFound(*group, find)) continue;
        nodes.push_back(group);
        for (const FontItem* font : ShownGroupFonts(*group, find, viewType)) nodes.push_back(font);
    }
    return nodes;
}

void GroupPane::RefillGroupTree() {
    m_tree.RemoveAllNodes();
    const FindText find(TheApp().m_strFindText);
    // Group nodes are inserted in group-list order, and InsertGroupNode adds each group's font
    // nodes.
    for (FontGroup* group : *TheApp().m_groupList)
        if (IsGroupFound(*group, find)) InsertGroupNode(group);
}

GroupTreeNode* GroupPane::InsertGroupNode(FontGroup* group) {
    GroupTreeNodeSpec desc;
    desc.label = group->m_strName;
    desc.image = kGroupImageClosed;
    desc.selectedImage = kGroupImageOpen;
    desc.group = group;
    GroupTreeNode* node = m_tree.InsertNode(nullptr, desc);
    // When the group node cannot be inserted, no font nodes are tried, and the nullptr tells
    // callers such as NewGroup and AddGroup to stop.
    if (!node) {
        Box(m_tree.OwnerWindow(), IDS_INSERT_ITEM_FAILED, IDS_CAPTION_ERROR, platform::kMbOk);
        return nullptr;
    }
    for (FontItem* font : ShownGroupFonts(*group, FindText(TheApp().m_strFindText), TheApp().m_nViewType))
        InsertFontNode(font, node);
    return node;
}

GroupTreeNode* GroupPane::InsertFontNode(FontItem* font, GroupTreeNode* groupNode) {
    GroupTreeNodeSpec desc;
    desc.label = GroupNodeLabel(*font);
    desc.image = desc.selectedImage = GroupNodeImage(*font);
    desc.font = font;
    GroupTreeNode* node = m_tree.InsertNode(groupNode, desc);
    // A failed font node is reported, but the caller's loop goes on with the next font.
    if (!node) Box(m_tree.OwnerWindow(), IDS_INSERT_ITEM_FAILED, IDS_CAPTION_ERROR, platform::kMbOk);
    return node;
}

void GroupPane::OnPaneCommand(unsigned id) {
    switch (id) {
    case PANE_NEW_GROUP:
        NewGroup();
        break;
    case PANE_GROUP_ICON:
        CreateGroupIcon();
        break;
    case PANE_CUT:
        Cut();
        break;
    case PANE_COPY:
        Copy();
        break;
    case PANE_PASTE:
        Paste();
        break;
    case PANE_DELETE:
        Delete();
        break;
    case PANE_RENAME:
        Rename();
        break;
    case PANE_PROPERTIES:
        Properties();
        break;
    case PANE_INSTALL:
        Install(true);
        break;
    case PANE_INSTALL_TEMP:
        Install(false);
        break;
    case PANE_EXPORT_GROUP:
        ExportGroup();
        break;
    default:
        break;
    }
}

// Names the group and sets its path to the program folder, then saves it before the list takes
// ownership. If the tree insert fails, the returned node is null, but the group is already in the
// list.
GroupTreeNode* GroupPane::AddGroup(std::unique_ptr<FontGroup> owned) {
    WFontMgrApp& app = TheApp();
    owned->m_strName = FreeNewGroupName(*app.m_groupList, app.ProgramFolder());
    owned->m_strPath = app.ProgramFolder();
    SaveGroup(*owned, m_tree.OwnerWindow());
    FontGroup* group = app.m_groupList->AddTail(std::move(owned));
    return InsertGroupNode(group);
}

void GroupPane::NewGroup() {
    GroupTreeNode* node = nullptr;
    {
        platform::WaitCursor wait(Ui());
        node = AddGroup(std::make_unique<FontGroup>());
    }
    if (!node) return;
    m_tree.SelectNode(node);
    Rename();
}

void GroupPane::NewGroupWithFonts(std::unique_ptr<FontList> fonts) {
    auto group = std::make_unique<FontGroup>();
    // A null list keeps the empty font list the new group already has.
    if (fonts) group->m_pFonts = std::move(fonts);
    GroupTreeNode* node = AddGroup(std::move(group));
    if (!node) return;
    m_tree.SelectNode(node);
    Rename();
}

void GroupPane::Rename() {
    GroupTreeNode* node = m_tree.SelectedNode();
    // Only top-level nodes, the groups, can be renamed.
    if (!node || m_tree.ParentOf(node)) return;
    m_tree.EditLabel(node);
}

LabelEditOutcome GroupPane::LabelEditEnded(GroupTreeNode* node, const std::optional<std::string>& text) {
    // A cancelled edit, with no text, is Ignored and changes nothing.
    if (!node || IsFontNode(node) || !text) return LabelEditOutcome::Ignored;
    FontGroup* group = m_tree.GroupOf(node);
    if (!group) return LabelEditOutcome::Ignored;
    const platform::WindowHandle owner = m_tree.OwnerWindow();
    const LabelEditOutcome outcome = CheckGroupName(*TheApp().m_groupList, group, *text);
    switch (outcome) {
    case LabelEditOutcome::Blank:
        break;
    case LabelEditOutcome::Duplicate:
        Box(owner, IDS_GROUP_NAME_EXISTS, IDS_CAPTION_ERROR, platform::kMbOk);
        break;
    case LabelEditOutcome::Invalid:
        Box(owner, IDS_GROUP_NAME_INVALID, IDS_CAPTION_ERROR, platform::kMbOk);
        break;
    case LabelEditOutcome::TooLong:
        Box(owner, IDS_GROUP_NAME_TOO_LONG, IDS_CAPTION_ERROR, platform::kMbOk);
        break;
    case LabelEditOutcome::Renamed:
    case LabelEditOutcome::Ignored:
        break;
    }
    // Every rejected name reopens the editor on the same node, after its message; a Blank name
    // reopens it without one.
    if (outcome != LabelEditOutcome::Renamed) {
        m_tree.EditLabel(node);
        return outcome;
    }
    // The name is stored as typed, trailing blanks included, then saved. The tree is re-sorted and
    // the node kept visible and selected; ToggleExpanded flips its open state.
    group->m_strName = *text;
    SaveGroup(*group, owner);
    m_tree.SetLabel(node, *text);
    m_tree.SortTopLevel();
    m_tree.EnsureVisible(node);
    m_tree.SelectNode(node);
    m_tree.ToggleExpanded(node);
    return outcome;
}

void GroupPane::Copy() {
    platform::WaitCursor wait(Ui());
    FontList& clipboard = *TheApp().m_clipboard;
    // The clipboard is emptied first, so Copy with no selection, or with a node whose object is
    // gone, leaves it empty.
    clipboard.RemoveAll();
    GroupTreeNode* node = m_tree.SelectedNode();
    if (!node) return;
    if (IsFontNode(node)) {
        if (FontItem* font = m_tree.FontOf(node)) clipboard.AddTail(std::make_unique<FontItem>(*font));
        return;
    }
    FontGroup* group = m_tree.GroupOf(node);
    if (!group) return;
    // Copying a group skips fonts already copied from it, as judged by IsSameFontAndFile, so
    // duplicates within the group appear on the clipboard once.
    for (FontItem* font : *group->m_pFonts) {
        bool held = false;
        for (FontItem* copy : clipboard)
            if (IsSameFontAndFile(*copy, *font)) held = true;
        if (!held) clipboard.AddTail(std::make_unique<FontItem>(*font));
    }
}

void GroupPane::Cut() {
    platform::WaitCursor wait(Ui());
    // Delete asks its own question when warnings are on. If the user answers no, the fonts stay in
    // the group but are already on the clipboard.
    Copy();
    Delete();
}

FontGroup* GroupPane::TargetGroup(GroupTreeNode*& node) {
    // A font node is replaced by its parent through the reference, so callers insert new font
    // nodes under the group node.
    if (node && IsFontNode(node)) node = m_tree.ParentOf(node);
    return node ? m_tree.GroupOf(node) : nullptr;
}

void GroupPane::Paste() {
    platform::WaitCursor wait(Ui());
    GroupTreeNode* node = m_tree.SelectedNode();
    FontGroup* group = TargetGroup(node);
    // Without a selected node there is no group to paste into; the clipboard stays as it is.
    if (!group) return;
    const platform::WindowHandle owner = m_tree.OwnerWindow();
    FontList& clipboard = *TheApp().m_clipboard;
    // Unusable fonts are removed from the clipboard itself, not only skipped for this paste.
    DropUnusableFonts(clipboard, owner);
    ReportFontsAlreadyInGroup(*group, clipboard, owner);
    const std::string tempFont = TempFontFolder();
    for (FontItem* font : clipboard) {
        auto copy = std::make_unique<FontItem>(*font);
        // A copy in the TempFont folder goes away with the session: the group keeps the file it came from.
        if (FolderPart(copy->m_strFilePath) == tempFont && !copy->m_strOriginalPath.empty()) {
            copy->m_strFilePath = copy->m_strOriginalPath;
            copy->m_strOriginalPath.clear();
        }
        // Fonts without a path are skipped, as are fonts the group already holds, including ones
        // added earlier in this same loop.
        if (copy->m_strFilePath.empty() || GroupHolds(*group, *copy)) continue;
        FontItem* added = group->m_pFonts->AddTail(std::move(copy));
        InsertFontNode(added, node);
    }
    // The group is saved even when nothing was added.
    SaveGroup(*group, owner);
}

void GroupPane::Delete() {
    platform::WaitCursor wait(Ui());
    GroupTreeNode* node = m_tree.SelectedNode();
    if (!node) return;
    WFontMgrApp& app = TheApp();
    const platform::WindowHandle owner = m_tree.OwnerWindow();
    if (IsFontNode(node)) {
        if (app.m_bShowWarnings && Box(owner, IDS_REMOVE_GROUP_FONT, IDS_REMOVE_GROUP_FONT_CAPTION,
                                       platform::kMbYesNo | platform::kMbIconQuestion) == platform::kIdNo)
            return;
        GroupTreeNode* groupNode = m_tree.ParentOf(node);
        FontGroup* group = groupNode ? m_tree.GroupOf(groupNode) : nullptr;
        FontItem* font = m_tree.FontOf(node);
        if (!group || !font) return;
        // The position is looked up before the node is removed, while both still refer to the
        // font.
        const size_t at = group->m_pFonts->Find(font);
        // The node points at the font: it goes first.
        m_tree.RemoveNode(node);
        if (at != FontList::npos) group->m_pFonts->RemoveAt(at);
        SaveGroup(*group, owner);
        return;
    }
    FontGroup* group = m_tree.GroupOf(node);
    if (!group) return;
    if (app.m_bShowWarnings && Box(owner, IDS_DELETE_GROUP, IDS_DELETE_GROUP_CAPTION,
                                   platform::kMbYesNo | platform::kMbIconQuestion) == platform::kIdNo)
        return;
    const std::string& path = group->m_strPath;
    // A read-only or missing file stays; a group never saved has only its folder as its path.
    if (!path.empty() && path.back() != '\\') {
        platform::ImageLock lock;
        if (platform::FileExists(path) && !(platform::FileAttributes(path) & platform::kAttrReadOnly))
            platform::DeleteFile(path);
    }
    // The node points at the group, so it is removed before the group leaves the list.
    m_tree.RemoveNode(node);
    const size_t at = app.m_groupList->Find(group);
    if (at != GroupList::npos) app.m_groupList->RemoveAt(at);
}

void GroupPane::Properties() {
    GroupTreeNode* node = m_tree.SelectedNode();
    if (!node || !IsFontNode(node)) return;
    FontItem* font = m_tree.FontOf(node);
    if (!font) return;
    // m_bInstalled is cleared on the group's own FontItem, not on a copy, before its properties
    // are shown.
    font->m_bInstalled = 0;
    m_tree.ShowProperties(font);
}

void GroupPane::Install(bool permanent) {
    // With nothing selected there is nothing to install, and the clipboard is left alone.
    if (!m_tree.SelectedNode()) return;
    // Installing goes through the clipboard: the selection replaces the clipboard's contents, and
    // the installed pane then pastes them.
    Copy();
    m_tree.PasteIntoInstalledPane(permanent);
}

void GroupPane::CreateGroupIcon() {
    GroupTreeNode* node = m_tree.SelectedNode();
    // A font node names no group: there is no icon to make for it.
    if (!node || m_tree.ParentOf(node) || IsFontNode(node)) return;
    const std::string name = m_tree.LabelOf(node);
    // The chosen type becomes the mode of the job passed to PlaceGroupIcon; cancelling the dialog
    // makes no icon.
    std::optional<int> mode = Ui().GroupIconTypeDialog();
    if (!mode) return;
    platform::WaitCursor wait(Ui());
    GroupJob job;
    job.m_nMode = *mode;
    PlaceGroupIcon(job, name);
}

void GroupPane::ExportGroup() {
    GroupTreeNode* node = m_tree.SelectedNode();
    if (!node || m_tree.ParentOf(node) || IsFontNode(node)) return;
    FontGroup* group = m_tree.GroupOf(node);
    if (!group) return;
    const auto target = Ui().ChooseExportTarget(m_tree.OwnerWindow(), group->m_strName);
    if (!target) return;
    GroupExport result;
    {
        platform::WaitCursor wait(Ui());
        result =
            target->zip ? ExportGroupToZip(*group, target->path) : ExportGroupToFolder(*group, target->path);
    }
    // A failure is always reported with the export's error text; success is reported only when
    // warnings are on.
    if (!result.ok)
        Ui().MessageBox(m_tree.OwnerWindow(),
                        FormatString(IDS_EXPORT_FAILED, {group->m_strName, result.error}),
                        LoadString(IDS_CAPTION_ERROR), platform::kMbOk | platform::kMbIconError);
    else if (TheApp().m_bShowWarnings)
        Ui().MessageBox(m_tree.OwnerWindow(), FormatString(IDS_EXPORT_DONE, {group->m_strName, target->path}),
                        LoadString(IDS_CAPTION_NOTICE), platform::kMbOk | platform::kMbIconInformation);
}

std::string GroupPane::StatusText(GroupTreeNode* node) {
    if (!node) return {};
    // A group node, or a font node with no font, gives a single blank; no node at all gives an
    // empty string.
    if (!IsFontNode(node)) return " ";
    const FontItem* font = m_tree.FontOf(node);
    if (!font) return " ";
    return " " + (font->m_strFilePath.empty() ? std::string(LoadString(IDS_UNKNOWN)) : font->m_strFilePath);
}

bool GroupPane::ItemEnabled(unsigned id) {
    GroupTreeNode* node = m_tree.SelectedNode();
    // A selected node with a parent is a font node.
    return GroupPaneItemEnabled(id, node && m_tree.ParentOf(node), TheApp().m_clipboard->IsEmpty());
}

void GroupPane::BeginDrag(GroupTreeNode* dragged, platform::WindowHandle sourceWindow, DragState& drag) {
    // The drag state is reset and its source recorded even when nothing is dragged; only a real
    // node sets m_bDragging.
    drag.Reset();
    drag.m_nSource = DRAG_FROM_GROUPS;
    drag.m_hSourceWnd = sourceWindow;
    if (!dragged) return;
    drag.m_bDragging = 1;
    if (IsFontNode(dragged)) {
        if (FontItem* font = m_tree.FontOf(dragged)) drag.m_dragList.push_back(font);
        return;
    }
    // The fonts the View filter shows under the node, in the tree's order.
    for (GroupTreeNode* child : m_tree.ChildrenOf(dragged))
        if (FontItem* font = m_tree.FontOf(child)) drag.m_dragList.push_back(font);
    // Only a dragged group sets m_pDragGroup; a dragged font leaves it as Reset left it.
    drag.m_pDragGroup = m_tree.GroupOf(dragged);
}

FontGroup* GroupPane::ShellDragGroup() {
    GroupTreeNode* node = m_tree.SelectedNode();
    // Only a selected group node gives a group; a font node or no selection gives nullptr.
    if (!node || m_tree.ParentOf(node) || IsFontNode(node)) return nullptr;
    return m_tree.GroupOf(node);
}

int GroupPane::AddDraggedToGroup(DragState& drag, GroupTreeNode* target) {
    FontGroup* group = TargetGroup(target);
    if (!group) return 0;
    WFontMgrApp& app = TheApp();
    const platform::WindowHandle owner = m_tree.OwnerWindow();
    // The result of ValidateSelection is ignored; whatever remains in m_dragList after the check
    // is added.
    ValidateSelection(drag.m_dragList);
    ReportFontsAlreadyInGroup(*group, drag.m_dragList, owner);
    int flags = 0;
    for (FontItem* font : drag.m_dragList) {
        auto copy = std::make_unique<FontItem>(*font);
        if (drag.m_nSource == DRAG_FROM_TEMP) {
            // The group needs the file the font came from, not its TempFont copy.
            app.LookupTempInstallRecord(*copy);
            // The original path replaces the file path; if it is empty, the font is skipped below.
            copy->m_strFilePath = copy->m_strOriginalPath;
            copy->m_strOriginalPath.clear();
        }
        if (copy->m_strFilePath.empty() || GroupHolds(*group, *copy)) continue;
        FontItem* added = group->m_pFonts->AddTail(std::move(copy));
        InsertFontNode(added, target);
        // DROP_GROUP_CHANGED is returned only when at least one font was added, but the group is
        // saved either way.
        flags |= DROP_GROUP_CHANGED;
    }
    SaveGroup(*group, owner);
    return flags;
}
