// The coordinator's reports against a small company with a known day: every standing a person
// can have, guests, an inactive employee and the other tenant's rule.
#include "Auswertung.h"
#include "BerichtPdf.h"
#include "Berichtsdaten.h"
#include "CsvDatei.h"
#include "DBAbfrage.h"
#include "DBFehler.h"
#include "DBVerbindung.h"
#include "Tabelle.h"
#include "Tagesbericht.h"
#include "TestServer.h"
#include "Testfirma.h"
#include "Zeitraumbericht.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The main fixture database. Every test reads it through FVerbindung as the report user, except
// the two hostile-name tests and eigeneMesstabelle.
const QString kDatenbank = QStringLiteral("TST_BERICHT");
// A second database whose names break text output. It gets no report grants, so the tests that
// read it connect through FServer.Verbinde rather than through FVerbindung.
const QString kBoeseDatenbank = QStringLiteral("TST_BERICHT_BOESE");

// Names that break naive CSV and text output.
const QString kBoeserNachname = QStringLiteral("O'Brien; \"Kurz\"");
// The line break inside the first name must survive as a quoted CSV cell and as a real line break
// in the PDF.
const QString kBoeserVorname = QStringLiteral("Zoë\nÄrger");
// It carries the CSV separator, quotes, a formula-like start and a CRLF. CsvLesen ends rows only
// at a CRLF outside quotes, so this name reads back whole only if the writer quotes it.
const QString kBoeserGast = QStringLiteral("Gäst;\"=1+1\"\r\nß");
// The report day. Verlauf also places measurements one and two days before it, one the day after
// and one well over a week earlier, so each range boundary is exercised.
const QDate kTag(2026, 11, 2);

// Montage, Lager, Empfang (no one), Archiv (inactive, not deleted: shown only under the tenant
// that filters on GELOESCHT).
const QString kFirma = QStringLiteral(
    "INSERT INTO VORGABEN_ABTEILUNG (ABTEILUNG_ID, ABTEILUNG, INAKTIV) VALUES (2, 'Montage', 'N'),"
    " (3, 'Lager', 'N'), (4, 'Archiv', 'J'), (5, 'Empfang', 'N');");

// People 14 (inactive) and 17 (deleted) are counted differently by the two tenants. Person 15,
// with login Gast1, shows up as a guest, and person 18 sits in the inactive department.
QString Personen()
{
    using Testfirma::Mitarbeiter;
    // The base data comes first and the departments before the people, and the two UPDATE
    // statements run last because they need the rows they change.
    return Testfirma::kGrunddaten + kFirma + Mitarbeiter(10, "Adler", "Anna") +
           Mitarbeiter(11, "Brandt", "Bernd") + Mitarbeiter(12, "Conrad", "Clara") +
           Mitarbeiter(13, "Dorn", "Dieter") + Mitarbeiter(14, "Eck", "Erika") +
           Mitarbeiter(15, "Gast", "Besucher", "NULL", "NULL", 2, "Gast1") +
           Mitarbeiter(16, "Fuchs", "Frank", "NULL", "NULL", 3) +
           Mitarbeiter(17, "Graf", "Gert", "NULL", "NULL", 3) +
           Mitarbeiter(18, "Horn", "Hans", "NULL", "NULL", 4) +
           "UPDATE MITARBEITER SET INAKTIV = 'J' WHERE MITARBEITER_ID = 14;"
           "UPDATE MITARBEITER SET GELOESCHT = 'J' WHERE MITARBEITER_ID = 17;";
}

// id, time, name, code ("" for a pass); values as the tester sends them.
QString Messung(int id, const QString& zeit, const QString& name, const QString& code)
{
    // Every row carries the same three raw readings, with the tester's leading blanks.
    // MESSWERTE_OK is 'J' exactly when the code is empty, so Messung(11, ..., " 40") stores
    // FEHLERCODE ' 40' and 'N'. Name and code are filled in one multi-argument arg call, so a
    // percent marker inside a name is not substituted again. The name is not escaped here; callers
    // pass Literal() text where needed.
    return QStringLiteral("INSERT INTO ESD_MESSWERTE_SCHUHE (ZEITSTEMPEL, MITARBEITER_ID, NAME, "
                          "MESSWERT_SCHUH_L, MESSWERT_SCHUH_R, MESSWERT_ARMBAND, FEHLERCODE, "
                          "MESSWERTE_OK) VALUES ('%1', %2, '%3', ' 0.35', ' OVR', ' 1.1', '%4', "
                          "'%5');")
        .arg(zeit)
        .arg(id)
        .arg(name, code, code.isEmpty() ? "J" : "N");
}

