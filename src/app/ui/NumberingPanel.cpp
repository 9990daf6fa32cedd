/*
 * Turns the controls of the numbering tab into a format pattern, an initial value and a step, and
 * fills the controls back from a selected object. A user's change runs through Apply, which renews
 * the sample and hands the settings to the editor's numbering extension. A change of selection
 * runs through Refresh and Fill, where m_filling silences the control handlers so that showing an
 * object does not write to it. m_shownSettings lets Refresh tell the panel's own change from a
 * foreign one, and m_keptFormat carries a format that the controls cannot reproduce.
 */
#include "app/ui/NumberingPanel.h"

#include "app/NumberingPattern.h"
#include "document/numbering/DrawNumbering.h"
#include "document/numbering/NumberingCreator.h"
#include "document/ui/NumberingSampleBox.h"
#include "editor/ui/CardEdNumberingExt.h"
#include "editor/ui/CardEditor.h"
#include "editor/ui/CharacterControls.h"
#include "foundation/Environ.h"
#include "foundation/ui/ControlSupport.h"
#include "foundation/ui/MySpinEdit.h"
#include "platform/Exceptions.h"
#include "platform/ui/TypedTextBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr int SampleLineCount = 21;

// The panel's sample paints only while it is enabled and has a format.
class TPanelSampleBox : public TNumberingSampleBox {
public:
    using TNumberingSampleBox::TNumberingSampleBox;
    // 15 pixels for each line and 10 over: 21 lines ask for a height of 325.
    QSize sizeHint() const override { return {180, 10 + 15 * SampleLineCount}; }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (isEnabled() && !Format().empty())
            TNumberingSampleBox::paintEvent(event);
    }
};

TMySpinEdit* NewSpin(QWidget* parent, const char* name, int32_t min, int32_t max, int32_t value)
{
    auto* spin = new TMySpinEdit(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->SetMinValue(min);
    spin->SetMaxValue(max);
    // The callers assign OnChange after this, so the starting value does not reach Apply.
    spin->SetValue(value);
    return spin;
}

template <class W, class... Args>
W* Named(const char* name, Args&&... args)
{
    auto* widget = new W(std::forward<Args>(args)...);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The newest selected numbering object, none without one.
TDrawNumbering* NewestNumbering(const TDrawObjList* selection)
{
    if (!selection)
        return nullptr;
    // The search runs from the front and stops at the first match, so the list must hold the
    // newest object first. Objects of other kinds are skipped.
    for (int i = 0; i < selection->Count(); ++i)
        if (auto* numbering = dynamic_cast<TDrawNumbering*>((*selection)[i]))
            return numbering;
    return nullptr;
}

// The part of the plane the view shows, in 1/100 mm.
TPoint VisibleArea(const TCardEditor& editor)
{
    const QSize pixels = editor.ScrollBox()->viewport()->size();
    TPoint area;
    editor.GetCoordSystem().FromDevice({pixels.width(), pixels.height()}, false, area);
    return area;
}

// Compares just the three values the panel applies; character settings and the full-width flag
// play no part.
bool SameSettings(const TNumberingProperty& settings, const TNumberingPanelValues& values)
{
    return settings.Format == values.Format && settings.InitialValue == values.InitialValue &&
           settings.Step == values.Step;
}

// An edit the user may be typing in keeps its cursor when its text stays.
void SetTextKeepingCursor(QLineEdit& edit, const QString& text)
{
    if (edit.text() != text)
        edit.setText(text);
}

} // namespace

TNumberingPanel::TNumberingPanel(TCardEditor& editor, QWidget* page, TDateTime moment)
    : QWidget(page), m_editor(editor), m_sample(moment)
{
    setObjectName(QStringLiteral("NumberingPanel"));
    NB_NumberingPageControl = Named<QTabWidget>("NB_NumberingPageControl", this);
    NB_NumberingPageControl->addTab(MakeSettingsPage(moment), QStringLiteral("ナンバリング"));
    m_characters = new TCharacterControls(editor, *AppEnviron, QStringLiteral("NB_"), this);
    NB_NumberingPageControl->addTab(m_characters, QStringLiteral("文字"));
    NB_CharDefaultSetBtn = m_characters->Controls().CharDefaultSetBtn;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(NB_NumberingPageControl);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(4, 4, 4, 4);
    pageLayout->addWidget(this);
    // This fires toggled and so runs Apply, which reads the controls of both format pages and the
    // sample box. It therefore has to come after MakeSettingsPage.
    NB_NumberRadio->setChecked(true);
    ShowKind(true);
    EnableControls(false);
}

// Finds the panel at any depth below the window by its object name, so the string must stay the
// same as the one set in the constructor.
TNumberingPanel* TNumberingPanel::Of(const QWidget& window)
{
    return window.findChild<TNumberingPanel*>(QStringLiteral("NumberingPanel"));
}

QWidget* TNumberingPanel::MakeSettingsPage(TDateTime moment)
{
    auto* page = new QWidget(this);
    NB_NumberRadio = Named<QRadioButton>("NB_NumberRadio", QStringLiteral("数値"), page);
    NB_DateTimeRadio = Named<QRadioButton>("NB_DateTimeRadio", QStringLiteral("日付・時刻"), page);
    // Switching the kind toggles both buttons, one off and one on. Acting only on the checked one
    // applies the change once.
    for (QRadioButton* radio : {NB_NumberRadio, NB_DateTimeRadio})
        connect(radio, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                FormatControlChanged();
        });
    NB_FormatGroup = Named<QGroupBox>("NB_FormatGroup", page);
    NB_Notebook = Named<QStackedWidget>("NB_Notebook", NB_FormatGroup);
    NB_Notebook->addWidget(MakeNumberPage());
    NB_Notebook->addWidget(MakeDatePage(moment));
    auto* group = new QVBoxLayout(NB_FormatGroup);
    group->addWidget(NB_Notebook);
    NB_SampleBox = new TPanelSampleBox(moment, page);
    NB_SampleBox->setObjectName(QStringLiteral("NB_SampleBox"));
    NB_SampleBox->LineCount = SampleLineCount;
    NB_SampleBox->FrameColor = QColor(0xC0, 0xC0, 0xC0);
    // The spins are read at each call, so the sample lines use the current initial value and step
    // without being told of a change.
    NB_SampleBox->ValueOfLine = [this](int line) { return NumberingValue(line, Step(), InitialValue()); };

    auto* radios = new QHBoxLayout;
    radios->addWidget(NB_NumberRadio);
    radios->addWidget(NB_DateTimeRadio);
    auto* column = new QVBoxLayout(page);
    column->addLayout(radios);
    column->addWidget(NB_FormatGroup);
    column->addWidget(new QLabel(QStringLiteral("サンプル"), page));
    column->addWidget(NB_SampleBox, 1);
    return page;
}

