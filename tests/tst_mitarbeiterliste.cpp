// The import's employee list as spreadsheets and HR systems write it, and its photos.
#include "Fotoaufbereitung.h"
#include "Mitarbeiterliste.h"
#include "uFehler.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

// Tests the employee list parser, its writer and the photo preparation directly, without a
// database. The lesen rows feed raw bytes, with a forced or detected character set. The result is
// flattened into pipe-joined strings by Zeilen and into column names by Optionale, then compared
// with the errors and unknown columns. Writing is checked byte for byte and by a write-then-read
// round trip. The photo tests store files through Ablegen and decode the returned JPEG. Unusable
// photos must throw an EFoto error naming the path. Q_DECLARE_METATYPE lets TZeichensatz serve as
// a test column type.
Q_DECLARE_METATYPE(TZeichensatz)

namespace {

const QString kDatei = QStringLiteral("liste.csv");

// One row as "line|Personalnummer|Nachname|Vorname|Abteilung|Anrede|Titel|Foto|J or N".
QStringList Zeilen(const std::vector<TListenzeile>& zeilen, bool mitZeile = true)
{
    QStringList ergebnis;
    for (const TListenzeile& z : zeilen) {
        QStringList werte{z.Personalnummer, z.Nachname, z.Vorname, z.Abteilung,
                          z.Anrede,         z.Titel,    z.Foto,    z.Inaktiv ? "J" : "N"};
        if (mitZeile)
            werte.prepend(QString::number(z.Zeile));
        ergebnis.append(werte.join('|'));
    }
    return ergebnis;
}

// Names come in a fixed order whatever the column order in the file. The spalten_anders row has
// them as abteilung…inaktiv, TITEL, anrede, Foto, and still yields "Anrede Titel Foto Inaktiv".
QString Optionale(const TMitarbeiterliste& liste)
{
    QStringList namen;
    if (liste.MitAnrede)
        namen << "Anrede";
    if (liste.MitTitel)
        namen << "Titel";
    if (liste.MitFoto)
        namen << "Foto";
    if (liste.MitInaktiv)
        namen << "Inaktiv";
    return namen.join(' ');
}

// White (or transparent) with the top left quarter red, so that a turn shows where it went.
QImage Testbild(QSize groesse, bool durchsichtig = false)
{
    QImage bild(groesse, QImage::Format_ARGB32);
    bild.fill(durchsichtig ? Qt::transparent : Qt::white);
    QPainter(&bild).fillRect(0, 0, groesse.width() / 2, groesse.height() / 2, Qt::red);
    return bild;
}

// qFatal stops the whole run, because no photo test means anything without its input image.
QByteArray Kodiert(const QImage& bild, const char* format)
{
    QByteArray daten;
    QBuffer puffer(&daten);
    puffer.open(QIODevice::WriteOnly);
    if (!QImageWriter(&puffer, format).write(bild))
        qFatal("test image not written");
    return daten;
}

// Qt's writer turns the pixels instead of writing an EXIF orientation, so the segment a phone
// writes goes in by hand: orientation 6, held upright, stored lying (turn 90° clockwise to show).
QByteArray MitExifDrehung(QByteArray jpeg)
{
    static const char exif[] = "\xFF\xE1\x00\x22"
                               "Exif\0\0"
                               "MM\0\x2A\0\0\0\x08"
                               "\0\x01"
                               "\x01\x12\0\x03\0\0\0\x01\0\x06\0\0"
                               "\0\0\0\0";
    return jpeg.insert(2, QByteArray(exif, sizeof exif - 1));
}

// Colours are tested within ranges because JPEG compression shifts pure red and white slightly.
bool Rot(QRgb p)
{
    return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
}

bool Weiss(QRgb p)
{
    return qRed(p) > 220 && qGreen(p) > 220 && qBlue(p) > 220;
}

// Shares map to pixels by truncation; for example 0.9 of a 400-pixel width gives x = 360.
QRgb Punkt(const QImage& bild, QPointF anteil)
{
    return bild.pixel(int(anteil.x() * bild.width()), int(anteil.y() * bild.height()));
}

} // namespace

