/*
 * Edits a draw object's properties on a copy and carries them over only when confirmed. Edit
 * clones the object twice, as the working copy the page editors are attached to and as a backup,
 * and builds the tabs from the page table. Finish must follow whatever the answer: it puts the
 * object back to the backup, applies the working copy if confirmed, and drops both clones.
 * EditObjectProperties runs this whole sequence and keeps the window placement around it.
 */
#include "editor/ui/PropEditDlg.h"

#include "document/CardObject.h"
#include "document/DrawObject.h"
#include "editor/PropEditor.h"
#include "editor/ui/CardEditor.h"
#include "foundation/Environ.h"
#include "foundation/ui/BasicForm.h"
#include "foundation/ui/EnvironWindowPlacement.h"
#include "foundation/ui/ModalDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>

TPropEditDlg::TPropEditDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PropEditDlg"));
    setWindowTitle(QStringLiteral("オブジェクト設定"));
    SetStandardFormFont(this);
    auto* tabPanel = new QWidget(this);
    tabPanel->setObjectName(QStringLiteral("TabPanel"));
    m_tabs = new QTabBar(tabPanel);
    m_tabs->setObjectName(QStringLiteral("TabControl"));
    m_tabs->setExpanding(false);
    connect(m_tabs, &QTabBar::currentChanged, this, [this] { ShowCurrentPage(); });
    m_notebook = new QWidget(tabPanel);
    m_notebook->setObjectName(QStringLiteral("Notebook"));
    new QGridLayout(m_notebook); // every page in the one cell, one of them shown
    auto* tabColumn = new QVBoxLayout(tabPanel);
    tabColumn->setContentsMargins(0, 0, 0, 0);
    tabColumn->addWidget(m_tabs);
    tabColumn->addWidget(m_notebook, 1);

    auto* buttonPanel = new QWidget(this);
    buttonPanel->setObjectName(QStringLiteral("ButtonPanel"));
    m_ok = new QPushButton(QStringLiteral("OK"), buttonPanel);
    m_ok->setObjectName(QStringLiteral("OKBtn"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), buttonPanel);
    m_cancel->setObjectName(QStringLiteral("CancelBtn"));
    m_noPrint = new QCheckBox(QStringLiteral("印刷しない"), buttonPanel);
    m_noPrint->setObjectName(QStringLiteral("NoPrintCheck"));
    connect(m_ok, &QPushButton::clicked, this, &TPropEditDlg::OkClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QVBoxLayout(buttonPanel);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    buttons->addWidget(m_noPrint);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(tabPanel, 1);
    layout->addWidget(buttonPanel);
}

TPropEditDlg::~TPropEditDlg() = default;

// No pages here; Edit, ForEachEditor and ShowCurrentPage all cope with a null table.
TPropPageTable* TPropEditDlg::GetPageTable(const TDrawObject&)
{
    return nullptr;
}

void TPropEditDlg::SetDefaultsControl(QCheckBox* control)
{
    m_defaults = control;
    if (m_defaults) {
        // Stays hidden until BuildTabs finds an editable property that could become a default.
        m_defaults->hide();
        connect(m_defaults, &QCheckBox::toggled, this, [this](bool on) { m_setAsDefault = on; });
    }
}

// Goes by the page table and not by the tabs, so editors of pages that got no tab, such as a
// locked object's geometry, are attached, validated and stored as well.
template <class F>
void TPropEditDlg::ForEachEditor(F&& f) const
{
    if (!m_table)
        return;
    for (const TPropPage& page : m_table->Pages)
        for (TPropEditor* editor : page.Editors)
            f(*editor);
}

