/*
 * Finds the picture files of a folder and builds, one call at a time, what a list shows of each: a
 * text of facts and, outside the Detail view, a thumbnail. FillNext takes the next path, gets size
 * and date from FileFactsOf, adds kind and pixel size from the loaded picture, and has
 * ImageInfoText join them into one string that InfoLine splits again. View mode and smoothing are
 * globals read anew at each call, so a change in the middle of filling affects only the items
 * still to come.
 */
#include "images/ImageFileList.h"

#include "images/ScaledPicture.h"
#include "platform/AnsiString.h"
#include "platform/FormatFloat.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>

namespace {

TImageViewMode g_viewMode = TImageViewMode::Detail;
bool g_smooth = false;

QString Number(const char* format, double value)
{
    return SjisToQString(FormatFloat(format, value));
}

// The lines each view shows of an item, beside its file name.
int LinesShown(TImageViewMode mode)
{
    switch (mode) {
    case TImageViewMode::Large: return 5;
    case TImageViewMode::Middle: return 3;
    case TImageViewMode::Detail: return 1;
    }
    return 1;
}

} // namespace

QString ImageKindName(uint8_t formatCode)
{
    // The format code is the index, so the order of the names matters. Codes from 7 up give an
    // empty string, which ImageInfoText replaces by its text for an unknown kind.
    static const char* const names[] = {"ﾒﾀﾌｧｲﾙ",   "拡張ﾒﾀﾌｧｲﾙ", "ﾋﾞｯﾄﾏｯﾌﾟﾌｧｲﾙ", "ｱｲｺﾝ･ﾌｧｲﾙ",
                                        "JPEGﾌｧｲﾙ", "GIFﾌｧｲﾙ",    "TIFFﾌｧｲﾙ"};
    return formatCode < std::size(names) ? QString::fromUtf8(names[formatCode]) : QString();
}

TImageViewMode ImageViewMode()
{
    return g_viewMode;
}

void SetImageViewMode(TImageViewMode mode)
{
    g_viewMode = mode;
}

bool ImageSmoothMode()
{
    return g_smooth;
}

void SetImageSmoothMode(bool smooth)
{
    g_smooth = smooth;
}

TImageViewMode ImageViewModeOf(int32_t number)
{
    if (number == 0)
        return TImageViewMode::Large;
    if (number == 1)
        return TImageViewMode::Middle;
    // Numbers other than 0 and 1, negative ones included, give the Detail view.
    return TImageViewMode::Detail;
}

int ImageItemHeight(TImageViewMode mode, int lineHeight)
{
    static constexpr int heights[] = {74, 42, 12};
    // The table holds the least heights; a large font wins over them, as five lines of 16 pixels
    // need 80.
    return std::max(heights[int(mode)], LinesShown(mode) * lineHeight);
}

bool IsListedImageFile(const QString& fileName)
{
    static const QStringList extensions = {QStringLiteral("JPG"), QStringLiteral("WMF"), QStringLiteral("EMF"),
                                           QStringLiteral("BMP"), QStringLiteral("GIF"), QStringLiteral("ICO"),
                                           QStringLiteral("JPEG"), QStringLiteral("TIF")};
    // The last dot counts: "a.b.gif" is listed, while a name without a dot or ending in one is
    // not.
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && extensions.contains(fileName.mid(dot + 1).toUpper());
}

QStringList ListImageFiles(const QString& folder)
{
    QStringList paths;
    const QDir dir(folder);
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (entry.isFile() && IsListedImageFile(entry.fileName()))
            paths << entry.absoluteFilePath();
    }
    // Orders by character code over the whole path, so "B.gif" comes before "a.gif".
    std::sort(paths.begin(), paths.end());
    return paths;
}

QString FormatFileSize(int64_t bytes)
{
    if (bytes < 1000)
        return Number("#,##0", double(bytes)) + QStringLiteral(" ﾊﾞｲﾄ");
    if (bytes > 999999) {
        // The decimal is dropped only for exact multiples: 2000000 gives 2, but 2000001 gives 2.0.
        const char* format = bytes % 1000000 == 0 ? "#,##0" : "#,##0.0";
        return Number(format, double(bytes) / 1000000) + QStringLiteral(" ﾒｶﾞﾊﾞｲﾄ");
    }
    // Units are powers of 1000: 1500 gives 1.5, and 999999, still below the next unit, is rounded
    // to 1,000.0.
    const char* format = bytes % 1000 == 0 ? "#,##0" : "#,##0.0";
    return Number(format, double(bytes) / 1000) + QStringLiteral(" ｷﾛﾊﾞｲﾄ");
}