// On the report day, 12 fails and then passes, while 16 passes and then fails. Both count as
// passed, so any pass that day decides, whatever the order. Person 13 failed only the day before,
// so on the report day 13 is not measured.
QString Verlauf()
{
    // Each row of the receipt SELECT takes one of Brandt's failed measurements and copies its key.
    // Brandt has only one such row, so only that failure line names the station.
    return Messung(10, "2026-11-02 08:00:00", "ma10", "") +
           Messung(11, "2026-10-31 10:00:00", "ma11", "") +
           Messung(11, "2026-11-02 09:00:00", "ma11", " 40") +
           Messung(12, "2026-11-02 07:00:00", "ma12", " 8") +
           Messung(12, "2026-11-02 07:05:00", "ma12", "") +
           Messung(13, "2026-11-01 12:00:00", "ma13", " 8") +
           Messung(14, "2026-11-02 10:00:00", "ma14", " -10") +
           Messung(15, "2026-11-02 11:00:00", "Besucher Müller", " 2") +
           Messung(16, "2026-11-02 14:00:00", "ma16", "") +
           Messung(16, "2026-11-02 15:00:00", "ma16", " 32") +
           Messung(17, "2026-10-23 09:00:00", "ma17", "") +
           Messung(10, "2026-11-03 08:00:00", "ma10", " 8") +
           // The station that stored Brandt's failure says so in its receipt.
           "INSERT INTO ESD_MESSUNG_QUITTUNG (KENNUNG, MITARBEITER_ID, ZEITSTEMPEL, STATION, "
           "EMPFANGEN, MESSUNG_ID) SELECT 'b1', 11, ZEITSTEMPEL, 'halle-2', NOW(6), MESSUNG_ID "
           "FROM ESD_MESSWERTE_SCHUHE WHERE MITARBEITER_ID = 11 AND MESSWERTE_OK = 'N';";
}

// As an SQL string literal for the server's client.
QString Literal(const QString& text)
{
    // The backslash is doubled first. If the apostrophe were escaped first, its new backslash
    // would then be doubled as well, and the quote would end the literal. Example: O'Brien becomes
    // O\'Brien. CR and LF become escapes, so the statement text holds no raw line break.
    return QString(text)
        .replace("\\", "\\\\")
        .replace("'", "\\'")
        .replace("\n", "\\n")
        .replace("\r", "\\r");
}

QString BoeseFirma()
{
    // Employee 20 has no measurement and so lands among the exceptions. Guest 21 has one failure
    // stored under the hostile guest name, and the department name contains the CSV separator.
    return Testfirma::kGrunddaten +
           "INSERT INTO VORGABEN_ABTEILUNG (ABTEILUNG_ID, ABTEILUNG) VALUES (2, 'Prüf;stand');" +
           Testfirma::Mitarbeiter(20, Literal(kBoeserNachname), Literal(kBoeserVorname)) +
           Testfirma::Mitarbeiter(21, "Gast", "Besucher", "NULL", "NULL", 2, "Gast1") +
           Messung(21, "2026-11-02 11:00:00", Literal(kBoeserGast), " 2");
}

// A CSV file read back by RFC 4180: the byte-order mark, then rows of cells.
QList<QStringList> CsvLesen(const QByteArray& bytes)
{
    // Without the UTF-8 byte-order mark the result is an empty list, so any comparison with
    // expected rows fails.
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return {};
    // Only the three mark bytes are dropped before decoding.
    const QString text = QString::fromUtf8(bytes.mid(3));
    QList<QStringList> zeilen;
    QStringList zeile;
    QString zelle;
    // This is true while inside a quoted cell. There, separators, CR and LF are plain text.
    bool gequotet = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (gequotet) {
            // Inside quotes, a doubled quote stands for one quote. Example: "a""b" reads as a"b.
            if (c == '"' && i + 1 < text.size() && text.at(i + 1) == '"') {
                zelle += '"';
                ++i;
            } else if (c == '"') {
                gequotet = false;
            } else {
                zelle += c;
            }
        } else if (c == '"') {
            gequotet = true;
        } else if (c == ';') {
            zeile << zelle;
            zelle.clear();
        } else if (c == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n') {
            zeile << zelle;
            zeilen << zeile;
            zeile.clear();
            zelle.clear();
            ++i;
        } else {
            zelle += c;
        }
    }
    // Any cell still open after the loop is discarded along with its row.
    return zeilen;
}

// db/bericht-rechte.sql, run in the database the reports read.
QByteArray BerichtsRechte()
{
    // The path comes from the macro BERICHT_RECHTE. Without these grants every report test would
    // fail, so the whole run stops here instead.
    QFile rechte(BERICHT_RECHTE);
    if (!rechte.open(QIODevice::ReadOnly))
        qFatal("db/bericht-rechte.sql is missing");
    return rechte.readAll();
}

