/*
 * Turns a media player's frames into RGB images at the item's pixel size and paints them. The
 * sink's videoFrameChanged runs directly on the emitting thread, stores the frame in the shared
 * Pipeline and, unless a job is already queued, queues one on the worker thread. That job takes
 * the newest frame and the target size under the mutex, converts the frame, and queues
 * showConverted back on the item, which keeps the image and schedules a repaint. Worker-side code
 * reaches the Pipeline only through weak pointers. The target size follows geometry and
 * pixel-ratio changes, and updatePaintNode uploads each new image as a texture.
 */
#include "presentation/common_widgets/video_frame_view.h"

#include <QMutex>
#include <QPointer>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QThread>
#include <QVideoFrame>
#include <QVideoSink>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace {

// Fixed-point (x 1024) YUV -> RGB coefficients.
struct Coefficients {
    // yScale and the four chroma factors are multiplied by 1024 and rounded; yOffset is the luma
    // black level in plain 8-bit steps (16 for video range, 0 for full), subtracted before
    // scaling.
    int yScale, yOffset, crR, cbG, crG, cbB;
};

// BT.709 weights are used when the frame says so and BT.601 for any other colour space. Example
// for BT.601 video range: yScale = round(255/219 * 1024) = 1192, and crR = round(2 * 0.701 *
// 255/224 * 1024) = 1634.
Coefficients coefficientsFor(const QVideoFrameFormat &format)
{
    const bool full = format.colorRange() == QVideoFrameFormat::ColorRange_Full;
    const bool bt709 = format.colorSpace() == QVideoFrameFormat::ColorSpace_BT709;
    // Chroma factors for video range; full range scales them by 255/224.
    const double kr = bt709 ? 0.2126 : 0.299;
    const double kb = bt709 ? 0.0722 : 0.114;
    // kg is the green weight left once red and blue are taken; it divides the green cross terms,
    // which recover green from the chroma differences.
    const double kg = 1.0 - kr - kb;
    // Video-range chroma spans 224 steps around 128, so its factors are widened by 255/224;
    // full-range chroma uses them as they are.
    const double chroma = full ? 1.0 : 255.0 / 224.0;
    // yuvRow undoes this scale by adding 512 and shifting right by 10, which rounds to the nearest
    // whole value.
    const auto fix = [](double v) { return int(std::lround(v * 1024)); };
    return {fix(full ? 1.0 : 255.0 / 219.0),
            full ? 0 : 16,
            fix(2 * (1 - kr) * chroma),
            fix(2 * (1 - kb) * kb / kg * chroma),
            fix(2 * (1 - kr) * kr / kg * chroma),
            fix(2 * (1 - kb) * chroma)};
}

// The fixed-point sums can fall below 0 or rise above 255 for YUV values outside the RGB cube, so
// each channel is clamped to a byte.
inline uchar clampByte(int v)
{
    return uchar(std::clamp(v, 0, 255));
}

// For every output column or row, the source one it samples: the middle of the
// source cut to the target's aspect, then scaled.
std::vector<int> sampling(int target, int sourceOffset, int sourceSpan, int sourceLimit)
{
    // Each output index samples the middle of its slice of the span. Example: target 4, offset 10,
    // span 8 gives 11, 13, 15, 17. The min against sourceLimit - 1 keeps an index inside the frame
    // if rounding reaches the edge.
    std::vector<int> at(static_cast<size_t>(target));
    for (int i = 0; i < target; ++i)
        at[size_t(i)] = std::min(sourceLimit - 1, sourceOffset + int((i + 0.5) * sourceSpan / target));
    return at;
}

} // namespace

// State shared by the item, the sink's callback and the worker thread, read and written across
// threads under mutex. pending holds only the newest unconverted frame. scheduled is true while a
// job is queued but has not yet taken pending, so a burst of frames queues one job. targetSize is
// in device pixels. view is cleared when the item is destroyed.
struct VideoFrameView::Pipeline {
    QMutex mutex;
    QVideoFrame pending;
    QSize targetSize;
    bool scheduled = false;
    QObject *worker = nullptr;
    QThread thread;
    QPointer<VideoFrameView> view;
};