bool TPropEditDlg::Edit(const TCoordSystem& system, TCardObject& face, TDrawObject& object,
                        const TLabelGeometry& geometry)
{
    m_system = system;
    m_system.OriginX = 0;
    m_system.OriginY = 0;
    m_faceSize = TCoordPoint(geometry.Width, geometry.Height);
    m_face = &face;
    m_setAsDefault = false;
    if (m_defaults)
        m_defaults->setChecked(false);
    // An object without a card is accepted, as a newly created one may have none; one that belongs
    // to another face is refused before anything is cloned.
    if (object.GetCard() && object.GetCard() != &face)
        throw Exception(AnsiString("TPropEditDlg.Edit"));
    m_object = &object;
    m_working = CloneDrawObject(object);
    m_working->SetCard(object.GetCard());
    // The state Finish goes back to, whatever happened to the object while the dialog was open.
    m_backup = CloneDrawObject(object);
    m_table = GetPageTable(object);
    // The box shows the copy's flag also without pages: OK compares the two.
    m_noPrint->setChecked(m_working->Flags().NoPrint);
    {
        // Removing tabs changes the current index. The signal would run ShowCurrentPage with the
        // new table but the tab mapping of the previous object.
        const QSignalBlocker blocker(m_tabs);
        while (m_tabs->count() > 0)
            m_tabs->removeTab(0);
    }
    m_tabPages.clear();
    // Without pages the dialog can still be run, offering just the no-print box.
    if (!m_table) {
        setWindowTitle(QStringLiteral("オブジェクト設定"));
        ShowCurrentPage();
        return false;
    }
    setWindowTitle(m_table->Name + QStringLiteral("設定"));
    BuildTabs();
    AttachEditors();
    m_tabs->setCurrentIndex(0);
    // Called directly because setCurrentIndex emits nothing when the first tab is already current,
    // as it is after BuildTabs.
    ShowCurrentPage();
    return false;
}

// Tabs map to pages through m_tabPages: a locked object's geometry pages have none, wherever
// the table lists them.
void TPropEditDlg::BuildTabs()
{
    // The first tab added becomes current at once, and its page must not be shown before the
    // editors are attached.
    const QSignalBlocker blocker(m_tabs);
    if (m_defaults)
        m_defaults->hide();
    const bool locked = m_object->Flags().Locked;
    for (size_t i = 0; i < m_table->Pages.size(); ++i) {
        const TPropPage& page = m_table->Pages[i];
        // A panel moves into the notebook once; when its table is used again it is already there.
        if (page.Panel && page.Panel->parentWidget() != m_notebook) {
            page.Panel->setParent(m_notebook);
            m_notebook->layout()->addWidget(page.Panel);
        }
        // The first editor's property decides for the whole page. A page without editors, or whose
        // property the object lacks, gives null and so does not count as geometry.
        const TObjProperty* first = page.Editors.empty()
                                        ? nullptr
                                        : GetPropertyByClassName(*m_working, page.Editors.front()->PropertyClassName());
        if (locked && dynamic_cast<const TGeometryProperty*>(first))
            continue;
        m_tabs->addTab(page.Caption);
        // If page 1 of three is left out, m_tabPages is {0, 2} and the second tab leads to page 2.
        m_tabPages.push_back(static_cast<int>(i));
        // isHidden is asked because isVisible would be false for every child while the dialog
        // itself is not yet shown. Skipped pages do not count towards showing the control.
        if (m_defaults && m_defaults->isHidden())
            for (const TPropEditor* editor : page.Editors) {
                const TObjProperty* property = GetPropertyByClassName(*m_working, editor->PropertyClassName());
                if (property && property->IsEditable())
                    m_defaults->show();
            }
    }
}

void TPropEditDlg::AttachEditors()
{
    ForEachEditor([&](TPropEditor& editor) {
        // The editors work on the copy's properties, not the object's. A table naming a property
        // the object lacks is an error and throws.
        TObjProperty* property = GetPropertyByClassName(*m_working, editor.PropertyClassName());
        if (!property)
            throw Exception(AnsiString("Property not Published ???"));
        editor.Attach(property, m_face, this);
    });
}

