#pragma once

#include <QImage>
#include <QQuickItem>
#include <QVideoSink>
#include <QtQml/qqmlregistration.h>
#include <memory>

class QVideoFrame;


// Shows a media player's frames where Qt Quick's VideoOutput draws nothing (Qt 6.4's
// software renderer): the player writes into videoSink, each frame is converted to
// RGB on a thread of its own, already cropped and scaled to the size shown (as
// VideoOutput's PreserveAspectCrop), and the item paints it as it is. A frame that
// arrives while the one before is still being converted replaces it, so a slow
// machine drops frames instead of falling behind the video.
class VideoFrameView : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVideoSink *videoSink READ videoSink CONSTANT)
    // Frames shown so far.
    Q_PROPERTY(int framesShown READ framesShown NOTIFY framesShownChanged)
public:
    explicit VideoFrameView(QQuickItem *parent = nullptr);
    ~VideoFrameView() override;

    QVideoSink *videoSink() const { return m_sink; }
    int framesShown() const { return m_framesShown; }

    // The frame in RGB at exactly `size`, its middle cut out to fill it. BT.601 or
    // BT.709 as the frame says, video or full range; null for an unreadable frame.
    static QImage convert(const QVideoFrame &frame, const QSize &size);

signals:
    void framesShownChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    struct Pipeline;
    void showConverted(const QImage &image);
    void updateTargetSize();

    QVideoSink *m_sink;
    std::shared_ptr<Pipeline> m_pipeline;
    QImage m_image;
    bool m_imageChanged = false;
    int m_framesShown = 0;
};
