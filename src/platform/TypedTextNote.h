#pragma once
// What one edit (a text box until it loses focus, a dialog until OK) typed that Shift-JIS could
// not hold: the characters that took a near form or "?" (TypedTextToModel), told to the user once
// at the end of the edit, as merge data is after a load. A box converted at every keystroke
// keeps only what its latest text changed.

#include "platform/AnsiString.h"

#include <QString>
#include <QStringList>
#include <vector>

class TTypedTextNote {
public:
    // The box's typed text as model text; what changed replaces what the box noted before.
    // box: the box's caption as the user sees it.
    AnsiString Take(const QString& box, const QString& typed);
    // The same for a box of several lines, each converted on its own.
    TStrings TakeLines(const QString& box, const QStringList& lines);
    // The same for a secret (a password): the note counts its characters but never shows them.
    AnsiString TakeSecret(const QString& box, const QString& typed);

    bool Empty() const;
    // "入力された文字のうち n 文字は…" with a line per box naming its characters; empty when
    // nothing changed.
    AnsiString Message() const;
    // Shows the message, when there is one, and starts a new edit.
    void Announce();

private:
    struct TBox {
        QString Name;
        QStringList Changed;
        bool Secret = false;
    };

    void Note(const QString& box, QStringList changed, bool secret);

    std::vector<TBox> m_boxes;
};
