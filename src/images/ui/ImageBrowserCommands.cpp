// The image browser's picture: its preview and details, the button rules, and the commands
// that make, change or file the picture.

#include "images/ui/ImageBrowser.h"

#include "document/illust/HyperGraphic.h"
#include "document/illust/IllustPlugins.h"
#include "foundation/DriveList.h"
#include "foundation/Environ.h"
#include "foundation/ui/BasicForm.h"
#include "foundation/ui/ColorDlg.h"
#include "images/ImageResize.h"
#include "images/ScaledPicture.h"
#include "images/ui/ImageFileActions.h"
#include "images/ui/ImageFileListBox.h"
#include "images/ui/ResolutionDlg.h"
#include "images/ui/ScannerDlg.h"
#include "platform/Color.h"
#include "platform/ModelPath.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Cleaned the same way as the folder InUserFolder tests, so a trailing or doubled separator can't
// make the two differ.
QString UserFolder()
{
    return QDir::cleanPath(ModelPathToDisplay(AppEnviron->GetUserImageFolder()));
}

bool IsMetafile(I_Illust& picture)
{
    const uint8_t code = picture.GetFormatCode();
    return code == ImageFormatWMF || code == ImageFormatEMF;
}

} // namespace

// Callers set m_colour and m_chosenPath before calling, because ShowDetails and UpdateButtons read
// both right away and this method touches neither.
void TImageBrowser::SetPicture(std::shared_ptr<I_Illust> picture, bool changed)
{
    m_picture = std::move(picture);
    m_changed = changed;
    // The preview cache is keyed by address, and a new picture may be given the address of one
    // just freed, so the key is dropped here.
    m_previewOf = nullptr;
    PaintBox->update();
    ShowDetails();
    UpdateButtons();
}

// A colour takes precedence over a picture. Otherwise the picture is fitted into the box with its
// proportions kept, and the scaled image is kept until the picture or the fitted size changes.
void TImageBrowser::PaintPreview()
{
    QPainter painter(PaintBox);
    const QRect box = PaintBox->contentsRect();
    const QPalette& palette = PaintBox->palette();
    painter.fillRect(box, palette.base());
    if (m_colour != NoImageColor) {
        painter.fillRect(box, ColorToQColor(m_colour));
        // Colour 0 is black, where dark text would vanish, so the caption takes the base colour
        // there.
        painter.setPen(m_colour == 0 ? palette.base().color() : palette.text().color());
        painter.drawText(box, Qt::AlignCenter, QStringLiteral("単色指定"));
        return;
    }
    // Both sides must be positive, as each serves as a divisor below.
    if (!m_picture || m_picture->GetWidth() <= 0 || m_picture->GetHeight() <= 0) {
        painter.setPen(palette.text().color());
        painter.drawText(box, Qt::AlignCenter, QStringLiteral("画像なし"));
        return;
    }
    // 64-bit, so that a large side times the box's side can't overflow before the division.
    const int64_t pw = m_picture->GetWidth();
    const int64_t ph = m_picture->GetHeight();
    // Scaled to the box's longer side first; when the other side does not fit, to that side.
    int64_t w = box.width();
    int64_t h = box.height();
    // A wide box is filled by height first. In a 300 x 200 box a 400 x 300 picture becomes 266 x
    // 200. An 800 x 200 one would be 800 wide, so it is refitted by width to 300 x 75. The lower
    // limit of 1 keeps a very thin picture from rounding to nothing.
    if (box.width() >= box.height()) {
        w = std::max<int64_t>(1, pw * box.height() / ph);
        h = box.height();
        if (w > box.width()) {
            w = box.width();
            h = std::max<int64_t>(1, ph * box.width() / pw);
        }
    } else {
        h = std::max<int64_t>(1, ph * box.width() / pw);
        w = box.width();
        if (h > box.height()) {
            h = box.height();
            w = std::max<int64_t>(1, pw * box.height() / ph);
        }
    }
    // Rendering is the costly part, so a plain repaint reuses the image. Resizing the box changes
    // the fitted size and renders again.
    if (m_previewOf != m_picture.get() || m_preview.size() != QSize(int(w), int(h))) {
        TScaledPicture picture;
        picture.Illust = m_picture;
        picture.FormatCode = m_picture->GetFormatCode();
        picture.Width = int32_t(pw);
        picture.Height = int32_t(ph);
        try {
            m_preview = RenderScaledPicture(picture, int32_t(w), int32_t(h), ImageSmoothMode());
        } catch (const std::exception&) {
            // Drawing a null image does nothing, so a picture that can't be rendered leaves just
            // the background.
            m_preview = QImage();
        }
        m_previewOf = m_picture.get();
    }
    painter.drawImage(QPoint(box.left() + int(box.width() - w) / 2, box.top() + int(box.height() - h) / 2), m_preview);
}

