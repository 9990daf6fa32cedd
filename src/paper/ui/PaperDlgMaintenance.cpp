// The catalogue maintenance commands of the paper dialog's controller. Each change marks the
// catalogue modified, so that it is saved when the dialog closes.

#include "foundation/ui/MyCheckBox.h"
#include "paper/PaperManager.h"
#include "paper/ui/AddPaperDlg.h"
#include "paper/ui/OrderPaperDlg.h"
#include "paper/ui/PaperDlgControl.h"
#include "paper/ui/PaperEditorClass.h"
#include "paper/ui/PaperFinder.h"
#include "paper/ui/PaperKindDlg.h"
#include "paper/ui/PaperUiText.h"
#include "paper/ui/RenamePaperDlg.h"
#include "platform/MessageService.h"
#include "platform/ui/TypedTextBox.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

// The catalogue's texts keep "\r" between lines.
AnsiString EditText(QPlainTextEdit* edit)
{
    // The box puts "\n" between lines, so typed "A\nB" becomes "A\rB" here; without this the
    // callers would see a difference from the stored text in an untouched text of several lines.
    QString text = edit->toPlainText();
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    return TakeTypedBoxText(*edit, text);
}

} // namespace

// Searches group by group for the one that holds the paper. A paper kept outside the catalogue, as
// the unregistered one is, gives nullptr, and the commands then stop without a change.
TPaperGroup* TPaperDlgControl::GroupOf(const TPaperType* paper) const
{
    for (int32_t g = 0; g < m_catalogue.GetCount(); ++g)
        if (m_catalogue.GetGroup(g).IndexOf(paper) >= 0)
            return &m_catalogue.GetGroup(g);
    return nullptr;
}

void TPaperDlgControl::AppendPaper(std::unique_ptr<TPaperType> paper)
{
    // The group is looked up by paper->Group before the pointer is handed over; std::move alone
    // empties nothing.
    m_catalogue.FindOrAddGroup(paper->Group).Add(std::move(paper));
    SetModified();
    RebuildView();
}

void TPaperDlgControl::NewCommand()
{
    // Nothing reaches the catalogue until both dialogs are confirmed; leaving either one drops the
    // new paper with its unique_ptr.
    std::unique_ptr<TPaperType> paper = NewPaper();
    if (!paper || !AddPaperDialog(std::nullopt, m_catalogue, *paper))
        return;
    FillShownNames(*paper);
    AppendPaper(std::move(paper));
}

void TPaperDlgControl::EditCommand()
{
    if (!m_current)
        return;
    // The editor works on a clone, so a cancel leaves the chosen paper untouched and the edits of
    // a built-in paper can become a separate one.
    std::unique_ptr<TPaperType> clone = m_current->Clone();
    const AnsiString caption = IsUnregistered(m_current) ? Sjis("未登録用紙") : m_current->Group + "/" + m_current->Name;
    if (!EditPaperOfKind(*clone, caption, m_current->System))
        return;
    if (m_current->System) {
        // Built-in papers stay as they are; the edited one joins the catalogue as a new paper.
        clone->Group.clear();
        clone->Name.clear();
        const AnsiString prompt = Sjis("システムデータの修正登録はできません\r新規登録する用紙グループと用紙名を指定してください");
        if (AddPaperDialog(prompt, m_catalogue, *clone))
            AppendPaper(std::move(clone));
        return;
    }
    // Assign fills the existing object, so the pointers to it in m_view and m_current stay valid
    // and the view needs no rebuilding.
    m_current->Assign(*clone);
    if (!IsUnregistered(m_current))
        SetModified();
    UpdateControls();
}

void TPaperDlgControl::DeleteCommand()
{
    if (!m_current || IsUnregistered(m_current))
        return;
    if (m_current->System) {
        ShowError(Sjis("システムデータは削除できません"));
        return;
    }
    const AnsiString question = Sjis("用紙データ「") + m_current->Name + Sjis("」を削除します") + "\r" + Sjis("よろしいですか？");
    if (AskConfirmation(question, TMsgButtons::YesNo) != TMsgResult::Yes)
        return;
    TPaperGroup* group = GroupOf(m_current);
    if (!group)
        return;
    group->Delete(group->IndexOf(m_current));
    // The pointer goes together with the paper. m_view still lists it until RebuildView, so
    // nothing may read the view in between.
    m_current = nullptr;
    // An emptied group is removed too; after that the local group pointer must not be used.
    if (group->GetCount() == 0)
        m_catalogue.DeleteGroup(m_catalogue.IndexOf(group));
    SetModified();
    RebuildView();
}

void TPaperDlgControl::OrderCommand()
{
    TPaperGroup* group = GroupOf(m_current);
    if (group && OrderPapersDialog(*group)) {
        SetModified();
        RebuildView();
    }
}

void TPaperDlgControl::RenameCommand()
{
    TPaperGroup* group = GroupOf(m_current);
    if (!group)
        return;
    AnsiString name = m_current->Name;
    if (!RenamePaperDialog(name, *group))
        return;
    m_current->Name = name;
    // The paper keeps its row, so one cell is enough. For a paper not on show IndexOf gives -1,
    // item() then returns null and the cell is skipped.
    if (QTableWidgetItem* cell = m_controls.Grid->item(m_view.IndexOf(m_current), 0))
        cell->setText(ToUiText(name));
    SetModified();
    UpdateControls();
}

void TPaperDlgControl::SystemChanged()
{
    // When the box merely takes on the value of the paper being shown, the two are equal and
    // nothing counts as changed.
    if (!m_current || m_controls.SystemCheck->Checked() == m_current->System)
        return;
    m_current->System = m_controls.SystemCheck->Checked();
    // As after any choice of paper: only the user's own papers are deleted or renamed.
    const bool ownPaper = !IsUnregistered(m_current) && !m_current->System;
    m_controls.DeleteButton->setEnabled(ownPaper);
    m_controls.RenameButton->setEnabled(ownPaper);
    m_controls.Grid->viewport()->update();
    SetModified();
}

void TPaperDlgControl::InfoTextChanged()
{
    if (m_updating || !m_current)
        return;
    const AnsiString text = EditText(m_controls.InfoTextEdit);
    if (text != m_current->InfoText) {
        m_current->InfoText = text;
        SetModified();
    }
}

void TPaperDlgControl::CategoryTableChanged()
{
    if (m_updating)
        return;
    const AnsiString table = EditText(m_controls.CategoryEdit);
    if (table != m_catalogue.CategoryTable) {
        m_catalogue.CategoryTable = table;
        // The finder is told at once, so that it follows the typed table before the catalogue is
        // saved.
        m_finder.SetCategoryTable(table);
        SetModified();
    }
}

std::unique_ptr<TPaperType> TMyPaperDlgControl::NewPaper()
{
    const int kind = SelectPaperKindDialog();
    if (kind < 0)
        return nullptr;
    // An Exception from creating or editing the paper is shown here and ends as no paper, which
    // NewCommand treats like a cancel.
    try {
        std::unique_ptr<TPaperType> paper = PaperManager().NumberToPaperType(kind)->Create();
        if (EditPaperOfKind(*paper, {}, false))
            return paper;
    } catch (const Exception& e) {
        ShowError(e.Message());
    }
    return nullptr;
}
