/*
 * Connects a barcode panel with the barcodes selected in the card editor. SetTarget picks the
 * barcode whose settings are shown, and FillPanel writes them into the controls. A user's action
 * goes the other way: ControlChange copies the settings of each selected barcode, lets Apply
 * change the one value the control stands for, corrects the copy and hands all copies to the card
 * editor together. Afterwards the panel is filled again, so it shows what was really stored. The
 * flag m_filling keeps the filling from being taken for user input.
 */
#include "barcode/ui/BarcodePropertyEditor.h"

#include "barcode/BarcodeTables.h"
#include "barcode/BarcodeTypeOffer.h"
#include "barcode/DrawBarcode.h"
#include "barcode/ui/BarcodeNumberingEdit.h"
#include "document/CardObject.h"
#include "editor/ui/CardEditor.h"
#include "foundation/ui/FontNameSelector.h"
#include "foundation/ui/FontSizeSelector.h"
#include "foundation/ui/FracSpinEdit.h"
#include "foundation/ui/HintDlg.h"
#include "platform/Rounding.h"
#include "platform/ui/TypedTextBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

namespace {

// Applies to the data edit while numbering is on, when the text is a number format and not the
// encoded data, so the symbology's own length limit does not fit.
constexpr int kNumberingMaxLength = 255;

bool IsType(int type, TBarcodeType t)
{
    return type == static_cast<int>(t);
}

// Decides whether the ratio boxes and the wide bar label apply to the type.
bool HasTwoWidths(int type)
{
    return IsType(type, TBarcodeType::Itf) || IsType(type, TBarcodeType::Nw7) || IsType(type, TBarcodeType::Code39);
}

// The same two types also have the switch for printing their start and stop letters, so
// FillLetters uses this test too.
bool HasGap(int type)
{
    return IsType(type, TBarcodeType::Nw7) || IsType(type, TBarcodeType::Code39);
}

bool IsJanOrUpc(int type)
{
    return IsType(type, TBarcodeType::Jan8) || IsType(type, TBarcodeType::Jan13) || IsType(type, TBarcodeType::UpcA) ||
           IsType(type, TBarcodeType::UpcE);
}

// Lengths are stored in hundredths of a millimetre: 250 is shown as 2.5.
double Mm(const TCoordValue& value)
{
    return value.Value / 100.0;
}

// Rounds instead of cutting off, because decimal fractions are not exact in binary: 0.29 times 100
// comes out just below 29 and would be cut to 28.
int32_t Hundredths(const QDoubleSpinBox* spin)
{
    return ClampToInt32(Round(static_cast<long double>(spin->value()) * 100.0L));
}

// ApplyToRecord turns the text of the start letter back, so a change of "Auto" has to be made in
// both places.
QString LetterText(char c)
{
    return c == '*' ? QStringLiteral("Auto") : QString(QChar::fromLatin1(c));
}

// Fills a letter combo with the offer and selects c (the first item when c is not offered).
void FillLetterCombo(QComboBox* combo, const std::vector<char>& offer, char c)
{
    combo->clear();
    for (char letter : offer)
        combo->addItem(LetterText(letter));
    combo->setEnabled(!offer.empty());
    if (!offer.empty())
        combo->setCurrentIndex(std::max(0, combo->findText(LetterText(c))));
}

// Boxes that already show the value are left alone when the panel is refilled after each change.
template <class T>
void SetIfDifferent(T* spin, double value)
{
    if (spin->value() != value)
        spin->setValue(value);
}

} // namespace

TBarcodePropertyEditor::TBarcodePropertyEditor(TCardEditor* editor, TBarcodePanel& panel, TEnviron& environ)
    : m_editor(editor), m_panel(panel), m_environ(environ),
      m_fontNames(std::make_unique<TFontNameSelector>(panel.FontNameCombo, environ)),
      m_fontSizes(std::make_unique<TFontSizeSelector>(panel.FontSizeCombo))
{
    // The item index is used as the symbology code everywhere below, so the names must come in the
    // order of the codes.
    for (const AnsiString& name : BarcodeTypeNames())
        m_panel.BarTypeCombo->addItem(SjisToQString(name));
    m_panel.WideRatioFracSpin->SetValue(InitialMagnification);
    Connect();
    // Starts with the panel disabled, until a barcode is selected.
    SetTarget(nullptr);
}