// Maps its own handle to the frame for reading, works out the centred crop, and precomputes the
// source column and row for every output column and row, so each output pixel is one
// nearest-sample lookup. Planar and semi-planar YUV and the 8-bit RGB layouts are converted by
// hand. A null image comes back for an invalid frame, an empty size or a frame that cannot be
// mapped.
QImage VideoFrameView::convert(const QVideoFrame &source, const QSize &size)
{
    if (!source.isValid() || size.isEmpty())
        return {};
    QVideoFrame frame(source);
    if (!frame.map(QVideoFrame::ReadOnly))
        return {};
    const int sw = frame.width();
    const int sh = frame.height();
    // The source rectangle of the target's aspect, centred.
    int cropW = sw, cropH = sh;
    // Aspect ratios are compared by cross-multiplying in 64 bits, so large sizes cannot overflow.
    // A wider source keeps its full height and loses width. Example: 1920x1080 into 400x400 gives
    // cropW = 1080*400/400 = 1080, starting at x = (1920-1080)/2 = 420.
    if (qint64(sw) * size.height() > qint64(sh) * size.width())
        cropW = int(qint64(sh) * size.width() / size.height());
    else
        cropH = int(qint64(sw) * size.height() / size.width());
    const std::vector<int> xs = sampling(size.width(), (sw - cropW) / 2, cropW, sw);
    const std::vector<int> ys = sampling(size.height(), (sh - cropH) / 2, cropH, sh);

    // RGB32 holds each pixel as one 32-bit 0xffRRGGBB word, which is why scanlines are written
    // through QRgb pointers.
    QImage out(size, QImage::Format_RGB32);
    const QVideoFrameFormat::PixelFormat format = frame.pixelFormat();
    const Coefficients k = coefficientsFor(frame.surfaceFormat());
    // Converts one output row from pointers to the matching luma and chroma source rows.
    // chromaStep is the byte distance between chroma samples: 1 for separate planes and 2 for
    // interleaved pairs. halfWidth halves the column because chroma is sampled once per two pixels
    // across.
    const auto yuvRow = [&](QRgb *line, const uchar *yRow, const uchar *uRow, const uchar *vRow, int chromaStep,
                            bool halfWidth) {
        for (int x = 0; x < size.width(); ++x) {
            const int sx = xs[size_t(x)];
            const int cx = (halfWidth ? sx / 2 : sx) * chromaStep;
            // Example: video-range luma 235 gives (235-16)*1192 = 261048. With neutral chroma,
            // (261048+512)>>10 = 255, which is white.
            const int y = (int(yRow[sx]) - k.yOffset) * k.yScale;
            const int u = int(uRow[cx]) - 128;
            const int v = int(vRow[cx]) - 128;
            line[x] = qRgb(clampByte((y + k.crR * v + 512) >> 10), clampByte((y - k.cbG * u - k.crG * v + 512) >> 10),
                           clampByte((y + k.cbB * u + 512) >> 10));
        }
    };

    switch (format) {
    case QVideoFrameFormat::Format_YUV420P:
    case QVideoFrameFormat::Format_YV12:
    // Plane 0 is luma. YV12 stores V before U, so the chroma plane indices swap. The 4:2:0 layouts
    // read chroma at half the luma row; 4:2:2 reads it at the same row.
    case QVideoFrameFormat::Format_YUV422P: {
        const bool yv12 = format == QVideoFrameFormat::Format_YV12;
        const bool fullHeight = format == QVideoFrameFormat::Format_YUV422P;
        const uchar *u = frame.bits(yv12 ? 2 : 1);
        const uchar *v = frame.bits(yv12 ? 1 : 2);
        for (int y = 0; y < size.height(); ++y) {
            const int sy = ys[size_t(y)];
            const int cy = fullHeight ? sy : sy / 2;
            yuvRow(reinterpret_cast<QRgb *>(out.scanLine(y)), frame.bits(0) + qsizetype(sy) * frame.bytesPerLine(0),
                   u + qsizetype(cy) * frame.bytesPerLine(yv12 ? 2 : 1),
                   v + qsizetype(cy) * frame.bytesPerLine(yv12 ? 1 : 2), 1, true);
        }
        break;
    }
    // Chroma sits in one half-height plane of interleaved pairs, U first in NV12 and V first in
    // NV21. The 0 or 1 offset picks each pointer's starting byte, and a step of 2 walks the pairs.
    case QVideoFrameFormat::Format_NV12:
    case QVideoFrameFormat::Format_NV21: {
        const bool nv21 = format == QVideoFrameFormat::Format_NV21;
        for (int y = 0; y < size.height(); ++y) {
            const int sy = ys[size_t(y)];
            const uchar *uv = frame.bits(1) + qsizetype(sy / 2) * frame.bytesPerLine(1);
            yuvRow(reinterpret_cast<QRgb *>(out.scanLine(y)), frame.bits(0) + qsizetype(sy) * frame.bytesPerLine(0),
                   uv + (nv21 ? 1 : 0), uv + (nv21 ? 0 : 1), 2, true);
        }
        break;
    }
    case QVideoFrameFormat::Format_ARGB8888:
    case QVideoFrameFormat::Format_ARGB8888_Premultiplied:
    case QVideoFrameFormat::Format_XRGB8888:
    case QVideoFrameFormat::Format_BGRA8888:
    case QVideoFrameFormat::Format_BGRA8888_Premultiplied:
    case QVideoFrameFormat::Format_BGRX8888:
    case QVideoFrameFormat::Format_RGBA8888:
    case QVideoFrameFormat::Format_RGBX8888:
    case QVideoFrameFormat::Format_ABGR8888:
    case QVideoFrameFormat::Format_XBGR8888: {
        // Byte positions of red, green and blue in each 4-byte pixel.
        int r = 1, g = 2, b = 3;
        // The defaults 1, 2, 3 fit ARGB and XRGB, whose first byte is alpha or padding; only the
        // other layouts are remapped here.
        switch (format) {
        case QVideoFrameFormat::Format_BGRA8888:
        case QVideoFrameFormat::Format_BGRA8888_Premultiplied:
        case QVideoFrameFormat::Format_BGRX8888:
            r = 2, g = 1, b = 0;
            break;
        case QVideoFrameFormat::Format_RGBA8888:
        case QVideoFrameFormat::Format_RGBX8888:
            r = 0, g = 1, b = 2;
            break;
        case QVideoFrameFormat::Format_ABGR8888:
        case QVideoFrameFormat::Format_XBGR8888:
            r = 3, g = 2, b = 1;
            break;
        default:
            break;
        }
        for (int y = 0; y < size.height(); ++y) {
            const uchar *row = frame.bits(0) + qsizetype(ys[size_t(y)]) * frame.bytesPerLine(0);
            auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                // Each source pixel takes 4 bytes, so column sx starts 4*sx bytes into the row.
                // Alpha is dropped because the output is opaque RGB32.
                const uchar *p = row + 4 * xs[size_t(x)];
                line[x] = qRgb(p[r], p[g], p[b]);
            }
        }
        break;
    }
    default: {
        // Rare formats take Qt's own conversion, which is slow but knows them all.
        frame.unmap();
        // The early returns below skip the unmap at the end, which is why the frame was unmapped
        // first. The full image is cut to the same centred crop as the fast paths and then
        // smoothly scaled, so these formats come out filtered rather than point-sampled.
        const QImage whole = frame.toImage();
        if (whole.isNull())
            return {};
        const QRect crop((sw - cropW) / 2, (sh - cropH) / 2, cropW, cropH);
        return whole.copy(crop).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    }
    }
    frame.unmap();
    return out;
}