// The text of a PDF as a reader extracts it.
QString PdfText(const QString& pfad)
{
    // This runs the external pdftotext, with UTF-8 output written to standard output ("-").
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-enc", "UTF-8", pfad, "-"});
    // A timeout or an error exit yields an empty string. Every later contains check then fails and
    // prints that empty text.
    if (!pdftotext.waitForFinished() || pdftotext.exitCode() != 0)
        return QString();
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// The creation time and program version are fixed so the PDF header lines can be compared word for
// word.
const TErstellung kErstellung{QDateTime(QDate(2026, 11, 3), QTime(6, 30)),
                              "teststation-bericht 9.8"};

// The evaluation's own memo for a result line, as the measurement screen shows it.
class TMemo : public TAuswertungsZiel
{
public:
    // Every screen call is ignored except the two that carry reason texts into Zeilen.
    void Zuruecksetzen() override {}
    void BildZeigen(TBildart, bool) override {}
    void WertZeigen(TWert, const QString&) override {}
    void MemoSetzen(const QString&) override {}
    void MemoZeile(const QString& zeile) override
    {
        // Empty memo lines are skipped, so only reason texts are collected.
        if (!zeile.isEmpty())
            Zeilen << zeile;
    }
    void MemoZeigen() override {}
    // Only the first text of an error is kept, since that is the line a reason appears as.
    void FehlerZeigen(const QString& text1, const QString&, const QString&) override
    {
        Zeilen << text1;
    }
    void PeriodeSetzen(int) override {}
    void CountdownStarten() override {}
    void Speichern() override {}

    // These are the reasons in the order the evaluation produced them, compared against
    // GruendeAusFehlercode.
    QStringList Zeilen;
};

// An invalid date means no pass on record. It prints as "nie", as the expectation strings spell
// it.
QString Datum(const QDateTime& zeit)
{
    return zeit.isValid() ? zeit.toString("dd.MM.yyyy") : "nie";
}

} // namespace

// QTest runs the slots in their declaration order, with each _data slot filling the table its
// namesake runs once per row. initTestCase must finish before any of them.
class TstBericht : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void tagesbericht_data();
    void tagesbericht();
    void gruendeWieDieAuswertung_data();
    void gruendeWieDieAuswertung();
    void zeitraum();
    void nurLesen();
    void csvZurueckgelesen();
    void csvOhneFormeln_data();
    void csvOhneFormeln();
    void boeseNamenImCsv();
    void pdfText();
    void boeseNamenImPdf();
    void zeitraumPdf();
    void eigeneMesstabelle_data();
    void eigeneMesstabelle();
    void programm_data();
    void programm();

private:
    // This serves every database the tests use, including the ones eigeneMesstabelle creates per
    // row.
    TTestServer FServer;
    // This is the shared connection as the report user. It is closed in cleanupTestCase while the
    // server still runs.
    std::unique_ptr<TDBVerbindung> FVerbindung;
};

void TstBericht::initTestCase()
{
    // Both databases are filled before any user or grant exists.
    FServer.NeueDatenbank(kDatenbank);
    FServer.Sql(Personen() + Verlauf(), kDatenbank);
    FServer.NeueDatenbank(kBoeseDatenbank);
    FServer.Sql(BoeseFirma(), kBoeseDatenbank);
    // The reports read with the report user's grants only.
    FServer.Sql("CREATE USER IF NOT EXISTS 'teststation-bericht'@'%' IDENTIFIED BY 'lesen';");
    // The grant script runs only in kDatenbank. The hostile database gets no grants.
    FServer.Sql(QString::fromUtf8(BerichtsRechte()), kDatenbank);
    // This user can read the board tables but not the measurements, for the "ohne Leserecht" row
    // of programm.
    FServer.Sql("CREATE USER IF NOT EXISTS 'tst_bericht_tafel'@'%' IDENTIFIED BY 'lesen';"
                "GRANT SELECT ON VORGABEN_ABTEILUNG TO 'tst_bericht_tafel'@'%';"
                "GRANT SELECT ON MITARBEITER TO 'tst_bericht_tafel'@'%';"
                "GRANT SELECT ON KONTAKTDATEN TO 'tst_bericht_tafel'@'%';",
                kDatenbank);
    FVerbindung = std::make_unique<TDBVerbindung>();
    FVerbindung->SetServer("127.0.0.1");
    FVerbindung->SetPort(FServer.Port());
    FVerbindung->SetUsername("teststation-bericht");
    FVerbindung->SetPassword("lesen");
    FVerbindung->SetDatabase(kDatenbank);
    FVerbindung->SetConnected(true);
}

void TstBericht::cleanupTestCase()
{
    FVerbindung.reset();
}

