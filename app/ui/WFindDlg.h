#pragma once
// The find window: a small modeless window over the main window. What is typed filters the four
// panes at once; the window shows how many rows each pane keeps. Esc clears the text, and with no
// text closes the window; closing it shows every row again.
#include <QDialog>

class QLabel;
class QLineEdit;
class WFontMgrDlg;

class WFindDlg : public QDialog {
    Q_OBJECT
public:
    explicit WFindDlg(WFontMgrDlg* owner);

    QLineEdit* TextBox() const { return m_pText; }
    QLabel* Counts() const { return m_pCounts; }
    // The counts of the rows the panes show now.
    void UpdateCounts();
    // Shows the window, or brings it forward, with its text selected.
    void Open();

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    WFontMgrDlg* m_pOwner;
    QLineEdit* m_pText;
    QLabel* m_pCounts;
};
