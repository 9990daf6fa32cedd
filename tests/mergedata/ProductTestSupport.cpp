/*
 * Instantiates the shared test draw classes and owns the probes' log.
 */
#include "ProductTestSupport.h"

RM_DRAW_OBJECT_CLASS_IMPL(TTestBox)
RM_DRAW_OBJECT_CLASS_IMPL(TTestLine)
RM_DRAW_OBJECT_CLASS_IMPL(TPrintProbe)

std::vector<TProbeDrawing>& ProbeLog()
{
    static std::vector<TProbeDrawing> log;
    return log;
}