// Each department line reads: name, employees on the board, passed, failed, not measured.
void TstBericht::tagesbericht_data()
{
    QTest::addColumn<QString>("mandant");
    // Department: employees, passed, failed, not measured.
    QTest::addColumn<QStringList>("abteilungen");
    // Each exception line reads: department, name, standing, last pass or "nie".
    QTest::addColumn<QStringList>("ausnahmen");
    QTest::addColumn<QStringList>("fehlmessungen");

    // Failures of the report day in time order. Failures from the day before and the day after are
    // absent. Under Muster GmbH, the inactive 14 is off the board, so the line shows the stored
    // measurement name and no department. Only Brandt's line has the receipt's station.
    const QStringList fehlmessungenOhne{
        "07:00|Conrad, Clara|Montage|0.35|OVR|1.1|Schuh Links: Widerstand zu hoch|",
        "09:00|Brandt, Bernd|Montage|0.35|OVR|1.1|Schuh Rechts: Widerstand zu hoch / Schuh "
        "Links: Widerstand zu hoch|halle-2",
        "10:00|ma14||0.35|OVR|1.1|Die Taste wurde zuwenig lange gedrückt!|",
        "11:00|Besucher Müller (Gast)|Montage|0.35|OVR|1.1|Handgelenkband: Widerstand zu hoch|",
        "15:00|Fuchs, Frank|Lager|0.35|OVR|1.1|Schuh Rechts: Widerstand zu hoch|"};
    QStringList fehlmessungenQuellmark = fehlmessungenOhne;
    // Index 2 is the 10:00 failure. Quellmark AG keeps the inactive Eck on the board, so the line
    // gets her name and department.
    fehlmessungenQuellmark[2] =
        "10:00|Eck, Erika|Montage|0.35|OVR|1.1|Die Taste wurde zuwenig lange gedrückt!|";

    // Muster GmbH drops inactive people but keeps deleted ones. Montage counts 10 to 13, and Lager
    // counts 16 and 17. The total is 6: passed 10, 12 and 16; failed 11; not measured 13 and 17.
    // Archiv is not listed.
    QTest::newRow("INAKTIV zählt")
        << "Muster GmbH"
        << QStringList{"Montage 4 2 1 1", "Lager 2 1 0 1", "Empfang 0 0 0 0", "Gesamt 6 3 1 2"}
        << QStringList{"Montage|Brandt, Bernd|nicht bestanden|31.10.2026",
                       "Montage|Dorn, Dieter|nicht gemessen|nie",
                       "Lager|Graf, Gert|nicht gemessen|23.10.2026"}
        << fehlmessungenOhne;
    // Quellmark AG drops deleted people instead, so Montage gains 14 and Lager loses 17. The
    // inactive department Archiv then appears with Horn as not measured, giving 7 in total.
    QTest::newRow("GELOESCHT zählt")
        << "Quellmark AG"
        << QStringList{"Montage 5 2 2 1", "Lager 1 1 0 0", "Archiv 1 0 0 1", "Empfang 0 0 0 0",
                       "Gesamt 7 3 2 2"}
        << QStringList{"Montage|Brandt, Bernd|nicht bestanden|31.10.2026",
                       "Montage|Dorn, Dieter|nicht gemessen|nie",
                       "Montage|Eck, Erika|nicht bestanden|nie",
                       "Archiv|Horn, Hans|nicht gemessen|nie"}
        << fehlmessungenQuellmark;
}

void TstBericht::tagesbericht()
{
    QFETCH(QString, mandant);
    QFETCH(QStringList, abteilungen);
    QFETCH(QStringList, ausnahmen);
    QFETCH(QStringList, fehlmessungen);

    TBerichtsdaten daten(*FVerbindung);
    const TTagesbericht bericht = TagesberichtErstellen(daten, mandant, kTag);

    QStringList zahlen;
    // The total line is appended after the departments so it goes through the same format and is
    // compared last.
    for (const TAbteilungszahlen& z : bericht.Abteilungen + QList{bericht.Summe})
        zahlen << QString("%1 %2 %3 %4 %5")
                      .arg(z.Abteilung)
                      .arg(z.Mitarbeiter)
                      .arg(z.Bestanden)
                      .arg(z.Durchgefallen)
                      .arg(z.NichtGemessen);
    QCOMPARE(zahlen, abteilungen);

    QStringList liste;
    for (const TAusnahme& a : bericht.Ausnahmen)
        liste << a.Abteilung + "|" + a.Name + "|" + Text(a.Stand) + "|" + Datum(a.LetzteBestanden);
    QCOMPARE(liste, ausnahmen);

    QStringList fehl;
    for (const TFehlmessung& f : bericht.Fehlmessungen)
        fehl << QStringList{f.Zeit.toString("hh:mm"),
                            f.Name + (f.Gast ? " (Gast)" : ""),
                            f.Abteilung,
                            f.SchuhL,
                            f.SchuhR,
                            f.Armband,
                            f.Gruende.join(" / "),
                            f.Station}
                    .join("|");
    QCOMPARE(fehl, fehlmessungen);
    // This counts the guest's one failure from the report day.
    QCOMPARE(bericht.Gastmessungen, 1);
}

void TstBericht::gruendeWieDieAuswertung_data()
{
    QTest::addColumn<QString>("code");
    // Each row is named after its code, leading blank included, as the tester sends it.
    for (const char* code : {" 40", " 1", " 255", " -10", " 64", " 0"})
        QTest::newRow(code) << code;
}

