#pragma once
// The numbering tab: the settings of the newest selected numbering object, number (digits,
// zero fill, grouping, texts before and after, initial value, step) or date and time stamp
// (one of the presets), with a sample of the first labels, and on a second page its character
// and frame settings (the shared character controls named "NB_..."). Every change the user makes is
// applied to the selected numbering objects as one undoable step; filling the panel from
// the selection changes nothing. The one-click numbering insertion takes its settings.

#include "document/numbering/Numbering.h"
#include "document/numbering/NumberingOperations.h"
#include "platform/DateTime.h"

#include <QWidget>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class TCardEditor;
class TCharacterControls;
class TDrawNumbering;
class TDrawObjList;
class TMySpinEdit;
class TNumberingSampleBox;
struct TDecodedNumbering;
struct TDecodedNumberingFormat;

class TNumberingPanel : public QWidget {
    Q_OBJECT
public:
    // Lays itself out on page; the presets show their dates at moment.
    TNumberingPanel(TCardEditor& editor, QWidget* page, TDateTime moment = Now());

    // The panel of the window, none before it is made.
    static TNumberingPanel* Of(const QWidget& window);

    // Fills from the newest selected numbering object, enabling the controls; without one
    // (none or empty selection) everything is disabled and keeps its values.
    void Refresh(const TDrawObjList* selection);

    // Takes the current moment, builds the format from the controls and applies it, the
    // initial value and the step to the selected numbering objects (nothing while filling).
    void Apply();
    // The panel applied, then a half-width numbering object with its format, initial value
    // and step in the middle of the face editor's view, as one undoable step; none without a
    // face.
    TDrawNumbering* InsertAtViewCentre();

    // The format and dates the sample shows, full-width as the object shown.
    const TNumbering& Sample() const { return m_sample; }
    int32_t InitialValue() const;
    int32_t Step() const;

    QTabWidget* NB_NumberingPageControl;
    QRadioButton* NB_NumberRadio;
    QRadioButton* NB_DateTimeRadio;
    QGroupBox* NB_FormatGroup;
    QStackedWidget* NB_Notebook;
    TMySpinEdit* NB_LengthSpin;
    QCheckBox* NB_ZeroFullCheck;
    QCheckBox* NB_CommaCheck;
    QLineEdit* NB_PrecTextEdit;
    QLineEdit* NB_TrailTextEdit;
    TMySpinEdit* NB_InitValueSpin;
    TMySpinEdit* NB_StepValueSpin;
    QComboBox* NB_DateTimeCombo;
    TNumberingSampleBox* NB_SampleBox;
    // "既定値に設定" of the character controls: with one numbering object selected, new
    // numbering objects start with its settings.
    QPushButton* NB_CharDefaultSetBtn;
    // The character and frame settings ("NB_..."), on the page "文字".
    TCharacterControls* Characters() const { return m_characters; }

private:
    QWidget* MakeNumberPage();
    QWidget* MakeDatePage(TDateTime moment);
    QWidget* MakeSettingsPage(TDateTime moment);
    // A change of the number or date settings: the format comes from the controls again.
    void FormatControlChanged();
    void EnableControls(bool enabled);
    void Fill(const TDrawNumbering& object);
    void FillFormat(const TDecodedNumberingFormat& format);
    void ShowKind(bool number);
    TDecodedNumberingFormat Choice() const;
    // The sample engine takes the format; the sample box shows it.
    void ShowSample(const AnsiString& format);

    TCardEditor& m_editor;
    TCharacterControls* m_characters = nullptr;
    TNumbering m_sample;
    bool m_filling = false;
    // The full-width flag of the object shown last: not a control of the panel, so applying
    // leaves every object's own, and the sample follows the object's.
    bool m_fullWidth = false;
    // The format of the object shown when the controls cannot express it (a shifted date, a
    // format written in the numbering dialog): kept until a format control is changed, so
    // that a change of the initial value or the step does not rewrite it.
    std::optional<AnsiString> m_keptFormat;
    // The object the panel shows and the settings it shows for it.
    const TDrawNumbering* m_shown = nullptr;
    TNumberingPanelValues m_shownSettings;
};
