/*
 * Offers a memo for typing a macro freely and copies each edit to the host's memo. Unlike the
 * other wizards it overrides Change itself, so no macro is generated and the typed text is the
 * result. Attach copies the other way, from host to page, with Loading set to keep that copy from
 * counting as an edit.
 */
#include "mergefields/ui/wizard/GuideMacroWizard.h"

#include "mergefields/ui/wizard/InsertAtCaret.h"
#include "mergefields/ui/wizard/MacroWizCommandForm.h"

#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <functional>
#include <utility>

namespace {

// A memo whose right button opens something of its own in place of the toolkit's menu.
class TRightPressMemo : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
    std::function<void()> OnRightPress;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Returning without the base call leaves caret and selection as they were, so the paste
        // goes where the user was typing.
        if (event->button() == Qt::RightButton && OnRightPress) {
            event->accept();
            OnRightPress();
            return;
        }
        QPlainTextEdit::mousePressEvent(event);
    }
};

} // namespace

TGuideMacroWizard::TGuideMacroWizard(const TMacroWizardEntry& entry, QWidget* owner)
    : TMacroWizard(entry, "GUIDE_EDIT", owner)
{
    auto* memo = new TRightPressMemo(Page());
    memo->setObjectName(QStringLiteral("Guide_SampleMemo"));
    memo->setToolTip(QStringLiteral("右クリックすると、マクロコマンドの説明を参照出来ます"));
    memo->setContextMenuPolicy(Qt::NoContextMenu);
    memo->OnRightPress = [this] { ShowReference(); };
    m_memo = memo;
    QObject::connect(m_memo, &QPlainTextEdit::textChanged, Page(), [this] { Change(m_memo); });
    (new QVBoxLayout(Page()))->addWidget(m_memo);
}

void TGuideMacroWizard::Attach(const TMacroWizardHost& host)
{
    TMacroWizard::Attach(host);
    // setPlainText emits textChanged at once, which calls Change. Without the flag, merely opening
    // the page would empty the host's parameters. The former value is put back afterwards, not a
    // plain false.
    const bool loading = std::exchange(Loading, true);
    m_memo->setPlainText(host.Memo ? host.Memo->toPlainText() : QString());
    Loading = loading;
    UpdateOkButton();
}

void TGuideMacroWizard::Change(QObject*)
{
    if (Loading)
        return;
    if (Host().Memo)
        Host().Memo->setPlainText(m_memo->toPlainText());
    if (Host().Params)
        Host().Params->clear();
    Evaluate();
}

void TGuideMacroWizard::ShowReference()
{
    // Stays empty when the reference is closed without pasting; InsertAtCaret then does nothing.
    AnsiString text;
    // What is pasted reaches the host through the memo's own change.
    if (ShowMacroCommandReference(text, m_memo->window()))
        InsertAtCaret(*m_memo, SjisToQString(text));
}
