#pragma once
// Checks that a window shows every caption whole: the texts of labels, buttons, check boxes,
// radio buttons, group boxes and tabs, and the numbers in entry fields, fit their room; no such
// control is covered by a sibling stacked above it; no visible child lies outside the part
// of its parent that can be seen. A scroll area may hold content taller than its view (the
// user scrolls down to it); content wider than its view is a fault when it holds such
// controls, not when it is a drawing. Hidden widgets, windows of their own and splitter panes
// closed by the user are left out. Show the window and let its layouts settle before asking.

#include <QImage>
#include <QString>
#include <gtest/gtest.h>
#include <vector>

class QObject;
class QWidget;

struct TFitFault {
    QString Widget;   // the path from the root: Class#objectName/...
    QString Text;     // the text that does not show whole; empty for a misplaced container
    QString Problem;  // what is wrong, with the sizes in pixels
};

std::vector<TFitFault> FitFaults(const QWidget& root);
// The object's own class, also where it declares no meta-object of its own ("TPreViewer"
// where the meta-object says "QDialog").
QString ClassNameOf(const QObject& object);
// Success when FitFaults finds nothing; otherwise one line per fault.
::testing::AssertionResult TextsFit(const QWidget& root);
// The widget as it paints itself on a display of that device pixel ratio, on white.
QImage RenderAtRatio(QWidget& widget, qreal ratio);
// Keeps the widget's picture for a person to look at: <build folder>/screenshots/<name>.png.
void SaveScreenshot(QWidget& widget, const QString& name);
