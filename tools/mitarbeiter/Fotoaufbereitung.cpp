// Turns a site's photo file into the board's JPEG: decoded at the size it is needed, upright.
#include "Fotoaufbereitung.h"

#include "uFehler.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;

namespace {

// High enough that a face shows no blocks at twice the layout size.
constexpr int kQualitaet = 90;
constexpr qint64 kMegabyte = 1024 * 1024;

EFehler Fotofehler(const QString& text)
{
    return EFehler(u"EFoto"_s, text);
}

// libjpeg decodes a file cut short without an error, the missing rest grey, so the coded data
// has to reach its end marker. After the first scan header 0xFF 0xD9 can only be that marker:
// coded data stuffs every 0xFF with 0x00. Searching from there, not at the very end, lets pass
// the trailers some phones append after the image.
bool JpegVollstaendig(const QByteArray& daten)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(daten[i]); };
    qsizetype i = 2;
    while (i + 4 <= daten.size()) {
        if (byte(i) != 0xFF)
            return false;
        const unsigned char marker = byte(i + 1);
        if (marker == 0xFF) {
            ++i;
            continue;
        }
        if (marker == 0xDA)
            return daten.indexOf(QByteArrayView("\xFF\xD9"), i + 2) >= 0;
        i += 2 + ((byte(i + 2) << 8) | byte(i + 3));
    }
    return false;
}

QByteArray AlsJpeg(QImage bild, const QString& name)
{
    // Phones store wider colour spaces; the station shows the pixels as sRGB.
    if (bild.colorSpace().isValid() && bild.colorSpace() != QColorSpace::SRgb)
        bild.convertToColorSpace(QColorSpace::SRgb);
    // JPEG has no transparency; without this a transparent background would come out black.
    if (bild.hasAlphaChannel()) {
        QImage flach(bild.size(), QImage::Format_RGB32);
        flach.fill(Qt::white);
        QPainter(&flach).drawImage(0, 0, bild);
        flach.setColorSpace(bild.colorSpace());
        bild = std::move(flach);
    }
    QByteArray jpeg;
    QBuffer puffer(&jpeg);
    puffer.open(QIODevice::WriteOnly);
    QImageWriter schreiber(&puffer, "jpeg");
    schreiber.setQuality(kQualitaet);
    if (!schreiber.write(bild))
        throw Fotofehler(u"Das Foto %1 lässt sich nicht als JPEG speichern."_s.arg(name));
    return jpeg;
}

} // namespace

namespace Fotoaufbereitung {

QByteArray AusDatei(const QString& pfad)
{
    const QString name = QDir::toNativeSeparators(pfad);
    const QString zuGross = u"Das Foto %1 ist größer als %2 MB."_s.arg(
        name, QString::number(kHoechstensBytes / kMegabyte));
    const QFileInfo info(pfad);
    if (!info.isFile())
        throw Fotofehler(u"Das Foto %1 gibt es nicht."_s.arg(name));
    if (info.size() > kHoechstensBytes)
        throw Fotofehler(zuGross);
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        throw Fotofehler(u"Das Foto %1 lässt sich nicht lesen."_s.arg(name));
    // At most one byte more than allowed, in case the file grew since the size was taken.
    QByteArray inhalt = datei.read(kHoechstensBytes + 1);
    if (inhalt.size() > kHoechstensBytes)
        throw Fotofehler(zuGross);

    const QString unlesbar =
        u"Das Foto %1 ist kein lesbares Bild (erwartet: JPEG oder PNG)."_s.arg(name);
    QBuffer puffer(&inhalt);
    puffer.open(QIODevice::ReadOnly);
    QImageReader leser(&puffer);
    leser.setAutoTransform(true);
    const QSize gespeichert = leser.size();
    if (!gespeichert.isValid())
        throw Fotofehler(unlesbar);
    if (leser.format() == "jpeg" && !JpegVollstaendig(inhalt))
        throw Fotofehler(
            u"Das Foto %1 ist unvollständig, die Datei endet mitten im Bild."_s.arg(name));

    // The reader takes the scaled size in the orientation the file stores, before it turns the
    // image; EXIF orientations 5 to 8 swap width and height.
    const bool quer = leser.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    const QSize aufrecht = quer ? gespeichert.transposed() : gespeichert;
    if (aufrecht.width() > kGroesste.width() || aufrecht.height() > kGroesste.height()) {
        const QSize ziel = aufrecht.scaled(kGroesste, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
        // JPEG scales in libjpeg's DCT by a power of two, then smoothly; other formats
        // are scaled after decoding.
        leser.setScaledSize(quer ? ziel.transposed() : ziel);
    }
    const QImage bild = leser.read();
    if (bild.isNull())
        throw Fotofehler(unlesbar);
    return AlsJpeg(bild, name);
}

} // namespace Fotoaufbereitung
