#pragma once
// A folder of pictures as a user has them: a BMP, a JPEG, a GIF, a ".JPEG", a ".jpg" that is
// no picture and a text file, each written by the program's own writers.

#include "images/GifFixtures.h"
#include "platform/image/ImageFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace image_folder {

inline void WriteFile(const QString& path, const std::vector<uint8_t>& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
}

inline std::vector<uint8_t> Text(const char* text)
{
    return std::vector<uint8_t>(text, text + std::strlen(text));
}

// The file names as listed (sorted by path) and what they hold.
inline const char* const ListedNames[] = {"a.bmp", "b.jpg", "broken.jpg", "c.gif", "d.JPEG"};

inline void WriteSampleFolder(const QString& folder)
{
    const QDir dir(folder);
    WriteFile(dir.filePath("a.bmp"), fixtures::Bmp(fixtures::Pattern(40, 20), TPixelFormat::pf24bit));
    WriteFile(dir.filePath("b.jpg"), fixtures::Jpeg(fixtures::Pattern(64, 48)));
    WriteFile(dir.filePath("broken.jpg"), Text("not a picture at all"));
    giffix::TGifSpec gif;
    gif.Pixels = {0, 1, 2, 3, 1, 2, 3, 0, 2, 3, 0, 1};
    WriteFile(dir.filePath("c.gif"), giffix::Gif(gif));
    WriteFile(dir.filePath("d.JPEG"), fixtures::Jpeg(fixtures::Pattern(30, 60)));
    WriteFile(dir.filePath("notes.txt"), Text("a note"));
}

} // namespace image_folder
