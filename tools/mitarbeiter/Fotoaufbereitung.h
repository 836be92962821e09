// Photos for the board from the files a site has (often straight from a phone): turned upright,
// scaled down while decoding, stored as JPEG.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

namespace Fotoaufbereitung {

// The measurement screen's photo at twice the size of the 1920 × 1080 layout, so that a photo
// stays sharp on a screen of up to 3840 × 2160.
constexpr QSize kGroesste(400, 500);
// A larger file is no photo of a person, and would only cost memory.
constexpr qint64 kHoechstensBytes = 20 * 1024 * 1024;

// The photo in the file at pfad as JPEG: EXIF orientation applied, scaled to fit kGroesste
// keeping its aspect (never enlarged). The same file gives the same bytes every time, so a
// caller can tell an unchanged photo by its digest. Throws EFehler ("EFoto") with a German
// message naming the file when it is missing, over kHoechstensBytes or not a readable image.
QByteArray AusDatei(const QString& pfad);

} // namespace Fotoaufbereitung