// Defined here because destroying the unique_ptr members needs the complete selector types.
TBarcodePropertyEditor::~TBarcodePropertyEditor() = default;

void TBarcodePropertyEditor::ConnectButton(QAbstractButton* button)
{
    // Clicked is not sent when setChecked is called, so filling the panel does not come back
    // through these connections.
    connect(button, &QAbstractButton::clicked, this, [this, button] { ControlChange(button); });
}

// Passes the control itself to ControlChange, which tells by the pointer what to change. The edit,
// combo and button signals used here come from the user, but valueChanged is also sent when
// FillPanel sets a spin box; that is why m_filling is needed. The magnification box is not
// connected, as its value is applied by WideRatioBtn.
void TBarcodePropertyEditor::Connect()
{
    TBarcodePanel& p = m_panel;
    // Null on the merge panel, together with the two numbering controls.
    if (p.CodeEdit) {
        connect(p.CodeEdit, &QLineEdit::textEdited, this, [this] { ControlChange(m_panel.CodeEdit); });
        ConnectButton(p.NumberingCheck);
        ConnectButton(p.NumberingBtn);
    }
    for (QComboBox* combo : {p.BarTypeCombo, p.CheckDigitCombo, p.StCharCombo, p.EdCharCombo, p.LineKindCombo})
        connect(combo, &QComboBox::activated, this, [this, combo] { ControlChange(combo); });
    for (QDoubleSpinBox* spin : {p.BarLengthSpin, p.NarrowSizeSpin, p.CharGapSpin, p.FontWidthSpin, p.FontHeightSpin,
                                 p.FontSpaceSpin, p.LineWidthSpin})
        connect(spin, &QDoubleSpinBox::valueChanged, this, [this, spin] { ControlChange(spin); });
    for (QSpinBox* spin : {p.NarrowRatioSpin, p.WideRatioSpin})
        connect(spin, &QSpinBox::valueChanged, this, [this, spin] { ControlChange(spin); });
    // The casts give the list one element type, since it mixes push buttons and check boxes.
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(p.WideRatioBtn), static_cast<QAbstractButton*>(p.CheckDigitPrint),
                               static_cast<QAbstractButton*>(p.DrawStEdCharCheck), static_cast<QAbstractButton*>(p.DrawOCRCheck)})
        ConnectButton(b);
    for (QToolButton* b : p.RotateBtns)
        ConnectButton(b);
    for (QToolButton* b : p.VPointBtns)
        ConnectButton(b);
    for (QToolButton* b : p.ShiftBtns)
        ConnectButton(b);
    for (QToolButton* b : p.DefaultBtns)
        ConnectButton(b);
    // The selectors report under the pointer of the combo they were given, so the font controls
    // are recognised like the others.
    m_fontNames->OnChange = [this](TFontNameSelector*) { ControlChange(m_panel.FontNameCombo); };
    m_fontSizes->OnChange = [this](TFontSizeSelector*) { ControlChange(m_panel.FontSizeCombo); };
}

void TBarcodePropertyEditor::EnablePanel(bool enabled)
{
    for (QWidget* control : m_panel.Controls())
        control->setEnabled(enabled);
    // These three have an enabling method of their own, which is called in addition to the one of
    // the widget.
    m_panel.WideRatioFracSpin->SetEnabled(enabled);
    m_fontNames->SetEnabled(enabled);
    m_fontSizes->SetEnabled(enabled);
}

void TBarcodePropertyEditor::SetTarget(TDrawObject* target)
{
    // Gives null for an object that is not a barcode as well as for no object; both disable the
    // panel.
    m_target = dynamic_cast<TDrawBarcode_Base*>(target);
    // Enabling has to come before FillPanel, which then disables again what the shown type does
    // not offer.
    EnablePanel(m_target != nullptr);
    if (m_target)
        FillPanel();
}