// File facts come from m_chosenPath, kind and pixel size from m_picture. After a resize or an edit
// the path stays, so the file lines still describe the source file while the last line gives the
// new picture's size.
void TImageBrowser::ShowDetails()
{
    if (m_colour != NoImageColor) {
        for (QLabel* label : DetailLabels)
            label->clear();
        return;
    }
    const QString unknown = QStringLiteral("不明");
    const QFileInfo file(m_chosenPath);
    const bool hasPath = !m_chosenPath.isEmpty();
    // A long folder wraps after its separators.
    QString folder = hasPath ? file.absolutePath() : unknown;
    folder.replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
    DetailLabels[0]->setText(QStringLiteral("フォルダ ：") + folder);
    DetailLabels[1]->setText(QStringLiteral("ファイル ：") + (hasPath ? file.fileName() : unknown));
    const QString kind = m_picture ? ImageKindName(m_picture->GetFormatCode()) : QString();
    DetailLabels[2]->setText(QStringLiteral("画像種類 ：") + (kind.isEmpty() ? unknown : kind));
    const TImageFileFacts facts = hasPath ? FileFactsOf(m_chosenPath) : TImageFileFacts{};
    QString size = unknown;
    // Negative sizes are not lengths: one value marks a read error, and the others leave the size
    // as unknown.
    if (facts.Size >= 0)
        size = FormatFileSize(facts.Size);
    else if (facts.Size == TImageFileFacts::FileSizeError)
        size = QStringLiteral("不明(ｴﾗｰ)");
    DetailLabels[3]->setText(QStringLiteral("ﾌｧｲﾙｻｲｽﾞ ：") + size);
    DetailLabels[4]->setText(QStringLiteral("作成日付 ：") + (facts.Date.isValid() ? FileDateText(facts.Date, false) : unknown));
    const bool sized = m_picture && m_picture->GetWidth() > 0 && m_picture->GetHeight() > 0;
    DetailLabels[5]->setText(QStringLiteral("画像ｻｲｽﾞ ：") +
                             (sized ? QStringLiteral("%1 x %2 ﾋﾟｸｾﾙ").arg(m_picture->GetWidth()).arg(m_picture->GetHeight())
                                    : unknown));
    // The details are shown whole; the splitters give the preview what is left.
    for (int i = 1; i < 6; ++i)
        DetailLabels[i]->setMinimumWidth(DetailLabels[i]->sizeHint().width());
}

bool TImageBrowser::InUserFolder(const QString& folder) const
{
    return !folder.isEmpty() && IsPathInFolder(QDir::cleanPath(folder), UserFolder());
}

