// The CHR tiles of a dump drawn in four greys, so that a garbled dump shows
// at a glance.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QScrollArea>

namespace ziriri {

class TilePicture;

inline constexpr int kTileSize = 8;
inline constexpr int kTileBytes = 16;
inline constexpr int kTilesPerRow = 16;

// The CHR ROM of an iNES or NES 2.0 image; empty when it has none or the
// file is shorter than its header says.
QByteArray chr_of_image(const QByteArray& image);

// Tiles left to right, kTilesPerRow a row; each pixel the 2-bit value of the
// two bit planes, 0 black to 3 white.
QImage chr_tiles_image(const QByteArray& chr);

class ChrPreview : public QScrollArea {
    Q_OBJECT

public:
    explicit ChrPreview(QWidget* parent = nullptr);

    // Shows the tiles of the image file; hides the preview when it has no
    // CHR ROM. Returns whether tiles are shown.
    bool show_image_file(const QString& path);
    // Hides the preview and lets its picture go.
    void clear_image();
    const QImage& tiles() const { return tileImage; }

private:
    TilePicture* picture;
    QImage tileImage;
};

}  // namespace ziriri
