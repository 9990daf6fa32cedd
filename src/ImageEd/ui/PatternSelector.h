#pragma once
// The image editor's trimming shapes: eight picture buttons over the files of a folder,
// with a scroll bar when there are more. Every page shown drops the chosen shape; a click
// chooses the shape of its button. The owner hears of both.

#include <QImage>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class TMyImageButton;
class TMyScrollBar;

class TPatternSelector : public QWidget {
    Q_OBJECT
public:
    static constexpr int ButtonCount = 8;

    explicit TPatternSelector(QWidget* parent = nullptr);

    // The files of the folder, sorted by name; shows the first page.
    void LoadFolder(const QString& folder);
    // The buttons from the scroll position on; drops the chosen shape and tells the owner.
    void ShowPage();
    // Drops the chosen shape and releases the buttons.
    void Clear();

    // The chosen shape's picture, or nullptr.
    const QImage* Pattern() const { return m_pattern ? &*m_pattern : nullptr; }
    const QStringList& FileNames() const { return m_names; }
    TMyImageButton* Button(int index) const { return m_buttons[index]; }
    TMyScrollBar* ScrollBar() const { return m_scrollBar; }

    std::function<void(TPatternSelector& sender)> OnPatternChanged;

    // The picture of a file of any image format the program reads, at its own size; an
    // exception for a file that cannot be read.
    static QImage LoadPicture(const QString& path);

private:
    void ShowButton(int index, const QString& path);
    void ButtonClicked(int index);
    void Changed();

    std::array<TMyImageButton*, ButtonCount> m_buttons{};
    TMyScrollBar* m_scrollBar;
    QString m_folder;
    QStringList m_names;
    std::optional<QImage> m_pattern;
};