// Used both for showing and for storing, so the panel shows a record in the form in which a change
// would store it. A font size of 0 means that character width and height were set by hand, and
// they are then not recomputed.
TBarcodeRecord TBarcodePropertyEditor::Corrected(const TBarcodeRecord& record)
{
    TBarcodeRecord r = InLineWithType(record);
    if (r.FontSize > 0)
        r.UpdateTextSize();
    return r;
}

// --- showing

void TBarcodePropertyEditor::FillPanel()
{
    if (!m_target)
        return;
    // Setting the spin boxes below sends valueChanged; without the flag each of them would be
    // applied to the selection as a change.
    m_filling = true;
    // Works on a corrected copy; showing a barcode does not alter it.
    const TBarcodeRecord record = Corrected(m_target->Barcode().BarcodeRecord);
    FillCode(m_target->Barcode(), record);
    FillBars(record);
    FillCheckDigit(record);
    FillLetters(record);
    FillText(record);
    FillFrame(m_target->Line());
    m_filling = false;
}

void TBarcodePropertyEditor::FillCode(const TBarcodeProperty& barcode, const TBarcodeRecord& record)
{
    const int type = record.BarType;
    // A code beyond the known types shows as no selection.
    m_panel.BarTypeCombo->setCurrentIndex(type < BarcodeTypeCount ? type : -1);
    if (!m_panel.CodeEdit)
        return;
    // With numbering off the limit is that of the symbology, less one digit for JAN and UPC with a
    // check digit: 13 digits leave 12 to type.
    int maxLength = kNumberingMaxLength;
    if (!barcode.Numbering && type < BarcodeTypeCount) {
        maxLength = BarcodeMaxLength[type];
        if (IsJanOrUpc(type) && record.CheckDigit != 0)
            --maxLength; // the check digit is computed
    }
    // QLineEdit cuts its text to the limit in force, so the limit of this barcode must be set
    // before its text.
    m_panel.CodeEdit->setMaxLength(maxLength);
    ShowTypedBoxText(*m_panel.CodeEdit, barcode.Text);
    m_panel.NumberingCheck->setChecked(barcode.Numbering);
    m_panel.NumberingBtn->setEnabled(barcode.Numbering);
}

void TBarcodePropertyEditor::FillBars(const TBarcodeRecord& record)
{
    const int type = record.BarType;
    for (int i = 0; i < 4; ++i)
        m_panel.RotateBtns[i]->setChecked(record.Rotate == i);
    // The scale the bars have, not the one last typed.
    m_panel.WideRatioFracSpin->SetValue(record.Magnification());
    SetIfDifferent(m_panel.BarLengthSpin, Mm(record.BarLength));
    SetIfDifferent(m_panel.NarrowSizeSpin, Mm(record.NarrowSize));
    // The same lower bound as the box has; a stored 0 would otherwise never equal the shown value.
    SetIfDifferent(m_panel.NarrowRatioSpin, std::max(1, record.NarrowRatio));
    SetIfDifferent(m_panel.WideRatioSpin, record.WideRatio);
    m_panel.NarrowRatioSpin->setEnabled(HasTwoWidths(type));
    m_panel.WideRatioSpin->setEnabled(HasTwoWidths(type));
    SetIfDifferent(m_panel.CharGapSpin, Mm(record.CharGap));
    m_panel.CharGapSpin->setEnabled(HasGap(type));
    // Comes after the boxes are set, because the label is computed from them.
    UpdateWideBarLabel();
}

void TBarcodePropertyEditor::FillCheckDigit(const TBarcodeRecord& record)
{
    QComboBox* combo = m_panel.CheckDigitCombo;
    combo->clear();
    // Only the methods the type offers are listed, so an item's position is not its method number.
    // The number is kept as item data: if 0 and 3 were offered, method 3 would be at index 1.
    const std::vector<int32_t> methods = OfferedCheckDigits(record.BarType);
    for (int32_t m : methods)
        combo->addItem(SjisToQString(CheckDigitNames()[static_cast<size_t>(m)]), m);
    combo->setEnabled(!methods.empty());
    // A method that is not offered gives -1 and leaves the combo without a selection.
    combo->setCurrentIndex(combo->findData(record.CheckDigit));
    // Without a check digit there is nothing to print, so the box is shown unchecked whatever the
    // record holds.
    const bool printable = record.CheckDigit != 0 && OffersCheckDigitPrint(record.BarType);
    m_panel.CheckDigitPrint->setEnabled(printable);
    m_panel.CheckDigitPrint->setChecked(printable && record.CheckDigitPrint);
}

