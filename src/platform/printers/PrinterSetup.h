#pragma once
// Between the program's device settings and Qt's printer: the papers of a queue with their
// Windows ids, and a QPrinter set up for a job on a queue with stored settings.

#include "platform/PlatformPrinters.h"

#include <QList>
#include <QPageSize>
#include <memory>

class QPrinter;

// The queue's sizes as papers. Sizes Windows has no id for get ids from 256 on, made from the
// size's name so that a stored id keeps naming the same size.
std::vector<TPrinterPaper> PapersOf(const QList<QPageSize>& sizes);
TPrinterPaper PaperOf(const QPageSize& size);

// The page size the settings ask for: the queue's size of that name, else of that Windows id,
// else a size of its own made from the length and width.
QPageSize PageSizeOf(const TDeviceSettings& settings, const QList<QPageSize>& supported);

// The page sizes a printer offers (the built-in PDF printer's or the queue's).
QList<QPageSize> PageSizesOf(const QString& printer);

// A printer for a job on printer (a queue, or the built-in PDF printer, whose output file the
// job names) with the settings: paper, orientation, resolution, copies, collation, duplex,
// paper source and further CUPS options. None for a queue that is not there.
std::unique_ptr<QPrinter> MakePrinter(const QString& printer, const TDeviceSettings& settings);

// The options a queue is given with a job written for device, as Qt's own hand-over gives
// them: media, copies, collation, sides, landscape and the further CUPS options; name and
// value in turn.
QStringList QueueJobOptions(QPrinter& device);