// The report decodes a stored code with the station's own function: the same texts the
// measurement screen showed for that result line.
void TstBericht::gruendeWieDieAuswertung()
{
    QFETCH(QString, code);
    TZeilenauswertung auswertung;
    auswertung.CRTrig = 1;
    TMemo memo;
    // The line is fed byte by byte exactly as received. The codes are ASCII, so the narrowing to
    // char loses nothing.
    for (const QChar c : "ERG" + code)
        auswertung.ByteAufnehmen(static_cast<char>(c.unicode()));
    auswertung.Auswerten(1, memo);
    // The stored code must keep the tester's exact text, blank included, because the report
    // decodes that stored text.
    QCOMPARE(auswertung.sMessung_Fehlercode, code);
    QCOMPARE(TZeilenauswertung::GruendeAusFehlercode(auswertung.sMessung_Fehlercode), memo.Zeilen);
}

// Three days: each day counted as the day report counts it, reasons over all failures (guests
// and people off the board included), each employee's record with "OVR" counted, not plotted.
void TstBericht::zeitraum()
{
    // Here the board is that of Muster GmbH, with six people.
    TBerichtsdaten daten(*FVerbindung);
    const TZeitraumbericht bericht =
        ZeitraumberichtErstellen(daten, "Muster GmbH", QDate(2026, 10, 31), kTag);

    QStringList tage;
    for (const TTageszahlen& t : bericht.Tage)
        tage << QString("%1 %2 %3 %4")
                    .arg(t.Tag.toString("dd.MM."))
                    .arg(t.Bestanden)
                    .arg(t.Durchgefallen)
                    .arg(t.NichtGemessen);
    // The first day has only Brandt's pass, out of six people. The second day has only Dorn's
    // failure. The report day matches the day report.
    QCOMPARE(tage, (QStringList{"31.10. 1 0 5", "01.11. 0 1 5", "02.11. 3 1 2"}));

    QStringList gruende;
    for (const TGrundzahl& g : bericht.Gruende)
        gruende << QString("%1 %2").arg(g.Grund).arg(g.Anzahl);
    // Reasons are counted over every failure in the range, including Eck's and the guest's. Schuh
    // Links counts 3: Brandt's failure names both shoes, and Conrad's and Dorn's name the left
    // one.
    QCOMPARE(gruende,
             (QStringList{"Schuh Links: Widerstand zu hoch 3", "Schuh Rechts: Widerstand zu hoch 2",
                          "Die Taste wurde zuwenig lange gedrückt! 1",
                          "Handgelenkband: Widerstand zu hoch 1"}));

    QStringList mitarbeiter;
    QStringList verlauf;
    for (const TMitarbeiterzeile& m : bericht.Mitarbeiter) {
        mitarbeiter << QString("%1 %2 %3 %4 %5 %6")
                           .arg(m.Name)
                           .arg(m.Messungen)
                           .arg(m.Bestanden)
                           .arg(m.Durchgefallen)
                           .arg(Datum(m.LetzteBestanden))
                           .arg(m.NichtNumerisch);
        for (const TVerlaufspunkt& p : m.Verlauf)
            verlauf << QString("%1 %2 %3 %4")
                           .arg(p.SchuhL.value_or(-1))
                           .arg(p.SchuhR.value_or(-1))
                           .arg(p.Armband.value_or(-1))
                           .arg(p.TextR);
    }
    // Only people on the board get a line. Adler's failure on the day after is outside the range.
    // Graf has no measurement in the range but keeps the date of his last pass. Every row has the
    // non-numeric " OVR" right shoe, so NichtNumerisch equals Messungen.
    QCOMPARE(mitarbeiter,
             (QStringList{"Adler, Anna 1 1 0 02.11.2026 1", "Brandt, Bernd 2 1 1 31.10.2026 2",
                          "Conrad, Clara 2 1 1 02.11.2026 2", "Dorn, Dieter 1 0 1 nie 1",
                          "Fuchs, Frank 2 1 1 02.11.2026 2", "Graf, Gert 0 0 0 23.10.2026 0"}));
    // The eight points are the sum of the measurements: 1+2+2+1+2+0.
    QCOMPARE(verlauf.size(), 8);
    // The non-numeric right shoe has no value, giving -1, but its raw text keeps the leading
    // blank.
    QCOMPARE(verlauf.constFirst(), QString("0.35 -1 1.1  OVR"));
}

void TstBericht::nurLesen()
{
    // The report user may neither change measurements nor read the password column. Each attempt
    // must raise EDatenbankfehler.
    TDBAbfrage aendern(*FVerbindung, "quAendern");
    aendern.SQL().Add("UPDATE ESD_MESSWERTE_SCHUHE SET MESSWERTE_OK = 'J'");
    QVERIFY_THROWS_EXCEPTION(EDatenbankfehler, aendern.ExecSQL());
    aendern.SQL().Clear();
    aendern.SQL().Add("SELECT PASSWORT FROM MITARBEITER");
    QVERIFY_THROWS_EXCEPTION(EDatenbankfehler, aendern.Open());
}