QWidget* TNumberingPanel::MakeNumberPage()
{
    auto* page = new QWidget(NB_Notebook);
    NB_LengthSpin = NewSpin(page, "NB_LengthSpin", 0, 100, 1);
    NB_ZeroFullCheck = Named<QCheckBox>("NB_ZeroFullCheck", QStringLiteral("０埋め"), page);
    NB_CommaCheck = Named<QCheckBox>("NB_CommaCheck", QStringLiteral("ｶﾝﾏ区切り"), page);
    NB_PrecTextEdit = Named<QLineEdit>("NB_PrecTextEdit", page);
    NB_TrailTextEdit = Named<QLineEdit>("NB_TrailTextEdit", page);
    NB_InitValueSpin = NewSpin(page, "NB_InitValueSpin", 0, 1000000000, 1);
    NB_StepValueSpin = NewSpin(page, "NB_StepValueSpin", -1000000000, 1000000000, 1);
    NB_LengthSpin->OnChange = [this](TMySpinEdit*) { FormatControlChanged(); };
    for (QCheckBox* check : {NB_ZeroFullCheck, NB_CommaCheck})
        connect(check, &QCheckBox::toggled, this, [this] { FormatControlChanged(); });
    for (QLineEdit* edit : {NB_PrecTextEdit, NB_TrailTextEdit}) {
        connect(edit, &QLineEdit::textChanged, this, [this] { FormatControlChanged(); });
    }
    // These two go straight to Apply instead of through FormatControlChanged, so a kept format
    // survives a new initial value or step.
    for (TMySpinEdit* spin : {NB_InitValueSpin, NB_StepValueSpin})
        spin->OnChange = [this](TMySpinEdit*) { Apply(); };

    auto* checks = new QHBoxLayout;
    checks->addWidget(NB_ZeroFullCheck);
    checks->addWidget(NB_CommaCheck);
    auto* form = new QFormLayout(page);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("桁数"), NB_LengthSpin);
    form->addRow(checks);
    form->addRow(QStringLiteral("前文字"), NB_PrecTextEdit);
    form->addRow(QStringLiteral("後文字"), NB_TrailTextEdit);
    form->addRow(QStringLiteral("初期値"), NB_InitValueSpin);
    form->addRow(QStringLiteral("増分"), NB_StepValueSpin);
    return page;
}

