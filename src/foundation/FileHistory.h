#pragma once
// The ten design files most recently opened or saved, kept in the settings under the
// program's key + "\FileHistories" as "File1" (the most recent) to "File10", and the
// desktop's recent documents. An addition does not hold up the save or open it follows: it is
// kept in memory and both lists are written once the event loop is idle (DeferredWrites.h),
// once for all the files added since; the list read meanwhile already holds them.

#include "platform/AnsiString.h"

#include <QByteArray>
#include <QString>

// The folder name a thumbnail grid takes for the list of recent designs.
inline constexpr char FileHistoriesFolder[] = "__FileHistories__";

// The stored paths whose files still exist, most recent first. No key: an empty list (and no
// key is made).
TStrings LoadFileHistory();
// Writes the first ten entries as "File1".. and removes the numbers beyond the list.
// Raises ERegistryException when the settings cannot be written.
void SaveFileHistory(const TStrings& files);
// Puts the path at the top, dropping an earlier entry for the same file. Called after a
// successful save or open, so a settings failure is logged when the lists are written and
// never raised.
void AddFileHistory(const AnsiString& path);
// The two paths name the same file: their absolute, cleaned forms (with symbolic links
// resolved where the file exists) are equal byte for byte. Linux names are case-sensitive.
bool IsSameFile(const AnsiString& a, const AnsiString& b);

// One entry of the desktop's recent documents (freedesktop recently-used.xbel).
struct TRecentDocument {
    QString Href;      // the file's URL
    QString MimeType;
    QString Now;       // ISO 8601, UTC
};
// The desktop's list (the bytes of recently-used.xbel) with the document added, or its entry
// refreshed and this program's count raised; every other entry is copied as it is. An empty
// list gives a new one; a list that does not parse raises Exception and is to be left alone.
QByteArray WithRecentDocument(const QByteArray& list, const TRecentDocument& document);
