#pragma once
// What the pages of the Font Properties sheet share: the font's name field, the type icon and the
// lines of a list.
#include <QPixmap>
#include <QStringList>
#include <string>

class QListWidget;
class QPainter;
class WPropertyPage;

// The name in the page's "Font Name" field (1017), wrapped at blanks as a static control wraps it.
void SetPageFontName(WPropertyPage* page, const std::string& name);
// The type icon where the page's hidden frame (1045) lies.
void DrawPageTypeIcon(WPropertyPage* page, QPainter& painter, const QPixmap& icon);
// The lines of a page's list, in order; none without a list.
QStringList ListLines(const QListWidget* list);
