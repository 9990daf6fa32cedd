#pragma once
// The number settings of the numbering dialogs: digits, commas, zero fill and the texts
// before and after the number, and the button that turns them into a format.

#include "document/numbering/NumberingFormatParts.h"
#include "platform/TypedTextNote.h"

#include <QWidget>
#include <functional>

class QLineEdit;
class QPushButton;
class TMyRadioGroup;
class TMySpinEdit;

class TNumberFormatGroup : public QWidget {
    Q_OBJECT
public:
    explicit TNumberFormatGroup(QWidget* parent = nullptr);

    // The letters typed take their near forms; the note holds what changed.
    TNumberFormatParts Parts(TTypedTextNote& note) const;

    TMySpinEdit* LengthSpin;
    TMyRadioGroup* Comma;
    TMyRadioGroup* ZeroUme;
    QLineEdit* PrecTextEdit;
    QLineEdit* TrailTextEdit;
    QPushButton* TransferBtn;

    // "書式文字列へ設定" with the format the settings give.
    std::function<void(const AnsiString& format)> OnTransfer;
};