void TBarcodePropertyEditor::FillLetters(const TBarcodeRecord& record)
{
    const int type = record.BarType;
    FillLetterCombo(m_panel.StCharCombo, OfferedStartCharacters(type), record.StChar);
    FillLetterCombo(m_panel.EdCharCombo, OfferedStopCharacters(type), record.EdChar);
    const bool letters = HasGap(type);
    m_panel.DrawStEdCharCheck->setEnabled(letters);
    // The other types always show what they encode; their stored flag stays as it is.
    m_panel.DrawStEdCharCheck->setChecked(!letters || record.DrawStEdChar);
}

void TBarcodePropertyEditor::FillText(const TBarcodeRecord& record)
{
    // The customer barcode has no text setting to switch, so its check box is disabled, and so are
    // the alignment buttons.
    const int type = record.BarType;
    const bool customer = IsType(type, TBarcodeType::CustomerBarcode);
    const bool text = record.DrawOCR;
    m_panel.DrawOCRCheck->setEnabled(!customer);
    m_panel.DrawOCRCheck->setChecked(text);
    m_fontNames->SetFontName(SjisToQString(record.FontName));
    m_fontNames->SetEnabled(text);
    m_fontSizes->SetFontSize(record.FontSize);
    m_fontSizes->SetEnabled(text);
    for (QDoubleSpinBox* spin : {m_panel.FontWidthSpin, m_panel.FontHeightSpin, m_panel.FontSpaceSpin})
        spin->setEnabled(text);
    SetIfDifferent(m_panel.FontWidthSpin, Mm(record.FontWidth));
    SetIfDifferent(m_panel.FontHeightSpin, Mm(record.FontHeight));
    SetIfDifferent(m_panel.FontSpaceSpin, Mm(record.FontSpace));
    // The positions are offered from 0 upwards: a result of 2 enables the first two buttons and
    // leaves the guard bar position disabled.
    const int positions = OfferedTextPositions(type);
    for (int i = 0; i < 3; ++i) {
        m_panel.VPointBtns[i]->setEnabled(text && i < positions);
        m_panel.VPointBtns[i]->setChecked(i < positions && record.VPoint == i);
    }
    // In position 2, below with guard bars, the alignment cannot be chosen.
    const bool alignment = text && !customer && record.VPoint != 2;
    for (int i = 0; i < 4; ++i) {
        m_panel.ShiftBtns[i]->setEnabled(alignment);
        m_panel.ShiftBtns[i]->setChecked(alignment && static_cast<int>(record.CharShift) == i);
    }
}

void TBarcodePropertyEditor::FillFrame(const TLineProperty& line)
{
    // The index is the pen style itself; Apply makes the reverse conversion.
    m_panel.LineKindCombo->setCurrentIndex(line.PenStyle);
    SetIfDifferent(m_panel.LineWidthSpin, Mm(line.Width));
    // A width can be set for solid lines only.
    m_panel.LineWidthSpin->setEnabled(line.PenStyle == psSolid);
}

// Reads the boxes and not the record, so ControlChange can call it before the change is stored.
// The type does come from the target; without one the label is hidden.
void TBarcodePropertyEditor::UpdateWideBarLabel()
{
    const int type = m_target ? m_target->Barcode().BarcodeRecord.BarType : -1;
    const bool shown = HasTwoWidths(type);
    m_panel.WideBarSizeLabel->setVisible(shown);
    if (!shown)
        return;
    const long double narrow = Hundredths(m_panel.NarrowSizeSpin);
    const long double ratio = std::max(1, m_panel.NarrowRatioSpin->value());
    // Computed in hundredths of a millimetre: 0.40 mm with a ratio of 1 : 250 gives 40 × 250 / 1 /
    // 100 = 100, shown as 1.00 mm.
    const int64_t wide = Round(narrow * m_panel.WideRatioSpin->value() / ratio / 100.0L);
    m_panel.WideBarSizeLabel->setText(QLocale().toString(wide / 100.0, 'f', 2) + QStringLiteral(" mm"));
}

