#pragma once
// The drag of a move gesture through the platform's drag loop (QDrag).

#include "editor/DragRunner.h"

#include <QPointer>

class QObject;

class TQtDragRunner : public I_DragRunner {
public:
    // source: the object the drag belongs to (the editor).
    explicit TQtDragRunner(QObject* source) : m_source(source) {}
    Qt::DropAction Exec(std::unique_ptr<QMimeData> data, Qt::DropActions allowed) override;

private:
    QPointer<QObject> m_source;
};
