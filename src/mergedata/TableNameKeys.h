#pragma once
// Table names read from Unicode sources (workbook sheets, Access tables, ODBC tables) as the
// model keeps them: the exact name through the names gate (ModelPath.h), so a name Shift-JIS
// cannot hold (김철수, 案内〜2024) is offered, stored in the design as it is and found again
// after reopening, whatever place the table then has; a name Shift-JIS holds stays its plain
// Shift-JIS, as the older program stored it. Views show a key by ModelPathToDisplay.

#include "platform/AnsiString.h"

#include <QString>
#include <optional>
#include <vector>

AnsiString TableKeyOfName(const QString& name);
// The place among keys of the table a stored name finds: the same key, else the one key whose
// near form (ForeignText.h) it is, as the older program named a table spelt with 〜 or −;
// none when no key or several do.
std::optional<size_t> FindTableKey(const std::vector<AnsiString>& keys, const AnsiString& stored);
