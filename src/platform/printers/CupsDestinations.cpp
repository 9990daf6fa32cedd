/*
 * Talks to CUPS over the default connection for the queue list, a queue's paper sources and
 * default resolution, and the hand-over of a finished job. CupsQueueInfo looks the queue up by
 * name and lets ReadSources and ReadResolution fill one TCupsQueueInfo; a failed lookup gives an
 * empty one. Destinations and their details are held by smart pointers with the matching free
 * call, while the option array in SubmitToQueue is freed by hand after printing.
 */
#include "platform/printers/CupsDestinations.h"

#include <QFile>
#include <cups/cups.h>
#include <memory>

namespace {

struct TDestsDeleter {
    // cupsFreeDests needs the number of destinations in the array; cupsGetNamedDest gives a single
    // one, so both uses here pass 1.
    int Count;
    void operator()(cups_dest_t* dests) const { cupsFreeDests(Count, dests); }
};
struct TDestInfoDeleter {
    void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};

QString OptionOf(const cups_dest_t& dest, const char* name)
{
    // cupsGetOption gives null for an option the queue lacks, and the result is then an empty
    // string.
    return QString::fromUtf8(cupsGetOption(name, dest.num_options, dest.options));
}

} // namespace

std::vector<TPrinterEntry> CupsPrinterEntries()
{
    // The server's queues and the default only, without waiting for printers announced on the
    // network: the list is looked at every few seconds while the program runs.
    std::vector<TPrinterEntry> entries;
    // CUPS takes a plain C callback, so the lambda captures nothing and reaches the vector through
    // data. Returning 1 goes on with the next queue; 0 would end the listing.
    const cups_dest_cb_t add = [](void* data, unsigned flags, cups_dest_t* dest) -> int {
        if (flags & CUPS_DEST_FLAGS_REMOVED)
            return 1;
        TPrinterEntry entry;
        entry.Name = QString::fromUtf8(dest->name);
        if (dest->instance)
            entry.Name += QLatin1Char('/') + QString::fromUtf8(dest->instance);
        entry.Driver = OptionOf(*dest, "printer-make-and-model");
        entry.Location = OptionOf(*dest, "printer-location");
        entry.Description = OptionOf(*dest, "printer-info");
        entry.IsDefault = dest->is_default != 0;
        static_cast<std::vector<TPrinterEntry>*>(data)->push_back(entry);
        return 1;
    };
    cupsEnumDests(CUPS_DEST_FLAGS_NONE, 0, nullptr, 0, 0, add, &entries);
    return entries;
}

namespace {

void ReadSources(cups_dest_t* dest, cups_dinfo_t* info, TCupsQueueInfo& queue)
{
    ipp_attribute_t* supported = cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, "media-source");
    const int count = supported ? ippGetCount(supported) : 0;
    for (int i = 0; i < count; ++i) {
        const char* keyword = ippGetString(supported, i, nullptr);
        if (!keyword)
            continue;
        const char* label = cupsLocalizeDestValue(CUPS_HTTP_DEFAULT, dest, info, "media-source", keyword);
        const QString word = QString::fromUtf8(keyword);
        // The id comes from the index in the full attribute, skipped values included: in the list
        // auto, tray-1 the second source gets 257. Without a localized label the keyword is shown.
        queue.Bins.push_back({BinIdOf(word, i), label ? QString::fromUtf8(label) : word, word});
    }
    if (ipp_attribute_t* def = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "media-source"))
        queue.DefaultSource = QString::fromUtf8(ippGetString(def, 0, nullptr));
}

void ReadResolution(cups_dest_t* dest, cups_dinfo_t* info, TCupsQueueInfo& queue)
{
    ipp_attribute_t* def = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "printer-resolution");
    if (!def || ippGetValueTag(def) != IPP_TAG_RESOLUTION)
        return;
    ipp_res_t units = IPP_RES_PER_INCH;
    int y = 0;
    const int x = ippGetResolution(def, 0, &y, &units);
    // 118 dots per centimetre become 299.72 and so 300 dots per inch.
    if (units == IPP_RES_PER_CM) {
        queue.DefaultResolutionX = qRound(x * 2.54);
        queue.DefaultResolutionY = qRound(y * 2.54);
    } else {
        queue.DefaultResolutionX = x;
        queue.DefaultResolutionY = y;
    }
}

} // namespace

TCupsQueueInfo CupsQueueInfo(const QString& printer)
{
    // A name like office/draft splits into queue office and instance draft; without a slash the
    // instance is empty and passed as null.
    const QByteArray name = printer.section(QLatin1Char('/'), 0, 0).toUtf8();
    const QByteArray instance = printer.section(QLatin1Char('/'), 1).toUtf8();
    const std::unique_ptr<cups_dest_t, TDestsDeleter> dest(
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), instance.isEmpty() ? nullptr : instance.constData()),
        TDestsDeleter{1});
    TCupsQueueInfo queue;
    if (!dest)
        return queue;
    const std::unique_ptr<cups_dinfo_t, TDestInfoDeleter> info(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
    if (!info)
        return queue;
    ReadSources(dest.get(), info.get(), queue);
    ReadResolution(dest.get(), info.get(), queue);
    return queue;
}

uint16_t BinIdOf(const QString& keyword, int position)
{
    // DMBIN_UPPER, _LOWER, _MIDDLE, _MANUAL, _ENVELOPE, _AUTO, _LARGECAPACITY.
    static const std::pair<const char*, uint16_t> known[] = {{"top", 1},      {"bottom", 2}, {"middle", 3},
                                                             {"manual", 4},   {"envelope", 5}, {"auto", 7},
                                                             {"large-capacity", 11}};
    for (const auto& [word, id] : known)
        if (keyword == QLatin1String(word))
            return id;
    // The id follows the source's place in the queue's list, position 3 giving 259, so it stays
    // the same only while the queue keeps that order.
    return static_cast<uint16_t>(256 + position);
}

bool SubmitToQueue(const QString& printer, const QString& file, const QString& title, const QStringList& options)
{
    const QByteArray name = printer.section(QChar('/'), 0, 0).toUtf8();
    const QByteArray instance = printer.section(QChar('/'), 1).toUtf8();
    int count = 0;
    cups_option_t* all = nullptr;
    {
        const std::unique_ptr<cups_dest_t, TDestsDeleter> dest(
            cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), instance.isEmpty() ? nullptr : instance.constData()),
            TDestsDeleter{1});
        if (!dest)
            return false;
        // These go in first because cupsAddOption replaces an earlier value of the same name: a
        // caller's sides=one-sided wins over a two-sided default of the queue. It copies its
        // strings, so dest may be freed before printing.
        for (int i = 0; i < dest->num_options; ++i)
            count = cupsAddOption(dest->options[i].name, dest->options[i].value, count, &all);
    }
    for (qsizetype i = 0; i + 1 < options.size(); i += 2)
        count = cupsAddOption(options[i].toUtf8().constData(), options[i + 1].toUtf8().constData(), count, &all);
    // Only the queue name is passed; what an instance adds has already come in with its options.
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, name.constData(), QFile::encodeName(file).constData(),
                                   title.toUtf8().constData(), count, all);
    cupsFreeOptions(count, all);
    return job > 0;
}
