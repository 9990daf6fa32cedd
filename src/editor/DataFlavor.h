#pragma once
// A data flavour reads and renders one clipboard format. The program's own descriptor and
// object data render from the data object itself; the text and picture flavours carry flavour
// objects between drawing objects and other programs.

#include "document/DrawObject.h"
#include "document/illust/ImageFlavorObject.h"
#include "platform/AnsiString.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <memory>

class QMimeData;

class TDataFlavor {
public:
    // formatName and resultText are what the paste special dialog shows; an empty format name
    // keeps the flavour out of it.
    TDataFlavor(QString mimeType, AnsiString formatName, AnsiString resultText)
        : m_mimeType(std::move(mimeType)), m_formatName(std::move(formatName)), m_resultText(std::move(resultText))
    {
    }
    virtual ~TDataFlavor() = default;
    TDataFlavor(const TDataFlavor&) = delete;
    TDataFlavor& operator=(const TDataFlavor&) = delete;

    const QString& MimeType() const { return m_mimeType; }
    const AnsiString& FormatName() const { return m_formatName; }
    const AnsiString& ResultText() const { return m_resultText; }

    // Whether a format of offered data is one this flavour reads.
    virtual bool Accepts(const QString& format) const { return format == m_mimeType; }
    bool IsOffered(const QMimeData& data) const;
    // The flavour object data hold; raises on data that cannot be read.
    virtual std::unique_ptr<TFlavorObject> Read(const QMimeData& data) const;
    // The bytes of source for other programs; empty when source is not this flavour's.
    virtual QByteArray Render(const TFlavorObject& source) const;

private:
    QString m_mimeType;
    AnsiString m_formatName;
    AnsiString m_resultText;
};

// Lines of text: UTF-8 for other programs, lines split at any line break when read.
class TTextFlavor : public TDataFlavor {
public:
    TTextFlavor();
    bool Accepts(const QString& format) const override;
    std::unique_ptr<TFlavorObject> Read(const QMimeData& data) const override;
    QByteArray Render(const TFlavorObject& source) const override;
};

// A picture's size at the resolution it carries, in 1/100 mm; (0, 0) when it names none.
TPoint PictureSizeOnFace(const QImage& picture);

// Pictures: offered as PNG; PNG, BMP and JPEG read through the image readers, which check
// their data and refuse sizes beyond their allocation limit.
class TPictureFlavor : public TDataFlavor {
public:
    TPictureFlavor();
    bool Accepts(const QString& format) const override;
    std::unique_ptr<TFlavorObject> Read(const QMimeData& data) const override;
    QByteArray Render(const TFlavorObject& source) const override;
};
