#pragma once
// The three list panes of the main window: the Source folder's font files, the fonts installed
// permanently and the fonts installed temporarily. One base holds what they share (rows over a font
// list, the View filter, the mouse and key rules, focus, menu state, Copy, Select All, New Group,
// Properties); each pane adds its own commands.
#include "app/ui/WPane.h"
#include "install/PanePort.h"
#include "install/findrows.h"
#include "install/listpanes.h"
#include "install/ui/PanePreviews.h"

#include <QAbstractListModel>
#include <QIcon>
#include <QList>
#include <QListView>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Rows that point at fonts of a list; text and icon are computed when the view asks.
class FontRowModel : public QAbstractListModel {
    Q_OBJECT
public:
    FontRowModel(ListPaneKind kind, QObject* parent) : QAbstractListModel(parent), m_kind(kind) {}
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    FontItem* FontAt(int row) const;
    int RowOf(const FontItem* font) const;
    const std::vector<FontItem*>& Rows() const { return m_rows; }
    void SetRows(std::vector<FontItem*> rows);
    void AppendRow(FontItem* font);
    bool RemoveRowOf(const FontItem* font);
    // Removes the rows of these fonts, a run of neighbouring rows at a time; how many went.
    size_t RemoveRowsOf(const std::unordered_set<const FontItem*>& fonts);
    void SetIcons(QList<QIcon> icons) { m_icons = std::move(icons); }
    // Every row takes this size, so that each column is as wide as the widest row; an invalid size
    // lets the view measure each row itself.
    QSize RowSize() const { return m_rowSize; }
    void SetRowSize(QSize size) { m_rowSize = size; }

private:
    ListPaneKind m_kind;
    std::vector<FontItem*> m_rows;
    // Font -> row, built when first asked after a change, so that finding many rows stays linear.
    mutable std::unordered_map<const FontItem*, int> m_rowOf;
    mutable bool m_rowOfValid = false;
    QList<QIcon> m_icons;
    QSize m_rowSize;
};

class WFontListPane : public QListView, public WPane, public PanePort {
    Q_OBJECT
public:
    ~WFontListPane() override;

    ListPaneKind Kind() const { return m_kind; }
    FontRowModel* Rows() const { return m_pModel; }
    int RememberedRow() const { return m_nRememberedRow; }
    bool HasImages() const { return !m_images.isEmpty(); }
    PanePreviews* Previews() const { return m_pPreviews; }
    std::vector<int> SelectedRows() const;
    void SelectRow(int row, bool select);
    // Adds the rows of these fonts to the selection at once (fonts without a row are left out).
    void SelectFontRows(const std::vector<FontItem*>& fonts);
    // The main window goes away before its children: the pane stops reporting to it.
    void DetachHost() { m_pHost = nullptr; }
    // Every row takes the size of the widest row, text and icon, so that no name is cut short.
    void FitColumns();
    // The find text changed: the pane keeps the rows that hold it, and their selection.
    void ApplyFind();

    // WPane
    QWidget* PaneWidget() override { return this; }
    void InitPane() override;
    void RefillPane() override;
    void EmptyPane() override;
    void OnPaneCommand(unsigned id) override;
    void UpdateMenuState(QMenu* popup) override;
    void FillDragState(DragState& drag) override;

    // PanePort, for the install batches.
    std::vector<FontItem*> SelectedFonts() override;
    void AddRow(FontItem* font) override;
    bool RemoveRow(FontItem* font) override;
    bool RemoveRows(const std::vector<FontItem*>& fonts) override;
    void SortRows() override;
    void Refill() override { RefillPane(); }
    platform::WindowHandle OwnerWindow() override;

protected:
    WFontListPane(ListPaneKind kind, WPaneHost* host, QWidget* parent);
    virtual FontList& List() const = 0;
    // The pane's own commands; the base carries out those every pane answers.
    virtual bool OnOwnCommand(unsigned id) { return false; }
    void Copy();
    WPaneHost* Host() const { return m_pHost; }

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // A press on a row moved far enough: the main window's drag of the selected rows begins.
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Properties();
    void SelectAll();
    void NewGroup();
    int RowAt(const QPoint& pos) const;
    // The Source pane with Display Filenames.
    bool ShowsFileNames() const;
    // The size a row of this text needs on its own.
    QSize RowSizeFor(const QString& text);
    std::string RowTextOf(const FontItem& font) const;
    // The rows of m_allRows that the find text keeps.
    std::vector<FontItem*> FoundRows() const;

    ListPaneKind m_kind;
    WPaneHost* m_pHost;
    FontRowModel* m_pModel;
    PanePreviews* m_pPreviews;
    // The pane's rows before Find: its list's fonts that pass the View filter, sorted but for the
    // rows added since the last sort, which follow the first m_rowsInOrder.
    std::vector<FontItem*> m_allRows;
    size_t m_rowsInOrder = 0;
    // The find text the rows shown were chosen by.
    FindText m_appliedFind;
    QList<QIcon> m_images;
    int m_nRememberedRow = -1;
    // The row a left press may drag from (-1 none), where the press was, and whether the press
    // left a multiple selection in place for the drag.
    int m_nDragRow = -1;
    QPoint m_dragPressPos;
    bool m_bDeferredSelect = false;
};

class WSourceList : public WFontListPane {
    Q_OBJECT
public:
    WSourceList(WPaneHost* host, QWidget* parent) : WFontListPane(ListPaneKind::Source, host, parent) {}
    PaneId Id() const override { return PaneId::Source; }
    // Keeps the selected fonts selected across the refill.
    void RefillPane() override;

protected:
    FontList& List() const override;
    bool OnOwnCommand(unsigned id) override;
};

class WPermList : public WFontListPane {
    Q_OBJECT
public:
    WPermList(WPaneHost* host, QWidget* parent) : WFontListPane(ListPaneKind::Permanent, host, parent) {}
    PaneId Id() const override { return PaneId::Permanent; }

protected:
    FontList& List() const override;
    bool OnOwnCommand(unsigned id) override;
};

class WTempList : public WFontListPane {
    Q_OBJECT
public:
    WTempList(WPaneHost* host, QWidget* parent) : WFontListPane(ListPaneKind::Temporary, host, parent) {}
    PaneId Id() const override { return PaneId::Temporary; }
    // Copy of this pane: each copy names the font's file outside the TempFont folder where known.
    void CopyWithOrigin();

protected:
    FontList& List() const override;
    bool OnOwnCommand(unsigned id) override;
};
