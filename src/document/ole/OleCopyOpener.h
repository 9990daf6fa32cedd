#pragma once
// Opening a package's file in the user's program for its type. Nothing embedded is run:
// only data types open (images, PDF, plain text and CSV, office documents), recognised by
// their bytes, never by the name the package gives; executables, scripts, desktop entries
// and everything else are refused. After the user's yes the copy goes into a private folder
// (0700) as a 0600 file named by the label's base name with a suffix of the type found (the
// label's own only when it names that type), and the folder goes when the copy is closed.

#include "document/ole/OleClientItem.h"

#include <QUrl>
#include <functional>

class QMimeType;

// Hands the copy to the desktop; QDesktopServices::openUrl unless replaced (tests).
using TOleOpenUrl = std::function<bool(const QUrl&)>;
TOleOpenUrl& OleOpenUrl();

enum class TOleCopyKind { Openable, Executable, Other };
// What the bytes are, by their content.
TOleCopyKind ClassifyPackageContents(const TOleBytes& contents, QMimeType* type = nullptr);

// The opener the window installs as OleDocumentOpener(): asks, writes the copy and opens it;
// none when refused, declined or when writing or opening fails (each said in a message).
std::unique_ptr<I_OleOpenCopy> OpenPackageCopy(const AnsiString& label, const TOleBytes& contents);
