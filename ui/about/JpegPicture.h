#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>

namespace velmora::ui {

enum class JpegColourSpace { Unknown, Grey, Rgb, YCbCr, Cmyk, Ycck };

struct JpegHeader {
    int width = 0;
    int height = 0;
    int components = 0;
    JpegColourSpace colourSpace = JpegColourSpace::Unknown;
};

// Reads the markers up to the first scan and nothing of the picture data;
// std::nullopt when libjpeg rejects them. readJpegHeader(bannerJpeg())->width == 410
std::optional<JpegHeader> readJpegHeader(const QByteArray& jpeg);

// A JPEG kept in memory: the header is read at construction, the pixels the first
// time bitmap() is asked for, and that bitmap (or its absence) is then kept for good.
// Damaged data of any kind, warnings included, gives a null bitmap, never an
// exit: libjpeg's errors come back to us instead of ending the process.
class JpegPicture {
  public:
    explicit JpegPicture(QByteArray jpeg);

    const std::optional<JpegHeader>& header() const { return m_header; }
    const QImage& bitmap();
    // How many full decodes have run; stays at most 1.
    int decodeCount() const { return m_decodeCount; }

  private:
    QByteArray m_jpeg;
    std::optional<JpegHeader> m_header;
    QImage m_bitmap;
    int m_decodeCount = 0;
};

}  // namespace velmora::ui
