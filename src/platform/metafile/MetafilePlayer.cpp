/*
 * Runs a metafile's records in file order against one playback state, handing each to the EMF or
 * WMF handler, and can do so onto a fresh image.
 */
#include "platform/metafile/MetafilePlayer.h"

#include "platform/metafile/EmfPlayback.h"
#include "platform/metafile/MetafilePlayback.h"
#include "platform/metafile/WmfPlayback.h"

#include <QPainter>

void PlayMetafile(QPainter& painter, const TWinMetafile& metafile, const QRectF& dest, const TMetafilePlayOptions& options)
{
    // A flat destination would make the mapping singular; a negative size passes and mirrors the
    // picture.
    if (metafile.Empty() || dest.width() == 0 || dest.height() == 0)
        return;
    TMetafilePlayback playback(painter, metafile, dest, options);
    // ApplyPainterState begins with a restore, so this save must come first; the last restore
    // undoes the save it leaves.
    painter.save();
    playback.ApplyPainterState();
    const bool enhanced = metafile.Enhanced();
    for (const TMetafileRecord& record : metafile.Records()) {
        if (record.Type == (enhanced ? uint32_t(emf::EMR_EOF) : uint32_t(wmf::META_EOF)))
            break;
        const TRecordView view = metafile.RecordView(record);
        if (enhanced)
            PlayEmfRecord(playback, record.Type, view);
        else
            PlayWmfRecord(playback, uint16_t(record.Type), view);
    }
    painter.restore();
}

QImage RenderMetafile(const TWinMetafile& metafile, const QSize& size, const QColor& background,
                      const TMetafilePlayOptions& options)
{
    QImage image(size, QImage::Format_RGB32);
    // An empty size or a failed allocation returns a null image, which callers must check for.
    if (image.isNull())
        return image;
    image.fill(background);
    QPainter painter(&image);
    PlayMetafile(painter, metafile, QRectF(QPointF(0, 0), QSizeF(size)), options);
    return image;
}