TImageFileFacts FileFactsOf(const QString& path)
{
    TImageFileFacts facts;
    std::error_code error;
    const std::filesystem::path file(path.toStdString());
    const uintmax_t size = std::filesystem::file_size(file, error);
    if (error) {
        // The failure travels in Size itself, and Date stays unset, so ImageInfoText leaves the
        // date line empty.
        facts.Size = error == std::errc::no_such_file_or_directory ? TImageFileFacts::FileSizeMissing
                                                                   : TImageFileFacts::FileSizeError;
        return facts;
    }
    facts.Size = int64_t(size);
    const QFileInfo info(path);
    // Not every file system records a creation time; the time of the last change then takes its
    // place.
    facts.Date = info.birthTime().isValid() ? info.birthTime() : info.lastModified();
    return facts;
}

QString FileDateText(const QDateTime& date, bool detailForm)
{
    const QDate day = date.date();
    // The detail form has a fixed width, as in 2001/03/07; the other form writes the same day
    // without leading zeros.
    if (detailForm)
        return QStringLiteral("%1/%2/%3")
            .arg(day.year(), 4, 10, QLatin1Char('0'))
            .arg(day.month(), 2, 10, QLatin1Char('0'))
            .arg(day.day(), 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1年%2月%3日作成").arg(day.year()).arg(day.month()).arg(day.day());
}

QString ImageInfoText(const TImageFileFacts& facts, TImageViewMode mode)
{
    const bool detail = mode == TImageViewMode::Detail;
    const QString kind = facts.HasPicture() ? ImageKindName(facts.FormatCode) : QString();
    // Kind, size, date and pixel size each end with a carriage return, even when unknown, so that
    // an index given to InfoLine keeps its meaning: 2 is the date line, empty or not.
    QString text = (kind.isEmpty() ? QStringLiteral("画像種類不明") : kind) + QLatin1Char('\r');
    if (facts.Size == TImageFileFacts::FileSizeMissing)
        text += QStringLiteral("ﾌｧｲﾙｻｲｽﾞ不明");
    else if (facts.Size < 0)
        text += QStringLiteral("ﾌｧｲﾙｻｲｽﾞ不明(ｴﾗｰ)");
    else if (detail)
        text += Number("#,##0.00", double(facts.Size) / 1000) + QLatin1Char('K');
    else
        text += FormatFileSize(facts.Size);
    text += QLatin1Char('\r');
    if (facts.Date.isValid())
        text += FileDateText(facts.Date, detail);
    text += QLatin1Char('\r');
    if (facts.HasPicture())
        text += QStringLiteral("%1 x %2 ﾋﾟｸｾﾙ").arg(facts.Width).arg(facts.Height);
    else
        text += QStringLiteral("画像ｻｲｽﾞ不明");
    return text + QLatin1Char('\r');
}

QString InfoLine(const QString& info, int index)
{
    // Indexes count from 0; one past the last line gives an empty string.
    return info.section(QLatin1Char('\r'), index, index);
}

const TImageFileItem* TImageFileList::FillNext(int itemHeight)
{
    if (IsComplete())
        return nullptr;
    auto item = std::make_unique<TImageFileItem>();
    // Items are added in path order, so their number is also the index of the next path.
    item->Path = m_paths[int(m_items.size())];
    TImageFileFacts facts = FileFactsOf(item->Path);
    // The Detail view skips loading the picture, so the facts keep their initial kind and pixel
    // size there.
    if (ImageViewMode() != TImageViewMode::Detail) {
        const int side = itemHeight - 4;
        const TScaledPicture picture = LoadScaledPicture(item->Path, side, ImageSmoothMode());
        if (picture.HasPicture()) {
            facts.FormatCode = picture.FormatCode;
            facts.Width = picture.Width;
            facts.Height = picture.Height;
            item->Thumbnail = MakeThumbnail(picture, side, ImageSmoothMode());
        }
    }
    item->Info = ImageInfoText(facts, ImageViewMode());
    m_items.push_back(std::move(item));
    // m_items owns the item through a pointer, so the address handed out stays valid while more
    // items are added.
    return m_items.back().get();
}
