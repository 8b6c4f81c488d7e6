#include "foundation/gui/CloseWhileTelling.h"

#include "foundation/EditableTableModel.h"
#include "foundation/gui/DBGrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWindow>

namespace {

// Watches every object's events for a window's close, which the desktop and
// QWidget::close() send the window's handle, not the widget.
class CloseFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Close || !watched->isWindowType())
            return false;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->windowHandle() == watched && TellingRefusal(top)) {
                event->ignore();
                return true;
            }
        }
        return false;
    }
};

} // namespace

bool TellingRefusal(const QWidget *window)
{
    for (const QAbstractItemView *view : window->findChildren<QAbstractItemView *>()) {
        if (const auto *model = qobject_cast<const EditableTableModel *>(view->model()); model && model->telling())
            return true;
        if (const auto *grid = qobject_cast<const TDBGrid *>(view); grid && grid->Storing())
            return true;
    }
    return false;
}

void HoldClosesWhileTelling()
{
    // Goes with the application it filters: a later application gets its own.
    static QPointer<CloseFilter> filter;
    if (filter || !QCoreApplication::instance())
        return;
    filter = new CloseFilter(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}
