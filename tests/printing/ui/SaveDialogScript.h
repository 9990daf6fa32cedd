#pragma once
// Plays the user of the save dialogs a function opens (through ExecuteModal): each one shown
// is noted, then answered with the next file of the script, typed into its name field and
// saved as a user would, or cancelled once the script is used up. Every other dialog is
// rejected.

#include <QDialog>
#include <QString>
#include <QStringList>

class TSaveDialogScript {
public:
    explicit TSaveDialogScript(QStringList answers = {});
    ~TSaveDialogScript();
    TSaveDialogScript(const TSaveDialogScript&) = delete;
    TSaveDialogScript& operator=(const TSaveDialogScript&) = delete;

    struct TShown {
        QString Title;
        QStringList Filters;
        // The folder it opened in and the name it proposed.
        QString Folder;
        QString Proposed;
    };
    std::vector<TShown> Shown;
    QStringList Answers;

private:
    void Answer(QDialog& dialog);
};