void TPropEditDlg::ShowCurrentPage()
{
    // All pages share one grid cell, so the others must be hidden first. With no table or no valid
    // tab the notebook stays empty.
    for (QWidget* child : m_notebook->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->hide();
    const int tab = m_tabs->currentIndex();
    if (!m_table || tab < 0 || tab >= static_cast<int>(m_tabPages.size()))
        return;
    const TPropPage& page = m_table->Pages[static_cast<size_t>(m_tabPages[static_cast<size_t>(tab)])];
    for (TPropEditor* editor : page.Editors)
        editor->PageShown();
    if (page.Panel)
        page.Panel->show();
}

void TPropEditDlg::OkClick()
{
    bool valid = true;
    // After the first refusal the remaining editors are not asked, so at most one of them refuses
    // per click. The dialog then stays open.
    ForEachEditor([&](TPropEditor& editor) { valid = valid && editor.Validate(); });
    if (valid)
        accept();
}

// A new object a creation tool asks about is on no face's list yet.
bool TPropEditDlg::OnFace() const
{
    TCardObject* face = m_object->GetCard();
    return face && face->Objects.Contains(m_object);
}

bool TPropEditDlg::Finish(bool confirmed)
{
    // Nothing to finish before Edit or after an earlier Finish, which clears both.
    if (!m_object || !m_working)
        return false;
    // Comes first, since CommitChanges and StoreAsDefaults read the working copy afterwards.
    ForEachEditor([](TPropEditor& editor) { editor.Store(); });
    m_object->NotifyChanged();
    // Restored even when confirmed, so that the change made through the face starts from the state
    // before the dialog.
    m_object->Assign(*m_backup, false);
    const bool onFace = OnFace();
    if (confirmed) {
        // An object on the face is changed through the face, property by property; a new one
        // simply takes over the working copy.
        if (onFace)
            CommitChanges();
        else
            m_object->Assign(*m_working, false);
        if (m_setAsDefault)
            StoreAsDefaults();
    } else {
        m_object->NotifyChanged();
        if (onFace)
            m_object->GetCard()->NotifyUpdateHandles();
    }
    // Only now, as the steps above still read both clones.
    m_backup.reset();
    m_working.reset();
    m_object = nullptr;
    return confirmed;
}

void TPropEditDlg::CommitChanges()
{
    std::vector<const TObjProperty*> changed;
    // Several editors may edit the same property; it is listed once.
    const auto collect = [&changed](const TObjProperty* property) {
        if (std::find(changed.begin(), changed.end(), property) == changed.end())
            changed.push_back(property);
    };
    ForEachEditor([&](TPropEditor& editor) {
        if (editor.Modified() && GetPropertyByClassName(*m_object, editor.PropertyClassName()))
            collect(GetPropertyByClassName(*m_working, editor.PropertyClassName()));
    });
    // The box has no editor of its own, so its state is compared with the copy's flag, from which
    // Edit set it, and written there only when different.
    if (m_noPrint->isChecked() != m_working->Flags().NoPrint) {
        m_working->Flags().NoPrint = m_noPrint->isChecked();
        collect(&m_working->Flags());
    }
    // OK without any change leaves the face untouched.
    if (!changed.empty())
        m_object->GetCard()->ChangeProperties(m_object, changed);
}

void TPropEditDlg::StoreAsDefaults()
{
    TDrawObject* defaults = DrawObjManager().GetDefaultObject(m_object->ClassType());
    if (!defaults)
        return;
    // Copies every editable property that has an editor and that the default object shares,
    // whether or not it was modified this time.
    ForEachEditor([&](TPropEditor& editor) {
        const TObjProperty* edited = GetPropertyByClassName(*m_working, editor.PropertyClassName());
        TObjProperty* target = GetPropertyByClassName(*defaults, editor.PropertyClassName());
        if (edited && target && edited->IsEditable())
            target->Assign(*edited);
    });
}

bool EditObjectProperties(TPropEditDlg& dialog, TCardEditor& editor, TDrawObject& object)
{
    TCardObject* face = editor.GetCard();
    if (!face)
        return false;
    if (AppEnviron)
        ApplyToForm(AppEnviron->PropEditorSetting(), dialog);
    dialog.Edit(editor.CoordSystem(), *face, object, face->GetGeometry());
    // Finish is called for both answers, because cancelling also has to restore the object and
    // release the clones.
    const bool applied = dialog.Finish(ExecuteModal(dialog) == QDialog::Accepted);
    // The placement is kept after Cancel as well.
    if (AppEnviron)
        StoreFromForm(AppEnviron->PropEditorSetting(), dialog);
    return applied;
}
