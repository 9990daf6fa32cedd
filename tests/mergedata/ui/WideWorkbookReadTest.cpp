// A workbook of 16,384 columns read through the reader process again and again while the
// program's progress window turns the event loop, as opening a design bound to it does.

#include "mergedata/PutinDatabase.h"
#include "mergedata/ReadProgress.h"
#include "mergedata/dao/DAOReaderProcess.h"
#include "mergedata/ui/ReadProgressDlg.h"
#include "platform/ModelPath.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(WideWorkbookRead, EachOpenEndsOnTheRepliesThatCameWithoutWaitingThePatienceOut)
{
    const std::chrono::milliseconds patience = DAOReaderPatience();
    SetDAOReaderPatience(10000ms);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("横長〜16384.xls"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(RM_FUZZ_REGRESSIONS_DIR "/excel_stream/col-16383.xls"), path));
    SetReadProgressWindow(&ProgramReadProgressWindow());
    for (int open = 0; open < 20; ++open) {
        SCOPED_TRACE(open);
        QElapsedTimer timer;
        timer.start();
        std::unique_ptr<TPutinDatabase> database = OpenPutinDatabase(dkExcel, PathToModel(path));
        ASSERT_EQ(database->TableNames.size(), 1u);
        TPutinTableRef table = database->CreateTable();
        table->SetTableName(database->TableNames[0]);
        table->GetDataSet().Open();
        EXPECT_EQ(table->GetDataSet().FieldCount(), 16384);
        EXPECT_LT(timer.elapsed(), DAOReaderPatience().count()) << "the open waited its patience out for replies it had";
    }
    SetReadProgressWindow(nullptr);
    SetDAOReaderPatience(patience);
}

} // namespace