class TstMitarbeiterliste : public QObject
{
    Q_OBJECT

private slots:
    void lesen_data();
    void lesen();
    void schreibenWieEineTabelleEsOeffnet();
    void lesenGibtGeschriebeneZeilen();
    void fotoPasstHinein_data();
    void fotoPasstHinein();
    void gleicheDateiGleicheBytes();
    void unbrauchbaresFoto_data();
    void unbrauchbaresFoto();

private:
    // Writing with WriteOnly truncates, so storing under an existing name replaces that file
    // completely; any failure stops the run.
    QString Ablegen(const QString& name, const QByteArray& inhalt);

    QTemporaryDir FOrdner;
};

QString TstMitarbeiterliste::Ablegen(const QString& name, const QByteArray& inhalt)
{
    const QString pfad = FOrdner.filePath(name);
    QFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly) || datei.write(inhalt) != inhalt.size())
        qFatal("test file not written");
    return pfad;
}

void TstMitarbeiterliste::lesen_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<TZeichensatz>("zwang");
    QTest::addColumn<QStringList>("zeilen");
    QTest::addColumn<QString>("optionale");
    QTest::addColumn<QStringList>("unbekannt");
    QTest::addColumn<QStringList>("fehler");
    const auto erkennen = TZeichensatz::Erkennen;
    const QByteArray kopf = "Personalnummer;Nachname;Vorname;Abteilung\n";

    QTest::newRow("semikolon_utf8")
        << kopf + "4711;Müller;Jürgen;Lager\n4712; Schmidt ;Eva;\tHalle 3\n"
        << erkennen
        << QStringList{"2|4711|Müller|Jürgen|Lager||||N", "3|4712|Schmidt|Eva|Halle 3||||N"} << ""
        << QStringList() << QStringList();
    // With a comma detected as separator, the semicolon in "Büro; Nord" stays inside the field,
    // and the BOM and CRLF do not leak into values.
    QTest::newRow("komma_bom_crlf")
        << QByteArray("\xEF\xBB\xBFPersonalnummer,Nachname,Vorname,Abteilung\r\n"
                      "1,Özil,Ärne,Büro; Nord\r\n")
        << erkennen << QStringList{"2|1|Özil|Ärne|Büro; Nord||||N"} << "" << QStringList()
        << QStringList();
    // Split after each escape because a following hex digit such as 'c' would extend the escape;
    // the byte \x80 must come out as the euro sign.
    QTest::newRow("windows1252") << QByteArray("Personalnummer;Nachname;Vorname;Abteilung\r\n"
                                               "7;M\xFCller;J\xFCrgen;Gro\xDF"
                                               "k\xFC"
                                               "che \x80\r\n")
                                 << erkennen << QStringList{"2|7|Müller|Jürgen|Großküche €||||N"}
                                 << "" << QStringList() << QStringList();
    QTest::newRow("zitiert_umbruch_und_trenner")
        << kopf + "1;\"Meier; Schulze\";\"Anna\nLena\";\"Halle \"\"3\"\"\"\n2;Weber;Tom;Lager\n"
        << erkennen
        << QStringList{"2|1|Meier; Schulze|Anna\nLena|Halle \"3\"||||N", "4|2|Weber|Tom|Lager||||N"}
        << "" << QStringList() << QStringList();
    // A CRLF inside quotes is kept in the value unchanged.
    QTest::newRow("zitiert_crlf") << QByteArray(
                                         "Personalnummer;Nachname;Vorname;Abteilung\r\n"
                                         "1;Meier;\"Anna\r\nLena\";Lager\r\n2;Weber;Tom;Lager\r\n")
                                  << erkennen
                                  << QStringList{"2|1|Meier|Anna\r\nLena|Lager||||N",
                                                 "4|2|Weber|Tom|Lager||||N"}
                                  << "" << QStringList() << QStringList();
    // Header names match regardless of case or order. Unknown columns are listed once each, so
    // kostenstelle adds nothing after Kostenstelle. Inaktiv values ja and j become J, while NEIN
    // and empty become N. Rows shorter than the header are accepted with the missing fields empty.
    QTest::newRow("spalten_anders_und_unbekannte")
        << QByteArray("abteilung;NACHNAME;Kostenstelle;Vorname;personalnummer;inaktiv;TITEL;"
                      "anrede;Foto;kostenstelle;Bemerkung\n"
                      "Lager;Meier;K1;Hans;100;ja;Dr.;Herr;100.jpg;K1;x\n"
                      "Büro;Weber;;Eva;101;NEIN;;Frau;;;\n"
                      "Büro;Klein;;Ida;102;j\n"
                      "Büro;Groß;;Ute;103;\n")
        << erkennen
        << QStringList{"2|100|Meier|Hans|Lager|Herr|Dr.|100.jpg|J", "3|101|Weber|Eva|Büro|Frau|||N",
                       "4|102|Klein|Ida|Büro||||J", "5|103|Groß|Ute|Büro||||N"}
        << "Anrede Titel Foto Inaktiv" << QStringList{"Kostenstelle", "Bemerkung"} << QStringList();
    QTest::newRow("leere_zeilen_uebersprungen")
        << QByteArray("\n;;;\nPersonalnummer;Nachname;Vorname;Abteilung\n\n1;A;B;C\n ; ; ; \n2;D")
        << erkennen << QStringList{"5|1|A|B|C||||N", "7|2|D||||||N"} << "" << QStringList()
        << QStringList();
    // Values are kept verbatim; "%1" is not treated as a placeholder.
    QTest::newRow("boeser_name_bleibt_wie_geschrieben")
        << kopf + "666;\"O\"\"Brien; <b>x</b> '); DROP TABLE MITARBEITER; --\";Robert' OR '1'='1;"
                  "<script>alert(1)</script>\n667;O\"Brien;%1;Lager\n"
        << erkennen
        << QStringList{"2|666|O\"Brien; <b>x</b> '); DROP TABLE MITARBEITER; --|Robert' OR "
                       "'1'='1|<script>alert(1)</script>||||N",
                       "3|667|O\"Brien|%1|Lager||||N"}
        << "" << QStringList() << QStringList();
    // Forcing Windows-1252 on UTF-8 input reads the two bytes of ü as two characters, "Ã¼".
    QTest::newRow("erzwungen_windows1252")
        << kopf + "1;Müller;A;B\n"
        << TZeichensatz::Windows1252 << QStringList{"2|1|MÃ¼ller|A|B||||N"} << "" << QStringList()
        << QStringList();
    // An invalid byte under forced UTF-8 becomes U+FFFD. The row is still returned, and an error
    // names its line, while the valid row after it has no error.
    QTest::newRow("erzwungen_utf8_ungueltig")
        << kopf + "1;M\xFCller;A;B\n2;Meier;A;B\n"
        << TZeichensatz::Utf8 << QStringList{"2|1|M\uFFFDller|A|B||||N", "3|2|Meier|A|B||||N"} << ""
        << QStringList() << QStringList{"liste.csv, Zeile 2: Die Zeile ist kein gültiges UTF-8."};

    // With a mandatory column missing no rows are returned, and the unmatched header "Name" is
    // reported as unknown.
    QTest::newRow("pflichtspalte_fehlt")
        << QByteArray("Personalnummer;Name;Vorname;Nachname\n1;A;B;C\n") << erkennen
        << QStringList() << "" << QStringList{"Name"}
        << QStringList{"liste.csv, Zeile 1: Der Kopfzeile fehlt die Spalte Abteilung."};
    // A file without a header has its first data line taken as the header, so all four values are
    // unknown and all four columns are reported missing.
    QTest::newRow("keine_kopfzeile")
        << QByteArray("1;Meier;Hans;Lager\n") << erkennen << QStringList() << ""
        << QStringList{"1", "Meier", "Hans", "Lager"}
        << QStringList{"liste.csv, Zeile 1: Der Kopfzeile fehlen die Spalten Personalnummer, "
                       "Nachname, Vorname, Abteilung."};
    // The second spelling NACHNAME counts as the same column, since names match regardless of
    // case.
    QTest::newRow("spalte_zweimal")
        << QByteArray("Personalnummer;Nachname;Vorname;Abteilung;NACHNAME\n1;A;B;C;D\n") << erkennen
        << QStringList() << "" << QStringList()
        << QStringList{"liste.csv, Zeile 1: Die Spalte Nachname steht zweimal in der Kopfzeile."};

    // Every kind of fault in one list: all are reported, each with its line.
    const QString lang(101, 'x');
    const QString emoji = QString("😀").repeated(100);
    const QByteArray alleFehler = QByteArray("Personalnummer;Nachname;Vorname;Abteilung;Inaktiv\n"
                                             "1;Meier;Hans;Lager;N\n"
                                             ";Weber;Eva;Lager;N\n"
                                             "2;;Tom;Lager;N\n"
                                             "a1;Klein;Ida;Lager;N\n"
                                             "1;Meier;Hans;Büro;N\n"
                                             "A1;Groß;Ute;Lager;N\n"
                                             "3;LANG;Jo;Lager;N\n"
                                             "4;EMOJI;Jo;Lager;N\n"
                                             "5;Lang;Li;Lager;vielleicht\n"
                                             "6;Meier;Hans;Lager;N;zuviel\n"
                                             "7;\"Offen;Hans;Lager;N\n"
                                             "8;Nie;Gelesen;Lager;N\n")
                                      .replace("LANG", lang.toUtf8())
                                      .replace("EMOJI", emoji.toUtf8());
    QTest::newRow("alle_fehler_gesammelt")
        << alleFehler << erkennen << QStringList{"2|1|Meier|Hans|Lager||||N",
                                                 "3||Weber|Eva|Lager||||N",
                                                 "4|2||Tom|Lager||||N",
                                                 "5|a1|Klein|Ida|Lager||||N",
                                                 "6|1|Meier|Hans|Büro||||N",
                                                 "7|A1|Groß|Ute|Lager||||N",
                                                 "8|3|" + lang + "|Jo|Lager||||N",
                                                 "9|4|" + emoji + "|Jo|Lager||||N",
                                                 "10|5|Lang|Li|Lager||||N"}
        << "Inaktiv" << QStringList()
        << QStringList{
               "liste.csv, Zeile 3: Die Personalnummer fehlt.",
               "liste.csv, Zeile 4: Der Nachname fehlt.",
               "liste.csv, Zeile 6: Die Personalnummer 1 steht schon in Zeile 2.",
               "liste.csv, Zeile 7: Die Personalnummer A1 steht schon in Zeile 5.",
               "liste.csv, Zeile 8: Nachname hat 101 Zeichen, erlaubt sind höchstens 100.",
               "liste.csv, Zeile 10: Inaktiv ist 'vielleicht', erlaubt sind J oder N.",
               "liste.csv, Zeile 11: Die Zeile hat 6 Felder, die Kopfzeile nur 5.",
               "liste.csv, Zeile 12: Ein Anführungszeichen wird bis zum Ende der Datei nicht "
               "geschlossen."};

    QTest::newRow("leer") << QByteArray("\xEF\xBB\xBF\r\n;;;\r\n") << erkennen << QStringList()
                          << "" << QStringList()
                          << QStringList{"liste.csv, Zeile 1: Die Datei ist leer."};
    // Lists that are not text are refused outright with no rows; each of the last three rows
    // expects one specific message.
    QTest::newRow("binaer_ein_png")
        << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16) << erkennen << QStringList() << ""
        << QStringList()
        << QStringList{"liste.csv, Zeile 2: Die Datei enthält Binärdaten und ist keine Liste."};
    QTest::newRow("arbeitsmappe")
        << QByteArray("PK\x03\x04\x14\0\x06\0", 8) << erkennen << QStringList() << ""
        << QStringList()
        << QStringList{"liste.csv, Zeile 1: Die Datei ist eine Arbeitsmappe (XLSX, XLS oder ODS), "
                       "keine CSV-Liste; bitte als CSV speichern."};
    QTest::newRow("utf16") << QByteArray("\xFF\xFEP\0e\0", 6) << erkennen << QStringList() << ""
                           << QStringList()
                           << QStringList{"liste.csv, Zeile 1: Die Datei ist in UTF-16 "
                                          "gespeichert; erwartet wird CSV in UTF-8 oder "
                                          "Windows-1252."};
}

