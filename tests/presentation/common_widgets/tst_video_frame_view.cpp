#include "presentation/common_widgets/video_frame_view.h"

#include <QGuiApplication>
#include <QTest>
#include <QVideoFrame>
#include <QVideoFrameFormat>

Q_DECLARE_METATYPE(QVideoFrameFormat::PixelFormat)

namespace {
// Red, green, blue and white bands from left to right, as BT.601 video-range
// Y, U (Cb), V (Cr) and as RGB.
struct Band {
    int y, u, v;
    QRgb rgb;
};
const Band kBands[] = {{81, 90, 240, qRgb(255, 0, 0)},
                       {145, 54, 34, qRgb(0, 255, 0)},
                       {41, 240, 110, qRgb(0, 0, 255)},
                       {235, 128, 128, qRgb(255, 255, 255)}};

// A frame of the given format, `width` wide, its four bands each a quarter of it.
QVideoFrame bandedFrame(QVideoFrameFormat::PixelFormat pixelFormat, int width, int height)
{
    QVideoFrameFormat format(QSize(width, height), pixelFormat);
    format.setColorSpace(QVideoFrameFormat::ColorSpace_BT601);
    format.setColorRange(QVideoFrameFormat::ColorRange_Video);
    QVideoFrame frame(format);
    if (!frame.map(QVideoFrame::WriteOnly))
        return {};
    const auto band = [&](int x) { return kBands[4 * x / width]; };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Band b = band(x);
            switch (pixelFormat) {
            case QVideoFrameFormat::Format_YUV420P:
                frame.bits(0)[y * frame.bytesPerLine(0) + x] = uchar(b.y);
                frame.bits(1)[(y / 2) * frame.bytesPerLine(1) + x / 2] = uchar(b.u);
                frame.bits(2)[(y / 2) * frame.bytesPerLine(2) + x / 2] = uchar(b.v);
                break;
            case QVideoFrameFormat::Format_NV12:
                frame.bits(0)[y * frame.bytesPerLine(0) + x] = uchar(b.y);
                frame.bits(1)[(y / 2) * frame.bytesPerLine(1) + (x / 2) * 2] = uchar(b.u);
                frame.bits(1)[(y / 2) * frame.bytesPerLine(1) + (x / 2) * 2 + 1] = uchar(b.v);
                break;
            case QVideoFrameFormat::Format_BGRA8888: {
                uchar *p = frame.bits(0) + y * frame.bytesPerLine(0) + 4 * x;
                p[0] = uchar(qBlue(b.rgb));
                p[1] = uchar(qGreen(b.rgb));
                p[2] = uchar(qRed(b.rgb));
                p[3] = 255;
                break;
            }
            default:
                return {};
            }
        }
    }
    frame.unmap();
    return frame;
}

bool near(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) <= 4 && qAbs(qGreen(a) - qGreen(b)) <= 4 && qAbs(qBlue(a) - qBlue(b)) <= 4;
}
} // namespace

// The conversion the onboarding video's frames take under the software renderer.
class TestVideoFrameView : public QObject {
    Q_OBJECT

private slots:
    void framesAreConvertedCroppedAndScaled_data()
    {
        QTest::addColumn<QVideoFrameFormat::PixelFormat>("format");
        QTest::newRow("YUV 4:2:0 planar") << QVideoFrameFormat::Format_YUV420P;
        QTest::newRow("NV12") << QVideoFrameFormat::Format_NV12;
        QTest::newRow("BGRA") << QVideoFrameFormat::Format_BGRA8888;
    }

    void framesAreConvertedCroppedAndScaled()
    {
        QFETCH(QVideoFrameFormat::PixelFormat, format);
        const QVideoFrame frame = bandedFrame(format, 160, 40);
        QVERIFY(frame.isValid());

        // The whole frame at half its size: four bands.
        const QImage whole = VideoFrameView::convert(frame, QSize(80, 20));
        QCOMPARE(whole.size(), QSize(80, 20));
        for (int band = 0; band < 4; ++band) {
            const QRgb got = whole.pixel(band * 20 + 10, 10);
            QVERIFY2(near(got, kBands[band].rgb), qPrintable(QStringLiteral("band %1: %2").arg(band).arg(got, 8, 16)));
        }
        // A square shown: the frame's middle fills it, the outer bands cut away.
        const QImage square = VideoFrameView::convert(frame, QSize(30, 30));
        QCOMPARE(square.size(), QSize(30, 30));
        QVERIFY(near(square.pixel(2, 15), kBands[1].rgb));
        QVERIFY(near(square.pixel(27, 15), kBands[2].rgb));
        // Taller than the frame: the middle columns, stretched to the height.
        const QImage tall = VideoFrameView::convert(frame, QSize(10, 40));
        QVERIFY(near(tall.pixel(1, 0), kBands[1].rgb));
        QVERIFY(near(tall.pixel(8, 39), kBands[2].rgb));
    }

    void nothingToShowGivesNoPicture()
    {
        QVERIFY(VideoFrameView::convert(QVideoFrame(), QSize(10, 10)).isNull());
        QVERIFY(VideoFrameView::convert(bandedFrame(QVideoFrameFormat::Format_NV12, 16, 16), QSize()).isNull());
    }
};

QTEST_MAIN(TestVideoFrameView)
#include "tst_video_frame_view.moc"
