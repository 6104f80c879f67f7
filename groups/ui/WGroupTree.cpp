#include "groups/ui/WGroupTree.h"

#include "app/WFontMgrApp.h"
#include "app/ui/QtUiPort.h"
#include "app/ui/screenprobe.h"
#include "app/ui/windowopeners.h"
#include "groups/groupfile.h"
#include "groups/groupicon.h"
#include "groups/groupshelldrop.h"
#include "install/findrows.h"
#include "platform/collate.h"
#include "platform/paths.h"
#include "resources/pictures.h"
#include "resources/resource.h"
#include "resources/strings.h"
#include "resources/ui/qtresources.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <unordered_map>

namespace {

enum NodeData { kGroupRole = Qt::UserRole + 1, kFontRole, kImageRole, kLabelRole };

// Find opens the groups it keeps while they show no more fonts than this together.
constexpr size_t kOpenGroupsUpTo = 200;

// Pixels from the top or bottom edge of the tree within which a drag scrolls it.
constexpr int kScrollMargin = 10;

bool IsMenuFocusReason(Qt::FocusReason reason) {
    return reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason;
}

std::string AnsiLabel(const QTreeWidgetItem* item) {
    return item->data(0, kLabelRole).toByteArray().toStdString();
}

bool LabelBefore(const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
    const QByteArray x = a->data(0, kLabelRole).toByteArray(), y = b->data(0, kLabelRole).toByteArray();
    return platform::CompareStringAnsiNoCase(std::string_view(x.constData(), static_cast<size_t>(x.size())),
                                             std::string_view(y.constData(), static_cast<size_t>(y.size()))) <
           0;
}

// The label editor: its text goes to the pane, which decides whether the node takes it, so the
// editor never writes the label itself. It also draws the drop-highlighted node.
class LabelDelegate : public QStyledItemDelegate {
public:
    explicit LabelDelegate(WGroupTree* tree) : QStyledItemDelegate(tree), m_tree(tree) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setObjectName(QStringLiteral("labelEditor"));
            line->setMaxLength(static_cast<int>(kMaxGroupName));
        }
        return editor;
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line) return;
        // The pane's answer may rename, re-sort or reopen the editor: it comes once this one is gone.
        QPersistentModelIndex at(index);
        const QString text = line->text();
        WGroupTree* tree = m_tree;
        QMetaObject::invokeMethod(
            tree,
            [tree, at, text] {
                if (at.isValid()) tree->OnLabelCommitted(tree->itemFromIndex(at), text);
            },
            Qt::QueuedConnection);
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        if (!m_tree->DropHighlight() || m_tree->itemFromIndex(index) != m_tree->DropHighlight()) return;
        // The drop target is tinted and framed in the highlight colour, so that it never looks like
        // the selection, which keeps its own look beside it.
        const QColor highlight = option.palette.color(QPalette::Active, QPalette::Highlight);
        QColor tint = highlight;
        tint.setAlpha(64);
        painter->save();
        painter->fillRect(option.rect, tint);
        painter->setPen(QPen(highlight, 1));
        painter->setBrush(Qt::NoBrush);
        QStyleOption frame;
        frame.initFrom(m_tree);
        frame.rect = option.rect.adjusted(0, 0, -1, -1);
        m_tree->style()->drawPrimitive(QStyle::PE_IndicatorItemViewItemDrop, &frame, painter, m_tree);
        painter->restore();
    }

private:
    WGroupTree* m_tree;
};

// Where the shell drag's button came up, or that Esc ended it first.
class ShellDragWatch : public QObject {
public:
    ShellDragEnd End() const { return m_end; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (m_bEnded) return false;
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) return false;
            const QPoint at = mouse->globalPosition().toPoint();
            m_end.released = true;
            m_end.x = at.x();
            m_end.y = at.y();
            m_bEnded = true;
        } else if (event->type() == QEvent::KeyPress &&
                   static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            m_bEnded = true;
        }
        return false;
    }

private:
    ShellDragEnd m_end;
    bool m_bEnded = false;
};

} // namespace

