#include "Handyfotos.h"

#include "Avatar.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>
#include <QTransform>
#include <QtConcurrentMap>

#include <algorithm>
#include <atomic>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace Handyfotos {
namespace {

// A phone's quality and a sensor's grain at indoor light: together about 4 MB at 12 megapixels,
// the size of a phone's photo of a person in a hall.
constexpr int kQualitaet = 92;
constexpr int kKorn = 12;
// Light falling off towards the edges, in steps of brightness from the centre to the corners.
constexpr int kRandabfall = 40;

// xorshift32: grain for twelve million pixels must not cost more than their encoding.
quint32 Weiter(quint32& zustand)
{
    zustand ^= zustand << 13;
    zustand ^= zustand >> 17;
    zustand ^= zustand << 5;
    return zustand;
}

// An APP1 segment with one EXIF entry, orientation 6: "turn 90° clockwise to show".
QByteArray ExifHochkant()
{
    static const char segment[] = "\xFF\xE1\x00\x22"           // APP1, 34 bytes with the length
                                  "Exif\x00\x00"               // EXIF identifier
                                  "MM\x00\x2A\x00\x00\x00\x08" // TIFF, big-endian, IFD at 8
                                  "\x00\x01"                   // one entry
                                  "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00" // 6
                                  "\x00\x00\x00\x00"; // no further IFD
    return QByteArray(segment, sizeof(segment) - 1);
}

} // namespace

QByteArray Foto(quint32 nummer, QSize gespeichert)
{
    const QImage aufrecht =
        Avatar::Zeichne(nummer, gespeichert.transposed()).convertToFormat(QImage::Format_RGB32);
    // Stored turned a quarter to the left, as the sensor saw the upright phone.
    QImage bild = aufrecht.transformed(QTransform().rotate(-90));
    quint32 zustand = nummer * 2654435761u + 1u;
    const int w = bild.width();
    const int h = bild.height();
    const qint64 ecke = qint64(w) * w / 4 + qint64(h) * h / 4;
    for (int y = 0; y < h; ++y) {
        auto* zeile = reinterpret_cast<QRgb*>(bild.scanLine(y));
        const qint64 dy = y - h / 2;
        for (int x = 0; x < w; ++x) {
            const qint64 dx = x - w / 2;
            const int licht = int(kRandabfall * (dx * dx + dy * dy) / ecke);
            const quint32 zufall = Weiter(zustand);
            const auto kanal = [&](int wert, int verschiebung) {
                const int korn = int(((zufall >> verschiebung) & 0xFF) * (2 * kKorn + 1) >> 8);
                return std::clamp(wert - licht + korn - kKorn, 0, 255);
            };
            const QRgb p = zeile[x];
            zeile[x] = qRgb(kanal(qRed(p), 0), kanal(qGreen(p), 8), kanal(qBlue(p), 16));
        }
    }
    QByteArray jpeg;
    QBuffer puffer(&jpeg);
    puffer.open(QIODevice::WriteOnly);
    QImageWriter schreiber(&puffer, "jpeg");
    schreiber.setQuality(kQualitaet);
    if (!schreiber.write(bild))
        return {};
    // Right after the start of image, where phones put it.
    return jpeg.insert(2, ExifHochkant());
}

qint64 Bereitstellen(const QString& verzeichnis, const QStringList& namen, QSize gespeichert,
                     const std::function<void(const QString&)>& fortschritt)
{
    if (!QDir().mkpath(verzeichnis))
        throw std::runtime_error("Fotoverzeichnis nicht anzulegen: " + verzeichnis.toStdString());
    const QDir ordner(verzeichnis);
    QList<int> fehlend;
    for (int i = 0; i < namen.size(); ++i) {
        if (!QFileInfo::exists(ordner.filePath(namen[i] + u".jpg"_s)))
            fehlend.append(i);
    }
    if (!fehlend.isEmpty()) {
        fortschritt(u"%1 Handyfotos (%2 × %3) nach %4"_s.arg(fehlend.size())
                        .arg(gespeichert.width())
                        .arg(gespeichert.height())
                        .arg(verzeichnis));
        std::atomic<bool> ok{true};
        QtConcurrent::blockingMap(fehlend, [&](int i) {
            QSaveFile datei(ordner.filePath(namen[i] + u".jpg"_s));
            const QByteArray jpeg = Foto(quint32(i) + 1u, gespeichert);
            if (jpeg.isEmpty() || !datei.open(QIODevice::WriteOnly) ||
                datei.write(jpeg) != jpeg.size() || !datei.commit())
                ok = false;
        });
        if (!ok)
            throw std::runtime_error("Handyfotos nicht zu schreiben in " +
                                     verzeichnis.toStdString());
    }
    qint64 bytes = 0;
    for (const QString& name : namen)
        bytes += QFileInfo(ordner.filePath(name + u".jpg"_s)).size();
    return bytes;
}

} // namespace Handyfotos
