#pragma once
// Pictures of one size, drawn by index: the icons of the page control's tabs.

#include <QImage>
#include <vector>

class TImageList {
public:
    TImageList(int width, int height) : m_width(width), m_height(height) {}

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Count() const { return static_cast<int>(m_images.size()); }

    // Adds a picture, scaled to the list's size when it has another; answers its index.
    int Add(const QImage& image);
    const QImage& Image(int index) const { return m_images.at(index); }
    bool HasIndex(int index) const { return index >= 0 && index < Count(); }

private:
    int m_width;
    int m_height;
    std::vector<QImage> m_images;
};