// QTEST compares each result with the expected value from the named data column of the current
// row.
void TstMitarbeiterliste::lesen()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(TZeichensatz, zwang);

    const TMitarbeiterliste liste = Mitarbeiterliste::Lesen(inhalt, kDatei, zwang);
    QTEST(liste.Fehler, "fehler");
    QTEST(Zeilen(liste.Zeilen), "zeilen");
    QTEST(Optionale(liste), "optionale");
    QTEST(liste.Unbekannt, "unbekannt");
}

// The writer emits a BOM, semicolons, CRLF line ends and all eight columns, and writes true as J
// and false as N. Only fields containing a separator, quote, line break or surrounding space are
// quoted, and empty fields stay bare. The line number 0 is not written.
void TstMitarbeiterliste::schreibenWieEineTabelleEsOeffnet()
{
    TListenzeile meier{0, "1", "Meier", "Hans", "Lager", "Herr", "Dr.", "1.jpg", false};
    TListenzeile obrien{0, "2", "O\"Brien; x", "Anna\nLena", " Halle ", "", "", "", true};

    QCOMPARE(Mitarbeiterliste::Schreiben({meier, obrien}),
             QByteArray("\xEF\xBB\xBFPersonalnummer;Nachname;Vorname;Abteilung;Anrede;Titel;Foto;"
                        "Inaktiv\r\n"
                        "1;Meier;Hans;Lager;Herr;Dr.;1.jpg;N\r\n"
                        "2;\"O\"\"Brien; x\";\"Anna\nLena\";\" Halle \";;;;J\r\n"));
}