WGroupTree::WGroupTree(WPaneHost* host, QWidget* parent) : QTreeWidget(parent), m_pHost(host), m_pane(*this) {
    setObjectName(QStringLiteral("groupsPane"));
    setHeaderHidden(true);
    setColumnCount(1);
    // The column is as wide as the pane, or as the widest label shown with a scroll bar beyond the
    // pane's width, so that no name is cut short.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setRootIsDecorated(true);
    setFocusPolicy(Qt::StrongFocus);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setDragEnabled(false);
    setItemDelegate(new LabelDelegate(this));
    m_images = LoadImageList(IDB_PANE_IMAGES, kPaneImageSize, QColor(0, 255, 0));
    if (m_images.isEmpty() && HasApp())
        TheApp().Ui().MessageBox(nullptr, LoadString(IDS_IMAGE_LIST_FAILED), LoadString(IDS_CAPTION_ERROR),
                                 platform::kMbOk | platform::kMbIconError);
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { UpdateStatusLine(current); });
}

WGroupTree::~WGroupTree() {
    ForgetSetAside();
}

int WGroupTree::sizeHintForColumn(int column) const {
    return std::max(QTreeWidget::sizeHintForColumn(column), viewport()->width());
}

void WGroupTree::resizeEvent(QResizeEvent* event) {
    QTreeWidget::resizeEvent(event);
    header()->resizeSections(QHeaderView::ResizeToContents);
}

void WGroupTree::InitPane() {
    if (m_images.size() > kImageOpenFolder) {
        m_groupIcon = m_images[kImageClosedFolder];
        m_groupIcon.addPixmap(m_images[kImageOpenFolder].pixmap(kPaneImageSize), QIcon::Selected);
    }
    setIconSize(QSize(kPaneImageSize, kPaneImageSize));
    RefillGroupTree();
}

void WGroupTree::EmptyPane() {
    RemoveAllNodes();
}

FontGroup* WGroupTree::GroupOf(const QTreeWidgetItem* item) {
    return item ? static_cast<FontGroup*>(item->data(0, kGroupRole).value<void*>()) : nullptr;
}

FontItem* WGroupTree::FontOf(const QTreeWidgetItem* item) {
    return item ? static_cast<FontItem*>(item->data(0, kFontRole).value<void*>()) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// GroupTreePort

std::vector<GroupTreeNode*> WGroupTree::ChildrenOf(GroupTreeNode* node) {
    std::vector<GroupTreeNode*> out;
    if (!node) {
        for (int i = 0; i < topLevelItemCount(); ++i) out.push_back(NodeOf(topLevelItem(i)));
        return out;
    }
    QTreeWidgetItem* item = ItemOf(node);
    for (int i = 0; i < item->childCount(); ++i) out.push_back(NodeOf(item->child(i)));
    return out;
}

int WGroupTree::ImageOf(GroupTreeNode* node) {
    return ItemOf(node)->data(0, kImageRole).toInt();
}

std::string WGroupTree::LabelOf(GroupTreeNode* node) {
    return AnsiLabel(ItemOf(node));
}

GroupTreeNode* WGroupTree::InsertNode(GroupTreeNode* parent, const GroupTreeNodeSpec& desc) {
    auto* item = new QTreeWidgetItem(QStringList(FromAnsi(desc.label)));
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
    item->setData(0, kLabelRole, QByteArray::fromStdString(desc.label));
    item->setData(0, kImageRole, desc.image);
    item->setData(0, kGroupRole, QVariant::fromValue(static_cast<void*>(desc.group)));
    item->setData(0, kFontRole, QVariant::fromValue(static_cast<void*>(desc.font)));
    if (desc.image == kGroupImageClosed && !m_groupIcon.isNull())
        item->setIcon(0, m_groupIcon);
    else if (desc.image < m_images.size())
        item->setIcon(0, m_images[desc.image]);
    // The place after every label that sorts before or with this one; the children are in label
    // order, so a binary search finds it (a group pane of hundreds of groups fills in n log n).
    if (!parent && m_pFilling) {
        auto at = std::upper_bound(m_pFilling->begin(), m_pFilling->end(), item, LabelBefore);
        m_pFilling->insert(at, item);
        return NodeOf(item);
    }
    // The tree changes other than by Find: what Find set aside may no longer be what the lists hold.
    ForgetSetAside();
    QTreeWidgetItem* parentItem = parent ? ItemOf(parent) : invisibleRootItem();
    int lo = 0, hi = parentItem->childCount();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (LabelBefore(item, parentItem->child(mid)))
            hi = mid;
        else
            lo = mid + 1;
    }
    parentItem->insertChild(lo, item);
    return NodeOf(item);
}

