// The employee import end to end: teststation-mitarbeiter as its own database user against the
// private server, read back through the contact model and the board's statements.
#include "DBAbfrage.h"
#include "DBVerbindung.h"
#include "MeldungsProtokoll.h"
#include "TafelAbfragen.h"
#include "TestServer.h"
#include "uKontakt.h"
#include "ufdmKontakt.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs the employee import program as a separate process against a fresh test database and checks
// what it leaves behind. Each test starts from a new database with the import user's grants.
// Einlesen writes the CSV into the temporary folder and starts the program with --einlesen and
// --fotos. The results are read back three ways. Stand compares checksums to prove nothing was
// written. Wert runs single queries. AufDenTafeln reads the boards through the same statements and
// contact model the station uses.
const QString kDatenbank = u"TST_MITARBEITER"_s;
const QString kBenutzer = u"teststation-mitarbeiter"_s;
// Kept as bytes because it is written raw to the program's standard input followed by a newline;
// CREATE USER takes it as Latin-1 text.
const QByteArray kKennwort = "personal";

// Reads the SQL file named by the MITARBEITER_RECHTE build macro; qFatal stops the whole run,
// since without the grants no test can connect as the import user.
QByteArray Rechte()
{
    QFile rechte(QStringLiteral(MITARBEITER_RECHTE));
    if (!rechte.open(QIODevice::ReadOnly))
        qFatal("db/mitarbeiter-rechte.sql is missing");
    return rechte.readAll();
}

// Status stays -1 when the run did not finish in time or the list could not be written, so any
// check for 0 or 1 fails.
struct TLauf
{
    int Status = -1;
    QString Ausgabe;
    QString Fehler;
};

// A phone-like photo: a gradient, so that its JPEG is not trivially small.
void Foto(const QString& pfad, QSize groesse)
{
    // Every pixel gets x % 256, y % 256 and (x + y) % 256 as its colour channels, for example
    // (300, 10) gives (44, 10, 54), so the image is not flat.
    QImage bild(groesse, QImage::Format_RGB32);
    for (int y = 0; y < bild.height(); ++y) {
        for (int x = 0; x < bild.width(); ++x)
            bild.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    }
    QVERIFY(bild.save(pfad, "JPEG", 85));
}

} // namespace

class TstMitarbeiter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void listenfaelle_data();
    void listenfaelle();
    void zweiterLaufUndRundreiseSchreibenNichts();
    void austritteUndMessdatum();
    void schluesselEinsUndAlteDatenbank();

private:
    TLauf Mitarbeiter(const QStringList& argumente) const;
    TLauf Einlesen(const QByteArray& liste, const QStringList& weitere = {}) const;
    // Checksums of every table the import may write: equal means nothing was written.
    QString Stand() const
    {
        return FServer.Sql(u"CHECKSUM TABLE MITARBEITER, KONTAKTDATEN, "
                           u"VORGABEN_ABTEILUNG, VORGABEN_ANREDE, "
                           u"VORGABEN_TITEL"_s,
                           kDatenbank);
    }
    // Trimmed so the result can be compared with bare strings such as "0" or "J".
    QString Wert(const QString& sql) const { return FServer.Sql(sql, kDatenbank).trimmed(); }
    // "Personalnummer|Nachname|Vorname|Abteilung" of everyone on the boards, loaded through the
    // contact model as the station loads a person.
    QStringList AufDenTafeln();

    // Shared by all tests; init replaces only its TST_MITARBEITER database, not the server or the
    // user.
    TTestServer FServer;
    // Holds liste.csv, the fotos folder and ausgabe.csv; init empties it before each test.
    QTemporaryDir FOrdner;
};

// The user is created once for the run; IF NOT EXISTS lets this succeed if the user is already
// there. Its rights are granted per test in init, because the database they apply to is recreated.
void TstMitarbeiter::initTestCase()
{
    QVERIFY(FOrdner.isValid());
    FServer.Sql(u"CREATE USER IF NOT EXISTS '%1'@'%' IDENTIFIED BY '%2';"_s.arg(
        kBenutzer, QString::fromLatin1(kKennwort)));
}

