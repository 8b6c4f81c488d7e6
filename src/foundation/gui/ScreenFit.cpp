#include "foundation/gui/ScreenFit.h"

#include "foundation/gui/HeadingPanel.h"

#include <QFontMetrics>
#include <QLayout>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabWidget>

void MakePagesScrollable(QTabWidget *tabs)
{
    const QSignalBlocker block(tabs);
    const int current = tabs->currentIndex();
    for (int i = 0; i < tabs->count(); ++i) {
        QWidget *page = tabs->widget(i);
        if (qobject_cast<QScrollArea *>(page))
            continue;
        const QString title = tabs->tabText(i);
        auto *scroll = new QScrollArea;
        scroll->setObjectName(page->objectName() + QStringLiteral("Scroll"));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        tabs->removeTab(i);
        scroll->setWidget(page);
        // The page keeps its own colour rather than the scroll area's.
        page->setAutoFillBackground(false);
        scroll->viewport()->setAutoFillBackground(false);
        tabs->insertTab(i, scroll, title);
    }
    tabs->setCurrentIndex(current);
}

void FitHeadingPanels(QWidget *root)
{
    for (HeadingPanel *panel : root->findChildren<HeadingPanel *>()) {
        QLayout *layout = panel->layout();
        if (!layout)
            continue;
        // The caption tab is the font's line and 4 pixels; 4 more keep the
        // first row off its edge.
        const int top = QFontMetrics(panel->font()).height() + 8;
        QMargins margins = layout->contentsMargins();
        if (margins.top() > top) {
            margins.setTop(top);
            layout->setContentsMargins(margins);
        }
    }
}
