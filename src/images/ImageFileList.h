#pragma once
// The image browser's list of a folder's pictures: which files are listed, the text shown
// beside each (kind, size, date, pixel size) and its thumbnail. The view mode and the
// smoothing flag are process-wide: the list painting and the filling steps both read them.

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

enum class TImageViewMode { Large = 0, Middle = 1, Detail = 2 };

TImageViewMode ImageViewMode();
void SetImageViewMode(TImageViewMode mode);
bool ImageSmoothMode();
void SetImageSmoothMode(bool smooth);
// The stored number of a mode (0..2); any other number is the detail view.
TImageViewMode ImageViewModeOf(int32_t number);

// The height of a list item: 74, 42 or 12 pixels, or more when the lines it shows at this
// line height need more.
int ImageItemHeight(TImageViewMode mode, int lineHeight);

// "ﾒﾀﾌｧｲﾙ" ... "TIFFﾌｧｲﾙ" by image format code 0..6; empty for any other.
QString ImageKindName(uint8_t formatCode);

// ".JPG", ".WMF", ".EMF", ".BMP", ".GIF", ".ICO", ".JPEG", ".TIF", without regard to case.
bool IsListedImageFile(const QString& fileName);
// The folder's ordinary files with a listed extension, as full paths sorted by path.
QStringList ListImageFiles(const QString& folder);

// "999 ﾊﾞｲﾄ", "1.5 ｷﾛﾊﾞｲﾄ", "2 ﾒｶﾞﾊﾞｲﾄ": decimal units, thousands grouped with ",".
QString FormatFileSize(int64_t bytes);

// What the browser tells about one file. A size below 0 is unknown (FileSizeMissing,
// FileSizeError); a format code of 255 and a width of 0 mean no picture was read.
struct TImageFileFacts {
    static constexpr int64_t FileSizeMissing = -1;
    static constexpr int64_t FileSizeError = -2;
    uint8_t FormatCode = 255;
    int64_t Size = FileSizeMissing;
    QDateTime Date;  // the birth time, else the modification time; invalid when unknown
    int32_t Width = 0;
    int32_t Height = 0;

    bool HasPicture() const { return Width > 0 && Height > 0; }
};

// Size and date of the file (no picture).
TImageFileFacts FileFactsOf(const QString& path);

// "2024年3月5日作成", or "2024/03/05" for the detail view.
QString FileDateText(const QDateTime& date, bool detailForm);
// The kind name, the size, the date and the pixel size, each line ending with "\r", with
// "画像種類不明", "ﾌｧｲﾙｻｲｽﾞ不明", "ﾌｧｲﾙｻｲｽﾞ不明(ｴﾗｰ)" and "画像ｻｲｽﾞ不明" for what is unknown.
// The detail view gives the size in thousands of bytes ("1.50K") and the short date.
QString ImageInfoText(const TImageFileFacts& facts, TImageViewMode mode);
// Line i (0-based) of an information text.
QString InfoLine(const QString& info, int index);

struct TImageFileItem {
    QString Path;
    QString Info;
    QImage Thumbnail;  // none in the detail view and for a file that cannot be read
};

// The items of the folder shown, filled one at a time.
class TImageFileList {
public:
    TImageFileList() = default;
    explicit TImageFileList(QStringList paths) : m_paths(std::move(paths)) {}

    const QStringList& Paths() const { return m_paths; }
    int FilledCount() const { return int(m_items.size()); }
    bool IsComplete() const { return m_items.size() >= size_t(m_paths.size()); }
    const TImageFileItem& Item(int index) const { return *m_items[size_t(index)]; }
    // Fills the next item for the view mode and smoothing in force (thumbnail side = item
    // height - 4) and answers it; nullptr when every item is filled.
    const TImageFileItem* FillNext(int itemHeight);

private:
    QStringList m_paths;
    std::vector<std::unique_ptr<TImageFileItem>> m_items;
};