// Fields holding CRLF, newlines, separators, quotes and emoji must survive Schreiben followed by
// Lesen unchanged. The read-back must report no errors, all four optional columns, and UTF-8 as
// the detected character set.
void TstMitarbeiterliste::lesenGibtGeschriebeneZeilen()
{
    const std::vector<TListenzeile> zeilen{
        {0, "4711", "Müller-Lüdenscheidt", "Jürgen", "Halle 3, Süd", "Herr", "Prof. Dr.",
         "4711.jpg", false},
        {0, "0815", "O\"Brien; <b>x</b> '); DROP TABLE MITARBEITER; --", "\"Bob\"", "Lager\r\nNord",
         "", "", "", true},
        {0, "x-1", "😀 Smile", "Zoë", "Büro\nOst;West", "Frau", "", "", false},
        {0, "42", "Nur", "", "", "", "", "", false}};

    const TMitarbeiterliste liste =
        Mitarbeiterliste::Lesen(Mitarbeiterliste::Schreiben(zeilen), kDatei);
    QCOMPARE(liste.Fehler, QStringList());
    QCOMPARE(Zeilen(liste.Zeilen, false), Zeilen(zeilen, false));
    QCOMPARE(Optionale(liste), QString("Anrede Titel Foto Inaktiv"));
    QCOMPARE(liste.Zeichensatz, TZeichensatz::Utf8);
}