// --- changing

bool TBarcodePropertyEditor::AskBeforeChange(QObject* control)
{
    // Drops the result of an earlier dialog, so Apply can find only one that belongs to the
    // present change.
    m_numbering.reset();
    if (control == m_panel.NumberingBtn) {
        // The dialog works on a copy of the shown barcode. On cancel the false result stops
        // ControlChange before anything is changed; on confirmation the copy is kept for Apply,
        // which uses it for every selected barcode.
        auto numbering = std::make_unique<TBarcodeProperty>();
        numbering->Assign(m_target->Barcode());
        if (!EditBarcodeNumbering(*numbering, &m_panel))
            return false;
        m_numbering = std::move(numbering);
    } else if (control == m_panel.BarTypeCombo && m_panel.Kind() == TBarcodePanelKind::Merge) {
        // The combo already has the new index, while the barcodes still have their old type.
        const int type = m_panel.BarTypeCombo->currentIndex();
        if (IsType(type, TBarcodeType::UccEan128))
            ShowHintOnce(m_environ, "HINT_BARCODE_EAN_SELECT", &m_panel);
        else if (IsType(type, TBarcodeType::CustomerBarcode))
            ShowHintOnce(m_environ, "HINT_BARCODE_JPC_SELECT", &m_panel);
    }
    return true;
}

void TBarcodePropertyEditor::ControlChange(QObject* control)
{
    // Leaves at once while the panel is being filled, and when there is no barcode or no editor to
    // change.
    if (m_filling || !m_target || !m_editor)
        return;
    // Brings the label up to date with the typed values even if no barcode in the selection gets
    // changed.
    if (control == m_panel.NarrowSizeSpin || control == m_panel.NarrowRatioSpin || control == m_panel.WideRatioSpin)
        UpdateWideBarLabel();
    if (!AskBeforeChange(control))
        return;
    // The two lists run in parallel: entry i of clones is the new property for entry i of objects.
    // An object whose frame changes as well is entered twice, once for its settings and once for
    // its rectangle.
    TDrawObjList objects;
    std::vector<std::unique_ptr<TObjProperty>> clones;
    // Without a card a default geometry stands in for the face.
    const TLabelGeometry geometry = m_editor->GetCard() ? m_editor->GetCard()->GetGeometry() : TLabelGeometry();
    const TPoint face{geometry.Width, geometry.Height};
    for (TDrawObject* object : m_editor->GetSelection()) {
        // The selection may contain other kinds of objects, which are passed over.
        auto* barcode = dynamic_cast<TDrawBarcode_Base*>(object);
        if (!barcode)
            continue;
        // Changes go into copies, so the barcodes keep their present values until the editor
        // applies the new ones.
        auto settings = std::make_unique<TBarcodeProperty>();
        settings->Assign(barcode->Barcode());
        auto line = std::make_unique<TLineProperty>();
        line->Assign(barcode->Line());
        const bool frame = Apply(control, *settings, *line, *barcode);
        objects.Add(barcode);
        // A change of the frame line leaves the symbol as it is, so neither the correction nor a
        // new rectangle is needed.
        if (frame) {
            clones.push_back(std::move(line));
            continue;
        }
        settings->BarcodeRecord = Corrected(settings->BarcodeRecord);
        // The frame follows the symbol the change makes, in the same step.
        auto rect = std::make_unique<TRectProperty>();
        rect->Assign(barcode->RectProp());
        rect->Rect = barcode->FrameHoldingSymbol(*settings, face,
                                                 control == m_panel.BarTypeCombo ? TDrawBarcode_Base::TSymbolFit::Follow
                                                                                 : TDrawBarcode_Base::TSymbolFit::Grow);
        clones.push_back(std::move(settings));
        // Leaves the rectangle out of the change when the symbol still fits its frame.
        if (rect->Rect != barcode->Frame()) {
            objects.Add(barcode);
            clones.push_back(std::move(rect));
        }
    }
    // No barcode was in the selection, so the editor is given no empty change.
    if (objects.Empty())
        return;
    // Plain pointers for the call; the clones still belong to this method and are freed when it
    // returns.
    std::vector<const TObjProperty*> properties;
    for (const auto& clone : clones)
        properties.push_back(clone.get());
    m_editor->SameChangeProperties(objects, properties);
    if (control == m_panel.DefaultBtns[0] || control == m_panel.DefaultBtns[2])
        m_panel.WideRatioFracSpin->SetValue(InitialMagnification);
    // Shows the stored result, including the values the correction adjusted or the new type
    // brought with it.
    FillPanel();
}

