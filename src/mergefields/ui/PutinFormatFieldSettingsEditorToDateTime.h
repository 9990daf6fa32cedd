#pragma once
// "日付・時刻書式": a date or a time format, chosen from the numbering formats (each row shows
// the moment given in that format) or typed.

#include "mergefields/ui/PutinFormatSettingsEditor.h"

class TPutinFormatFieldSettingsEditorToDateTime : public TPutinFormatFieldSettingsEditor {
public:
    TPutinFormatFieldSettingsEditorToDateTime(const TDateTimePageControls& controls, const AnsiString& item,
                                              const TStrings& fieldNames, TDateTime now);
    void LoadControls() override;
    void ControlChanged(QObject* sender) override;

    // The formats behind the rows, as they go into the macro: double quotes made single.
    const TStrings& RowFormats() const { return m_rowFormats; }

private:
    void FillFormats(bool dates);

    TDateTimePageControls m_controls;
    TDateTime m_now;
    TStrings m_rowFormats;
};
