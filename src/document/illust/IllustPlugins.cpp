/*
 * Holds the one shared plug-in record, whose pointers start null.
 */
#include "document/illust/IllustPlugins.h"

TDrawIllustPlugins& DrawIllustPlugins()
{
    static TDrawIllustPlugins plugins;
    return plugins;
}
