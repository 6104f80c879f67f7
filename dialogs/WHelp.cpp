/*
 * Runs the program's help. The functions of the help namespace read the help file afresh for each
 * request and open either a topic window or a popup near a control. A single WHelpWindow is kept
 * through a guarded pointer and made again after it closes, since it deletes itself on close. It
 * lists every topic as contents and as a sorted index, and shows topic text as HTML paragraphs. At
 * most one WHelpPopup is open at a time, because showing another closes the last.
 */
#include "dialogs/WHelp.h"

#include "app/WFontMgrApp.h"
#include "dialogs/WDialog.h"
#include "platform/text.h"
#include "resources/helpfile.h"
#include "resources/strings.h"
#include "resources/ui/ansitext.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWindow>
#include <optional>

namespace {

// Empty until SetHelpFile is called; HelpFile then derives the path from the executable's path.
std::string g_helpFile;
// Both guarded pointers become null when their window deletes itself on close, so Instance and
// Show make a new one.
QPointer<WHelpWindow> g_window;
QPointer<WHelpPopup> g_popup;

// The file is read afresh for each command, as the help program would.
std::optional<HelpFile> ReadHelp(QWidget* window) {
    // When the file cannot be loaded, a warning box names the path, unless no application object
    // exists. Callers then return false.
    auto file = LoadHelpFile(help::HelpFile());
    if (!file) {
        const std::string text =
            FormatString(IDS_HELP_FILE_MISSING, {platform::Utf8ToAnsi(help::HelpFile())});
        if (HasApp())
            TheApp().Ui().MessageBox(window, text, LoadString(IDS_MAIN_CAPTION),
                                     platform::kMbOk | platform::kMbIconWarning);
    }
    return file;
}

// Blank lines separate paragraphs, and single newlines inside a paragraph become spaces after HTML
// escaping. For example, "a\nb\n\nc" gives <p>a b</p><p>c</p>.
QString ParagraphsToHtml(const std::string& text) {
    QString html;
    for (const QString& para : FromAnsi(text).split(QStringLiteral("\n\n"))) {
        QString p = para.toHtmlEscaped();
        p.replace(QLatin1Char('\n'), QLatin1Char(' '));
        html += QStringLiteral("<p>") + p + QStringLiteral("</p>");
    }
    return html;
}

} // namespace

namespace help {

void SetHelpFile(const std::string& hostPath) {
    g_helpFile = hostPath;
}

std::string HelpFile() {
    if (!g_helpFile.empty()) return g_helpFile;
    return HelpFilePathFor(QCoreApplication::applicationFilePath().toStdString());
}

// The file is only checked here; ShowTopic loads it again itself.
bool ShowContext(QWidget* window, uint32_t context) {
    if (!ReadHelp(window)) return false;
    WHelpWindow::Instance()->ShowTopic(context);
    return true;
}

bool ShowControlPopup(QWidget* control, const HelpMap& map) {
    if (!control) return false;
    auto file = ReadHelp(control->window());
    if (!file) return false;
    // A control with no help context gives 0. The popup then shows the no-topic text, as it does
    // for a context without popup text, and the call still answers true.
    const uint32_t context = map.ContextOf(WDialog::ControlIdOf(control));
    std::string text = context ? file->PopupText(context) : std::string();
    if (text.empty()) text = LoadString(IDS_HELP_NO_TOPIC);
    WHelpPopup::Show(control, context, FromAnsi(text));
    return true;
}

bool ShowContents(QWidget* window) {
    auto file = ReadHelp(window);
    if (!file) return false;
    WHelpWindow::Instance()->ShowTopic(file->ContentsContext());
    return true;
}

bool ShowFinder(QWidget* window) {
    if (!ReadHelp(window)) return false;
    WHelpWindow::Instance()->ShowIndex();
    return true;
}

// Needs no help file, since both the title and the text come from string resources.
bool ShowHelpOnHelp(QWidget*) {
    WHelpWindow::Instance()->ShowText(FromAnsi(LoadString(IDS_USING_HELP_TITLE)),
                                      ParagraphsToHtml(LoadString(IDS_USING_HELP_TEXT)));
    return true;
}

} // namespace help

