/*
 * Lets the user pick a kind of data source and its file or folder, then opens it. A change of kind
 * resets the entry and disables OK; browsing or typing enables it again. OK runs Connect, which
 * accepts the dialog only after the source has opened, so an accepted dialog holds a database for
 * TakeDatabase. The start of the folder dialog and the last path are shared by all choosers of the
 * run, while the start of the file dialog belongs to one dialog.
 */
#include "mergefields/ui/PutinDBDlg.h"

#include "foundation/PathUtils.h"
#include "foundation/ui/BasicForm.h"
#include "foundation/ui/ControlSupport.h"
#include "foundation/ui/ModalDialog.h"
#include "foundation/ui/NetDirSelectDlg.h"
#include "mergefields/ui/PopupSetPutinForm.h"
#include "platform/MessageService.h"
#include "platform/ModelPath.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

struct TChooserMemory {
    QString FolderDialogStart;
    QString LastPath;
};

// Created at the first call and kept until the program ends, so the values outlive each dialog.
TChooserMemory& Memory()
{
    static TChooserMemory memory;
    return memory;
}

QString KindName(int kind)
{
    return QString::fromUtf8(DatabaseInfo(kind).NameUtf8);
}

// The data sheet connects to the folder of the file named; so does a text source, whose
// tables are the files of a folder, when a file of it was chosen.
QString ConnectionPath(int kind, const QString& entry)
{
    const QFileInfo file(entry);
    // For a data sheet "/d/list.x" becomes "/d" whether or not the file exists. A text entry is
    // cut only when it names an existing file; a folder "/d" passes unchanged.
    if (kind == dkDataSheet || (kind == dkText && file.isFile()))
        return file.absolutePath();
    return entry;
}

} // namespace

TPutinDBDlg::TPutinDBDlg(bool placement, QWidget* parent)
    : QDialog(parent), m_kindCombo(new QComboBox), m_pathLabel(new QLabel), m_pathEdit(new QLineEdit),
      m_refBtn(NamedButton("RefBtn", QStringLiteral("参照"))), m_okBtn(NamedButton("OKBtn", QStringLiteral("OK"))),
      m_cancelBtn(NamedButton("CancelBtn", QStringLiteral("ｷｬﾝｾﾙ")))
{
    setObjectName(QStringLiteral("PutinDBDlg"));
    setWindowTitle(placement ? QStringLiteral("配置データベース選択") : QStringLiteral("差込データベース選択"));
    SetStandardFormFont(this);
    m_kindCombo->setObjectName(QStringLiteral("KindCombo"));
    for (int kind : kKindOrder)
        m_kindCombo->addItem(KindName(kind));
    m_pathLabel->setObjectName(QStringLiteral("PathLabel"));
    m_pathEdit->setObjectName(QStringLiteral("PathEdit"));
    m_pathEdit->setMinimumWidth(m_pathEdit->fontMetrics().averageCharWidth() * 48);
    m_okBtn->setDefault(true);

    auto* grid = new QGridLayout;
    grid->addWidget(m_kindCombo, 0, 0, Qt::AlignLeft);
    grid->addWidget(m_pathLabel, 1, 0);
    grid->addWidget(m_pathEdit, 2, 0);
    grid->addWidget(m_refBtn, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okBtn);
    buttons->addWidget(m_cancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(m_kindCombo, &QComboBox::currentIndexChanged, this, &TPutinDBDlg::KindChanged);
    connect(m_refBtn, &QPushButton::clicked, this, &TPutinDBDlg::Browse);
    // textEdited reports typing only, not setText, so KindChanged and Chosen set the OK button
    // themselves.
    connect(m_pathEdit, &QLineEdit::textEdited, this, [this](const QString& text) { m_okBtn->setEnabled(!text.isEmpty()); });
    connect(m_okBtn, &QPushButton::clicked, this, &TPutinDBDlg::Connect);
    connect(m_cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The first item became current before the signal was connected, so the label, entry and OK
    // button are set up by this direct call.
    KindChanged();
}

TPutinDBDlg::~TPutinDBDlg() = default;

int TPutinDBDlg::Kind() const
{
    // With no selection the index is -1; it is raised to 0, which gives the data sheet.
    return kKindOrder[std::max(0, m_kindCombo->currentIndex())];
}

const QString& TPutinDBDlg::FolderDialogStart()
{
    return Memory().FolderDialogStart;
}

const QString& TPutinDBDlg::LastPath()
{
    return Memory().LastPath;
}

bool TPutinDBDlg::HasFileFilter() const
{
    // An empty filter marks a kind chosen by folder; both the label and the dialog that Browse
    // opens follow from this.
    return *DatabaseInfo(Kind()).FileFilterUtf8 != '\0';
}

void TPutinDBDlg::KindChanged()
{
    const int kind = Kind();
    m_pathEdit->setText(kind == dkDataSheet ? QString() : ModelPathToQString(GetMyDocumentsFolder()));
    if (HasFileFilter()) {
        m_pathLabel->setText(kind == dkDataSheet ? QStringLiteral("データシートファイル")
                                                 : QStringLiteral("データベースファイル"));
        m_fileDialogStart = m_pathEdit->text();
    } else {
        m_pathLabel->setText(QStringLiteral("データベースディレクトリ"));
        // Written only here: each switch to a folder kind sets the shared start back to the
        // documents folder.
        Memory().FolderDialogStart = m_pathEdit->text();
    }
    // A prefilled documents folder does not count as a choice; the user must browse or type first.
    m_okBtn->setEnabled(false);
}

void TPutinDBDlg::Browse()
{
    if (HasFileFilter())
        BrowseFile();
    else
        BrowseFolder();
}

void TPutinDBDlg::BrowseFile()
{
    QFileDialog dialog(this, QString(), m_fileDialogStart, PutinKindFileFilter(Kind()));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (ExecuteModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        Chosen(dialog.selectedFiles().constFirst());
}

void TPutinDBDlg::BrowseFolder()
{
    // The dialog works on a copy, so neither a choice nor a cancel moves the remembered start.
    QString folder = Memory().FolderDialogStart;
    if (ShowNetDirSelectDialog(KindName(Kind()) + QStringLiteral("ﾃﾞｨﾚｸﾄﾘ"), folder, this))
        Chosen(folder);
}

void TPutinDBDlg::Chosen(const QString& path)
{
    m_pathEdit->setText(path);
    m_okBtn->setEnabled(true);
}

void TPutinDBDlg::Connect()
{
    const AnsiString path = PathToModel(ConnectionPath(Kind(), m_pathEdit->text()));
    // Remembers the entry as shown, not the folder derived from it, and does so before opening, so
    // a path that fails to open is kept too.
    Memory().LastPath = m_pathEdit->text();
    try {
        m_database = OpenPutinDatabase(Kind(), path);
    } catch (const Exception& e) {
        ShowError(e.Message());
        // Leaving before accept keeps the dialog open with its entry, ready for another try.
        return;
    }
    accept();
}

std::unique_ptr<TPutinDatabase> SelectPutinDatabase(bool placement, QWidget* parent)
{
    TPutinDBDlg dialog(placement, parent);
    if (ExecuteModal(dialog) != QDialog::Accepted)
        return nullptr;
    // The dialog is destroyed on return, so ownership of the connection is moved out to the caller
    // first.
    return dialog.TakeDatabase();
}
