#pragma once
// What the tests of the sheet view and the face viewers share: an editing unit that counts
// what the views report, and a record of the paints a widget gets.

#include "editor/EditingUnit.h"

#include <QEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

class TCountingEditingUnit : public TEditingUnit {
public:
    int Changes = 0;
    int Edits = 0;
    void Changed() override { ++Changes; }
    void EditCurrentCard() override { ++Edits; }
};

// The paint events a widget gets and the regions they cover.
class TPaintRecorder : public QObject {
public:
    explicit TPaintRecorder(QWidget* w) { w->installEventFilter(this); }
    int Count = 0;
    QRegion Painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            Painted += static_cast<QPaintEvent*>(event)->region();
            ++Count;
        }
        return false;
    }
};
