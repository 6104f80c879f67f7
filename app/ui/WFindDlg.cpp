#include "app/ui/WFindDlg.h"

#include "app/ui/QtUiPort.h"
#include "app/ui/WFontMgrDlg.h"
#include "resources/strings.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

WFindDlg::WFindDlg(WFontMgrDlg* owner)
    : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_pOwner(owner) {
    setObjectName(QStringLiteral("findWindow"));
    setWindowTitle(FromAnsi(LoadString(IDS_FIND_CAPTION)));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(FromAnsi(LoadString(IDS_FIND_LABEL)), this);
    m_pText = new QLineEdit(this);
    m_pText->setObjectName(QStringLiteral("findText"));
    m_pText->setClearButtonEnabled(true);
    label->setBuddy(m_pText);
    m_pCounts = new QLabel(this);
    m_pCounts->setObjectName(QStringLiteral("findCounts"));
    layout->addWidget(label);
    layout->addWidget(m_pText);
    layout->addWidget(m_pCounts);
    connect(m_pText, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_pOwner->SetFindText(ToAnsi(text));
        UpdateCounts();
    });
    UpdateCounts();
}

void WFindDlg::UpdateCounts() {
    const FindCounts counts = m_pOwner->CountShownRows();
    m_pCounts->setText(FromAnsi(
        FormatString(IDS_FIND_COUNTS, {std::to_string(counts.source), std::to_string(counts.permanent),
                                       std::to_string(counts.temporary), std::to_string(counts.groups)})));
}

void WFindDlg::Open() {
    if (!isVisible()) {
        adjustSize();
        // Just below the main window, so that it covers no pane; over its status line when the
        // screen ends there.
        const QRect owner = m_pOwner->frameGeometry();
        QPoint at(owner.left() + owner.width() / 20, owner.bottom() + 8);
        const QScreen* screen = m_pOwner->screen();
        if (screen && at.y() + frameGeometry().height() > screen->availableGeometry().bottom())
            at.setY(owner.bottom() - frameGeometry().height());
        move(at);
    }
    show();
    raise();
    activateWindow();
    m_pText->setFocus(Qt::ShortcutFocusReason);
    m_pText->selectAll();
}

void WFindDlg::reject() {
    // Esc clears first; a second Esc closes the window.
    if (!m_pText->text().isEmpty()) {
        m_pText->clear();
        return;
    }
    QDialog::reject();
}

void WFindDlg::closeEvent(QCloseEvent* event) {
    // Closed by its frame: the text goes first, so that the dialog's own close hides the window.
    m_pText->clear();
    QDialog::closeEvent(event);
}