// Writes the control's value into one barcode's copies. True means that the frame line was
// changed, false that the change concerns the barcode settings; ControlChange stores only the copy
// named by this result.
bool TBarcodePropertyEditor::Apply(QObject* control, TBarcodeProperty& barcode, TLineProperty& line,
                                   const TDrawBarcode_Base& object) const
{
    const TBarcodePanel& p = m_panel;
    if (control == p.LineKindCombo) {
        // The clamp turns the index -1 of an empty selection into the first style.
        line.PenStyle = static_cast<TPenStyle>(std::clamp(p.LineKindCombo->currentIndex(), 0, int(psClear)));
        return true;
    }
    if (control == p.LineWidthSpin) {
        line.Width.Value = Hundredths(p.LineWidthSpin);
        return true;
    }
    if (p.CodeEdit && control == p.CodeEdit) {
        barcode.Text = TakeTypedBoxText(*p.CodeEdit, p.CodeEdit->text());
    } else if (p.NumberingCheck && control == p.NumberingCheck) {
        barcode.Numbering = p.NumberingCheck->isChecked();
    } else if (p.NumberingBtn && control == p.NumberingBtn && m_numbering) {
        // Takes over start, step and format alone, so each selected barcode keeps its own type and
        // appearance.
        barcode.NumberingStart = m_numbering->NumberingStart;
        barcode.NumberingStep = m_numbering->NumberingStep;
        barcode.Text = m_numbering->Text;
    } else if (!ApplyToRecord(control, barcode.BarcodeRecord)) {
        ApplyDefaults(control, barcode.BarcodeRecord, object);
    }
    return false;
}

