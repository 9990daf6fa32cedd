/*
 * Holds the modal handler for as long as the object lives and notes each file dialog's state
 * before typing anything, so Shown keeps what was proposed, not what was answered.
 */
#include "SaveDialogScript.h"

#include "foundation/ui/ModalDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

TSaveDialogScript::TSaveDialogScript(QStringList answers) : Answers(std::move(answers))
{
    SetModalHandler([this](QDialog& dialog) { Answer(dialog); });
}

TSaveDialogScript::~TSaveDialogScript()
{
    // The handler captured this object and must not outlive it.
    SetModalHandler(nullptr);
}

void TSaveDialogScript::Answer(QDialog& dialog)
{
    auto* files = qobject_cast<QFileDialog*>(&dialog);
    if (!files)
        return;
    // The object name Qt gives the field in its own, non-native file dialog.
    auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    Shown.push_back({files->windowTitle(), files->nameFilters(), files->directory().absolutePath(),
                     name ? name->text() : QString()});
    if (Answers.isEmpty() || !name)
        return;
    const QFileInfo answer(Answers.takeFirst());
    files->setDirectory(answer.absolutePath());
    name->setText(answer.fileName());
    // The save button's slot: the name is checked and completed as for a press.
    QMetaObject::invokeMethod(files, "accept", Qt::DirectConnection);
}
