/*
 * Attaches extensions to a drawing context and copies a context, leaving each extension to decide
 * whether it goes along.
 */
#include "document/DrawingContext.h"

void TDrawingContext::AddExtension(std::unique_ptr<TContextExtension> extension)
{
    m_extensions.addExtension(std::move(extension));
}

std::unique_ptr<TDrawingContext> TDrawingContext::Clone() const
{
    auto copy = std::make_unique<TDrawingContext>();
    copy->ItemNumber = ItemNumber;
    copy->NumberingStart = NumberingStart;
    for (int i = 0; i < m_extensions.GetCount(); ++i) {
        // FindExtension on the copy answers none for an extension that gave null.
        if (std::unique_ptr<TObjectExtension> e = m_extensions.GetExtension(i)->Clone())
            copy->m_extensions.addExtension(std::move(e));
    }
    return copy;
}
