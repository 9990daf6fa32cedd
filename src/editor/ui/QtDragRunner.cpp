#include "editor/ui/QtDragRunner.h"

#include <QDrag>

Qt::DropAction TQtDragRunner::Exec(std::unique_ptr<QMimeData> data, Qt::DropActions allowed)
{
    if (!m_source)
        return Qt::IgnoreAction;
    // The drag deletes itself once it has ended.
    auto* drag = new QDrag(m_source);
    drag->setMimeData(data.release());
    return drag->exec(allowed, Qt::CopyAction);
}
