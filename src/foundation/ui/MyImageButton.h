#pragma once
// A push button showing a picture and a file name that behaves like a grouped speed
// button (the image editor's thumbnails): a press clicks it and puts it down; in a group
// (GroupIndex != 0) one button at a time is down, and without AllowAllUp the down button
// stays down when pressed again. Without a group it springs back up.

#include "platform/AnsiString.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <utility>

enum class TImageButtonState { bsUp, bsDisabled, bsDown, bsExclusive };

// The two lines a file name is shown on when it is too wide for one: the longest start
// (ending at a character boundary; lead bytes 0x81-0x9F and 0xE0-0xEF start two-byte
// characters) narrower than maxWidth, and the rest.
std::pair<AnsiString, AnsiString> SplitFileNameLines(const AnsiString& name, int maxWidth,
                                                     const std::function<int(const AnsiString&)>& textWidth);

class TMyImageButton : public QWidget {
    Q_OBJECT
public:
    explicit TMyImageButton(QWidget* parent = nullptr);

    bool Down() const { return m_down; }
    void SetDown(bool down);
    int GroupIndex() const { return m_groupIndex; }
    void SetGroupIndex(int index);
    bool AllowAllUp() const { return m_allowAllUp; }
    void SetAllowAllUp(bool allow);
    bool ShowFileName() const { return m_showFileName; }
    void SetShowFileName(bool show);
    TImageButtonState State() const { return m_state; }

    // A path in Shift-JIS; only the part after the last "/" is shown.
    const AnsiString& FileName() const { return m_fileName; }
    void SetFileName(const AnsiString& path);
    const QImage& Picture() const { return m_picture; }
    // Replaces the picture by a new white one of that aspect ratio fitting the button, for
    // the caller to draw into.
    QImage& CreateImage(int aspectX, int aspectY);

    // Every button of that group among the container's children goes up.
    static void ReleaseGroup(QWidget* container, int groupIndex);

    std::function<void(TMyImageButton* sender)> OnClick;
    std::function<void(TMyImageButton* sender)> OnDblClick;

    QSize sizeHint() const override { return {25, 25}; }

protected:
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Press();
    void UpdateExclusive();
    // The group's news: sender went down or changed its group settings; nullptr releases all.
    void ButtonPressed(int groupIndex, const TMyImageButton* sender);
    int TextHeight() const;
    void DrawFileName(class QPainter& painter);

    bool m_down = false;
    int m_groupIndex = 0;
    bool m_allowAllUp = false;
    bool m_showFileName = true;
    TImageButtonState m_state = TImageButtonState::bsUp;
    AnsiString m_fileName;
    QImage m_picture;
    int m_pictureAreaHeight = 0;
};