// Order matters: the grants script runs inside the new database, so it must come after
// NeueDatenbank. removeRecursively deletes the temporary folder itself, and mkpath recreates it
// with fotos, so photos from one data row never reach the next.
void TstMitarbeiter::init()
{
    FServer.NeueDatenbank(kDatenbank);
    FServer.Sql(QString::fromUtf8(Rechte()), kDatenbank);
    QDir(FOrdner.path()).removeRecursively();
    QVERIFY(QDir().mkpath(FOrdner.filePath(u"fotos"_s)));
}

// Connection options come first and the test's own arguments are appended after them. The password
// goes through standard input rather than the command line. Closing the write channel ends the
// program's input after that one line.
TLauf TstMitarbeiter::Mitarbeiter(const QStringList& argumente) const
{
    QProcess programm;
    programm.start(QStringLiteral(MITARBEITER_PROGRAMM),
                   QStringList{u"--hostname"_s, u"127.0.0.1"_s, u"--port"_s,
                               QString::number(FServer.Port()), u"--username"_s, kBenutzer,
                               u"--passwort-stdin"_s, u"--datenbank"_s, kDatenbank} +
                       argumente);
    programm.write(kKennwort + '\n');
    programm.closeWriteChannel();
    // Waits up to 120000 ms, two minutes; a timeout returns the default TLauf, whose Status is -1.
    if (!programm.waitForFinished(120000))
        return {};
    return {programm.exitCode(), QString::fromUtf8(programm.readAllStandardOutput()),
            QString::fromUtf8(programm.readAllStandardError())};
}

// Every call overwrites the same liste.csv; a failed or short write returns Status -1 without
// starting the program. Extra options such as --probelauf or --austritte follow --fotos.
TLauf TstMitarbeiter::Einlesen(const QByteArray& liste, const QStringList& weitere) const
{
    const QString pfad = FOrdner.filePath(u"liste.csv"_s);
    QFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly) || datei.write(liste) != liste.size())
        return {};
    datei.close();
    return Mitarbeiter(
        QStringList{u"--einlesen"_s, pfad, u"--fotos"_s, FOrdner.filePath(u"fotos"_s)} + weitere);
}

// Opens its own connection on each call and lists departments with an empty filter. For each
// department it reruns the board's employee statement, resetting the text before setting the
// Abteilung parameter. Each row is loaded by MITARBEITER_ID through the contact model.
QStringList TstMitarbeiter::AufDenTafeln()
{
    TDBVerbindung verbindung;
    FServer.Verbinde(verbindung, kDatenbank);
    TDBAbfrage abteilungen(verbindung, u"quAbteilungen"_s);
    abteilungen.SQL().SetText(Tafel::AbteilungenSql(QString()));
    abteilungen.Open();
    TDBAbfrage tafel(verbindung, u"quTafel"_s);
    TfdmKontakt kontakte(verbindung);
    TMeldungsProtokoll protokoll;
    QStringList gefunden;
    for (; !abteilungen.Eof(); abteilungen.Next()) {
        const QString abteilung = abteilungen.FieldByName(u"ABTEILUNG"_s).AsString();
        tafel.SQL().SetText(Tafel::MitarbeiterSql(QString()));
        tafel.ParamByName(u"Abteilung"_s).SetAsString(abteilung);
        tafel.Open();
        for (; !tafel.Eof(); tafel.Next()) {
            const QString id = tafel.FieldByName(u"MITARBEITER_ID"_s).AsString();
            // Key 1 must never appear on a board; this marker line makes every comparison against
            // an expected list fail if it does.
            if (id.toInt() <= 1)
                gefunden << u"Schlüssel 1 auf der Tafel"_s;
            TKontakt kontakt(kontakte);
            kontakt.Init(u"Mitarbeiter"_s);
            kontakt.Suchen(id, u"MITARBEITER_ID"_s, true);
            // A row the contact model cannot load is left out here; the protocol's texts added
            // below make such a case show up in the result.
            if (!kontakt.LadeDaten())
                continue;
            gefunden << QStringList{kontakt.Personalnummer(), kontakt.Nachname(), kontakt.Vorname(),
                                    abteilung}
                            .join(u'|');
        }
    }
    // A person the board lists but the contact model does not find brings the station's box.
    gefunden << protokoll.Texte();
    // Sorting removes any dependence on department and row order. For example,
    // "3002|Bleibt|Berta|Lager" sorts before "|Gast||Lager" because '3' comes before '|'.
    gefunden.sort();
    return gefunden;
}

