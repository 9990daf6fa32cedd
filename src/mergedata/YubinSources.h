#pragma once
// What the postal-code table is made from: the postal package's data files, and a table as
// Shift-JIS CSV. Both readers raise Exception naming what is wrong (in ASCII: the converter
// and the fuzz targets print it).

#include "mergedata/YubinTable.h"

#include <QByteArray>
#include <QString>

#include <vector>

// One data file of the postal package, UTF-8:
//   zipdata({"1000001":[13,"千代田区","千代田"],"1008979":[13,"千代田区","霞が関","３丁目３－２"],...});
// a seven-digit code, the prefecture's number (1 to 47), city and town area, and for the
// codes of single businesses a street, which the table has no place for: those are left out.
// An empty town area is the rest of the city, "以下に掲載がない場合".
std::vector<TYubinRow> ReadPostalPackageFile(const QByteArray& bytes);
// Every zip-*.js file of the package's zipdata folder, the rows ordered by code.
std::vector<TYubinRow> ReadPostalPackage(const QString& zipdataFolder);

// A table as Shift-JIS CSV: the header line "Todoufuken,Shikucyouson,Cyouiki,Banchi,ZIP5,ZIP7"
// and one row per line in that column order; fields may be quoted; empty lines are skipped.
std::vector<TYubinRow> ReadYubinCsv(std::string_view bytes);
std::string WriteYubinCsv(const std::vector<TYubinRow>& rows);