// The expected sizes fit into 400×500 without enlarging. 4000×3000 becomes 400×300. 800×1000
// becomes 400×500. The turned 800×1200 becomes 333×500, because 400 × 500 / 1200 is truncated to
// 333. 300×200 stays as it is.
void TstMitarbeiterliste::fotoPasstHinein_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<QSize>("groesse");
    // Where the red quarter and the white show, as shares of the width and height.
    QTest::addColumn<QPointF>("rot");
    QTest::addColumn<QPointF>("weiss");
    const QPointF obenLinks(0.1, 0.1), obenRechts(0.9, 0.1);
    const QPointF untenLinks(0.1, 0.9), untenRechts(0.9, 0.9);

    QTest::newRow("jpeg_4000x3000")
        << Kodiert(Testbild({4000, 3000}), "jpeg") << QSize(400, 300) << obenLinks << untenRechts;
    QTest::newRow("jpeg_klein_bleibt")
        << Kodiert(Testbild({300, 200}), "jpeg") << QSize(300, 200) << obenLinks << untenRechts;
    // Turning 90° clockwise moves the red top-left quarter to the top right, and white then shows
    // at the bottom left.
    QTest::newRow("jpeg_exif_gedreht") << MitExifDrehung(Kodiert(Testbild({1200, 800}), "jpeg"))
                                       << QSize(333, 500) << obenRechts << untenLinks;
    // Some phones append data after the image's end marker.
    QTest::newRow("jpeg_mit_anhang")
        << Kodiert(Testbild({600, 600}), "jpeg") + QByteArray(64, '\xFF') + "SEFH"
        << QSize(400, 400) << obenLinks << untenRechts;
    QTest::newRow("png") << Kodiert(Testbild({1000, 800}), "png") << QSize(400, 320) << obenLinks
                         << untenRechts;
    // Transparent areas must come out white, since JPEG has no transparency; the bottom-right
    // check reads such an area.
    QTest::newRow("png_durchsichtig_wird_weiss") << Kodiert(Testbild({800, 1000}, true), "png")
                                                 << QSize(400, 500) << obenLinks << untenRechts;
}

