#pragma once
// Optional behaviour attached to objects: an owned list of extension objects, at most one
// of each class. A lower subsystem keeps the list; a higher one adds its extensions.

#include <memory>
#include <typeinfo>
#include <vector>

class TObjectExtension {
public:
    virtual ~TObjectExtension() = default;

    // A new copy of the extension.
    virtual std::unique_ptr<TObjectExtension> Clone() const = 0;
    // True when other is an instance of this object's class (or of a descendant). Declared
    // by RM_OBJECT_EXTENSION in every concrete extension class.
    virtual bool IsClassOf(const TObjectExtension& other) const = 0;
    virtual const std::type_info& DeclaredClass() const = 0;
};

// Put in the body of every extension class: answers the class questions of the list.
#define RM_OBJECT_EXTENSION(ClassName)                                                  \
public:                                                                                 \
    bool IsClassOf(const TObjectExtension& other) const override                        \
    {                                                                                   \
        return dynamic_cast<const ClassName*>(&other) != nullptr;                       \
    }                                                                                   \
    const std::type_info& DeclaredClass() const override { return typeid(ClassName); }  \
                                                                                        \
private:

class TExtensionList {
public:
    TExtensionList() = default;
    TExtensionList(const TExtensionList&) = delete;
    TExtensionList& operator=(const TExtensionList&) = delete;
    ~TExtensionList() = default;

    // Takes ownership and answers the index. Raises Exception "TExtensionList.addExtension"
    // when an extension already in the list is an instance of the new one's class, or when
    // the new one's class did not declare itself with RM_OBJECT_EXTENSION.
    int addExtension(std::unique_ptr<TObjectExtension> extension);

    // The first extension that is a T (or a descendant of T), or nullptr.
    template <class T>
    T* FindExtension() const
    {
        for (const auto& e : m_items)
            if (auto* found = dynamic_cast<T*>(e.get()))
                return found;
        return nullptr;
    }

    TObjectExtension* GetExtension(int index) const;
    int GetCount() const { return static_cast<int>(m_items.size()); }

    // A new list holding a clone of each extension, in order.
    std::unique_ptr<TExtensionList> Clone() const;

private:
    std::vector<std::unique_ptr<TObjectExtension>> m_items;
};
