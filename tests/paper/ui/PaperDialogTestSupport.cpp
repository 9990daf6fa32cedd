/*
 * Gives the paper dialog tests a private world and hands to act in it. The fixture publishes fresh
 * settings through the global AppEnviron, with the data path set to a temporary folder, and takes
 * them away again at the end. While a TDialogScript lives, it answers modal dialogs in place of a
 * user, taking one queued step for each dialog; steps must be queued before the action that opens
 * their dialog. The free functions act on widgets as a user would, and TReadOnlyFolder makes a
 * folder refuse new files until it is destroyed.
 */
#include "PaperDialogTestSupport.h"

#include "foundation/LBLEnviron.h"
#include "foundation/ui/ModalDialog.h"
#include "paper/EnvPaperExt.h"
#include "paper/ui/PaperSelectDlg.h"
#include "platform/Stream.h"

#include "foundation/ui/CoordEditor.h"
#include "foundation/ui/MySpinEdit.h"

#include <QAbstractButton>
#include <QFile>
#include <QTableWidget>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

PaperDialogTest::PaperDialogTest()
{
    auto environ = std::make_unique<TLBLEnviron>();
    environ->AddExtension(std::make_unique<TEnvPaperExt>());
    // Path 4 gets the temporary folder, the same one CataloguePath() and BackupPath() point into.
    // The settings are complete before they become global.
    environ->PathSettings().SetPath(4, QStringToSjis(m_folder.path()));
    AppEnviron = std::move(environ);
}

PaperDialogTest::~PaperDialogTest()
{
    AppEnviron.reset();
}

QString PaperDialogTest::CataloguePath() const
{
    return m_folder.filePath(QStringLiteral("LABELP.PPR"));
}

QString PaperDialogTest::BackupPath() const
{
    return m_folder.filePath(QStringLiteral("LABELP(ﾊﾞｯｸｱｯﾌﾟ).PPR"));
}

// QFile::copy() never overwrites, so a catalogue a fixture has already written is removed first.
// The copy also takes over the permissions of its source, which may be read-only, so the owner is
// given write access.
void PaperDialogTest::CopyShippedCatalogue()
{
    QFile::remove(CataloguePath());
    ASSERT_TRUE(QFile::copy(QStringLiteral(RM_SHIPPED_CATALOGUE), CataloguePath()));
    QFile::setPermissions(CataloguePath(), QFile::ReadOwner | QFile::WriteOwner);
}

void PaperDialogTest::WriteCatalogue(const TPaperList& list)
{
    TSafeFileStream stream(QStringToSjis(CataloguePath()));
    list.SaveToStream(stream, DefaultPaperHeader());
    stream.Commit();
}

std::unique_ptr<TPaperList> PaperDialogTest::ReadCatalogue() const
{
    auto list = std::make_unique<TPaperList>();
    TFileStream stream(QStringToSjis(CataloguePath()), TFileMode::fmOpenRead);
    TPaperHeader header = DefaultPaperHeader();
    list->LoadFromStream(stream, header);
    return list;
}

QByteArray PaperDialogTest::CatalogueBytes() const
{
    QFile file(CataloguePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEnvPaperExt& PaperDialogTest::PaperSettings() const
{
    return *AppEnviron->GetExtension<TEnvPaperExt>();
}

// ---- scripts ----------------------------------------------------------------------------

TDialogScript::TDialogScript()
{
    // The handler keeps a pointer to this script, which is why scripts cannot be copied and why
    // the destructor removes the handler.
    SetModalHandler([this](QDialog& dialog) {
        if (m_steps.empty()) {
            ADD_FAILURE() << "no step for the dialog " << dialog.windowTitle().toStdString();
            dialog.reject();
            return;
        }
        // The step leaves the queue before it runs. It may open another dialog, which enters this
        // handler again and must find the next step at the front.
        TStep step = std::move(m_steps.front());
        m_steps.pop_front();
        ++m_played;
        step(dialog);
    });
}

TDialogScript::~TDialogScript()
{
    SetModalHandler({});
    EXPECT_TRUE(m_steps.empty()) << m_steps.size() << " dialog step(s) never played";
}

TDialogScript& TDialogScript::Then(TStep step)
{
    m_steps.push_back(std::move(step));
    return *this;
}

void Click(QAbstractButton* button)
{
    ASSERT_NE(button, nullptr);
    // isVisibleTo() asks whether the button would show if its window did, so this also works on a
    // dialog that was never shown. A disabled button is ignored by click() itself.
    if (button->isVisibleTo(button->window()))
        button->click();
}

// Compares the whole text of the first column and takes the first match. When nothing matches, the
// current row stays as it was.
bool ChooseListedPaper(TPaperSelectDlg& dialog, const QString& name)
{
    QTableWidget* grid = dialog.Controls().Grid;
    for (int row = 0; row < grid->rowCount(); ++row)
        if (grid->item(row, 0)->text() == name) {
            grid->setCurrentCell(row, 0);
            return true;
        }
    return false;
}

void TypeWithAlt(QWidget* widget, const QString& letters)
{
    // The key code is that of the capital letter, while the text keeps the case typed: "v" is sent
    // as key V with the text "v".
    for (QChar c : letters)
        PressKey(widget, c.toUpper().unicode(), QString(c), Qt::AltModifier);
}

void TypeLength(TCoordEditor* editor, const QString& text)
{
    ASSERT_NE(editor, nullptr);
    // setText() also works on a disabled entry, so without this check the test could do what a
    // user cannot.
    ASSERT_TRUE(editor->Edit()->isEnabled());
    editor->Edit()->setText(text);
    editor->UpdateValue();
}

void TypeCount(TMySpinEdit* edit, int count)
{
    ASSERT_NE(edit, nullptr);
    edit->Edit()->setText(QString::number(count));
    // Leaving the field announces what was typed.
    if (edit->OnChange)
        edit->OnChange(edit);
}

// ---- folders ----------------------------------------------------------------------------

namespace {

// Reads the flags first and changes only the immutable bit, so other attributes of the folder
// survive. If reading fails, nothing is written. The descriptor is closed in either case.
bool SetImmutable(const QString& path, bool on)
{
    const int fd = open(path.toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return done;
}

} // namespace

// The immutable flag is used only if a file can still be created after write permission is gone.
// m_immutable stays false when the flag could not be set, and the destructor then leaves it alone.
TReadOnlyFolder::TReadOnlyFolder(const QString& path) : m_path(path)
{
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
    // Root writes into any folder regardless of its permissions.
    if (Writable())
        m_immutable = SetImmutable(path, true);
}

TReadOnlyFolder::~TReadOnlyFolder()
{
    // The flag has to go first: the permissions of an immutable folder cannot be changed.
    if (m_immutable)
        SetImmutable(m_path, false);
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Finds out by creating a hidden file and removing it again, since permission bits say nothing
// about what root may do. No probe is left behind to disturb a count of the folder's files.
bool TReadOnlyFolder::Writable() const
{
    QFile probe(m_path + QStringLiteral("/.probe"));
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.remove();
    return true;
}
