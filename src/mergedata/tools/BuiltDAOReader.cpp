/*
 * Hands the reader path compiled in as RM_DAO_READER_PATH to UseBuiltDAOReader.
 */
#include "mergedata/tools/BuiltDAOReader.h"

#include "mergedata/dao/DAOReaderProcess.h"

void UseTheBuildsDAOReader()
{
    UseBuiltDAOReader(QStringLiteral(RM_DAO_READER_PATH));
}