// Every table of the day report, written and read back: the same header, rows and numbers.
void TstBericht::csvZurueckgelesen()
{
    TBerichtsdaten daten(*FVerbindung);
    const QList<TTabelle> tabellen = Tabellen(TagesberichtErstellen(daten, "Muster GmbH", kTag));
    QTemporaryDir ziel;
    QVERIFY(ziel.isValid());
    for (const TTabelle& tabelle : tabellen) {
        // Csv::Schreiben returns the path of the file it wrote.
        QFile datei(Csv::Schreiben(tabelle, ziel.path()));
        QVERIFY(datei.open(QIODevice::ReadOnly));
        // The header must read back as the first row, followed by every row unchanged.
        QCOMPARE(CsvLesen(datei.readAll()), QList<QStringList>{tabelle.Spalten} + tabelle.Zeilen);
    }
    // German notation: the spreadsheet reads these as numbers.
    QCOMPARE(tabellen.at(0).Zeilen.constLast(), (QStringList{"Gesamt", "6", "3", "1", "2"}));
    // Table 2 lists the failures, and cells 4 to 6 of its first row hold the readings. They come
    // out with the blanks removed and a decimal comma.
    QCOMPARE(tabellen.at(2).Zeilen.at(0).mid(4, 3), (QStringList{"0,35", "OVR", "1,1"}));
}

void TstBericht::csvOhneFormeln_data()
{
    QTest::addColumn<QString>("zelle");
    QTest::addColumn<QString>("gelesen");
    // Cells that begin with =, +, -, @ or a tab read back with a leading apostrophe. A negative
    // number, a plain number and an = sign later in the text stay as they are.
    QTest::newRow("Formel") << "=HYPERLINK(\"x\")"
                            << "'=HYPERLINK(\"x\")";
    QTest::newRow("Plus") << "+1+1"
                          << "'+1+1";
    QTest::newRow("Minus-Text") << "-Meier"
                                << "'-Meier";
    QTest::newRow("At") << "@SUMME(A1)"
                        << "'@SUMME(A1)";
    QTest::newRow("Tabulator") << "\t=1"
                               << "'\t=1";
    QTest::newRow("negative Zahl") << "-0,3"
                                   << "-0,3";
    QTest::newRow("Zahl") << "12"
                          << "12";
    QTest::newRow("Name") << "Gäst=1"
                          << "Gäst=1";
}

// A name that begins like a formula reaches the spreadsheet as text, numbers stay numbers.
void TstBericht::csvOhneFormeln()
{
    QFETCH(QString, zelle);
    QFETCH(QString, gelesen);
    // A single table with one column and one row, so only the escaping of that cell is compared.
    const TTabelle tabelle{"t", "T", {"Name"}, {{zelle}}};
    QCOMPARE(CsvLesen(Csv::Text(tabelle)), (QList<QStringList>{{"Name"}, {gelesen}}));
}

void TstBericht::boeseNamenImCsv()
{
    TDBVerbindung verbindung;
    FServer.Verbinde(verbindung, kBoeseDatenbank);
    TBerichtsdaten daten(verbindung);
    // An empty tenant is used because the hostile database has no tenant rule under test.
    const QList<TTabelle> tabellen = Tabellen(TagesberichtErstellen(daten, QString(), kTag));
    QTemporaryDir ziel;
    QList<QList<QStringList>> gelesen;
    for (const TTabelle& tabelle : tabellen) {
        QFile datei(Csv::Schreiben(tabelle, ziel.path()));
        QVERIFY(datei.open(QIODevice::ReadOnly));
        gelesen << CsvLesen(datei.readAll());
    }
    // Row 1 of table 1 is the first exception: the not-measured employee 20. Its first two cells
    // hold the department with the separator and the full name with its line break.
    QCOMPARE(gelesen.at(1).at(1).mid(0, 2),
             (QStringList{"Prüf;stand", kBoeserNachname + ", " + kBoeserVorname}));
    // The guest's name cell holds the name character for character, CRLF included.
    QCOMPARE(gelesen.at(2).at(1).at(1), kBoeserGast);
}

