#pragma once
// Where a job for a printer that writes files goes: before anything is printed the user names
// the PDF file, starting in the folder of the last such job, which the settings keep.

#include <QString>

class QWidget;

// "PDFﾌｧｲﾙ (*.PDF *.pdf);;すべてのﾌｧｲﾙ (*)" for "PDF", and the like.
QString OutputFileFilter(const char* extension);
// Asks before an existing file is replaced; true to go on.
bool ConfirmReplacingFile(const QString& path);

// The save dialog for a PDF file (run through ExecuteModal), proposing title.pdf in the folder
// of the last file chosen (the settings' "PrintFileFolder"), else in the user's documents
// folder. A name without an extension gets ".pdf"; an existing file is replaced only when the
// user agrees, otherwise the dialog comes back. Empty when the user cancels.
QString AskPrintFile(QWidget* parent, const QString& title);