WHelpWindow* WHelpWindow::Instance() {
    if (!g_window) g_window = new WHelpWindow();
    return g_window;
}

WHelpWindow* WHelpWindow::Existing() {
    return g_window;
}

bool WHelpWindow::event(QEvent* event) {
    // The help window has no owner, yet it must stay usable beside whatever modal window is open
    // (the main window and the dialogs all run modally), as a separate help program would. A
    // modal window blocks every window that does not hang below it, so each time one blocks us,
    // hang below that one; when it closes we are unblocked again through its own owner, or by
    // the next modal window's blocking.
    if (event->type() == QEvent::WindowBlocked) {
        QWindow* self = windowHandle();
        QWindow* modal = QGuiApplication::modalWindow();
        // A box that the help window itself opened blocks it as it should.
        if (self && modal && modal != self && !self->isAncestorOf(modal, QWindow::IncludeTransients))
            self->setTransientParent(modal);
    }
    return QDialog::event(event);
}

// A top-level window with no parent, deleted when closed. The left side holds the contents list
// and an index page with a find field; the text pane on the right gets a 3 to 2 share of the
// width.
WHelpWindow::WHelpWindow() : QDialog(nullptr) {
    setObjectName(QStringLiteral("helpWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(FromAnsi(LoadString(IDS_HELP_TITLE)));
    m_pTabs = new QTabWidget(this);
    m_pContents = new QListWidget;
    m_pContents->setObjectName(QStringLiteral("helpContents"));
    auto* indexPage = new QWidget;
    auto* indexLayout = new QVBoxLayout(indexPage);
    auto* findLabel = new QLabel(FromAnsi(LoadString(IDS_HELP_FIND_LABEL)));
    m_pFind = new QLineEdit;
    findLabel->setBuddy(m_pFind);
    m_pIndex = new QListWidget;
    m_pIndex->setObjectName(QStringLiteral("helpIndex"));
    indexLayout->addWidget(findLabel);
    indexLayout->addWidget(m_pFind);
    indexLayout->addWidget(m_pIndex);
    m_pTabs->addTab(m_pContents, FromAnsi(LoadString(IDS_HELP_CONTENTS_TAB)));
    m_pTabs->addTab(indexPage, FromAnsi(LoadString(IDS_HELP_INDEX_TAB)));
    auto* display = new QPushButton(FromAnsi(LoadString(IDS_HELP_DISPLAY)));
    auto* left = new QVBoxLayout;
    left->addWidget(m_pTabs);
    left->addWidget(display, 0, Qt::AlignRight);
    m_pText = new QTextBrowser;
    m_pText->setObjectName(QStringLiteral("helpText"));
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 2);
    layout->addWidget(m_pText, 3);
    resize(720, 420);

    connect(m_pContents, &QListWidget::itemActivated, this, [this] { DisplaySelected(m_pContents); });
    connect(m_pIndex, &QListWidget::itemActivated, this, [this] { DisplaySelected(m_pIndex); });
    // Display shows the selection of the visible tab: contents on the first tab, index on the
    // second.
    connect(display, &QPushButton::clicked, this,
            [this] { DisplaySelected(m_pTabs->currentIndex() == 0 ? m_pContents : m_pIndex); });
    // Typing selects the first index entry whose title starts with the text, ignoring case. With
    // no match the selection stays as it was; empty text matches the first entry.
    connect(m_pFind, &QLineEdit::textChanged, this, [this](const QString& prefix) {
        for (int i = 0; i < m_pIndex->count(); ++i) {
            QListWidgetItem* item = m_pIndex->item(i);
            if (item->text().startsWith(prefix, Qt::CaseInsensitive)) {
                m_pIndex->setCurrentItem(item);
                break;
            }
        }
    });
}

// Rebuilt on every ShowTopic and ShowIndex, so the lists follow the file as it is now, with each
// item's topic context held in UserRole. The index is sorted by title, while contents keep the
// file's order. When the file cannot be loaded, both lists stay empty.
void WHelpWindow::FillLists() {
    m_pContents->clear();
    m_pIndex->clear();
    auto file = LoadHelpFile(help::HelpFile());
    if (!file) return;
    for (const auto& [context, topic] : file->topics) {
        auto* item = new QListWidgetItem(FromAnsi(topic.title), m_pContents);
        item->setData(Qt::UserRole, context);
        auto* indexItem = new QListWidgetItem(FromAnsi(topic.title), m_pIndex);
        indexItem->setData(Qt::UserRole, context);
    }
    m_pIndex->sortItems();
}

void WHelpWindow::DisplaySelected(QListWidget* list) {
    if (QListWidgetItem* item = list->currentItem()) ShowTopic(item->data(Qt::UserRole).toUInt());
}

// An unknown context still shows the window, with the no-topic text and no title. When several
// contents rows share the context, the last of them is selected.
void WHelpWindow::ShowTopic(uint32_t context) {
    FillLists();
    auto file = LoadHelpFile(help::HelpFile());
    const HelpTopic* topic = file ? file->Topic(context) : nullptr;
    m_context = context;
    if (topic)
        ShowText(FromAnsi(topic->title), ParagraphsToHtml(topic->text));
    else
        ShowText(QString(), FromAnsi(LoadString(IDS_HELP_NO_TOPIC)).toHtmlEscaped());
    for (int i = 0; i < m_pContents->count(); ++i)
        if (m_pContents->item(i)->data(Qt::UserRole).toUInt() == context) m_pContents->setCurrentRow(i);
    m_pTabs->setCurrentIndex(0);
}

// The context is reset to 0 and the text pane cleared, and focus goes to the find field.
void WHelpWindow::ShowIndex() {
    FillLists();
    m_context = 0;
    m_pTabs->setCurrentIndex(1);
    m_pText->clear();
    show();
    raise();
    activateWindow();
    m_pFind->setFocus();
}

// The title becomes an escaped heading and is also stored in a property, which CurrentTitle reads
// back.
void WHelpWindow::ShowText(const QString& title, const QString& html) {
    m_pText->setHtml((title.isEmpty()
                          ? QString()
                          : QStringLiteral("<h3>") + title.toHtmlEscaped() + QStringLiteral("</h3>")) +
                     html);
    m_pText->setProperty("topicTitle", title);
    show();
    raise();
    activateWindow();
}

QString WHelpWindow::CurrentTitle() const {
    return m_pText->property("topicTitle").toString();
}

// The popup is placed at the control's centre, pulled left and up so it stays inside the screen's
// available area. For example, with an available right edge of 1919 and a popup width of 320, x is
// capped at 1599.
WHelpPopup* WHelpPopup::Show(QWidget* control, uint32_t context, const QString& text) {
    if (g_popup) g_popup->close();
    auto* popup = new WHelpPopup(context, text);
    g_popup = popup;
    QPoint at = control->mapToGlobal(QPoint(control->width() / 2, control->height() / 2));
    if (QScreen* screen = control->screen()) {
        QRect avail = screen->availableGeometry();
        at.setX(qMin(at.x(), avail.right() - popup->width()));
        at.setY(qMin(at.y(), avail.bottom() - popup->height()));
    }
    popup->move(at);
    popup->show();
    return popup;
}

// A Qt::Popup frame with no parent, deleted on close. The label wraps at a fixed width, and
// adjustSize sets the frame's size before Show reads it for placement.
WHelpPopup::WHelpPopup(uint32_t context, const QString& text)
    : QFrame(nullptr, Qt::Popup), m_context(context) {
    setObjectName(QStringLiteral("helpPopup"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 225));
    setPalette(pal);
    m_pLabel = new QLabel(text, this);
    m_pLabel->setWordWrap(true);
    m_pLabel->setFixedWidth(300);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addWidget(m_pLabel);
    adjustSize();
}

QString WHelpPopup::Text() const {
    return m_pLabel->text();
}
