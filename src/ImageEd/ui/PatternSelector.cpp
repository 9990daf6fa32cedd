/*
 * Shows a folder's files as pages of picture buttons and keeps the picture of the one clicked.
 * LoadFolder fills the name list and resets the scroll bar, and ShowPage then fills the buttons.
 * The scroll position plus a button's index gives the file, both when a page is drawn and when a
 * button is clicked, so the two sums must stay the same. Pictures are read from disk again for
 * each page and each click; only the chosen one is kept.
 */
#include "ImageEd/ui/PatternSelector.h"

#include "ImageEd/MyBitmap.h"
#include "document/illust/Illust.h"
#include "foundation/ui/MyImageButton.h"
#include "foundation/ui/MyScrollBar.h"
#include "images/ImageResize.h"
#include "platform/MessageService.h"
#include "platform/ModelPath.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>

namespace {

constexpr int ButtonGroup = 1;
constexpr int ButtonSide = 40;

// A picture that cannot be read: a red cross from corner to corner.
void DrawRedCross(QImage& picture)
{
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::red, 1));
    painter.drawLine(0, 0, picture.width() - 1, picture.height() - 1);
    painter.drawLine(picture.width() - 1, 0, 0, picture.height() - 1);
}

} // namespace

TPatternSelector::TPatternSelector(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PatternSelector"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("PatternButtons"));
    auto* buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(2);
    for (int i = 0; i < ButtonCount; ++i) {
        auto* button = new TMyImageButton(row);
        button->setObjectName(QStringLiteral("PatternButton%1").arg(i + 1));
        button->setFixedSize(ButtonSide, ButtonSide);
        button->SetShowFileName(false);
        button->SetGroupIndex(ButtonGroup);
        button->SetAllowAllUp(true);
        button->OnClick = [this, i](TMyImageButton*) { ButtonClicked(i); };
        button->hide();
        buttons->addWidget(button);
        m_buttons[i] = button;
    }
    buttons->addStretch(1);
    grid->addWidget(row, 0, 0);
    m_scrollBar = new TMyScrollBar(this);
    m_scrollBar->setObjectName(QStringLiteral("PatternScrollBar"));
    m_scrollBar->Tracking = true;
    m_scrollBar->OnChange = [this](TMyScrollBar*) { ShowPage(); };
    m_scrollBar->hide();
    grid->addWidget(m_scrollBar, 1, 0);
}

QImage TPatternSelector::LoadPicture(const QString& path)
{
    const std::shared_ptr<I_Illust> illust = NewIllust();
    illust->LoadFromFile(PathToModel(path));
    const int32_t w = illust->GetWidth(), h = illust->GetHeight();
    return DrawIllustOnWhite(*illust, w, h, {0, 0, w, h});
}

void TPatternSelector::LoadFolder(const QString& folder)
{
    m_folder = folder;
    m_names = QDir(folder).entryList(QDir::Files, QDir::Name);
    // Eight names fit on the buttons and hide the bar; nine show it.
    const bool scrolls = m_names.size() > ButtonCount;
    m_scrollBar->setVisible(scrolls);
    m_scrollBar->SetRange(static_cast<int>(m_names.size()), ButtonCount);
    m_scrollBar->SetPosition(0);
    // Called outright, because the bar may already stand at 0 and the new folder's files must be
    // shown all the same.
    ShowPage();
}

void TPatternSelector::ShowPage()
{
    // The buttons are reused for every page, so one left down would seem to mark a different file.
    // They share one parent row, so the first button's parent serves for the whole group.
    TMyImageButton::ReleaseGroup(m_buttons[0]->parentWidget(), ButtonGroup);
    const int first = m_scrollBar->Position();
    for (int i = 0; i < ButtonCount; ++i) {
        const int file = first + i;
        if (file < m_names.size())
            ShowButton(i, QDir(m_folder).filePath(m_names[file]));
        else
            m_buttons[i]->hide();
    }
    m_pattern.reset();
    Changed();
}

void TPatternSelector::ShowButton(int index, const QString& path)
{
    TMyImageButton* button = m_buttons[index];
    button->show();
    QImage& picture = button->CreateImage(1, 1);
    try {
        // Whatever can throw comes before the assignment to picture, so the handler still finds
        // the created image to draw its cross on. The shape is stretched to the button's picture
        // without keeping its proportions.
        const QImage shape = LoadPicture(path).scaled(picture.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        picture = TBitmap1::FromImage(shape)->Image().convertToFormat(QImage::Format_RGB32);
        // An unreadable file on an earlier page may have disabled this button.
        button->setEnabled(true);
    } catch (const Exception&) {
        DrawRedCross(picture);
        button->setEnabled(false);
    }
    button->update();
}

void TPatternSelector::ButtonClicked(int index)
{
    const int file = m_scrollBar->Position() + index;
    if (file >= m_names.size())
        return;
    try {
        m_pattern = LoadPicture(QDir(m_folder).filePath(m_names[file]));
    } catch (const Exception& e) {
        // A failed read leaves no shape chosen instead of the previous one, and Changed below
        // tells the owner so.
        m_pattern.reset();
        ShowError(e.Message());
    }
    Changed();
}

void TPatternSelector::Clear()
{
    // Unlike ShowPage, this does not call OnPatternChanged; the caller already knows.
    m_pattern.reset();
    TMyImageButton::ReleaseGroup(m_buttons[0]->parentWidget(), ButtonGroup);
}

void TPatternSelector::Changed()
{
    if (OnPatternChanged)
        OnPatternChanged(*this);
}
