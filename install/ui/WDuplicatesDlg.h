#pragma once
// Find Duplicates: every full name that more than one installed file provides (and, when asked, the
// Source folder's files), with each file's kind, version, size and date; a chosen file is uninstalled
// or deleted through the panes' own batches, with their questions.
#include "dialogs/WDialog.h"
#include "install/duplicates.h"

#include <vector>

class QTreeWidget;

class WDuplicatesDlg : public WProdDialog {
    Q_OBJECT
public:
    explicit WDuplicatesDlg(QWidget* parent = nullptr);

    QTreeWidget* List() const;
    // Reads the image again and shows what it finds now.
    void Refill();
    bool OnCommand(unsigned id) override;

protected:
    void OnInitDialog() override;

private:
    const DuplicateFile* CurrentFile(const DuplicateFont** font) const;
    void UpdateButtons();
    void ActOnCurrent(bool uninstall);

    std::vector<DuplicateFont> m_fonts;
};
