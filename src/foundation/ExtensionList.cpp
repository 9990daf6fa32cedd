/*
 * Owns extensions in insertion order, refuses a bad addition before the list changes, and copies
 * itself by asking each element for its clone.
 */
#include "foundation/ExtensionList.h"

#include "platform/Exceptions.h"

#include <string>

int TExtensionList::addExtension(std::unique_ptr<TObjectExtension> extension)
{
    if (!extension)
        throw Exception("TExtensionList.addExtension");
    const TObjectExtension& added = *extension;
    // A subclass that omits the macro inherits its parent's answer, which then differs from its
    // real type.
    if (typeid(added) != extension->DeclaredClass())
        throw Exception("TExtensionList.addExtension");
    // The test is one-way: a descendant may follow its base, but a base may not follow its
    // descendant.
    for (const auto& e : m_items)
        if (extension->IsClassOf(*e))
            throw Exception("TExtensionList.addExtension");
    m_items.push_back(std::move(extension));
    return GetCount() - 1;
}

TObjectExtension* TExtensionList::GetExtension(int index) const
{
    if (index < 0 || index >= GetCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return m_items[index].get();
}

std::unique_ptr<TExtensionList> TExtensionList::Clone() const
{
    auto copy = std::make_unique<TExtensionList>();
    for (const auto& e : m_items)
        copy->m_items.push_back(e->Clone());
    return copy;
}