// Each row gives the raw list, the photos to place, the expected boards, and part of the refusal
// message. An empty meldung means the list must be accepted.
void TstMitarbeiter::listenfaelle_data()
{
    QTest::addColumn<QByteArray>("liste");
    // Photo files to lay into the photo folder: "name" a good photo, "name!" a broken file.
    QTest::addColumn<QStringList>("fotos");
    // The boards afterwards; empty when the list is refused.
    QTest::addColumn<QStringList>("tafeln");
    // Part of the refusal's message.
    QTest::addColumn<QString>("meldung");

    QTest::newRow("Semikolon, UTF-8 mit BOM")
        << QByteArray("\xEF\xBB\xBFPersonalnummer;Nachname;Vorname;Abteilung\r\n"
                      "1001;M\xC3\xBCller;J\xC3\xBCrgen;Montage\r\n")
        << QStringList() << QStringList{u"1001|Müller|Jürgen|Montage"_s} << QString();
    QTest::newRow("Komma, Windows-1252")
        << QByteArray("Personalnummer,Nachname,Vorname,Abteilung\n"
                      "1002,Gr\xFC\xDFner,J\xF6rg,L\xF6ten\n")
        << QStringList() << QStringList{u"1002|Grüßner|Jörg|Löten"_s} << QString();
    QTest::newRow("Zeilenumbruch in Anführung, andere Reihenfolge")
        << QByteArray("abteilung;VORNAME;Nachname;Personalnummer;Kostenstelle\n"
                      "Lager;\"Eva\nMaria\";\"Meier; Schulz\";1003;4711\n")
        << QStringList() << QStringList{u"1003|Meier; Schulz|Eva\nMaria|Lager"_s} << QString();
    // The doubled quote inside the quoted field becomes one quote, and everything else must reach
    // the board exactly as written.
    QTest::newRow("feindlicher Name")
        << QByteArray("Personalnummer;Nachname;Vorname;Abteilung\n"
                      "1004;\"O\"\"Brien'); DROP TABLE MITARBEITER; --\";<b>Ann</b>;Lager\n")
        << QStringList()
        << QStringList{u"1004|O\"Brien'); DROP TABLE MITARBEITER; --|<b>Ann</b>|Lager"_s}
        << QString();
    QTest::newRow("Foto")
        << QByteArray("Personalnummer;Nachname;Vorname;Abteilung\n1005;Foto;Fred;Lager\n")
        << QStringList{u"1005.jpg"_s} << QStringList{u"1005|Foto|Fred|Lager"_s} << QString();
    QTest::newRow("Spalte fehlt") << QByteArray("Personalnummer;Nachname;Vorname\n1;A;B\n")
                                  << QStringList() << QStringList() << u"Abteilung"_s;
    QTest::newRow("Nummer doppelt")
        << QByteArray("Personalnummer;Nachname;Vorname;Abteilung\n7;A;B;Lager\n7;C;D;Lager\n")
        << QStringList() << QStringList() << u"Zeile 3"_s;
    QTest::newRow("Zeile ohne Nachname")
        << QByteArray("Personalnummer;Nachname;Vorname;Abteilung\n8;A;B;Lager\n9;;D;Lager\n")
        << QStringList() << QStringList() << u"Zeile 3"_s;
    // Row 10 is valid, yet one broken photo for row 11 refuses the whole list.
    QTest::newRow("Foto kaputt")
        << QByteArray("Personalnummer;Nachname;Vorname;Abteilung\n10;A;B;Lager\n11;C;D;Lager\n")
        << QStringList{u"11.jpg!"_s} << QStringList() << u"11.jpg"_s;
}