// A bare QObject moved to the pipeline's thread serves as the worker, so jobs invoked on it run on
// that thread. The thread is started before the connection is made, so queued jobs find its event
// loop running.
VideoFrameView::VideoFrameView(QQuickItem *parent)
    : QQuickItem(parent), m_sink(new QVideoSink(this)), m_pipeline(std::make_shared<Pipeline>())
{
    setFlag(ItemHasContents);
    m_pipeline->view = this;
    m_pipeline->worker = new QObject;
    m_pipeline->worker->moveToThread(&m_pipeline->thread);
    m_pipeline->thread.setObjectName(QStringLiteral("video frames"));
    m_pipeline->thread.start();

    // The media backend hands frames over on a thread of its own; nothing here
    // touches the item there.
    std::weak_ptr<Pipeline> weak = m_pipeline;
    // The direct connection makes the lambda run on whichever thread emits, so it touches only the
    // pipeline, under its mutex. It holds only a weak pointer, so a frame that arrives during
    // teardown finds no pipeline or no worker and is dropped.
    connect(
        m_sink, &QVideoSink::videoFrameChanged, m_pipeline->worker,
        [weak](const QVideoFrame &frame) {
            const std::shared_ptr<Pipeline> pipeline = weak.lock();
            if (!pipeline)
                return;
            QMutexLocker lock(&pipeline->mutex);
            // Each frame overwrites pending, so a frame the worker has not yet taken is lost. A
            // new job is scheduled only once the previous job has taken its frame.
            pipeline->pending = frame;
            if (pipeline->scheduled || !pipeline->worker)
                return;
            pipeline->scheduled = true;
            QMetaObject::invokeMethod(pipeline->worker, [weak] {
                const std::shared_ptr<Pipeline> pipeline = weak.lock();
                if (!pipeline)
                    return;
                QVideoFrame frame;
                QSize size;
                {
                    QMutexLocker lock(&pipeline->mutex);
                    // The frame is taken and scheduled is cleared in one step, so a frame that
                    // arrives during the conversion schedules the next job, and that job converts
                    // the newest frame.
                    frame = std::exchange(pipeline->pending, QVideoFrame());
                    size = pipeline->targetSize;
                    pipeline->scheduled = false;
                }
                // The conversion runs without the lock, so the sink's callback never waits for it.
                const QImage image = convert(frame, size);
                if (image.isNull())
                    return;
                // view is read under the lock, so the destructor cannot clear it between the check
                // and the invoke. The result is queued to the item's thread because showConverted
                // changes item state.
                QMutexLocker lock(&pipeline->mutex);
                if (VideoFrameView *view = pipeline->view.data())
                    QMetaObject::invokeMethod(view, [view, image] { view->showConverted(image); }, Qt::QueuedConnection);
            }, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

// The steps run in this order. First, view is cleared, so a conversion in flight posts nothing
// more. Next, the sink is disconnected from the worker, and the thread is stopped and joined, so
// no job is running. Last, the worker is deleted and nulled under the mutex, where a late sink
// callback sees it null.
VideoFrameView::~VideoFrameView()
{
    {
        QMutexLocker lock(&m_pipeline->mutex);
        m_pipeline->view.clear();
    }
    disconnect(m_sink, nullptr, m_pipeline->worker, nullptr);
    m_pipeline->thread.quit();
    m_pipeline->thread.wait();
    QMutexLocker lock(&m_pipeline->mutex);
    delete std::exchange(m_pipeline->worker, nullptr);
}

// m_imageChanged tells updatePaintNode to upload a new texture instead of keeping the current one.
void VideoFrameView::showConverted(const QImage &image)
{
    m_image = image;
    m_imageChanged = true;
    ++m_framesShown;
    update();
    emit framesShownChanged();
}

// The size is in device pixels, rounded up: an item 100.5 wide at ratio 2 asks for 201. A ratio of
// 1 is used before there is a window. The worker reads the size for the next frame it converts.
void VideoFrameView::updateTargetSize()
{
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize size(qCeil(width() * dpr), qCeil(height() * dpr));
    QMutexLocker lock(&m_pipeline->mutex);
    m_pipeline->targetSize = size;
}

void VideoFrameView::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    updateTargetSize();
}

void VideoFrameView::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    // Entering a window or reaching a screen with another pixel ratio changes how many device
    // pixels the item covers.
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        updateTargetSize();
}

// With no image or a zero-sized item, any old node is deleted and nothing is drawn. A fresh node
// forces an upload even when the image is unchanged. Because the image already has the item's
// pixel size, its whole rect maps onto the bounding rect.
QSGNode *VideoFrameView::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0) {
        delete old;
        return nullptr;
    }
    auto *node = static_cast<QSGImageNode *>(old);
    if (!node) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        m_imageChanged = true;
    }
    if (m_imageChanged) {
        node->setTexture(window()->createTextureFromImage(m_image));
        m_imageChanged = false;
    }
    node->setRect(boundingRect());
    node->setSourceRect(QRectF(QPointF(0, 0), m_image.size()));
    node->setFiltering(QSGTexture::Linear);
    return node;
}
