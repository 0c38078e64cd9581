// SPDX-License-Identifier: MIT
// Draws the program's icon as PNGs for the hicolor theme, from the same
// pixel art as the window: every size a launcher asks for, each pixel one
// of the picture's colours. Sizes that are a whole multiple of the 16-pixel
// art scale it by that multiple; 22 and 24 centre the 16-pixel art.
//   make_icons OUT_FOLDER   writes OUT_FOLDER/<size>.png

#include <QImage>
#include <QString>

#include <cstdio>

#include "window/PixelArt.h"

namespace {

constexpr int kArt = 16;

QImage Draw(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const int scale = size % kArt == 0 ? size / kArt : 1;
    const int offset = (size - kArt * scale) / 2;
    for (int y = 0; y < kArt * scale; ++y) {
        for (int x = 0; x < kArt * scale; ++x) {
            const auto c = vekkar::pixel_art::PaletteColour(vekkar::pixel_art::kProgramIcon[y / scale][x / scale]);
            image.setPixel(offset + x, offset + y, qRgba(c.red, c.green, c.blue, c.opaque ? 0xFF : 0x00));
        }
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_icons OUT_FOLDER\n", stderr);
        return 2;
    }
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString path = QString::fromLocal8Bit(argv[1]) + u'/' + QString::number(size) + QStringLiteral(".png");
        if (!Draw(size).save(path, "PNG")) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
