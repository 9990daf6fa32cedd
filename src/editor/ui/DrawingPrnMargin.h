#pragma once
// The sheet view's printable-area overlay: a transparent control over the planes that hatches
// the part of the paper the current printer cannot print and frames the part it can. It lets
// every mouse event through to the planes below and draws nothing of its own elsewhere.

#include "platform/Types.h"

#include <QWidget>

class TSheetEditor;

class TDrawingPrnMargin : public QWidget {
    Q_OBJECT
public:
    explicit TDrawingPrnMargin(TSheetEditor* editor);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TSheetEditor* m_editor;
};
