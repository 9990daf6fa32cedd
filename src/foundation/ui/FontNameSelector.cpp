/*
 * Fills a combo box with the font history followed by the remaining usable fonts, and draws its
 * rows itself. The history lives in the environment's settings and is changed there directly; the
 * list is rebuilt from it after each pick, and the row drawing asks for its current length to
 * place the dividing line. Names are Shift-JIS in the settings and Unicode in the combo, and are
 * converted on the way in and out. Only a pick by the user reorders the history and calls
 * OnChange.
 */
#include "foundation/ui/FontNameSelector.h"

#include "foundation/CanvasHelpers.h"
#include "foundation/Environ.h"
#include "foundation/SystemUtils.h"
#include "foundation/ui/ControlSupport.h"
#include "platform/Font.h"
#include "platform/image/Bitmap.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

// Name on the left; where the open list is wider than the combo, a sample in the face
// itself, drawn at twice its size and reduced smoothly; a line under the last history name.
class TFontNameDelegate : public QStyledItemDelegate {
public:
    TFontNameDelegate(TFontNameSelector& selector) : QStyledItemDelegate(selector.Combo()), m_selector(selector) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect r = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(r, option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
        const QString name = index.data().toString();
        QFont font = m_selector.Combo()->font();
        // A row too low for the combo's font gets a smaller one, a pixel less than the row. The
        // floor of 1 is needed because a pixel size must be above zero.
        if (r.height() < QFontMetrics(font).height())
            font.setPixelSize(std::max(1, r.height() - 1));
        painter->setFont(font);
        painter->setPen(!(option.state & QStyle::State_Enabled) ? Qt::gray : selected ? Qt::white : Qt::black);
        const int comboWidth = m_selector.Combo()->width();
        painter->save();
        // Keeps a long name from running into the sample. With a combo of 150 and a row of 350
        // pixels, the name gets the left 150 and the sample the other 200.
        painter->setClipRect(QRect(r.left(), r.top(), comboWidth, r.height()));
        painter->drawText(QRect(r.left() + 4, r.top() + 1, comboWidth, r.height() - 1), Qt::AlignLeft | Qt::AlignVCenter, name);
        painter->restore();
        if (r.width() > comboWidth)
            DrawSample(*painter, QRect(r.left() + comboWidth, r.top(), r.width() - comboWidth, r.height()), name, font,
                       option.palette.color(selected ? QPalette::Highlight : QPalette::Base), painter->pen().color());
        // Rows count from 0, so with three history names the line goes under row 2. The count is
        // read at each paint and follows the history as it grows.
        if (index.row() + 1 == m_selector.HistoryCount()) {
            painter->setPen(Qt::black);
            painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        }
    }

private:
    static void DrawSample(QPainter& painter, const QRect& area, const QString& name, const QFont& comboFont,
                           const QColor& back, const QColor& ink)
    {
        QFont sample(SubstituteFontFace(name));
        // pixelSize() is -1 for a font that was set in points; the ascent then stands in as the
        // size to double.
        sample.setPixelSize(std::max(1, (comboFont.pixelSize() > 0 ? comboFont.pixelSize()
                                                                   : QFontMetrics(comboFont).ascent()) * 2));
        QImage big(area.width() * 2, area.height() * 2, QImage::Format_RGB888);
        big.fill(back);
        {
            // The inner block ends this painter before the image is handed on, since an image
            // should not be copied while it is being painted on.
            QPainter p(&big);
            p.setFont(sample);
            p.setPen(ink);
            p.drawText(big.rect(), Qt::AlignLeft | Qt::AlignVCenter, TFontNameSelector::SampleText(name));
        }
        TBitmap source;
        source.SetImage(big);
        TBitmap reduced;
        reduced.SetSize(area.width(), area.height());
        // Halves the picture in both directions to the size of the area, which smooths the edges
        // of the glyphs.
        SmoothStretchBitmap(reduced, source);
        painter.drawImage(area.topLeft(), reduced.Image());
    }

    TFontNameSelector& m_selector;
};