// Sets the one record value that belongs to the control. False means the control is not known
// here, and Apply goes on to the default buttons.
bool TBarcodePropertyEditor::ApplyToRecord(QObject* control, TBarcodeRecord& r) const
{
    const TBarcodePanel& p = m_panel;
    for (int i = 0; i < 4; ++i)
        if (control == p.RotateBtns[i]) {
            // The position in the array is the stored value, here and in the two loops below.
            r.Rotate = i;
            return true;
        }
    for (int i = 0; i < 3; ++i)
        if (control == p.VPointBtns[i]) {
            r.VPoint = i;
            return true;
        }
    for (int i = 0; i < 4; ++i)
        if (control == p.ShiftBtns[i]) {
            r.CharShift = static_cast<TCharShift>(i);
            return true;
        }
    if (control == p.BarTypeCombo) {
        r.BarType = static_cast<uint8_t>(std::max(0, p.BarTypeCombo->currentIndex()));
        // Must follow the new type, so that the defaults are those of the type just chosen.
        r.SetTypeDefaults();
    } else if (control == p.WideRatioBtn) {
        // The value is in thousandths: 1500 is one and a half times the standard size.
        r.SetMagnification(p.WideRatioFracSpin->Value());
    } else if (control == p.BarLengthSpin) {
        r.BarLength.Value = Hundredths(p.BarLengthSpin);
    } else if (control == p.NarrowSizeSpin) {
        r.NarrowSize.Value = Hundredths(p.NarrowSizeSpin);
    } else if (control == p.NarrowRatioSpin) {
        r.NarrowRatio = std::max(1, p.NarrowRatioSpin->value());
    } else if (control == p.WideRatioSpin) {
        r.WideRatio = p.WideRatioSpin->value();
    } else if (control == p.CharGapSpin) {
        r.CharGap.Value = Hundredths(p.CharGapSpin);
    } else if (control == p.CheckDigitCombo) {
        // The method number comes from the item data, not from the position; with nothing selected
        // it is 0.
        r.CheckDigit = p.CheckDigitCombo->currentData().toInt();
    } else if (control == p.CheckDigitPrint) {
        r.CheckDigitPrint = p.CheckDigitPrint->isChecked();
    } else if (control == p.StCharCombo) {
        const QString text = p.StCharCombo->currentText();
        // The reverse of LetterText: "Auto" is stored as '*'. An empty combo, as for types without
        // start letters, gives a zero character.
        r.StChar = text == QStringLiteral("Auto") ? '*' : text.isEmpty() ? '\0' : text.at(0).toLatin1();
    } else if (control == p.EdCharCombo) {
        const QString text = p.EdCharCombo->currentText();
        r.EdChar = text.isEmpty() ? '\0' : text.at(0).toLatin1();
    } else if (control == p.DrawStEdCharCheck) {
        r.DrawStEdChar = p.DrawStEdCharCheck->isChecked();
    } else if (control == p.DrawOCRCheck) {
        r.DrawOCR = p.DrawOCRCheck->isChecked();
    } else if (control == p.FontNameCombo) {
        r.FontName = QStringToSjis(m_fontNames->GetFontName());
    } else if (control == p.FontSizeCombo) {
        r.FontSize = m_fontSizes->FontSize();
    } else if (control == p.FontWidthSpin) {
        r.FontWidth.Value = Hundredths(p.FontWidthSpin);
        // Marks the size as set by hand. With a positive font size Corrected would recompute width
        // and height and overwrite the value just typed; the same holds for the height below.
        r.FontSize = 0;
    } else if (control == p.FontHeightSpin) {
        r.FontHeight.Value = Hundredths(p.FontHeightSpin);
        r.FontSize = 0;
    } else if (control == p.FontSpaceSpin) {
        r.FontSpace.Value = Hundredths(p.FontSpaceSpin);
    } else {
        return false;
    }
    return true;
}

// Handles the four default buttons and returns false for other controls, or when the object's
// class has no initial barcode to take the values from.
bool TBarcodePropertyEditor::ApplyDefaults(QObject* control, TBarcodeRecord& r, const TDrawBarcode_Base& object) const
{
    const TBarcodePanel& p = m_panel;
    if (control == p.DefaultBtns[0] || control == p.DefaultBtns[2]) {
        r.SetMagnification(InitialMagnification);
        return true;
    }
    if (control != p.DefaultBtns[1] && control != p.DefaultBtns[3])
        return false;
    // The defaults come from the initial object of the same class, so numbering and merge barcodes
    // can have different ones.
    const auto* initial = dynamic_cast<const TDrawBarcode_Base*>(DrawObjManager().GetInitialObject(object.ClassType()));
    if (!initial)
        return false;
    TBarcodeRecord d = initial->Barcode().BarcodeRecord;
    // Changes the local copy only; the initial object is not touched. The copy keeps the initial
    // object's own type, and ControlChange later brings the result in line with the type of the
    // changed barcode.
    d.SetTypeDefaults();
    if (control == p.DefaultBtns[1]) {
        // Character width and height are not copied. When the font size is positive, Corrected
        // derives them from it afterwards.
        r.DrawOCR = d.DrawOCR;
        r.FontName = d.FontName;
        r.FontSize = d.FontSize;
        r.CharShift = d.CharShift;
        r.VPoint = d.VPoint;
        r.FontSpace = d.FontSpace;
    } else {
        r.CheckDigit = d.CheckDigit;
        r.StChar = d.StChar;
        r.EdChar = d.EdChar;
        r.DrawStEdChar = d.DrawStEdChar;
        r.CheckDigitPrint = d.CheckDigitPrint;
    }
    return true;
}
