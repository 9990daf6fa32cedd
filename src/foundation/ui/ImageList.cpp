/*
 * Brings each added picture to premultiplied ARGB and the list's size, then stores it; indexes
 * follow the order of adding.
 */
#include "foundation/ui/ImageList.h"

int TImageList::Add(const QImage& image)
{
    QImage stored = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (stored.size() != QSize(m_width, m_height))
        stored = stored.scaled(m_width, m_height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_images.push_back(stored);
    return Count() - 1;
}
