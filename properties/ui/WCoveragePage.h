#pragma once
// Coverage: the Unicode blocks and scripts the font's character map covers, and the alphabets it
// holds completely.
#include "dialogs/WSheet.h"

#include <QStringList>

class QListWidget;
class WFontPropSheet;

class WCoveragePage : public WProdPage {
    Q_OBJECT
public:
    explicit WCoveragePage(WFontPropSheet* sheet);
    QListWidget* List() const;
    QStringList Lines() const;

protected:
    void OnInitDialog() override;
    void paintEvent(QPaintEvent* event) override;

private:
    WFontPropSheet* m_pSheet;
};
