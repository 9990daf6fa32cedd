#pragma once
// What libcups tells of the print queues beyond Qt: the queues with their attributes in one
// request, their paper sources (media-source) and their default resolution.

#include "platform/PlatformPrinters.h"

std::vector<TPrinterEntry> CupsPrinterEntries();

struct TCupsQueueInfo {
    std::vector<TPrinterBin> Bins;
    // The source a job takes when it names none; empty when the queue tells none (a job that
    // names none then takes the printer's own choice).
    QString DefaultSource;
    // Dots per inch; 0 when the queue tells none.
    int DefaultResolutionX = 0;
    int DefaultResolutionY = 0;
};
// printer is a queue name, or "queue/instance".
TCupsQueueInfo CupsQueueInfo(const QString& printer);

// The Windows bin id of a media-source keyword; position gives the ids of the sources Windows
// has no id for (256 on).
uint16_t BinIdOf(const QString& keyword, int position);

// Hands a written job to the queue (printer as above) under title, with the queue's own
// default options and then options (name and value in turn); false when the queue did not
// take it.
bool SubmitToQueue(const QString& printer, const QString& file, const QString& title, const QStringList& options);