// Each list imported right, or refused with its message and nothing written.
void TstMitarbeiter::listenfaelle()
{
    QFETCH(QByteArray, liste);
    QFETCH(QStringList, fotos);
    QFETCH(QStringList, tafeln);
    QFETCH(QString, meldung);

    // The loop takes a copy, so chop changes only the local name and not the fetched list.
    for (QString foto : fotos) {
        const bool kaputt = foto.endsWith(u'!');
        if (kaputt)
            foto.chop(1);
        const QString pfad = FOrdner.filePath(u"fotos/"_s + foto);
        if (kaputt) {
            QFile datei(pfad);
            QVERIFY(datei.open(QIODevice::WriteOnly));
            datei.write("\xFF\xD8\xFF\xE0 kein JPEG");
        } else {
            Foto(pfad, QSize(1200, 1600));
        }
    }
    // Taken after the photos are placed and before the run, so a refused list must leave exactly
    // this checksum.
    const QString vorher = Stand();
    const TLauf lauf = Einlesen(liste);
    if (meldung.isEmpty()) {
        QVERIFY2(lauf.Status == 0, qPrintable(lauf.Fehler));
        QCOMPARE(AufDenTafeln(), tafeln);
        // Counts rows other than key 1 whose missing photo does not match the data row. With no
        // photos it counts rows that have a FOTO, and with photos it counts rows that lack one.
        // Either count must be 0.
        QCOMPARE(Wert(u"SELECT COUNT(*) FROM MITARBEITER WHERE MITARBEITER_ID > 1 AND "
                      u"(FOTO IS NULL) = %1"_s.arg(fotos.isEmpty() ? 0 : 1)),
                 u"0"_s);
    } else {
        QCOMPARE(lauf.Status, 1);
        QVERIFY2(lauf.Fehler.contains(meldung), qPrintable(lauf.Fehler));
        // Checks both the specific reason and the general statement that nothing was written.
        QVERIFY2(lauf.Fehler.contains(u"nichts geschrieben"_s), qPrintable(lauf.Fehler));
        QCOMPARE(Stand(), vorher);
    }
}

// A second import of the same list, a trial run, and --ausgeben read back all write nothing.
void TstMitarbeiter::zweiterLaufUndRundreiseSchreibenNichts()
{
    // 2001.jpg is matched by its personnel number, because row 2001 has an empty Foto column;
    // anna.png is named in the Foto column of row 2002. "Fotos: 2" shows both ways are taken.
    Foto(FOrdner.filePath(u"fotos/2001.jpg"_s), QSize(3000, 4000));
    Foto(FOrdner.filePath(u"fotos/anna.png"_s), QSize(800, 600));
    // The string is split after "\xBC" because a following "fung" would otherwise be read as more
    // hex digits of the escape.
    const QByteArray liste = "Personalnummer;Nachname;Vorname;Abteilung;Anrede;Titel;Foto;Inaktiv\n"
                             "2001;Adler;Anna;Montage;Frau;Dr.;;N\n"
                             "2002;Berg;Bernd;Montage;Herr;;anna.png;J\n"
                             "2003;Coban;Cem;Pr\xC3\xBC"
                             "fung;;;;N\n";
    // Checksums of the freshly prepared tables, before any import.
    const QString leer = Stand();
    // The trial run must report the same counts as a real run and still leave the checksums
    // unchanged.
    const TLauf probe = Einlesen(liste, {u"--probelauf"_s});
    QVERIFY2(probe.Status == 0, qPrintable(probe.Fehler));
    QVERIFY2(probe.Ausgabe.contains(u"Neu: 3\n"_s) && probe.Ausgabe.contains(u"Fotos: 2\n"_s),
             qPrintable(probe.Ausgabe));
    QCOMPARE(Stand(), leer);

    const TLauf erster = Einlesen(liste);
    QVERIFY2(erster.Status == 0, qPrintable(erster.Fehler));
    QVERIFY2(erster.Ausgabe.contains(u"Neu: 3\n"_s) && erster.Ausgabe.contains(u"Geschrieben."_s),
             qPrintable(erster.Ausgabe));
    // Row 2002 has Inaktiv J; the concatenation checks both INAKTIV and ESD_MESSUNG in one value,
    // and both must be J.
    QCOMPARE(Wert(u"SELECT CONCAT(INAKTIV, ESD_MESSUNG) FROM MITARBEITER WHERE "
                  u"PERSONALNUMMER = '2002'"_s),
             u"JJ"_s);
    const QString eingelesen = Stand();
    QVERIFY(eingelesen != leer);

    // The same list again finds all three rows unchanged and rewrites no photos, so the checksums
    // stay at the first import's value.
    const TLauf zweiter = Einlesen(liste);
    QVERIFY2(zweiter.Status == 0, qPrintable(zweiter.Fehler));
    QVERIFY2(zweiter.Ausgabe.contains(u"Unverändert: 3\n"_s) &&
                 zweiter.Ausgabe.contains(u"Fotos: 0\n"_s) &&
                 zweiter.Ausgabe.contains(u"Nichts zu schreiben"_s),
             qPrintable(zweiter.Ausgabe));
    QCOMPARE(Stand(), eingelesen);

    // The export is read back without --fotos, and it must produce nothing to write. This requires
    // the export and the import to agree on every field.
    const QString ausgabe = FOrdner.filePath(u"ausgabe.csv"_s);
    const TLauf aus = Mitarbeiter({u"--ausgeben"_s, ausgabe});
    QVERIFY2(aus.Status == 0, qPrintable(aus.Fehler));
    const TLauf zurueck = Mitarbeiter({u"--einlesen"_s, ausgabe});
    QVERIFY2(zurueck.Status == 0, qPrintable(zurueck.Fehler));
    QVERIFY2(zurueck.Ausgabe.contains(u"Nichts zu schreiben"_s), qPrintable(zurueck.Ausgabe));
    QCOMPARE(Stand(), eingelesen);
}

