/*
 * Owns the single merge source printing asks; installing another destroys the previous one, so
 * callers fetch the pointer anew.
 */
#include "printing/PrintMergeSource.h"

namespace {

std::unique_ptr<I_PrintMergeSource>& Source()
{
    static std::unique_ptr<I_PrintMergeSource> source;
    return source;
}

} // namespace

I_PrintMergeSource* PrintMergeSource()
{
    return Source().get();
}

void SetPrintMergeSource(std::unique_ptr<I_PrintMergeSource> source)
{
    Source() = std::move(source);
}
