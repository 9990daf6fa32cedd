/*
 * Shows the newest selected text object in a page of character controls and a text box, and sends
 * typed text back to the face editor. Refresh is the way in: it picks the object, fills the
 * controls and then the box. ApplyTypedText is the way out, from the box's change signal to the
 * editor's text extension. The two must not feed each other, so filling blocks the signal and
 * Refresh does nothing while the extension is setting text.
 */
#include "app/ui/CharacterPanel.h"

#include "document/character/DrawCharacter.h"
#include "document/character/DrawFanShapedChar.h"
#include "editor/ui/CardEdCharExt.h"
#include "editor/ui/CardEditor.h"
#include "editor/ui/CharacterControls.h"
#include "platform/Exceptions.h"
#include "platform/MessageService.h"
#include "platform/ui/TypedTextBox.h"

#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The newest text or arc text of the selection (its first entry), none without one.
const TDrawCharacter_Template* NewestText(const TDrawObjList* selection)
{
    if (!selection)
        return nullptr;
    for (const TDrawObject* object : *selection)
        if (dynamic_cast<const TDrawCharacter*>(object) || dynamic_cast<const TDrawFanShapedChar*>(object))
            return static_cast<const TDrawCharacter_Template*>(object);
    return nullptr;
}

// The lines an object of the text panel shows.
const TStrings* LinesOf(const TDrawCharacter_Template& object)
{
    if (const auto* text = dynamic_cast<const TDrawCharacter*>(&object))
        return &text->Text().Lines;
    if (const auto* arc = dynamic_cast<const TDrawFanShapedChar*>(&object))
        return &arc->Text().Lines;
    return nullptr;
}

} // namespace

int32_t TCharacterPanel::PointSizeWidth(int32_t fontSize)
{
    return TCharacterControls::PointSizeWidth(fontSize);
}

int32_t TCharacterPanel::PointSizeHeight(int32_t fontSize)
{
    return TCharacterControls::PointSizeHeight(fontSize);
}

TCharacterPanel::TCharacterPanel(TCardEditor& editor, TEnviron& environ, QWidget* parent)
    : QWidget(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("CharacterPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_controls = new TCharacterControls(editor, environ, QString(), this);
    column->addWidget(m_controls, 1);
    m_richEdit = new QPlainTextEdit;
    m_richEdit->setObjectName(QStringLiteral("RichEdit"));
    m_controls->AddAboveFont(m_richEdit);
    connect(m_richEdit, &QPlainTextEdit::textChanged, this, [this] { ApplyTypedText(); });
    // Starts with the box empty and disabled until Refresh brings a text object.
    FillText(nullptr);
}

TCharacterPanel::~TCharacterPanel() = default;

void TCharacterPanel::ApplyTypedText()
{
    if (m_controls->Filling())
        return;
    TCardEdCharExt* ext = m_editor.FindExtension<TCardEdCharExt>();
    if (!ext)
        return;
    const QString typed = m_richEdit->toPlainText();
    // Splitting an empty string would give one empty line, so an emptied box is turned into no
    // lines at all.
    const TStrings lines =
        typed.isEmpty() ? TStrings() : TakeTypedBoxLines(*m_richEdit, typed.split(QLatin1Char('\n')), QStringLiteral("文字"));
    try {
        ext->SetText(lines);
    } catch (const Exception& e) {
        ShowError(e.Message());
    }
}

void TCharacterPanel::Refresh(const TDrawObjList* selection)
{
    const TCardEdCharExt* ext = m_editor.FindExtension<TCardEdCharExt>();
    // The user's own typing leads back here through the editor; filling the box then would disturb
    // the cursor in the middle of a word.
    if (ext && ext->SettingText())
        return;
    const TDrawCharacter_Template* text = NewestText(selection);
    m_controls->Fill(text, text ? selection->Count() : 0);
    FillText(text);
}

void TCharacterPanel::ShowTextPage()
{
    m_controls->ShowFontPage();
    m_richEdit->setFocus();
}

// The text box's change event stays detached while its text is set: showing is no edit. It
// types the lines of a text object; an arc text's lines it only shows.
void TCharacterPanel::FillText(const TDrawCharacter_Template* text)
{
    QStringList lines;
    if (const TStrings* own = text ? LinesOf(*text) : nullptr)
        for (const AnsiString& line : *own)
            lines << SjisToQString(line);
    const QString shown = lines.join(QLatin1Char('\n'));
    m_richEdit->setEnabled(text && dynamic_cast<const TDrawCharacter*>(text));
    // Setting the same text again would lose the cursor position and the box's undo history. The
    // enabled state is set before this test because it can change while the text stays equal, as
    // between two empty displays.
    if (m_richEdit->toPlainText() == shown)
        return;
    const QSignalBlocker quiet(m_richEdit);
    m_richEdit->setPlainText(shown);
}
