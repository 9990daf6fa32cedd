/*
 * Gives the CSV tests real files to read, a dataset's records as one comparable string, and the
 * texts of message boxes. Paths stay in model form until QFile needs a QString. A TShownMessages
 * must exist before the table opens to catch its boxes.
 */
#include "CSVFixtures.h"

#include "foundation/PathUtils.h"
#include "platform/DataSet.h"
#include "platform/MessageService.h"
#include "platform/Stream.h"

#include <QFile>

AnsiString TCSVFolder::Path() const
{
    return QStringToSjis(m_dir.path());
}

AnsiString TCSVFolder::Write(const AnsiString& name, std::string_view bytes) const
{
    const AnsiString path = PathCombine(Path(), name);
    QFile file(ModelPathToQString(path));
    // Truncating lets a test rewrite a name with shorter bytes and keep no old tail.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception("cannot write " + path);
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
}

void TCSVFolder::Remove(const AnsiString& name) const
{
    QFile::remove(ModelPathToQString(PathCombine(Path(), name)));
}

AnsiString RecordsOf(TDataSet& dataSet)
{
    AnsiString text;
    // Moves the dataset's own cursor and leaves it at Eof, so callers need First() before reading
    // fields again.
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
        if (!text.empty())
            text += "\n";
        for (int i = 0; i < dataSet.FieldCount(); ++i) {
            if (i > 0)
                text += "|";
            const TField& field = dataSet.Fields(i);
            text += field.IsNull() ? AnsiString("~") : field.AsString();
        }
    }
    return text;
}

TShownMessages::TShownMessages()
{
    auto service = std::make_unique<TRecordingMessageService>();
    // Taken before the move empties the unique_ptr; this pointer owns nothing.
    m_service = service.get();
    SetMessageService(std::move(service));
}

TShownMessages::~TShownMessages()
{
    // Installs null, not the service set before, so two of these must not overlap.
    SetMessageService(nullptr);
}

std::vector<AnsiString> TShownMessages::Texts() const
{
    std::vector<AnsiString> texts;
    for (const auto& shown : m_service->Shown)
        texts.push_back(shown.Text);
    return texts;
}
