#include "ui/chr_preview.h"

#include <QCoreApplication>
#include <QFile>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <cstdint>

namespace ziriri {

namespace {

constexpr int kHeaderSize = 16;
constexpr int kTrainerSize = 512;
constexpr std::int64_t kPrgUnit = 16384;
constexpr std::int64_t kChrUnit = 8192;
constexpr int kScale = 2;
constexpr QRgb kGreys[] = {qRgb(0, 0, 0), qRgb(0x55, 0x55, 0x55), qRgb(0xAA, 0xAA, 0xAA), qRgb(0xFF, 0xFF, 0xFF)};

std::uint8_t byte_at(const QByteArray& bytes, int index)
{
    return static_cast<std::uint8_t>(bytes[index]);
}

}  // namespace

QByteArray chr_of_image(const QByteArray& image)
{
    if (image.size() < kHeaderSize || !image.startsWith(QByteArray("NES\x1a", 4)))
        return {};
    std::int64_t prg_units = byte_at(image, 4);
    std::int64_t chr_units = byte_at(image, 5);
    // NES 2.0 keeps the high bits of both counts in byte 9.
    if ((byte_at(image, 7) & 0x0C) == 0x08) {
        prg_units |= std::int64_t{byte_at(image, 9) & 0x0Fu} << 8;
        chr_units |= std::int64_t{byte_at(image, 9) >> 4} << 8;
    }
    const std::int64_t trainer = (byte_at(image, 6) & 0x04) ? kTrainerSize : 0;
    const std::int64_t start = kHeaderSize + trainer + prg_units * kPrgUnit;
    const std::int64_t length = chr_units * kChrUnit;
    if (length == 0 || start + length > image.size())
        return {};
    return image.mid(static_cast<int>(start), static_cast<int>(length));
}

QImage chr_tiles_image(const QByteArray& chr)
{
    const int tiles = static_cast<int>(chr.size()) / kTileBytes;
    if (tiles == 0)
        return {};
    const int rows = (tiles + kTilesPerRow - 1) / kTilesPerRow;
    // One byte a pixel: the tiles of a 1 MiB CHR ROM stay at 4 MiB.
    QImage image(kTilesPerRow * kTileSize, rows * kTileSize, QImage::Format_Grayscale8);
    image.fill(qGray(kGreys[0]));
    for (int tile = 0; tile < tiles; ++tile) {
        const int left = (tile % kTilesPerRow) * kTileSize;
        const int top = (tile / kTilesPerRow) * kTileSize;
        const int base = tile * kTileBytes;
        for (int y = 0; y < kTileSize; ++y) {
            const std::uint8_t low = byte_at(chr, base + y);
            const std::uint8_t high = byte_at(chr, base + y + kTileSize);
            for (int x = 0; x < kTileSize; ++x) {
                const int bit = 7 - x;
                const int value = ((low >> bit) & 1) | (((high >> bit) & 1) << 1);
                image.scanLine(top + y)[left + x] = static_cast<uchar>(qGray(kGreys[value]));
            }
        }
    }
    return image;
}

// Draws the tiles enlarged from the image itself, only where it is exposed:
// no enlarged copy of the whole picture is kept.
class TilePicture : public QWidget {
public:
    void set_image(const QImage* image)
    {
        tiles = image;
        setFixedSize(image && !image->isNull() ? image->size() * kScale : QSize(0, 0));
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (!tiles || tiles->isNull())
            return;
        const QRect exposed = event->rect();
        const QRect source =
            QRect(exposed.left() / kScale, exposed.top() / kScale, exposed.width() / kScale + 2,
                  exposed.height() / kScale + 2)
                .intersected(tiles->rect());
        QPainter painter(this);
        painter.drawImage(QRect(source.topLeft() * kScale, source.size() * kScale), *tiles, source);
    }

private:
    const QImage* tiles = nullptr;
};

ChrPreview::ChrPreview(QWidget* parent) : QScrollArea(parent)
{
    picture = new TilePicture;
    setWidget(picture);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFixedWidth(kTilesPerRow * kTileSize * kScale + verticalScrollBar()->sizeHint().width() + 2 * frameWidth());
    setVisible(false);
}

bool ChrPreview::show_image_file(const QString& path)
{
    QFile file(path);
    const QByteArray image = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    tileImage = chr_tiles_image(chr_of_image(image));
    if (tileImage.isNull()) {
        clear_image();
        return false;
    }
    picture->set_image(&tileImage);
    setToolTip(QCoreApplication::translate("MainTab", "CHR tiles of the last dump"));
    verticalScrollBar()->setValue(0);
    setVisible(true);
    return true;
}

void ChrPreview::clear_image()
{
    // The whole picture goes: a large one is most of the window's memory.
    tileImage = QImage();
    picture->set_image(nullptr);
    setVisible(false);
}

}  // namespace ziriri