QWidget* TNumberingPanel::MakeDatePage(TDateTime moment)
{
    auto* page = new QWidget(NB_Notebook);
    NB_DateTimeCombo = Named<QComboBox>("NB_DateTimeCombo", page);
    // The combo index serves directly as PresetIndex in Choice and FillFormat, so the items must
    // stay in the order of the presets.
    for (const AnsiString& caption : NumberingPresetCaptions(moment))
        NB_DateTimeCombo->addItem(SjisToQString(caption));
    NB_DateTimeCombo->setCurrentIndex(0);
    SetComboWidthInCharacters(*NB_DateTimeCombo, 14);
    // Connected only after the items are in: the first item added becomes current, and its signal
    // would run Apply before the sample box exists.
    connect(NB_DateTimeCombo, &QComboBox::currentIndexChanged, this, [this] { FormatControlChanged(); });
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(NB_DateTimeCombo);
    column->addStretch();
    return page;
}

int32_t TNumberingPanel::InitialValue() const
{
    return NB_InitValueSpin->CheckValue(NB_InitValueSpin->Value());
}

int32_t TNumberingPanel::Step() const
{
    return NB_StepValueSpin->CheckValue(NB_StepValueSpin->Value());
}

void TNumberingPanel::FormatControlChanged()
{
    if (m_filling)
        return;
    // Has to happen before Apply, which prefers a kept format to the pattern built from the
    // controls.
    m_keptFormat.reset();
    Apply();
}

// Disabling the sample box also blanks it, since its paintEvent checks isEnabled. The character
// controls are not in the list; Refresh hands them the object, or null, separately.
void TNumberingPanel::EnableControls(bool enabled)
{
    for (QWidget* control : std::initializer_list<QWidget*>{
             NB_NumberRadio, NB_DateTimeRadio, NB_LengthSpin, NB_ZeroFullCheck, NB_CommaCheck, NB_PrecTextEdit,
             NB_TrailTextEdit, NB_InitValueSpin, NB_StepValueSpin, NB_DateTimeCombo, NB_SampleBox})
        control->setEnabled(enabled);
}

// Page 0 is the number page and page 1 the date page, in the order MakeSettingsPage adds them.
void TNumberingPanel::ShowKind(bool number)
{
    NB_Notebook->setCurrentIndex(number ? 0 : 1);
    NB_FormatGroup->setTitle(number ? QStringLiteral("数値書式の設定") : QStringLiteral("日付・時刻書式の設定"));
}

// Reads the preset index and the number parts whichever radio button is checked; Kind records
// which of them the user chose.
TDecodedNumberingFormat TNumberingPanel::Choice() const
{
    TDecodedNumberingFormat choice;
    choice.Kind = NB_NumberRadio->isChecked() ? TNumberingFormatKind::Number : TNumberingFormatKind::Date;
    choice.PresetIndex = NB_DateTimeCombo->currentIndex();
    TNumberFormatParts& number = choice.Number;
    number.Digits = NB_LengthSpin->CheckValue(NB_LengthSpin->Value());
    number.ZeroFill = NB_ZeroFullCheck->isChecked();
    number.Comma = NB_CommaCheck->isChecked();
    number.Prefix = TakeTypedBoxText(*NB_PrecTextEdit, NB_PrecTextEdit->text());
    number.Suffix = TakeTypedBoxText(*NB_TrailTextEdit, NB_TrailTextEdit->text());
    return choice;
}

void TNumberingPanel::ShowSample(const AnsiString& format)
{
    try {
        m_sample.SetFormat(format);
    } catch (const EConvertError&) {
        // a shift beyond the calendar: the format is kept and shows nothing
    }
    // Moment and format are read back from the engine, not taken from the argument, so the box
    // shows what the engine holds even after a failed conversion.
    NB_SampleBox->SetMoment(m_sample.DateTime());
    NB_SampleBox->SetFormat(m_sample.Format(), m_sample.FullWidth);
}

