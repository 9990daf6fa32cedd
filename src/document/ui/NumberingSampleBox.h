#pragma once
// The sample of the numbering dialogs: the first eleven labels' texts of a numbering format,
// one a line, on white.

#include "platform/AnsiString.h"
#include "platform/DateTime.h"

#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

class TNumberingSampleBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int LineCount = 11;

    explicit TNumberingSampleBox(TDateTime moment, QWidget* parent = nullptr);

    // The number of line i (0 to 10).
    std::function<int32_t(int line)> ValueOfLine;
    // A 1-pixel black frame around the sample.
    bool Framed = true;

    // Each repaints.
    void SetFormat(const AnsiString& format, bool fullWidth);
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