void WGroupTree::ApplyFind() {
    const WFontMgrApp& app = TheApp();
    const FindText find(app.m_strFindText);
    std::vector<const void*> shown = ShownGroupNodes(*app.m_groupList, find, app.m_nViewType);
    // Most keystrokes of a name leave the tree as it is.
    if (shown == m_shownNodes) return;
    // The nodes that go are kept aside, and those that come back are taken from there: the tree is
    // made afresh only when a node was never made.
    if (ShowNodes(shown))
        m_shownNodes = std::move(shown);
    else
        RefillGroupTree();
    const size_t fonts = m_shownNodes.size() - static_cast<size_t>(topLevelItemCount());
    if (!find.IsEmpty() && fonts <= kOpenGroupsUpTo) expandAll();
}

bool WGroupTree::ShowNodes(const std::vector<const void*>& shown) {
    std::unordered_map<const void*, QTreeWidgetItem*> shownNow;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = topLevelItem(i);
        shownNow.emplace(GroupOf(group), group);
        for (int k = 0; k < group->childCount(); ++k)
            shownNow.emplace(FontOf(group->child(k)), group->child(k));
    }
    for (const void* node : shown)
        if (!shownNow.count(node) && !m_setAside.count(node)) return false;
    // Every node comes out of the view at once and the shown ones go back the same way: two changes
    // of the view, however many nodes come or go. The groups close and the selection ends, as in a
    // refill.
    m_pDropHighlight = nullptr;
    const auto setAside = [this](const void* node, QTreeWidgetItem* item) {
        // The tree's own node wins over one set aside earlier.
        auto [at, added] = m_setAside.emplace(node, item);
        if (!added) {
            delete at->second;
            at->second = item;
        }
    };
    for (QTreeWidgetItem* group : invisibleRootItem()->takeChildren()) {
        for (QTreeWidgetItem* font : group->takeChildren()) setAside(FontOf(font), font);
        setAside(GroupOf(group), group);
    }
    QList<QTreeWidgetItem*> groups;
    QList<QTreeWidgetItem*> fonts;
    const auto closeGroup = [&fonts, &groups] {
        if (groups.isEmpty()) return;
        std::stable_sort(fonts.begin(), fonts.end(), LabelBefore);
        groups.back()->addChildren(fonts);
        fonts.clear();
    };
    // Each shown group is followed by its shown fonts.
    for (const void* node : shown) {
        const auto held = m_setAside.find(node);
        QTreeWidgetItem* item = held->second;
        m_setAside.erase(held);
        if (FontOf(item)) {
            fonts.append(item);
        } else {
            closeGroup();
            groups.append(item);
        }
    }
    closeGroup();
    std::stable_sort(groups.begin(), groups.end(), LabelBefore);
    addTopLevelItems(groups);
    return true;
}

void WGroupTree::ForgetSetAside() {
    for (const auto& [node, item] : m_setAside)
        if (!item->parent()) delete item;
    m_setAside.clear();
}

void WGroupTree::RefillGroupTree() {
    const WFontMgrApp& app = TheApp();
    m_shownNodes = ShownGroupNodes(*app.m_groupList, FindText(app.m_strFindText), app.m_nViewType);
    std::vector<QTreeWidgetItem*> groups;
    m_pFilling = &groups;
    m_pane.RefillGroupTree();
    m_pFilling = nullptr;
    // The whole tree goes in at once.
    addTopLevelItems(QList<QTreeWidgetItem*>(groups.begin(), groups.end()));
}

void WGroupTree::RemoveNode(GroupTreeNode* node) {
    // A node set aside may stand for the font or group that goes.
    ForgetSetAside();
    QTreeWidgetItem* item = ItemOf(node);
    if (m_pDropHighlight && (m_pDropHighlight == item || m_pDropHighlight->parent() == item))
        m_pDropHighlight = nullptr;
    delete item;
}

void WGroupTree::RemoveAllNodes() {
    ForgetSetAside();
    m_pDropHighlight = nullptr;
    if (m_pFilling) {
        for (QTreeWidgetItem* item : *m_pFilling) delete item;
        m_pFilling->clear();
    }
    clear();
}

void WGroupTree::SetLabel(GroupTreeNode* node, const std::string& label) {
    ForgetSetAside();
    QTreeWidgetItem* item = ItemOf(node);
    item->setData(0, kLabelRole, QByteArray::fromStdString(label));
    item->setText(0, FromAnsi(label));
}

