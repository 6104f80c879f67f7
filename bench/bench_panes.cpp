// Refilling the panes of the main window with a large library: each list pane with 10,000 rows (every
// column as wide as the widest name) and the Groups pane with 500 groups of 20 fonts, offscreen, until
// the view has laid the rows out and painted. Peer: Qt's own views filled the plainest way with the
// same texts (a QListView over a QStringListModel, a QTreeWidget given all its items at once).
// Find: each keystroke of a name typed into the find window, from the text before it until all four
// panes are refilled, laid out and painted; the slowest keystroke counts, typing forward and taking
// the characters away again with Backspace. Peer: three QListViews filtered by
// a QSortFilterProxyModel each, the same keystrokes.
// Batch: 1,000 rows of the Permanently Installed pane taken out and put back and sorted, as Delete and
// Paste leave the pane. Peer: a QStringListModel given the same changes a row at a time.
//
//   bench_panes [ROWS GROUPS]   (default: 10000 500)
#include "app/WFontMgrApp.h"
#include "app/ui/QtUiPort.h"
#include "app/ui/WFontMgrDlg.h"
#include "benchimage.h"
#include "groups/FontGroup.h"
#include "groups/ui/WGroupTree.h"
#include "install/ui/WFontListPane.h"
#include "platform/image.h"

#include <QApplication>
#include <QListView>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

double Ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The median of five runs of `fill`, each followed by the view's layout and a paint.
double Measure(QAbstractItemView* view, const std::function<void()>& fill) {
    std::vector<double> runs;
    for (int i = 0; i < 5; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        fill();
        view->doItemsLayout();
        QApplication::processEvents();
        view->viewport()->repaint();
        runs.push_back(Ms(std::chrono::steady_clock::now() - t0));
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

std::string Name(int i) {
    static const char* const kStyles[] = {"", " Bold", " Italic", " Bold Italic"};
    char family[40];
    std::snprintf(family, sizeof family, "Stow Bench %05d", i / 4);
    return family + std::string(kStyles[i % 4]);
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const int rows = argc > 2 ? std::atoi(argv[1]) : 10000;
    const int groups = argc > 2 ? std::atoi(argv[2]) : 500;
    int qargc = 1;
    char qname[] = "bench_panes";
    char* qargv[] = {qname, nullptr};
    QApplication qapp(qargc, qargv);

    const std::string tmpl = bench::ScratchImage("bench_panes");
    if (tmpl.empty()) return 1;
    QtUiPort ui;
    WFontMgrApp app(ui);
    app.m_permList = std::make_unique<FontList>();
    app.m_tempList = std::make_unique<FontList>();
    app.m_sourceList = std::make_unique<FontList>();
    app.m_clipboard = std::make_unique<FontList>();
    app.m_groupList = std::make_unique<GroupList>();

    // The lists in no particular order, so that the panes sort.
    std::vector<int> order(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i) order[size_t(i)] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(42));
    QStringList texts;
    for (int i : order) {
        char file[40];
        std::snprintf(file, sizeof file, "C:\\WINDOWS\\Fonts\\sb%05d.TTF", i);
        for (FontList* list : {app.m_permList.get(), app.m_tempList.get(), app.m_sourceList.get()}) {
            auto f = std::make_unique<FontItem>();
            f->m_strFullName = Name(i);
            f->m_strFilePath = file;
            f->m_nType = FT_TRUETYPE;
            list->AddTail(std::move(f));
        }
        texts << QString::fromStdString(Name(i));
    }
    std::vector<int> groupOrder(static_cast<size_t>(groups));
    for (int g = 0; g < groups; ++g) groupOrder[size_t(g)] = g;
    std::shuffle(groupOrder.begin(), groupOrder.end(), std::mt19937(7));
    for (int g : groupOrder) {
        char name[40];
        std::snprintf(name, sizeof name, "Bench Group %04d", g);
        auto group = std::make_unique<FontGroup>("C:\\KELVRA\\TYPESTOW\\", name);
        for (int k = 0; k < 20 && rows > 0; ++k) {
            const int i = order[size_t(g * 20 + k) % size_t(rows)];
            auto f = std::make_unique<FontItem>();
            f->m_strFullName = Name(i);
            f->m_strFilePath = "C:\\WINDOWS\\Fonts\\sb.TTF";
            f->m_nType = FT_TRUETYPE;
            group->m_pFonts->AddTail(std::move(f));
        }
        app.m_groupList->AddTail(std::move(group));
    }

    auto dlg = std::make_unique<WFontMgrDlg>();
    dlg->resize(1000, 700);
    dlg->show();
    QApplication::processEvents();

    int failures = 0;
    auto report = [&](const char* what, double ms, double peer, double target = 100) {
        std::printf("%-38s %7.1f ms  (peer %6.1f ms, %.2fx; target under %.0f ms)\n", what, ms, peer,
                    ms / peer, target);
        if (ms >= target) ++failures;
    };

    // Peers: Qt's plainest fill of the same rows.
    QListView peerList;
    peerList.setUniformItemSizes(true);
    peerList.setFlow(QListView::TopToBottom);
    peerList.setWrapping(true);
    peerList.setResizeMode(QListView::Adjust);
    peerList.resize(330, 300);
    peerList.show();
    QStringListModel peerModel;
    peerList.setModel(&peerModel);
    const double peerRows = Measure(&peerList, [&] {
        QStringList sorted = texts;
        sorted.sort();
        peerModel.setStringList(sorted);
    });
    QTreeWidget peerTree;
    peerTree.resize(330, 300);
    peerTree.show();
    const double peerGroups = Measure(&peerTree, [&] {
        peerTree.clear();
        QList<QTreeWidgetItem*> tops;
        for (FontGroup* group : *app.m_groupList) {
            auto* top = new QTreeWidgetItem(QStringList(QString::fromStdString(group->m_strName)));
            for (FontItem* font : *group->m_pFonts)
                top->addChild(new QTreeWidgetItem(QStringList(QString::fromStdString(font->m_strFullName))));
            tops.append(top);
        }
        peerTree.addTopLevelItems(tops);
        peerTree.sortItems(0, Qt::AscendingOrder);
    });

    for (const char* name : {"sourcePane", "permPane", "tempPane"}) {
        auto* pane = dlg->findChild<WFontListPane*>(QString::fromLatin1(name));
        if (!pane) {
            std::fprintf(stderr, "bench_panes: no %s\n", name);
            return 1;
        }
        const double ms = Measure(pane, [pane] { pane->RefillPane(); });
        char what[64];
        std::snprintf(what, sizeof what, "%s refill, %d rows:", name, pane->Rows()->rowCount());
        report(what, ms, peerRows);
    }
    auto* tree = dlg->findChild<WGroupTree*>();
    if (!tree) {
        std::fprintf(stderr, "bench_panes: no groups pane\n");
        return 1;
    }
    const double ms = Measure(tree, [tree] { tree->RefillPane(); });
    char what[64];
    std::snprintf(what, sizeof what, "groupsPane refill, %d groups:", tree->topLevelItemCount());
    report(what, ms, peerGroups);

    // A batch of 1,000 fonts on the Permanently Installed pane: their rows taken out (every tenth row,
    // as a selection made by hand may be), then put back and sorted, as Delete and Paste do. Peer: the
    // same rows taken out of and put back into a QStringListModel one at a time, then sorted.
    {
        auto* perm = dlg->findChild<WFontListPane*>(QStringLiteral("permPane"));
        std::vector<FontItem*> batch;
        for (size_t i = 0; i < app.m_permList->GetCount() && batch.size() < 1000; i += 10)
            batch.push_back(app.m_permList->GetAt(i));
        const double ms = Measure(perm, [&] {
            perm->RemoveRows(batch);
            for (FontItem* font : batch) perm->AddRow(font);
            perm->SortRows();
        });
        QStringList sorted = texts;
        sorted.sort();
        peerModel.setStringList(sorted);
        const double peer = Measure(&peerList, [&] {
            QStringList taken;
            for (int row = static_cast<int>((batch.size() - 1) * 10); row >= 0; row -= 10) {
                taken.append(peerModel.index(row).data().toString());
                peerModel.removeRows(row, 1);
            }
            for (const QString& text : taken) {
                const int row = peerModel.rowCount();
                peerModel.insertRows(row, 1);
                peerModel.setData(peerModel.index(row), text);
            }
            peerModel.sort(0);
        });
        char what[64];
        std::snprintf(what, sizeof what, "permPane %zu rows out and in:", batch.size());
        report(what, ms, peer, 50);
    }

    // Scrolling with previews.
    const std::vector<std::string> hostFiles = bench::HostTrueTypeFiles();
    auto* source = dlg->findChild<WFontListPane*>(QStringLiteral("sourcePane"));
    if (!hostFiles.empty()) {
        size_t k = 0;
        for (FontItem* font : *app.m_sourceList) {
            std::string path = "Z:" + hostFiles[k++ % hostFiles.size()];
            std::replace(path.begin(), path.end(), '/', '\\');
            font->m_strFilePath = path;
        }
        source->RefillPane();
        QApplication::processEvents();
    }
    auto slowestFrame = [&](bool previews, double* idle) {
        app.m_bShowPreviews = previews ? 1 : 0;
        QScrollBar* bar = source->horizontalScrollBar();
        bar->setValue(0);
        QApplication::processEvents();
        double slowest = 0, between = 0;
        for (int value = 0; value <= bar->maximum(); value += std::max(bar->pageStep() / 2, 1)) {
            auto t0 = std::chrono::steady_clock::now();
            bar->setValue(value);
            source->viewport()->repaint();
            slowest = std::max(slowest, Ms(std::chrono::steady_clock::now() - t0));
            auto t1 = std::chrono::steady_clock::now();
            QApplication::processEvents();
            between += Ms(std::chrono::steady_clock::now() - t1);
        }
        if (idle) *idle = between;
        return slowest;
    };
    const double plainFrame = slowestFrame(false, nullptr);
    double idleMs = 0;
    const double previewFrame = slowestFrame(true, &idleMs);
    std::snprintf(what, sizeof what, "scroll with previews, slowest frame:");
    report(what, previewFrame, plainFrame, 16);
    std::printf("%-38s %7.1f ms  (previews drawn by worker threads meanwhile, handed over between frames)\n",
                "  event loop between the frames:", idleMs);
    app.m_bShowPreviews = 0;

    // Find, keystroke by keystroke: the slowest of the keystrokes, each the best of three tries.
    const std::string typed = "stow bench 0123";
    QList<QListView*> peerViews;
    QList<QSortFilterProxyModel*> proxies;
    for (int i = 0; i < 3; ++i) {
        auto* view = new QListView;
        view->setUniformItemSizes(true);
        view->setFlow(QListView::TopToBottom);
        view->setWrapping(true);
        view->setResizeMode(QListView::Adjust);
        view->resize(330, 300);
        auto* proxy = new QSortFilterProxyModel(view);
        proxy->setSourceModel(&peerModel);
        proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
        view->setModel(proxy);
        view->show();
        peerViews << view;
        proxies << proxy;
    }
    // Typing forward, or with `backspace` taking the characters away again from the end.
    auto slowestKeystroke = [&](const std::function<void(const std::string&)>& type,
                                const QList<QAbstractItemView*>& views, bool backspace = false) {
        double slowest = 0;
        for (size_t n = 1; n <= typed.size(); ++n) {
            double best = 1e9;
            for (int run = 0; run < 3; ++run) {
                type(typed.substr(0, backspace ? n : n - 1));
                QApplication::processEvents();
                auto t0 = std::chrono::steady_clock::now();
                type(typed.substr(0, backspace ? n - 1 : n));
                for (QAbstractItemView* view : views) {
                    view->doItemsLayout();
                    view->viewport()->repaint();
                }
                QApplication::processEvents();
                best = std::min(best, Ms(std::chrono::steady_clock::now() - t0));
            }
            slowest = std::max(slowest, best);
        }
        type("");
        return slowest;
    };
    const double peerFind = slowestKeystroke(
        [&](const std::string& text) {
            for (QSortFilterProxyModel* proxy : proxies)
                proxy->setFilterFixedString(QString::fromStdString(text));
        },
        QList<QAbstractItemView*>(peerViews.begin(), peerViews.end()));
    QList<QAbstractItemView*> panes;
    for (const char* name : {"sourcePane", "permPane", "tempPane"})
        panes << dlg->findChild<WFontListPane*>(QString::fromLatin1(name));
    panes << tree;
    const double find = slowestKeystroke([&](const std::string& text) { dlg->SetFindText(text); }, panes);
    std::snprintf(what, sizeof what, "find, slowest keystroke, 4 panes:");
    report(what, find, peerFind, 50);
    const double peerBack = slowestKeystroke(
        [&](const std::string& text) {
            for (QSortFilterProxyModel* proxy : proxies)
                proxy->setFilterFixedString(QString::fromStdString(text));
        },
        QList<QAbstractItemView*>(peerViews.begin(), peerViews.end()), true);
    const double back =
        slowestKeystroke([&](const std::string& text) { dlg->SetFindText(text); }, panes, true);
    std::snprintf(what, sizeof what, "find, slowest backspace, 4 panes:");
    report(what, back, peerBack, 50);
    qDeleteAll(peerViews);

    dlg.reset();
    std::error_code ec;
    fs::remove_all(tmpl, ec);
    return failures ? 2 : 0;
}
