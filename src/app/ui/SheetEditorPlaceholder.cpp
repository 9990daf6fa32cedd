/*
 * Starts hidden, so showing the parent does not reveal it.
 */
#include "app/ui/SheetEditorPlaceholder.h"

TSheetEditorPlaceholder::TSheetEditorPlaceholder(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SheetEditorPlaceholder"));
    hide();
}