bool Contains(const TStrings& names, const AnsiString& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

TFontNameSelector::TFontNameSelector(QComboBox* combo, TEnviron& environ)
    : QObject(combo), m_combo(combo), m_environ(environ)
{
    m_combo->clear();
    m_combo->setItemDelegate(new TFontNameDelegate(*this));
    // A reference into the settings, so what is added here stays in the environment's history.
    TStrings& history = m_environ.FontHistorySetting().Items;
    AnsiString defaultName = m_environ.DefaultFontSetting().FontName;
    if (defaultName.empty())
        defaultName = TEnvDefaultFontSetting::DefaultFontName();
    // The default font goes to the end, as the least recent entry, and only if it is not there
    // yet.
    if (!Contains(history, defaultName))
        history.push_back(defaultName);
    FillItems();
    // activated comes from the user's choice, not from setCurrentIndex, so SetFontName neither
    // reorders the history nor calls OnChange.
    connect(m_combo, &QComboBox::activated, this, &TFontNameSelector::ComboChange);
    m_combo->installEventFilter(this);
    m_combo->view()->setMinimumWidth(m_combo->width() + ListExtraWidth);
}

int TFontNameSelector::HistoryCount() const
{
    return static_cast<int>(m_environ.FontHistorySetting().Items.size());
}

QString TFontNameSelector::SampleText(const QString& fontName)
{
    // Double-byte characters and half-width katakana both mark a Japanese face.
    const AnsiString sjis = QStringToSjis(fontName);
    // The cast matters where char is signed: a lead byte such as 0x82 would be negative there and
    // fail the comparison. "Arial" has no byte from 0x80 up and gets the Latin sample.
    const bool japanese = std::any_of(sjis.begin(), sjis.end(), [](char c) { return static_cast<uint8_t>(c) >= 0x80; });
    return japanese ? QStringLiteral("あいう 漢字") : QStringLiteral("ABCDEF abcdef");
}

void TFontNameSelector::FillItems()
{
    const TStrings& history = m_environ.FontHistorySetting().Items;
    QStringList items;
    for (const AnsiString& name : history)
        items << SjisToQString(name);
    // Fonts already in the history are left out here, so they don't appear a second time below the
    // line.
    for (const AnsiString& name : GetUsableFontNames())
        if (!Contains(history, name))
            items << SjisToQString(name);
    // The selection is lost with the old items, so a caller that needs one must set it afterwards,
    // as ComboChange does.
    m_combo->clear();
    m_combo->addItems(items);
}

void TFontNameSelector::ComboChange(int index)
{
    if (index < 0)
        return;
    // Copied before the rebuild, because the index is only valid for the list as it was when the
    // user picked.
    const AnsiString name = QStringToSjis(m_combo->itemText(index));
    TStrings& history = m_environ.FontHistorySetting().Items;
    const auto found = std::find(history.begin(), history.end(), name);
    // A known name moves to the front: picking C from A, B, C gives C, A, B. A new name in a
    // history of ten pushes out the tenth, at index 9, so the length stays at ten.
    if (found != history.end())
        history.erase(found);
    else if (history.size() >= 10)
        history.erase(history.begin() + 9);
    history.insert(history.begin(), name);
    FillItems();
    // The picked font is now first in the history and so at index 0.
    m_combo->setCurrentIndex(0);
    if (OnChange)
        OnChange(this);
}

void TFontNameSelector::SetFontName(const QString& name)
{
    m_combo->setCurrentIndex(m_combo->findText(name, Qt::MatchExactly));
}

QString TFontNameSelector::GetFontName() const
{
    return m_combo->currentText();
}

void TFontNameSelector::SetEnabled(bool enabled)
{
    if (m_combo->isEnabled() == enabled)
        return;
    m_combo->setEnabled(enabled);
    SetFieldColour(m_combo, enabled);
}

bool TFontNameSelector::eventFilter(QObject* watched, QEvent* event)
{
    // The combo may have been resized since construction, so the list's width is worked out again
    // before the user can open it.
    if (watched == m_combo && event->type() == QEvent::FocusIn)
        m_combo->view()->setMinimumWidth(m_combo->width() + ListExtraWidth);
    // The event is only watched; passing it on lets the combo handle its focus as usual.
    return QObject::eventFilter(watched, event);
}
