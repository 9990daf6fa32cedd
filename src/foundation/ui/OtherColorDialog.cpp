/*
 * Loads the custom colour lines into QColorDialog's slots, runs the dialog and reads the slots
 * back. The slots are static and shared by the whole program, so they are all filled before each
 * run.
 */
#include "foundation/ui/OtherColorDialog.h"

#include "foundation/CustomColors.h"
#include "foundation/ui/ModalDialog.h"

#include <QColorDialog>
#include <vector>

namespace {

std::vector<TColor> ColorsOfLines(const QStringList& lines)
{
    // Slots without a line stay white, and lines beyond CustomColorCount are ignored.
    std::vector<TColor> colors(CustomColorCount, clWhite);
    for (int i = 0; i < lines.size() && i < CustomColorCount; ++i)
        colors[static_cast<size_t>(i)] = CustomColorOfLine(lines[i], clWhite);
    return colors;
}

} // namespace

bool RunOtherColorDialog(TColor& color, QStringList& customLines)
{
    const std::vector<TColor> before = ColorsOfLines(customLines);
    for (int i = 0; i < CustomColorCount; ++i)
        QColorDialog::setCustomColor(i, ColorToQColor(before[static_cast<size_t>(i)]));
    QColorDialog dialog(ColorToQColor(color == clNone ? clBlack : color));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    const bool ok = ExecuteModal(dialog) == QDialog::Accepted;
    std::vector<TColor> after(CustomColorCount);
    for (int i = 0; i < CustomColorCount; ++i)
        after[static_cast<size_t>(i)] = QColorToColor(QColorDialog::customColor(i));
    // Does not depend on ok: custom colours changed before a Cancel are handed back too.
    if (after != before)
        customLines = CustomColorLines(after);
    if (ok)
        color = QColorToColor(dialog.currentColor());
    return ok;
}