void TstMitarbeiterliste::fotoPasstHinein()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(QPointF, rot);
    QFETCH(QPointF, weiss);

    // The result is decoded again, both to confirm it is a JPEG and to inspect its pixels.
    QByteArray jpeg = Fotoaufbereitung::AusDatei(Ablegen("foto", inhalt));
    QBuffer puffer(&jpeg);
    puffer.open(QIODevice::ReadOnly);
    QImageReader leser(&puffer);
    QCOMPARE(leser.format(), QByteArray("jpeg"));
    const QImage bild = leser.read();
    QTEST(bild.size(), "groesse");
    QVERIFY(Rot(Punkt(bild, rot)));
    QVERIFY(Weiss(Punkt(bild, weiss)));
}

// The same content must give identical bytes, whether it is stored again under the same name or
// under another name.
void TstMitarbeiterliste::gleicheDateiGleicheBytes()
{
    const QByteArray inhalt = MitExifDrehung(Kodiert(Testbild({1600, 1200}), "jpeg"));
    const QByteArray erstes = Fotoaufbereitung::AusDatei(Ablegen("a.jpg", inhalt));
    QCOMPARE(Fotoaufbereitung::AusDatei(Ablegen("a.jpg", inhalt)), erstes);
    QCOMPARE(Fotoaufbereitung::AusDatei(Ablegen("kopie.jpg", inhalt)), erstes);
}

void TstMitarbeiterliste::unbrauchbaresFoto_data()
{
    QTest::addColumn<bool>("vorhanden");
    QTest::addColumn<QByteArray>("inhalt");
    // Larger than inhalt: the file is extended without data (sparse).
    QTest::addColumn<qint64>("groesse");
    // %1 is the file's path.
    QTest::addColumn<QString>("meldung");
    const QByteArray jpeg = Kodiert(Testbild({800, 600}), "jpeg");

    QTest::newRow("fehlt") << false << QByteArray() << qint64(0) << "Das Foto %1 gibt es nicht.";
    QTest::newRow("leer") << true << QByteArray() << qint64(0)
                          << "Das Foto %1 ist kein lesbares Bild (erwartet: JPEG oder PNG).";
    QTest::newRow("text") << true << QByteArray("Personalnummer;Nachname\n") << qint64(0)
                          << "Das Foto %1 ist kein lesbares Bild (erwartet: JPEG oder PNG).";
    QTest::newRow("jpeg_abgeschnitten")
        << true << jpeg.left(jpeg.size() / 2) << qint64(0)
        << "Das Foto %1 ist unvollständig, die Datei endet mitten im Bild.";
    QTest::newRow("zu_gross") << true << jpeg << Fotoaufbereitung::kHoechstensBytes + 1
                              << "Das Foto %1 ist größer als 20 MB.";
}

void TstMitarbeiterliste::unbrauchbaresFoto()
{
    QFETCH(bool, vorhanden);
    QFETCH(QByteArray, inhalt);
    QFETCH(qint64, groesse);
    QFETCH(QString, meldung);

    // The file is removed first, so the "fehlt" row finds no file left over from an earlier row;
    // for that row pfad stays unwritten.
    QString pfad = FOrdner.filePath("unbrauchbar.jpg");
    QFile::remove(pfad);
    if (vorhanden)
        pfad = Ablegen("unbrauchbar.jpg", inhalt);
    if (groesse > 0)
        QVERIFY(QFile::resize(pfad, groesse));
    try {
        Fotoaufbereitung::AusDatei(pfad);
        // Reached only if AusDatei returns normally, which every row must prevent by throwing.
        QFAIL("no error");
    } catch (const EFehler& fehler) {
        QCOMPARE(fehler.TypName(), QString("EFoto"));
        // The expected message gets the actual path substituted for %1.
        QCOMPARE(fehler.Meldung(), meldung.arg(pfad));
    }
}

QTEST_GUILESS_MAIN(TstMitarbeiterliste)

#include "tst_mitarbeiterliste.moc"
