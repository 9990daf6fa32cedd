#pragma once
// Runs the drag of a move gesture: hands the data to the platform's drag loop, which the
// editor's own drop target and other windows answer, and returns once the drag has ended.
// The editor holds the runner it uses; tests give it one that replays scripted positions,
// since the offscreen platform's drag ends at once.

#include <QMimeData>
#include <Qt>
#include <memory>

class I_DragRunner {
public:
    virtual ~I_DragRunner() = default;
    // The action the target took: Qt::IgnoreAction when the drag was cancelled or refused.
    virtual Qt::DropAction Exec(std::unique_ptr<QMimeData> data, Qt::DropActions allowed) = 0;
};
