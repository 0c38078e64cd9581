// SPDX-License-Identifier: MIT
#include "qt-window/Glyphs.h"

#include "window/LinkColour.h"
#include "window/PixelArt.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <functional>
#include <span>

namespace vekkar {
namespace {

using pixel_art::InGreys;
using pixel_art::kFloppy;
using pixel_art::kGlasses;
using pixel_art::kProgramIcon;

QRgb PaletteColour(char letter) {
    const pixel_art::Colour c = pixel_art::PaletteColour(letter);
    return qRgba(c.red, c.green, c.blue, c.opaque ? 0xFF : 0x00);
}

QRgb Mix(const QColor& from, const QColor& to, double share) {
    const auto part = [&](int a, int b) { return static_cast<int>(a + (b - a) * share + 0.5); };
    return qRgb(part(from.red(), to.red()), part(from.green(), to.green()), part(from.blue(), to.blue()));
}

using Colouring = std::function<QRgb(char letter, QIcon::Mode mode)>;

// How this Qt hands scaledPixmap its size: in device pixels (Qt 6.4) or
// in device-independent ones (Qt 6.8). Asked of Qt itself, once, so that
// a program built against one runs right on the other.
bool SizeComesInDevicePixels() {
    static const bool inDevicePixels = [] {
        class Probe : public QIconEngine {
        public:
            explicit Probe(QSize* asked) : asked_(asked) {}
            void paint(QPainter*, const QRect&, QIcon::Mode, QIcon::State) override {}
            QPixmap pixmap(const QSize&, QIcon::Mode, QIcon::State) override { return {}; }
            QPixmap scaledPixmap(const QSize& size, QIcon::Mode, QIcon::State, qreal) override {
                *asked_ = size;
                return {};
            }
            QIconEngine* clone() const override { return new Probe(asked_); }

        private:
            QSize* asked_;
        };
        QSize asked;
        (void)QIcon(new Probe(&asked)).pixmap(QSize(10, 10), 2.0);
        return asked == QSize(20, 20);
    }();
    return inDevicePixels;
}

// Pixel art drawn at whatever size the screen asks for, each device pixel
// taking the colour of the picture's pixel under it: no blending, so the
// picture stays sharp at 125 % and 150 % as at 100 % and 200 %.
class PixelArtEngine : public QIconEngine {
public:
    PixelArtEngine(std::span<const char* const> rows, Colouring colouring)
        : rows_(rows), colouring_(std::move(colouring)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override { return Draw(size, mode, 1.0); }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override {
        if (SizeComesInDevicePixels()) return Draw(size, mode, scale);
        return Draw(QSize(qRound(size.width() * scale), qRound(size.height() * scale)), mode, scale);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect,
                            Draw(QSize(qRound(rect.width() * scale), qRound(rect.height() * scale)), mode, scale));
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new PixelArtEngine(rows_, colouring_); }

private:
    QPixmap Draw(const QSize& device, QIcon::Mode mode, qreal scale) const {
        if (device.isEmpty()) return {};
        const int n = static_cast<int>(rows_.size());
        QImage image(device, QImage::Format_ARGB32);
        for (int y = 0; y < device.height(); ++y) {
            const char* row = rows_[static_cast<std::size_t>(pixel_art::PicturePixelAt(y, device.height(), n))];
            for (int x = 0; x < device.width(); ++x)
                image.setPixel(x, y, colouring_(row[pixel_art::PicturePixelAt(x, device.width(), n)], mode));
        }
        QPixmap pixmap = QPixmap::fromImage(image);
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }

    std::span<const char* const> rows_;
    Colouring colouring_;
};

}  // namespace

QIcon FloppyGlyph(const QPalette& palette) {
    const QColor button = palette.color(QPalette::Active, QPalette::Button);
    const Rgb face{button.red(), button.green(), button.blue()};
    return QIcon(new PixelArtEngine(kFloppy, [face](char letter, QIcon::Mode mode) {
        if (mode == QIcon::Disabled) return PaletteColour(InGreys(letter));
        const pixel_art::Colour c = pixel_art::PaletteColour(letter);
        if (!c.opaque) return PaletteColour(letter);
        const Rgb drawn = ArtColour(face, {c.red, c.green, c.blue});
        return qRgb(drawn.red, drawn.green, drawn.blue);
    }));
}

QIcon GlassesGlyph(const QPalette& palette) {
    // Disabled, the glasses are drawn in shares of the text colour over the
    // button colour, so that they stay clear on light and dark palettes.
    const QColor button = palette.color(QPalette::Active, QPalette::Button);
    const QColor text = palette.color(QPalette::Active, QPalette::ButtonText);
    return QIcon(new PixelArtEngine(kGlasses, [button, text](char letter, QIcon::Mode mode) {
        if (mode != QIcon::Disabled || letter == 't') return PaletteColour(letter);
        return Mix(button, text, letter == 'k' ? 0.6 : letter == 'd' ? 0.35 : 0.12);
    }));
}

QIcon ProgramIcon() {
    return QIcon(new PixelArtEngine(kProgramIcon, [](char letter, QIcon::Mode) { return PaletteColour(letter); }));
}

}  // namespace vekkar
