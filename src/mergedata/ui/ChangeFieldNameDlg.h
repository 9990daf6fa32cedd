#pragma once
// "項目名の変更": a new name for one field of the design's data sheet, used by no other field.

#include "platform/AnsiString.h"
#include "platform/TypedTextNote.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class TDataSheet;

class TChangeFieldNameDlg : public QDialog {
    Q_OBJECT
public:
    TChangeFieldNameDlg(const TDataSheet& sheet, int fieldIndex, QWidget* parent = nullptr);

    QLineEdit* NameEdit() const { return m_nameEdit; }
    QPushButton* OkButton() const { return m_okButton; }
    // The name as the sheet stores it; what took a near form or "?" goes to the note.
    AnsiString NewName(TTypedTextNote& note) const;

private:
    void NameChanged();

    const TDataSheet& m_sheet;
    QLineEdit* m_nameEdit;
    QPushButton* m_okButton;
};

// True after OK: the field has the new name and the sheet is modified.
bool RenameDataSheetField(int fieldIndex, TDataSheet& sheet, QWidget* parent = nullptr);