// Without --austritte nobody leaves; with it a leaver is gone from the board, marked deleted,
// and keeps their results and measurement date. An update never touches that date.
void TstMitarbeiter::austritteUndMessdatum()
{
    // Two people are imported, then everyone gets a measurement date and 3001 gets one shoe
    // measurement. A guest with login Gast1 and no personnel number is added in Lager.
    QVERIFY(Einlesen("Personalnummer;Nachname;Vorname;Abteilung\n"
                     "3001;Alt;Anton;Lager\n3002;Bleib;Berta;Lager\n")
                .Status == 0);
    FServer.Sql(u"UPDATE MITARBEITER SET DATUM_ESD_MESSUNG = '2026-12-01 07:00:00';"
                u"INSERT INTO ESD_MESSWERTE_SCHUHE (ZEITSTEMPEL, MITARBEITER_ID, NAME, "
                u"MESSWERTE_OK) SELECT '2026-12-01 07:00:00', MITARBEITER_ID, '3001', 'J' FROM "
                u"MITARBEITER WHERE PERSONALNUMMER = '3001';"
                // A guest account has no number and never comes from an HR list.
                u"INSERT INTO KONTAKTDATEN (NACHNAME, PLZ_ID, ANREDE_ID, TITEL_ID, "
                u"MITARBEITER) VALUES ('Gast', 1, 1, 1, 'J');"
                u"INSERT INTO MITARBEITER (KONTAKTDATEN_ID, LOGINNAME, ABTEILUNG_ID, "
                u"MA_ANG_STATUS_ID, ESD_MESSUNG) SELECT LAST_INSERT_ID(), 'Gast1', "
                u"ABTEILUNG_ID, 1, 'J' FROM VORGABEN_ABTEILUNG WHERE ABTEILUNG = 'Lager';"_s,
                kDatenbank);
    // 3001 is missing from this list, and 3002's surname changes from Bleib to Bleibt.
    const QByteArray ohneAlt = "Personalnummer;Nachname;Vorname;Abteilung\n"
                               "3002;Bleibt;Berta;Lager\n";

    const TLauf ohne = Einlesen(ohneAlt);
    QVERIFY2(ohne.Status == 0, qPrintable(ohne.Fehler));
    QVERIFY(AufDenTafeln().contains(u"3001|Alt|Anton|Lager"_s));

    const TLauf mit = Einlesen(ohneAlt, {u"--austritte"_s});
    QVERIFY2(mit.Status == 0 && mit.Ausgabe.contains(u"Austritte: 1\n"_s),
             qPrintable(mit.Ausgabe + mit.Fehler));
    // Only 3001 counts as leaving. The guest has no personnel number and stays, shown with empty
    // number and first name.
    QCOMPARE(AufDenTafeln(), (QStringList{u"3002|Bleibt|Berta|Lager"_s, u"|Gast||Lager"_s}));
    // The join counts 3001's measurements; the expected value means marked deleted, date kept and
    // one measurement still there.
    QCOMPARE(Wert(u"SELECT CONCAT(M.GELOESCHT, ' ', M.DATUM_ESD_MESSUNG, ' ', COUNT(S.MESSUNG_ID)) "
                  u"FROM MITARBEITER M JOIN ESD_MESSWERTE_SCHUHE S ON S.MITARBEITER_ID = "
                  u"M.MITARBEITER_ID WHERE M.PERSONALNUMMER = '3001' GROUP BY M.MITARBEITER_ID"_s),
             u"J 2026-12-01 07:00:00 1"_s);
    // 3002 was updated by the surname change, yet its measurement date is still the value set by
    // hand.
    QCOMPARE(Wert(u"SELECT DATUM_ESD_MESSUNG FROM MITARBEITER WHERE PERSONALNUMMER = '3002'"_s),
             u"2026-12-01 07:00:00"_s);

    // Back on the list: the same record again, not a second one.
    QVERIFY(Einlesen("Personalnummer;Nachname;Vorname;Abteilung\n3001;Alt;Anton;Lager\n"
                     "3002;Bleibt;Berta;Lager\n")
                .Status == 0);
    QVERIFY(AufDenTafeln().contains(u"3001|Alt|Anton|Lager"_s));
    // Exactly one row for 3001 proves the deleted record was reused.
    QCOMPARE(Wert(u"SELECT COUNT(*) FROM MITARBEITER WHERE PERSONALNUMMER = '3001'"_s), u"1"_s);
}

