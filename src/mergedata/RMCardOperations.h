#pragma once
// The undoable operations that keep a face's library link consistent: a face that gets
// objects of its own stops being linked, and undo links it again.

#include "document/CardOperations.h"

#include <functional>

// Adds objects to a face; a linked face loses its link while the add is done.
class TRMAddOperation : public TAddOperation {
public:
    using TAddOperation::TAddOperation;
    void Doit(bool notify) override;
    void Undoit(bool notify) override;

    // The face's link tag, kept while the add is done.
    AnsiString LinkTag;
};

// Removes a face's link (the first step of copying a design onto a linked face).
class TRemoveLibraryLink : public TCardObjOperation {
public:
    using TCardObjOperation::TCardObjOperation;
    void Doit(bool notify) override;
    void Undoit(bool notify) override;

    // The removed link tag.
    AnsiString LinkTag;
};

// What the main window does to refresh its commands after a face's link changed; the
// program's start installs it (none: nothing to refresh).
void SetMainWindowRefresh(std::function<void()> refresh);
