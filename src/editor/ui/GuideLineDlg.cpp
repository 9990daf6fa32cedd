/*
 * Runs the dialog for one guide and reports how it ended. Execute binds the caller's position to
 * the length editor, so an accepted length lands in it at once, and ValueChanged pulls it back
 * onto the face. The buttons close the dialog with their TGuideLineAnswer as its result code, from
 * which Execute makes its return value.
 */
#include "editor/ui/GuideLineDlg.h"

#include "foundation/ui/BasicForm.h"
#include "foundation/ui/CoordEditor.h"
#include "foundation/ui/ModalDialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

TGuideLineDlg::TGuideLineDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GuideLineDlg"));
    setWindowTitle(QStringLiteral("ガイドバー設定"));
    SetStandardFormFont(this);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("PosFrame"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* frameRow = new QHBoxLayout(frame);
    m_panel = new QWidget(frame);
    m_panel->setObjectName(QStringLiteral("PosEdit"));
    m_panel->setFixedSize(110, 22);
    m_editor = std::make_unique<TCoordEditor>(m_panel);
    m_editor->OnChange = [this](TCoordEditor*) { ValueChanged(); };
    frameRow->addWidget(m_panel);

    m_ok = NewButton("OKBtn", "OK", TGuideLineAnswer::Changed);
    m_ok->setDefault(true);
    m_cancel = NewButton("CancelBtn", "キャンセル", TGuideLineAnswer::Cancelled);
    m_delete = NewButton("DeleteBtn", "削除", TGuideLineAnswer::Deleted);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_ok, m_cancel, m_delete})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TGuideLineDlg::~TGuideLineDlg() = default;

QPushButton* TGuideLineDlg::NewButton(const char* name, const char* caption, TGuideLineAnswer answer)
{
    auto* button = new QPushButton(QString::fromUtf8(caption), this);
    button->setObjectName(QString::fromLatin1(name));
    connect(button, &QPushButton::clicked, this, [this, answer] {
        // A length still being typed is committed first; a refused one keeps the dialog open.
        if (answer == TGuideLineAnswer::Changed && !m_editor->UpdateValue())
            return;
        // The answers start at 1, so Escape or the window frame, which end with QDialog::Rejected
        // (0), stay distinct from the buttons.
        done(static_cast<int>(answer));
    });
    return button;
}

TGuideLineAnswer TGuideLineDlg::Execute(TCoordValue& position, int32_t faceLength, int32_t bleed)
{
    // The pointer and both limits are set before the editor gets its value, since ValueChanged
    // reads all three.
    m_position = &position;
    m_faceLength = faceLength;
    m_bleed = bleed;
    // Lengths are shown from the bleed: with a bleed of 300, a position of 1300 appears as 10.00
    // mm.
    m_editor->SetOrigin(bleed);
    m_editor->SetValue(&position);
    m_modified = false;
    const int result = ExecuteModal(*this);
    // The position belongs to the caller, so the editor must not stay bound to it after the call.
    m_editor->SetValue(nullptr);
    m_position = nullptr;
    if (result == static_cast<int>(TGuideLineAnswer::Changed))
        return m_modified ? TGuideLineAnswer::Changed : TGuideLineAnswer::Cancelled;
    if (result == static_cast<int>(TGuideLineAnswer::Deleted))
        return TGuideLineAnswer::Deleted;
    return TGuideLineAnswer::Cancelled; // also a window closed by its frame
}

void TGuideLineDlg::ValueChanged()
{
    // With a face of 9100 and a bleed of 300 the range is 300 to 8800, so 9000 becomes 8800. The
    // max keeps the upper limit from falling below the lower one, which std::clamp does not allow;
    // a face shorter than two bleeds puts the guide on the bleed.
    const int32_t clamped = std::clamp(m_position->Value, m_bleed, std::max(m_bleed, m_faceLength - m_bleed));
    if (clamped != m_position->Value) {
        m_position->Value = clamped;
        m_editor->SetValue(m_position);
    }
    m_modified = true;
}

TGuideLineAnswer ExecuteGuideLineDlg(const QPoint& screenPoint, TCoordValue& position, int32_t faceLength,
                                     int32_t bleed, QWidget* parent)
{
    TGuideLineDlg dialog(parent);
    // Sized before it is placed, since the layout has not yet given the unshown dialog its final
    // size.
    dialog.adjustSize();
    PlaceFormNearPoint(&dialog, {screenPoint.x(), screenPoint.y()});
    return dialog.Execute(position, faceLength, bleed);
}
