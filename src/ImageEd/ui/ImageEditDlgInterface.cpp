/*
 * Connects the illustration editor interface to the dialog class. Each call builds its own dialog
 * on the stack, with the application's active window as parent, and returns that dialog's result,
 * so no state is kept between calls.
 */
#include "ImageEd/ui/ImageEditDlgInterface.h"

#include "ImageEd/ui/ImageEditDlg.h"

#include <QApplication>

std::shared_ptr<I_Illust> TImageEditDlgInterface::EditIllust(const std::shared_ptr<I_Illust>& image, TPoint& point,
                                                             bool& transparent)
{
    TImageEditDlg dialog(QApplication::activeWindow());
    return dialog.EditImage(image, point, transparent);
}

std::shared_ptr<I_Illust> TImageEditDlgInterface::EditIllust(const std::shared_ptr<I_Illust>& image, TPoint& point,
                                                             bool& transparent, int32_t option)
{
    TImageEditDlg dialog(QApplication::activeWindow());
    return dialog.RotateImage(image, point, option, transparent);
}
