#pragma once
// The pictures beside the shape tools' hints: the drag that makes a rectangle, an ellipse or
// a line, drawn here as the user sees it on the face (the pointer, the corners or ends it
// gives and the shape that results).

#include <QImage>
#include <QString>

// The picture of the hint page of that name; a null image for a page without one.
QImage HintPicture(const QString& hintName);
