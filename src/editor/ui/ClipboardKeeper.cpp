/*
 * Asks the X server in two blocking round trips whether a window owns the CLIPBOARD_MANAGER
 * selection; without an X11 connection or a reply the answer is false.
 */
#include "editor/ui/ClipboardKeeper.h"

#include <QGuiApplication>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

bool ClipboardManagerRuns()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    static const char name[] = "CLIPBOARD_MANAGER";
    // The 1 means only-if-exists: a name no client has interned gives XCB_ATOM_NONE and creates no
    // atom.
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, std::strlen(name), name), nullptr);
    if (!atom)
        return false;
    const xcb_atom_t manager = atom->atom;
    std::free(atom);
    if (manager == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, manager), nullptr);
    if (!owner)
        return false;
    const bool runs = owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    return runs;
}