// Run after each change of picture, colour, folder or selection, since the rules combine all four.
void TImageBrowser::UpdateButtons()
{
    const bool hasPicture = m_picture != nullptr;
    // OK needs a change and something to hand back. A row that fails to load leaves neither
    // picture nor colour, so OK goes off even if m_changed is still set from before.
    OKBtn->setEnabled(m_changed && (hasPicture || m_colour != NoImageColor));
    // Both tests are needed: listing another folder empties the selection but keeps m_chosenPath,
    // while a scan clears the path but leaves the row selected.
    const bool fileChosen = !ImageList->selectedItems().isEmpty() && !m_chosenPath.isEmpty();
    const bool outsideUserFolder = !InUserFolder(m_folder);
    DeleteBtn->setEnabled(fileChosen && outsideUserFolder);
    UserBtn->setEnabled(fileChosen && outsideUserFolder);
    FolderBtn->setEnabled(m_given != nullptr && outsideUserFolder && QDir(UserFolder()).exists());
    EffectBtn->setEnabled(hasPicture && DrawIllustPlugins().Editor != nullptr);
    ResolutionBtn->setEnabled(hasPicture);
    // Accept reads this enabled state to decide on resizing, so metafiles keep their size through
    // it. The null test must come first, as the picture is dereferenced.
    AutoSizeGroup->setEnabled(hasPicture && !IsMetafile(*m_picture));
    ColorBtn->setVisible(m_colourAllowed);
}

void TImageBrowser::Scan()
{
    if (std::shared_ptr<I_Illust> scanned = RunScannerDialog(this)) {
        // Colour and path go first: a scanned picture has no file, and a colour left set would
        // hide it in the preview.
        m_colour = NoImageColor;
        m_chosenPath.clear();
        SetPicture(std::move(scanned), true);
    }
}

void TImageBrowser::Resize()
{
    if (std::shared_ptr<I_Illust> resized = ShowResolutionDialog(m_picture, this))
        SetPicture(std::move(resized), true);
}

void TImageBrowser::Edit()
{
    const std::shared_ptr<I_IllustEditor> editor = DrawIllustPlugins().Editor;
    if (!editor || !m_picture)
        return;
    // The editor's interface asks for a point and a transparency flag; what it leaves in them is
    // not used here.
    TPoint point{0, 0};
    bool transparent = false;
    if (std::shared_ptr<I_Illust> edited = editor->EditIllust(m_picture, point, transparent))
        SetPicture(std::move(edited), true);
}

// The picture is kept beneath the colour; selecting a row or scanning drops the colour again.
void TImageBrowser::PickColour()
{
    const TColor chosen = PickColor(m_colour, this);
    if (chosen == clNone || chosen == NoImageColor)
        return;
    m_colour = chosen;
    m_changed = true;
    PaintBox->update();
    ShowDetails();
    UpdateButtons();
}

void TImageBrowser::Register()
{
    if (!m_chosenPath.isEmpty())
        RegisterImageFile(m_chosenPath, UserFolder(), BrowserRegistrationTexts(), this);
}

// Writes m_given, not the picture now selected or edited. UpdateButtons enables the button by the
// same pointer.
void TImageBrowser::OutputFile()
{
    if (m_given)
        OutputPictureFile(*m_given, UserFolder(), this);
}

void TImageBrowser::DeleteFile()
{
    if (m_chosenPath.isEmpty())
        return;
    // When the user cancels or the deletion fails, the selection, picture and listing stay as they
    // are.
    if (DeleteImageFile(m_chosenPath) == TFileActionResult::Done) {
        // ListFolder clears the rows with signals blocked, so RowSelected won't forget the path;
        // it is done here. Passing false for the change turns OK off until something else is
        // chosen.
        m_chosenPath.clear();
        SetPicture(nullptr, false);
        ListFolder();
    }
}

// Ends the dialog through accept() rather than Accept(), as there is no picture to resize.
void TImageBrowser::Clear()
{
    m_cleared = true;
    accept();
}

void TImageBrowser::Accept()
{
    if (m_picture && m_colour == NoImageColor && AutoSizeGroup->isEnabled()) {
        // The button's index is the size choice given to AutoResizeImage. The fourth button is not
        // looked at, so with it the picture keeps its size.
        for (int i = 0; i < 3; ++i) {
            if (AutoSizeButtons[i]->isChecked())
                m_picture = AutoResizeImage(m_picture, i);
        }
    }
    accept();
}