void TNumberingPanel::Apply()
{
    if (m_filling)
        return;
    // The moment first: the format set next is parsed for it.
    m_sample = TNumbering(Now());
    // The new engine does not know the flag of the object shown, so it is set again before
    // ShowSample passes it to the box.
    m_sample.FullWidth = m_fullWidth;
    ShowKind(NB_NumberRadio->isChecked());
    const AnsiString format = m_keptFormat ? *m_keptFormat : NumberingPanelPattern(Choice());
    ShowSample(format);
    // Recorded before the objects are changed, so that a Refresh set off by ApplyToSelection finds
    // equal settings and leaves the controls alone.
    m_shownSettings = {format, InitialValue(), Step()};
    if (auto* ext = m_editor.FindExtension<TCardEdNumberingExt>())
        ext->ApplyToSelection(m_shownSettings);
}

void TNumberingPanel::Refresh(const TDrawObjList* selection)
{
    const TDrawNumbering* object = NewestNumbering(selection);
    EnableControls(object != nullptr);
    // A found object implies a selection, so Count can be read here. It counts all selected
    // objects, not only the numbering ones.
    m_characters->Fill(object, object ? selection->Count() : 0);
    // The refresh after the panel's own change leaves the controls as the user set them
    // (grouping chosen before there are four digits, say).
    if (object && (object != m_shown || !SameSettings(object->Numbering(), m_shownSettings)))
        Fill(*object);
    // Without a numbering object this becomes null, so selecting the same object again later fills
    // the panel anew.
    m_shown = object;
}

void TNumberingPanel::Fill(const TDrawNumbering& object)
{
    const TDecodedNumbering decoded = TCardEdNumberingExt::DecodeFormat(object);
    const AnsiString& format = object.Numbering().Format;
    m_shownSettings = {format, decoded.InitialValue, decoded.Step};
    {
        // Setting the controls fires their handlers, which end in FormatControlChanged or Apply;
        // both return while this flag is set. Otherwise a half-filled panel would be applied to
        // the selection.
        const QScopedValueRollback<bool> filling(m_filling, true);
        FillFormat(decoded.Format);
        NB_InitValueSpin->SetValue(decoded.InitialValue);
        NB_StepValueSpin->SetValue(decoded.Step);
    }
    m_keptFormat.reset();
    // A round trip: the controls just filled are turned back into a pattern. If a shifted date,
    // say, comes back as the plain preset, the object's own format is kept, and a later change of
    // the step applies it unaltered.
    if (NumberingPanelPattern(Choice()) != format)
        m_keptFormat = format;
    m_fullWidth = decoded.FullWidth;
    // Set before ShowSample, which passes the engine's flag on to the sample box.
    m_sample.FullWidth = m_fullWidth;
    ShowSample(format);
}

void TNumberingPanel::FillFormat(const TDecodedNumberingFormat& format)
{
    const bool number = format.Kind == TNumberingFormatKind::Number;
    (number ? NB_NumberRadio : NB_DateTimeRadio)->setChecked(true);
    ShowKind(number);
    // Only the controls of the object's own kind are filled. Those of the other kind keep their
    // earlier values, which apply if the user switches over.
    if (!number) {
        NB_DateTimeCombo->setCurrentIndex(format.PresetIndex);
        return;
    }
    NB_LengthSpin->SetValue(format.Number.Digits);
    NB_ZeroFullCheck->setChecked(format.Number.ZeroFill);
    NB_CommaCheck->setChecked(format.Number.Comma);
    SetTextKeepingCursor(*NB_PrecTextEdit, SjisToQString(format.Number.Prefix));
    SetTextKeepingCursor(*NB_TrailTextEdit, SjisToQString(format.Number.Suffix));
}

TDrawNumbering* TNumberingPanel::InsertAtViewCentre()
{
    NB_NumberingPageControl->setCurrentIndex(0);
    // Renews the moment and the format in m_sample, which the new object is made from. As with any
    // Apply, the selected numbering objects take the settings too, even when there is no face and
    // nothing is inserted.
    Apply();
    TCardObject* face = m_editor.GetCard();
    if (!face)
        return nullptr;
    // The panel offers no full-width choice: new objects are half-width, as the dialog starts.
    TNumbering engine = m_sample;
    // Cleared on a copy, so the panel's sample keeps the width of the object it shows.
    engine.FullWidth = false;
    return TDrawNumberingCreator::InsertAtCenter(*face, VisibleArea(m_editor), engine, InitialValue(), Step());
}
