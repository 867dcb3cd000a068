#include "ui/about/JpegPicture.h"

#include <csetjmp>
#include <cstdio>
#include <utility>

// jpeglib.h needs FILE and size_t declared before it.
#include <jerror.h>
#include <jpeglib.h>

namespace velmora::ui {
namespace {

// A damaged header may claim any size up to 65500 × 65500; no banner is that large,
// and refusing is better than asking for gigabytes.
constexpr long long kMaxPixels = 4096LL * 4096LL;

struct ErrorManager {
    jpeg_error_mgr base;  // first, so libjpeg's pointer to it is a pointer to us
    std::jmp_buf escape;
};

// Replaces libjpeg's default, which prints and calls exit().
[[noreturn]] void escapeToCaller(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->escape, 1);
}

// Level -1 is a warning about corrupt data, after which libjpeg would go on and fill
// the rest with grey; a half-grey banner is worse than none.
void escapeOnWarning(j_common_ptr info, int level) {
    if (level < 0) {
        escapeToCaller(info);
    }
}

void discardMessage(j_common_ptr) {}

void noSourceAction(j_decompress_ptr) {}

// The whole file is in the buffer from the start, so asking for more means it ended early.
boolean failAtEnd(j_decompress_ptr info) {
    info->err->msg_code = JERR_INPUT_EOF;
    info->err->error_exit(reinterpret_cast<j_common_ptr>(info));
    return FALSE;
}

void skipInput(j_decompress_ptr info, long count) {
    jpeg_source_mgr* source = info->src;
    if (count <= 0) {
        return;
    }
    if (static_cast<unsigned long>(count) > source->bytes_in_buffer) {
        failAtEnd(info);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= static_cast<size_t>(count);
}

JpegColourSpace colourSpaceOf(J_COLOR_SPACE space) {
    switch (space) {
        case JCS_GRAYSCALE:
            return JpegColourSpace::Grey;
        case JCS_RGB:
            return JpegColourSpace::Rgb;
        case JCS_YCbCr:
            return JpegColourSpace::YCbCr;
        case JCS_CMYK:
            return JpegColourSpace::Cmyk;
        case JCS_YCCK:
            return JpegColourSpace::Ycck;
        default:
            return JpegColourSpace::Unknown;
    }
}

// Everything libjpeg touches, kept in memory rather than in registers so that it is
// still valid after a longjmp, and trivially destructible so that jumping over it is safe.
struct Session {
    jpeg_decompress_struct info;
    ErrorManager errors;
    jpeg_source_mgr source;
    JpegHeader* header;
    QImage* bitmap;
};

// Reads the header into session.header and, when session.bitmap is set, decodes the whole
// picture into it as RGB. Nothing with a destructor may live in this frame: a libjpeg
// error longjmps back into it.
bool runLibjpeg(Session& session, const QByteArray& jpeg) {
    session.info.err = jpeg_std_error(&session.errors.base);
    session.errors.base.error_exit = escapeToCaller;
    session.errors.base.emit_message = escapeOnWarning;
    session.errors.base.output_message = discardMessage;
    if (setjmp(session.errors.escape) != 0) {
        jpeg_destroy_decompress(&session.info);
        return false;
    }
    jpeg_create_decompress(&session.info);

    session.source.next_input_byte = reinterpret_cast<const JOCTET*>(jpeg.constData());
    session.source.bytes_in_buffer = static_cast<size_t>(jpeg.size());
    session.source.init_source = noSourceAction;
    session.source.fill_input_buffer = failAtEnd;
    session.source.skip_input_data = skipInput;
    session.source.resync_to_restart = jpeg_resync_to_restart;
    session.source.term_source = noSourceAction;
    session.info.src = &session.source;

    jpeg_read_header(&session.info, TRUE);
    session.header->width = static_cast<int>(session.info.image_width);
    session.header->height = static_cast<int>(session.info.image_height);
    session.header->components = session.info.num_components;
    session.header->colourSpace = colourSpaceOf(session.info.jpeg_color_space);

    if (session.bitmap == nullptr) {
        jpeg_destroy_decompress(&session.info);
        return true;
    }
    if (static_cast<long long>(session.info.image_width) * session.info.image_height > kMaxPixels) {
        jpeg_destroy_decompress(&session.info);
        return false;
    }

    session.info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&session.info);
    *session.bitmap = QImage(static_cast<int>(session.info.output_width),
                             static_cast<int>(session.info.output_height), QImage::Format_RGB888);
    if (session.bitmap->isNull()) {
        jpeg_destroy_decompress(&session.info);
        return false;
    }
    while (session.info.output_scanline < session.info.output_height) {
        JSAMPROW row = session.bitmap->scanLine(static_cast<int>(session.info.output_scanline));
        jpeg_read_scanlines(&session.info, &row, 1);
    }
    jpeg_finish_decompress(&session.info);
    jpeg_destroy_decompress(&session.info);
    return true;
}

bool decode(const QByteArray& jpeg, JpegHeader& header, QImage* bitmap) {
    Session session{};
    session.header = &header;
    session.bitmap = bitmap;
    return runLibjpeg(session, jpeg);
}

}  // namespace

std::optional<JpegHeader> readJpegHeader(const QByteArray& jpeg) {
    JpegHeader header;
    if (!decode(jpeg, header, nullptr)) {
        return std::nullopt;
    }
    return header;
}

JpegPicture::JpegPicture(QByteArray jpeg)
    : m_jpeg(std::move(jpeg)), m_header(readJpegHeader(m_jpeg)) {}

const QImage& JpegPicture::bitmap() {
    if (m_decodeCount == 0 && m_header) {
        ++m_decodeCount;
        JpegHeader header;
        QImage bitmap;
        if (decode(m_jpeg, header, &bitmap)) {
            m_bitmap = std::move(bitmap);
        }
    }
    return m_bitmap;
}

}  // namespace velmora::ui