// A real person under key 1 is named and left alone; a database without the key-1 rows is
// refused with the fix.
void TstMitarbeiter::schluesselEinsUndAlteDatenbank()
{
    // Replaces the key-1 row with a real person, 4001, whose contact data has key 900.
    FServer.Sql(
        u"DELETE FROM MITARBEITER WHERE MITARBEITER_ID = 1;"
        u"INSERT INTO KONTAKTDATEN (KONTAKTDATEN_ID, NACHNAME, VORNAME, PLZ_ID, ANREDE_ID, "
        u"TITEL_ID, MITARBEITER) VALUES (900, 'Erster', 'Otto', 1, 1, 1, 'J');"
        u"INSERT INTO MITARBEITER (MITARBEITER_ID, KONTAKTDATEN_ID, PERSONALNUMMER, "
        u"ABTEILUNG_ID, MA_ANG_STATUS_ID, ESD_MESSUNG) VALUES (1, 900, '4001', 1, 1, 'J');"_s,
        kDatenbank);
    const TLauf lauf =
        Einlesen("Personalnummer;Nachname;Vorname;Abteilung\n4001;Erster;Otto;Lager\n");
    QVERIFY2(lauf.Status == 0, qPrintable(lauf.Fehler));
    QVERIFY2(lauf.Ausgabe.contains(u"Schlüssel 1 (Erster, Otto, Personalnummer 4001)"_s),
             qPrintable(lauf.Ausgabe));
    // The expected list has no key-1 marker line, so the person under key 1 is not listed with
    // that key.
    QCOMPARE(AufDenTafeln(), QStringList{u"4001|Erster|Otto|Lager"_s});
    QCOMPARE(Wert(u"SELECT NACHNAME FROM KONTAKTDATEN WHERE KONTAKTDATEN_ID = 900"_s), u"Erster"_s);

    // Removing PLZ key 1 makes the database lack a key-1 row, which the import must refuse before
    // writing anything.
    FServer.Sql(u"DELETE FROM PLZ WHERE PLZ_ID = 1"_s, kDatenbank);
    const QString vorher = Stand();
    const TLauf alt = Einlesen("Personalnummer;Nachname;Vorname;Abteilung\n4002;Neu;Nina;Lager\n");
    QCOMPARE(alt.Status, 1);
    QVERIFY2(alt.Fehler.contains(u"Schlüssel 1 („keine“) in PLZ"_s), qPrintable(alt.Fehler));
    QCOMPARE(Stand(), vorher);
}

QTEST_GUILESS_MAIN(TstMitarbeiter)
#include "tst_mitarbeiter.moc"