void TstBericht::pdfText()
{
    TBerichtsdaten daten(*FVerbindung);
    const TTagesbericht bericht = TagesberichtErstellen(daten, "Muster GmbH", kTag);
    QTemporaryDir ziel;
    const QString pfad = ziel.filePath("tag.pdf");
    TagesberichtPdf(bericht, kErstellung, pfad);
    const QString text = PdfText(pfad);
    // The PDF text is simplified, so line breaks that the layout puts inside a phrase do not
    // matter. "Seite 1 von 1" checks that the whole day report fits on one page.
    for (const QString erwartet :
         {"Tagesbericht ESD-Prüfung", "Mandant: Muster GmbH", "Zeitraum: 02.11.2026",
          "Erstellt: 03.11.2026 06:30:00", "Programmversion: teststation-bericht 9.8",
          "Seite 1 von 1",
          "6 Mitarbeiter auf der Tafel: 3 bestanden, 1 nicht bestanden, 2 nicht gemessen",
          "Dorn, Dieter", "Graf, Gert", "23.10.2026 09:00", "Schuh Links: Widerstand zu hoch",
          "halle-2"})
        QVERIFY2(text.simplified().contains(erwartet),
                 qPrintable(erwartet + " fehlt in:\n" + text));
}

void TstBericht::boeseNamenImPdf()
{
    TDBVerbindung verbindung;
    FServer.Verbinde(verbindung, kBoeseDatenbank);
    TBerichtsdaten daten(verbindung);
    QTemporaryDir ziel;
    const QString pfad = ziel.filePath("boese.pdf");
    TagesberichtPdf(TagesberichtErstellen(daten, QString(), kTag), kErstellung, pfad);
    const QString text = PdfText(pfad);
    // A line break in a name stays a line break; every line of it arrives whole.
    const QStringList teile = (kBoeserNachname + ", " + kBoeserVorname + "\n" + kBoeserGast)
                                  .split(QRegularExpression("[\r\n]+"));
    for (const QString& teil : teile)
        QVERIFY2(text.contains(teil), qPrintable(teil + " fehlt in:\n" + text));
}

// The chart's legend and day labels come from Qt Charts drawn into the page.
void TstBericht::zeitraumPdf()
{
    TBerichtsdaten daten(*FVerbindung);
    const TZeitraumbericht bericht =
        ZeitraumberichtErstellen(daten, "Muster GmbH", QDate(2026, 10, 31), kTag);
    QTemporaryDir ziel;
    const QString pfad = ziel.filePath("zeitraum.pdf");
    ZeitraumberichtPdf(bericht, kErstellung, pfad);
    // The simplified text holds both the tables and the chart's legend and day labels, such as
    // "Nicht gemessen".
    const QString text = PdfText(pfad).simplified();
    // The sum over the three days is 1+0+3 passed, 0+1+1 failed and 5+5+2 not measured.
    for (const QString erwartet :
         {"Zeitraumbericht ESD-Prüfung", "Mandant: Muster GmbH",
          "Zeitraum: 31.10.2026 bis 02.11.2026", "Programmversion: teststation-bericht 9.8",
          "Summe über alle Tage: 4 bestanden, 2 nicht bestanden, 12 nicht gemessen",
          "Schuh Links: Widerstand zu hoch 3", "Brandt, Bernd", "31.10.2026 10:00", "01.11.",
          "Nicht gemessen"})
        QVERIFY2(text.contains(erwartet), qPrintable(erwartet + " fehlt in:\n" + text));
}

// A site's measurement table as it may be: the key under another name, or none at all. The
// failures of the day come in the order stored, with the receipt's station where a key links
// them; the tool reads such a table as the report user, and a statement the server refuses is
// reported as such, not as a refused connection.
void TstBericht::eigeneMesstabelle_data()
{
    QTest::addColumn<QString>("umbau");
    QTest::addColumn<QString>("station");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("meldung");
    // After a rename, the receipt still links to the failure through the same key values, so the
    // station stays.
    QTest::newRow("eigener Name")
        << "ALTER TABLE ESD_MESSWERTE_SCHUHE RENAME COLUMN MESSUNG_ID TO ESD_MESSWERTE_SCHUHE_ID"
        << "halle-2" << 0 << "";
    // Without the key column no receipt can be linked, so Brandt's failure shows no station.
    QTest::newRow("ohne Schlüssel") << "ALTER TABLE ESD_MESSWERTE_SCHUHE DROP COLUMN MESSUNG_ID"
                                    << "" << 0 << "";
    // The tool must stop with status 3 and pass on the server's own error number and text.
    QTest::newRow("Spalte fehlt")
        << "ALTER TABLE ESD_MESSWERTE_SCHUHE DROP COLUMN FEHLERCODE"
        << "" << 3
        << "Abfrage abgewiesen: Der Datenbankserver hat eine Abfrage des Berichts nicht "
           "ausgeführt.\nFehler 1054: Unknown column 'M.FEHLERCODE'";
}

