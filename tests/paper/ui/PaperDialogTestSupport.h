#pragma once
// What the paper dialog tests share: the program's settings in a private folder with a paper
// data folder of their own, the shipped catalogue copied there, the message boxes recorded,
// and modal dialogs played by a script of user actions.

#include "foundation/ui/ControlTestSupport.h"
#include "paper/PaperList.h"
#include "platform/TempConfigHome.h"

#include <QDialog>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>

class QAbstractButton;
class TCoordEditor;
class TMySpinEdit;
class TEnvPaperExt;
class TPaperSelectDlg;

class PaperDialogTest : public ::testing::Test {
protected:
    PaperDialogTest();
    ~PaperDialogTest() override;

    QString Folder() const { return m_folder.path(); }
    QString CataloguePath() const;
    QString BackupPath() const;
    void CopyShippedCatalogue();
    void WriteCatalogue(const TPaperList& list);
    // The catalogue file now in the folder.
    std::unique_ptr<TPaperList> ReadCatalogue() const;
    QByteArray CatalogueBytes() const;
    TEnvPaperExt& PaperSettings() const;
    std::vector<std::string> Messages() const { return m_boxes.Texts(); }
    TRecordingMessageService& Boxes() { return m_boxes.Service(); }

private:
    TempConfigHome m_config;
    QTemporaryDir m_folder;
    TRecordedBoxes m_boxes;
};

// Plays the modal dialogs opened while it lives, one step per dialog in order; a dialog with
// no step left is cancelled and fails the test, as does a step never used.
class TDialogScript {
public:
    using TStep = std::function<void(QDialog&)>;
    TDialogScript();
    ~TDialogScript();
    TDialogScript(const TDialogScript&) = delete;
    TDialogScript& operator=(const TDialogScript&) = delete;

    TDialogScript& Then(TStep step);
    // A step for a dialog of class T.
    template <class T>
    TDialogScript& Then(const std::function<void(T&)>& step)
    {
        return Then([step](QDialog& dialog) {
            auto* typed = dynamic_cast<T*>(&dialog);
            ASSERT_NE(typed, nullptr) << "another dialog opened: " << dialog.metaObject()->className();
            step(*typed);
        });
    }
    int Played() const { return m_played; }

private:
    std::deque<TStep> m_steps;
    int m_played = 0;
};

// Makes a folder unwritable for the test (also for root, through the immutable flag) and
// writable again at the end. Writable() tells whether that worked on this file system.
class TReadOnlyFolder {
public:
    explicit TReadOnlyFolder(const QString& path);
    ~TReadOnlyFolder();
    TReadOnlyFolder(const TReadOnlyFolder&) = delete;
    TReadOnlyFolder& operator=(const TReadOnlyFolder&) = delete;
    bool Writable() const;

private:
    QString m_path;
    bool m_immutable = false;
};

// A click as the user gives it: nothing happens on a disabled or hidden button.
void Click(QAbstractButton* button);
// Chooses the paper of that name in the list page's grid; false when it is not listed.
bool ChooseListedPaper(TPaperSelectDlg& dialog, const QString& name);
// Types the letters with Alt held down.
void TypeWithAlt(QWidget* widget, const QString& letters);
// A length typed into the entry (in mm, as the user types it) and the entry left.
void TypeLength(TCoordEditor* editor, const QString& text);
// A count typed into the spin edit and the edit left.
void TypeCount(TMySpinEdit* edit, int count);
