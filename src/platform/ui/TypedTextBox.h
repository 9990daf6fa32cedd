#pragma once
// A box whose text applies to the model as it is typed (the 文字 tab's box, a barcode's code,
// the merge fields' format texts): its text taken by the near-form rule (TypedTextToModel),
// and what it could not keep told once when the edit ends, when the box loses the focus or its
// window closes, or Enter in a one-line box, never at each keystroke. The latest text of the box is what the note tells.

#include "platform/AnsiString.h"

#include <QString>
#include <QStringList>

class QLineEdit;
class QWidget;

// caption: the box's name as the user sees it; without one the caption of its form row or
// group box is used.
AnsiString TakeTypedBoxText(QWidget& box, const QString& typed, const QString& caption = QString());
TStrings TakeTypedBoxLines(QWidget& box, const QStringList& lines, const QString& caption = QString());
// Shows the model's text in a one-line box, unless the box holds what was typed for it: the
// typed characters stay, and so does what the note will tell of them.
void ShowTypedBoxText(QLineEdit& box, const AnsiString& text);
