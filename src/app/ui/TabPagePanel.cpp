/*
 * Puts a panel on its parent page, adding it to an existing layout or creating a column layout
 * with margins; a panel without a parent is left alone.
 */
#include "app/ui/TabPagePanel.h"

#include "foundation/ui/ExPageControl.h"
#include "foundation/ui/ExTabSheet.h"

#include <QVBoxLayout>

void PlaceOnTabPage(QWidget& panel)
{
    QWidget* page = panel.parentWidget();
    if (!page)
        return;
    if (QLayout* existing = page->layout()) {
        existing->addWidget(&panel);
        return;
    }
    auto* column = new QVBoxLayout(page);
    const auto* sheet = qobject_cast<TExTabSheet*>(page);
    // Only the left margin comes from the page control, and it is 0 for a parent that is not a
    // sheet or a sheet without a control.
    const int left = sheet && sheet->PageControl() ? sheet->PageControl()->PageClientRect().left() : 0;
    column->setContentsMargins(left, 4, 4, 4);
    column->addWidget(&panel);
}
