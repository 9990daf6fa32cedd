#pragma once
// The sample of a numbering format: the first labels' texts (eleven in the numbering
// dialogs), one a line 15 pixels apart, on white inside an optional one-pixel frame.

#include "platform/AnsiString.h"
#include "platform/DateTime.h"

#include <QColor>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

class TNumberingSampleBox : public QWidget {
    Q_OBJECT
public:
    explicit TNumberingSampleBox(TDateTime moment, QWidget* parent = nullptr);

    int LineCount = 11;
    // The number of line i (0 to LineCount - 1).
    std::function<int32_t(int line)> ValueOfLine;
    // A 1-pixel frame around the sample, drawn again over the lines.
    bool Framed = true;
    QColor FrameColor = Qt::black;

    // Each repaints.
    void SetFormat(const AnsiString& format, bool fullWidth);
    // What the date and time parts show.
    void SetMoment(TDateTime moment);
    const AnsiString& Format() const { return m_format; }
    // The texts shown; none while the format cannot be parsed.
    std::vector<AnsiString> Lines() const;

    QSize sizeHint() const override { return {180, 180}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TDateTime m_moment;
    AnsiString m_format;
    bool m_fullWidth = false;
};
