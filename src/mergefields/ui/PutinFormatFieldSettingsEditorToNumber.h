#pragma once
// "数値書式": separators, decimals, the form of negative numbers (shown as samples of a negative
// value), the text for zero and the texts before and after the number.

#include "mergefields/ui/PutinFormatSettingsEditor.h"

class TPutinFormatFieldSettingsEditorToNumber : public TPutinFormatFieldSettingsEditor {
public:
    TPutinFormatFieldSettingsEditorToNumber(const TNumberPageControls& controls, const AnsiString& item,
                                            const TStrings& fieldNames);
    void LoadControls() override;
    void ControlChanged(QObject* sender) override;

    // The negative forms' samples for these separators and decimals.
    static QStringList MinusSamples(bool separators, int decimals);

private:
    void ShowMinusSamples();
    void TakeTexts(QObject* sender);

    TNumberPageControls m_controls;
};