void WGroupTree::SortTopLevel() {
    QTreeWidgetItem* current = currentItem();
    std::vector<std::pair<QTreeWidgetItem*, bool>> items;
    for (int i = 0; i < topLevelItemCount(); ++i)
        items.emplace_back(topLevelItem(i), topLevelItem(i)->isExpanded());
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return LabelBefore(a.first, b.first); });
    bool sorted = true;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].first != topLevelItem(static_cast<int>(i))) sorted = false;
    if (sorted) return;
    while (topLevelItemCount()) takeTopLevelItem(0);
    for (const auto& [item, expanded] : items) {
        addTopLevelItem(item);
        item->setExpanded(expanded);
    }
    if (current) setCurrentItem(current);
}

void WGroupTree::SelectNode(GroupTreeNode* node) {
    QTreeWidgetItem* item = ItemOf(node);
    setCurrentItem(item);
    scrollToItem(item);
}

void WGroupTree::ToggleExpanded(GroupTreeNode* node) {
    QTreeWidgetItem* item = ItemOf(node);
    item->setExpanded(!item->isExpanded());
}

void WGroupTree::EditLabel(GroupTreeNode* node) {
    QTreeWidgetItem* item = ItemOf(node);
    scrollToItem(item);
    editItem(item, 0);
}

void WGroupTree::SetStatusText(const std::string& text) {
    if (m_pHost) m_pHost->SetStatusText(text);
}

void WGroupTree::PasteIntoInstalledPane(bool permanent) {
    if (m_pHost) m_pHost->SendPaneCommand(permanent ? PaneId::Permanent : PaneId::Temporary, PANE_PASTE);
}

void WGroupTree::ShowProperties(FontItem* font) {
    ShowFontProperties(window(), font, LoadString(IDS_FONT_PROPERTIES));
}

void WGroupTree::OnLabelCommitted(QTreeWidgetItem* item, const QString& text) {
    if (!item) return;
    m_pane.LabelEditEnded(NodeOf(item), ToAnsi(text));
}

// ---------------------------------------------------------------------------------------------
// Commands, menus, focus and the status line

void WGroupTree::OnPaneCommand(unsigned id) {
    m_pane.OnPaneCommand(id);
}

void WGroupTree::UpdateMenuState(QMenu* popup) {
    for (QAction* action : popup->actions())
        if (const unsigned id = MenuActionId(action)) action->setEnabled(m_pane.ItemEnabled(id));
}

void WGroupTree::ToggleSelectedGroup() {
    QTreeWidgetItem* item = currentItem();
    if (item && !item->parent()) item->setExpanded(!item->isExpanded());
}

void WGroupTree::UpdateStatusLine(QTreeWidgetItem* item) {
    const std::string text = m_pane.StatusText(NodeOf(item));
    const FontItem* font = item && item->parent() ? FontOf(item) : nullptr;
    if (font && m_pHost)
        m_pHost->ShowFontStatus(*font, false, text);
    else
        SetStatusText(text);
}

void WGroupTree::focusInEvent(QFocusEvent* event) {
    QTreeWidget::focusInEvent(event);
    if (!m_pHost || IsMenuFocusReason(event->reason())) return;
    m_pHost->OnPaneFocus(this, true);
    QTreeWidgetItem* item = currentItem();
    // Only a font node has something to say here; a group node leaves the line empty.
    if (item && item->parent())
        UpdateStatusLine(item);
    else
        SetStatusText("");
}

void WGroupTree::focusOutEvent(QFocusEvent* event) {
    QTreeWidget::focusOutEvent(event);
    if (!m_pHost || IsMenuFocusReason(event->reason())) return;
    m_pHost->OnPaneFocus(this, false);
    m_pHost->GrayMenuBarItems(GroupPaneItemsGrayedOnFocusLoss());
}

