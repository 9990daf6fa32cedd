// A print job's file that cannot be written whole: the job says why in the system's words,
// whether the spool or the delivered file ran out of room. A file size limit stands in for a
// full disk (EFBIG where a full disk gives ENOSPC).

#include "platform/Exceptions.h"
#include "platform/PagedDevicePrintJob.h"
#include "support/FileSizeLimit.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const char* const NoRoom = "ファイルが大きすぎます";

// A job of a few pages, spooled and delivered by deliver; what Finish answers and why.
std::string PrintedThrough(const TPagedDevicePrintJob::TDelivery& deliver)
{
    auto spool = std::make_unique<QTemporaryFile>();
    if (!spool->open())
        return "no spool";
    TPagedDevicePrintJob job(std::make_unique<QPdfWriter>(spool->fileName()), 72, {});
    job.DeliverTo(std::move(spool), deliver);
    for (int page = 0; page < 3; ++page) {
        if (page > 0)
            job.NewPage();
        job.Painter().drawText(100, 100, QStringLiteral("宛名ラベル %1").arg(page));
    }
    return job.Finish() ? "delivered" : "not sent: " + SjisToUtf8(job.FailureReason());
}

TEST(PagedDevicePrintJob, ASpoolCutShortSaysWhy)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("sheet.pdf"));
    EXPECT_EQ(RunWithFileSizeLimit(1024, [&] { return PrintedThrough(TPagedDevicePrintJob::CopyTo(target)); }),
              std::string("not sent: ") + NoRoom);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(PrintedThrough(TPagedDevicePrintJob::CopyTo(target)), "delivered");
    EXPECT_TRUE(QFileInfo::exists(target));
}

TEST(PagedDevicePrintJob, ADeliveryThatCannotBeWrittenSaysWhy)
{
    QTemporaryDir dir;
    const QString spool = dir.filePath(QStringLiteral("spool.pdf"));
    const QString target = dir.filePath(QStringLiteral("sheet.pdf"));
    QFile file(spool);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(64 * 1024, 'x'));
    file.close();
    // The spool written whole beforehand: only the copy meets the limit.
    const std::string copied = RunWithFileSizeLimit(4096, [&] {
        QFile written(spool);
        if (!written.open(QIODevice::ReadOnly))
            return std::string("no spool");
        try {
            return std::string(TPagedDevicePrintJob::CopyTo(target)(written) ? "copied" : "not copied");
        } catch (const EWriteError& e) {
            return "raised: " + SjisToUtf8(e.Message());
        }
    });
    EXPECT_EQ(copied, std::string("raised: ") + NoRoom);
    EXPECT_FALSE(QFileInfo::exists(target));
    // The job passes the delivery's reason on.
    EXPECT_EQ(PrintedThrough([](QFile&) -> bool { throw EWriteError(Sjis("ディスクの空き容量が足りません")); }),
              "not sent: ディスクの空き容量が足りません");
}

} // namespace
