// Designs of the earlier product: the whole text file imported into a product sheet from a
// private folder that also holds a picture, with every question answered Cancel or No and no
// picture chooser, then the sheet copied through its design file body.

#include "../FuzzSupport.h"
#include "../../tests/support/OldDesignWriter.h"
#include "barcode/OldDesignFormat.h"
#include "document/SheetObject.h"
#include "platform/MessageService.h"
#include "platform/ModelPath.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

class TRefusingMessageService : public I_MessageService {
protected:
    TMsgResult ShowBox(const AnsiString&, TMsgIcon, TMsgButtons buttons) override
    {
        return buttons == TMsgButtons::YesNo ? TMsgResult::No : TMsgResult::Cancel;
    }
};

// T/labels/in.txt beside T/img/a.bmp, the one picture a relative value may reach.
QString WriteInput(const QTemporaryDir& dir, const uint8_t* data, size_t size)
{
    QDir().mkpath(dir.filePath(QStringLiteral("labels")));
    QDir().mkpath(dir.filePath(QStringLiteral("img")));
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    picture.save(dir.filePath(QStringLiteral("img/a.bmp")), "BMP");
    const QString path = dir.filePath(QStringLiteral("labels/in.txt"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    return path;
}

void RunOldDesign(const uint8_t* data, size_t size)
{
    QTemporaryDir dir;
    const AnsiString path = PathToModel(WriteInput(dir, data, size));
    SetMessageService(std::make_unique<TRefusingMessageService>());
    const TOldDesignHooks hooks = OldDesignHooks();
    OldDesignHooks() = {};
    FuzzGuard([&] {
        if (!IsOldDesignFile(path))
            return;
        auto sheet = SheetManager().NewSheet();
        ImportOldDesign(*sheet, path);
        sheet->Clone();
    });
    OldDesignHooks() = hooks;
    SetMessageService(nullptr);
}

std::vector<TFuzzInput> OldDesignSeeds()
{
    const TOldLines designs[] = {
        OldSampleDesign(),
        OldHeader() + OldFreePaper(2) + OldPrintBody() + OldFaceBlock(1) + OldImage(".\\img\\a.bmp") +
            OldLabel("\"a\x1B b\"", {"LST=3", "LS=120", "CST=1"}) + OldFaceBlock(0) + OldImage("C:\\x.bmp") +
            TOldLines{"END"},
        OldHeader() + OldGridPaper("3", "4", {"Paper Same Design=0", "Paper Reversible=1"}) + OldOptionBody() +
            OldShape("2") + TOldLines{"Face=1"} + OldJanCode("1") + TOldLines{"END"},
        OldHeader() + OldGridPaper("1", "1") +
            OldDatabaseBody("Microsoft Text Driver (*.txt; *.csv)", "ODBC;DRIVER=/x/lib.so;PWD=y;DefaultDir=/tmp", "",
                            "list.csv") +
            OldFaceBlock(0) + OldLabel("\"x\"", {"dataField=氏名"}) + TOldLines{"END"},
    };
    std::vector<TFuzzInput> seeds;
    for (const TOldLines& design : designs)
        seeds.push_back(TextInput(OldDesignBytes(design)));
    return seeds;
}

} // namespace

RM_FUZZ_TARGET(old_design, RunOldDesign, OldDesignSeeds);
