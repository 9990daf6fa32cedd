/*
 * Holds the shared plugin record, which starts with no selection hint.
 */
#include "mergefields/PutinPlugins.h"

#include "mergefields/DrawPutin.h"

TDrawPutinPlugins& DrawPutinPlugins()
{
    static TDrawPutinPlugins plugins{&TDrawPutin::StaticClass(), {}};
    return plugins;
}