void WGroupTree::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    unsigned command = 0;
    if (mods == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Left:
            horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
            break;
        case Qt::Key_Right:
            horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            break;
        case Qt::Key_Insert:
            command = PANE_PASTE;
            break;
        case Qt::Key_Delete:
            command = PANE_DELETE;
            break;
        default:
            break;
        }
    } else if (mods == Qt::ControlModifier) {
        if (event->key() == Qt::Key_C) command = PANE_COPY;
        if (event->key() == Qt::Key_V) command = PANE_PASTE;
        if (event->key() == Qt::Key_X) command = PANE_CUT;
    }
    if (command) {
        OnPaneCommand(command);
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------
// Mouse and drags

void WGroupTree::mousePressEvent(QMouseEvent* event) {
    m_pressIndex = QPersistentModelIndex();
    if (event->button() == Qt::LeftButton) {
        m_pressPos = event->position().toPoint();
        m_pressIndex = indexAt(m_pressPos);
        m_bPressCtrl = (event->modifiers() & Qt::ControlModifier) != 0;
        // Ctrl prepares the shell drag of the selected group; it does not change the selection.
        if (m_bPressCtrl && m_pressIndex.isValid()) {
            setFocus(Qt::MouseFocusReason);
            return;
        }
    }
    QTreeWidget::mousePressEvent(event);
}

void WGroupTree::mouseMoveEvent(QMouseEvent* event) {
    if ((event->buttons() & Qt::LeftButton) && m_pressIndex.isValid()) {
        if ((event->position().toPoint() - m_pressPos).manhattanLength() >=
            QApplication::startDragDistance()) {
            const bool shell = m_bPressCtrl;
            if (shell) {
                m_pressIndex = QPersistentModelIndex();
                StartGroupShellDrag();
            } else if (m_pHost) {
                m_pHost->BeginPaneDrag(this, event->globalPosition().toPoint());
                m_pressIndex = QPersistentModelIndex();
            }
        }
        // A press on a node never drags a selection across the tree.
        return;
    }
    QTreeWidget::mouseMoveEvent(event);
}

void WGroupTree::mouseReleaseEvent(QMouseEvent* event) {
    const bool ctrlPress = m_bPressCtrl && m_pressIndex.isValid();
    m_pressIndex = QPersistentModelIndex();
    m_bPressCtrl = false;
    if (ctrlPress) return;
    QTreeWidget::mouseReleaseEvent(event);
}

void WGroupTree::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    if (item && m_pane.IsFontNode(NodeOf(item))) {
        setCurrentItem(item);
        m_pane.Properties();
        return;
    }
    QTreeWidget::mouseDoubleClickEvent(event);
}

void WGroupTree::FillDragState(DragState& drag) {
    QTreeWidgetItem* dragged = itemFromIndex(m_pressIndex);
    m_pane.BeginDrag(NodeOf(dragged), this, drag);
}

void WGroupTree::DragOver(QPoint pos) {
    const int height = viewport()->height();
    if (pos.y() >= height - kScrollMargin)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    else if (pos.y() <= kScrollMargin)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QTreeWidgetItem* item = itemAt(pos);
    // Only groups take a drop; the highlight stays where it was over anything else.
    if (item && !item->parent() && item != m_pDropHighlight) {
        m_pDropHighlight = item;
        viewport()->update();
    }
}

void WGroupTree::ClearDropHighlight() {
    if (!m_pDropHighlight) return;
    m_pDropHighlight = nullptr;
    viewport()->update();
}

void WGroupTree::StartGroupShellDrag() {
    FontGroup* group = m_pane.ShellDragGroup();
    if (!group) return;
    const std::string file = GroupShellDragFile(*group);
    if (file.empty()) return;
    const std::optional<std::string> host = platform::HostPath(file);
    if (!host) return;
    QList<QUrl> urls{QUrl::fromLocalFile(QString::fromStdString(*host))};
    // A Linux desktop or file manager takes the launcher of the same group.
    if (const std::string launcher = GroupShellDragLauncher(*group, file); !launcher.empty())
        urls.append(QUrl::fromLocalFile(QString::fromStdString(launcher)));
    auto* clipboardData = new QMimeData;
    clipboardData->setUrls(urls);
    QApplication::clipboard()->setMimeData(clipboardData);
    auto* data = new QMimeData;
    data->setUrls(urls);
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    ShellDragWatch watch;
    // The drag puts its own filter in place as it starts; this one, put in from inside the drag's
    // loop, comes after it and so sees the release before the drag takes it.
    QTimer::singleShot(0, &watch, [&watch] { qApp->installEventFilter(&watch); });
    drag->exec(Qt::CopyAction);
    qApp->removeEventFilter(&watch);
    ShellDragEnd end = watch.End();
    // The drag's loop ran other events: the group must still be one of the list's.
    bool held = false;
    if (HasApp() && TheApp().m_groupList)
        for (size_t i = 0; i < TheApp().m_groupList->GetCount(); ++i)
            held = held || TheApp().m_groupList->GetAt(i) == group;
    if (!held) return;
    if (end.released) end.under = WindowSystemAt(QPoint(end.x, end.y));
    FinishGroupShellDrag(*group, end);
}