void TstBericht::eigeneMesstabelle()
{
    QFETCH(QString, umbau);
    QFETCH(QString, station);
    QFETCH(int, status);
    QFETCH(QString, meldung);
    // Every row reuses this name and builds it afresh through NeueDatenbank.
    const QString datenbank = "TST_BERICHT_EIGENE";
    FServer.NeueDatenbank(datenbank);
    // The change runs after Verlauf, so the receipt took its key from the column before it was
    // renamed or dropped.
    FServer.Sql(Personen() + Verlauf() + umbau + ";", datenbank);
    // Grants are given after the change, on the table as it now is.
    FServer.Sql(QString::fromUtf8(BerichtsRechte()), datenbank);

    // The report is built in process only for the cases expected to succeed. The failing case runs
    // only through the tool.
    if (status == 0) {
        TDBVerbindung verbindung;
        FServer.Verbinde(verbindung, datenbank);
        TBerichtsdaten daten(verbindung);
        const TTagesbericht bericht = TagesberichtErstellen(daten, "Muster GmbH", kTag);
        QStringList fehlmessungen;
        for (const TFehlmessung& f : bericht.Fehlmessungen)
            fehlmessungen << f.Zeit.toString("hh:mm") + "|" + f.Station;
        QCOMPARE(fehlmessungen,
                 (QStringList{"07:00|", "09:00|" + station, "10:00|", "11:00|", "15:00|"}));
    }

    QTemporaryDir ziel;
    QProcess programm;
    // The password travels on standard input, not on the command line.
    programm.start(BERICHT_PROGRAMM,
                   {"--hostname", "127.0.0.1", "--port", QString::number(FServer.Port()),
                    "--username", "teststation-bericht", "--passwort-stdin", "--datenbank",
                    datenbank, "--tag", "2026-11-02", "-o", ziel.path()});
    programm.write("lesen\n");
    // Closing the channel gives the tool the end of its input after the one line.
    programm.closeWriteChannel();
    QVERIFY(programm.waitForFinished(60000));
    const QString fehler = QString::fromUtf8(programm.readAllStandardError());
    QCOMPARE(programm.exitCode(), status);
    QVERIFY2(fehler.contains(meldung), qPrintable(fehler));
    // A refused statement must never be reported as a refused connection.
    QVERIFY2(!fehler.contains("Keine Verbindung"), qPrintable(fehler));
}

// The tool's answers: files written as the report user, or a German message and the exit status
// of the other tools.
void TstBericht::programm_data()
{
    // Statuses seen here: 0 written, 1 missing output directory, 2 range too long, 3 database
    // problem.
    QTest::addColumn<QString>("verzeichnis"); // "-": a fresh temporary one
    QTest::addColumn<bool>("erreichbar");
    QTest::addColumn<QString>("benutzer");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<QStringList>("zeit");
    const QString bericht = "teststation-bericht";
    const QStringList tag{"--tag", "2026-11-02"};
    QTest::newRow("geschrieben") << "-" << true << bericht << 0 << "" << tag;
    QTest::newRow("kein Verzeichnis")
        << "/gibt/es/nicht" << true << bericht << 1 << "gibt es nicht" << tag;
    QTest::newRow("Server fort") << "-" << false << bericht << 3 << "Keine Verbindung" << tag;
    // Like the station's user: the board, but not the measurements.
    QTest::newRow("ohne Leserecht")
        << "-" << true << "tst_bericht_tafel" << 3 << "Keine Leserechte" << tag;
    // A range of exactly three years is accepted, and one more day is refused with status 2.
    QTest::newRow("drei Jahre") << "-" << true << bericht << 0 << ""
                                << QStringList{"--von", "2023-11-02", "--bis", "2026-11-02"};
    QTest::newRow("länger als drei Jahre")
        << "-" << true << bericht << 2 << "Der Zeitraum ist länger als 3 Jahre"
        << QStringList{"--von", "2023-11-01", "--bis", "2026-11-02"};
}

void TstBericht::programm()
{
    QFETCH(QString, verzeichnis);
    QFETCH(bool, erreichbar);
    QFETCH(QString, benutzer);
    QFETCH(int, status);
    QFETCH(QString, meldung);
    QFETCH(QStringList, zeit);
    QTemporaryDir ziel;
    if (verzeichnis == "-")
        verzeichnis = ziel.path();
    // A port nobody listens on: the server's own, plus one.
    const int port = erreichbar ? FServer.Port() : FServer.Port() + 1;
    QProcess programm;
    programm.start(BERICHT_PROGRAMM,
                   QStringList{"--hostname", "127.0.0.1", "--port", QString::number(port),
                               "--username", benutzer, "--passwort-stdin", "--datenbank",
                               kDatenbank, "-o", verzeichnis} +
                       zeit);
    programm.write("lesen\n");
    programm.closeWriteChannel();
    QVERIFY(programm.waitForFinished(60000));
    const QString fehler = QString::fromUtf8(programm.readAllStandardError());
    QCOMPARE(programm.exitCode(), status);
    QVERIFY2(fehler.contains(meldung), qPrintable(fehler));
    if (status == 0)
        QCOMPARE(QDir(verzeichnis).entryList(QDir::Files).size(), zeit.first() == "--tag" ? 4 : 5);
}

// QTEST_MAIN builds the application object and runs every slot of TstBericht.
QTEST_MAIN(TstBericht)
#include "tst_bericht.moc"
