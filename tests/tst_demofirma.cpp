// The demo company: generated without a database, then written into a private server the way the
// demo does (its employee list through teststation-mitarbeiter, then the rest) and read back
// through the station's own statements.
#include "Anlegen.h"
#include "Aufruf.h"
#include "Auswertung.h"
#include "Avatar.h"
#include "Buchung.h"
#include "DBAbfrage.h"
#include "DBVerbindung.h"
#include "Demofirma.h"
#include "KontaktSuche.h"
#include "Liste.h"
#include "Messzyklus.h"
#include "Pruefgeraet.h"
#include "Tafel.h"
#include "TestServer.h"
#include "uFehler.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <map>

using namespace Demofirma;

namespace {

// Name of the shared database that initTestCase fills; Wert uses it by default, and
// zeilenWieVonDerStation deletes its own rows from it again.
const QString kDatenbank = "DEMO";
// Station rows written by the test itself carry this key, which no generated person has.
constexpr int kStationsZeilen = 9999;
// The import's own database user, as the demo sets it up.
const QString kImportBenutzer = "teststation-mitarbeiter";
// initTestCase creates the import user with this password, and Einlesen writes it, followed by a
// newline, to the program's standard input.
const QByteArray kImportKennwort = "personal";

// Maps a flag to the letters J and N, the same letters the SQL in this file compares against, as
// in MESSWERTE_OK = 'J'.
QString Jn(bool wert)
{
    return wert ? "J" : "N";
}

// Joins the tester's fields in the order left shoe, right shoe, wrist strap, error code, then the
// pass flag.
QString Werte(const TMesswerte& w)
{
    return QStringList{w.Schuh_L, w.Schuh_R, w.Armband, w.Fehlercode, Jn(w.Ok)}.join('|');
}

// Everything that does not move with the clock.
QStringList Personen(const TFirma& firma)
{
    // Departments come first, then people, so comparing two results checks both content and order.
    // Notes, the last measurement date and the measurements are left out.
    QStringList zeilen;
    for (const TAbteilung& a : firma.Abteilungen)
        zeilen << QString("%1|%2|%3").arg(a.Name, Jn(a.Inaktiv), Jn(a.Geloescht));
    for (const TPerson& p : firma.Personen) {
        // The fifth-from-last field packs four flags into one string, for example "NJNN" for an
        // employee who is measured and neither inactive nor deleted.
        zeilen << QStringList{p.Abteilung,
                              p.Anrede,
                              p.Titel,
                              p.Status,
                              p.Vorname,
                              p.Nachname,
                              p.Personalnummer,
                              p.Loginname,
                              p.Strasse,
                              p.Plz,
                              p.Ort,
                              p.Telefon,
                              p.Email,
                              p.Geburtstag.toString(Qt::ISODate),
                              Jn(p.Gast) + Jn(p.EsdMessung) + Jn(p.Inaktiv) + Jn(p.Geloescht),
                              QString::number(p.Merkmal)}
                      .join('|');
    }
    return zeilen;
}

// Adds, for each person, the parts that depend on the clock: the notes, the last measurement date
// and each measurement on its own indented line. Two companies with equal descriptions were
// generated with the same seed and time.
QStringList Beschreibung(const TFirma& firma)
{
    QStringList zeilen = Personen(firma);
    for (const TPerson& p : firma.Personen) {
        zeilen << p.Loginname + " " + p.Anmerkungen + " " + p.DatumEsdMessung.toString(Qt::ISODate);
        for (const TMessung& m : p.Messungen)
            zeilen << "  " + m.Zeitstempel.toString(Qt::ISODate) + "|" + m.Name + "|" +
                          Werte(m.Werte);
    }
    return zeilen;
}

// The board's departments: members of the station's board, hidden or gone.
bool AufDerTafel(const TFirma& firma, const TPerson& p)
{
    const TAbteilung& a = firma.AbteilungVon(p);
    // A person counts only if measured at all and not a guest, and only if the department is
    // neither inactive nor deleted.
    return p.EsdMessung && !p.Gast && !a.Inaktiv && !a.Geloescht;
}

// Mean difference per colour channel of two pictures of one size.
double Abstand(const QImage& a, const QImage& b)
{
    // The loops run over a's size, so b must be at least as large. The result lies between 0 and
    // 255; two pictures that differ only by 6 in red on every pixel give 6 / 3 = 2.
    double summe = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            summe += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                     std::abs(qBlue(p) - qBlue(q));
        }
    }
    return summe / (3.0 * a.width() * a.height());
}

} // namespace

// Result of one run of the import program. Status starts at -1, so a run that times out, which
// returns a default TLauf, fails every check for exit code 0.
struct TLauf
{
    int Status = -1;
    QString Ausgabe;
};

// QtTest runs these slots in declaration order. initTestCase fills DEMO once, and the slots from
// tafeln to fotosWieGezeichnet read it through FVerbindung. nurNachDemEinlesen and aufruf build
// databases of their own.
class TstDemofirma : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void gleicheSaatGleicheFirma();
    void zeiten_data();
    void zeiten();
    void portraets();

    void tafeln_data();
    void tafeln();
    void kontaktsucheFindetJeden();
    void messdatumIstNeuesteBestandeneMessung();
    void zeilenWieVonDerStation();
    void fotosWieGezeichnet();

    void nurNachDemEinlesen_data();
    void nurNachDemEinlesen();
    void aufruf();

private:
    // Runs raw SQL on the server and trims the printed result. A query that returns no rows gives
    // an empty string, which nurNachDemEinlesen reads as "no duplicates".
    QString Wert(const QString& sql, const QString& datenbank = kDatenbank) const
    {
        return FServer.Sql(sql, datenbank).trimmed();
    }
    // A new database in which the import's user may write.
    void NeueDatenbank(const QString& datenbank) const;
    // teststation-mitarbeiter as its own user on the list in verzeichnis, as the demo runs it.
    TLauf Einlesen(const QString& datenbank, const QString& verzeichnis) const;
    // Login names of the employees the measurement screen's search finds (any term, any key).
    QSet<QString> Gefunden(TDBVerbindung& verbindung) const;
    // CHECKSUM TABLE over every table the filling step touches. Equal results before and after a
    // refused run show that it changed nothing.
    QString Pruefsummen(const QString& datenbank) const;

    TTestServer FServer;
    TDBVerbindung FVerbindung;
    // The clock time used to generate FFirma. The board test compares it against today's date.
    QDateTime FJetzt;
    TFirma FFirma;
    // Holds the list file and the photos. It must exist until the import program has read them.
    QTemporaryDir FListe;
};

void TstDemofirma::initTestCase()
{
    // The import user must exist before NeueDatenbank runs the rights script.
    FServer.Sql(QString("CREATE USER IF NOT EXISTS '%1'@'%' IDENTIFIED BY '%2';")
                    .arg(kImportBenutzer, QString::fromLatin1(kImportKennwort)));
    // The steps must run in this order: database, connection, company, list on disk, external
    // import, then Ergaenzen writes the rest through FVerbindung.
    NeueDatenbank(kDatenbank);
    FServer.Verbinde(FVerbindung, kDatenbank);
    // The real clock is used, so later checks against QDateTime::currentDateTime() and
    // FJetzt.date() hold for this company.
    FJetzt = QDateTime::currentDateTime();
    FFirma = Erzeuge(kStandardSaat, FJetzt);
    QVERIFY(FListe.isValid());
    ListeSchreiben(FFirma, FListe.path());
    const TLauf lauf = Einlesen(kDatenbank, FListe.path());
    QVERIFY2(lauf.Status == 0, qPrintable(lauf.Ausgabe));
    Ergaenzen(FVerbindung, FFirma);
    // Ergaenzen must not leave a transaction open on the shared connection.
    QVERIFY(!FVerbindung.InTransaction());
}

void TstDemofirma::cleanupTestCase()
{
    FVerbindung.SetConnected(false);
}

void TstDemofirma::NeueDatenbank(const QString& datenbank) const
{
    FServer.NeueDatenbank(datenbank);
    // MITARBEITER_RECHTE is a path supplied at build time. Without the file, qFatal ends the whole
    // test program, not just this slot.
    QFile rechte(QStringLiteral(MITARBEITER_RECHTE));
    if (!rechte.open(QIODevice::ReadOnly))
        qFatal("db/mitarbeiter-rechte.sql is missing");
    FServer.Sql(QString::fromUtf8(rechte.readAll()), datenbank);
}

// The output channels are merged, so Ausgabe holds the program's error messages too. Closing the
// write channel after the password line gives the program end of input. After 120 s the run counts
// as failed, with Status -1.
TLauf TstDemofirma::Einlesen(const QString& datenbank, const QString& verzeichnis) const
{
    QProcess programm;
    programm.setProcessChannelMode(QProcess::MergedChannels);
    programm.start(QStringLiteral(MITARBEITER_PROGRAMM),
                   {"--hostname", "127.0.0.1", "--port", QString::number(FServer.Port()),
                    "--username", kImportBenutzer, "--passwort-stdin", "--datenbank", datenbank,
                    "--einlesen", verzeichnis + "/" + kListe, "--fotos",
                    verzeichnis + "/" + kFotos});
    programm.write(kImportKennwort + '\n');
    programm.closeWriteChannel();
    if (!programm.waitForFinished(120000))
        return {};
    return {programm.exitCode(), QString::fromUtf8(programm.readAll())};
}

QSet<QString> TstDemofirma::Gefunden(TDBVerbindung& verbindung) const
{
    // Builds the search from its three SQL pieces, tables, filter and sort order, in the order
    // they are added. Collecting into a set makes duplicates and row order irrelevant.
    TDBAbfrage qu(verbindung, "quSuche");
    qu.SQL().Add(KontaktSuche::Tabellen("Mitarbeiter"));
    qu.SQL().Add(KontaktSuche::Filter("Mitarbeiter", false));
    qu.SQL().Add(KontaktSuche::Sortierung("NACHNAME", true));
    qu.Open();
    QSet<QString> logins;
    for (; !qu.Eof(); qu.Next())
        logins.insert(qu.FieldByName("LOGINNAME").AsString());
    return logins;
}

QString TstDemofirma::Pruefsummen(const QString& datenbank) const
{
    return FServer.Sql("CHECKSUM TABLE MITARBEITER, KONTAKTDATEN, ESD_MESSWERTE_SCHUHE, "
                       "VORGABEN_ABTEILUNG, VORGABEN_ANREDE, VORGABEN_TITEL, "
                       "VORGABEN_MA_ANG_STATUS, PLZ, LAENDER",
                       datenbank);
}

void TstDemofirma::gleicheSaatGleicheFirma()
{
    // A fixed time makes generation repeatable, so two calls must describe the same company down
    // to every measurement.
    const QDateTime jetzt(QDate(2025, 3, 12), QTime(14, 5, 30));
    const TFirma firma = Erzeuge(kStandardSaat, jetzt);
    QCOMPARE(Beschreibung(Erzeuge(kStandardSaat, jetzt)), Beschreibung(firma));
    // People and portraits stay when the clock moves on; another seed is another company.
    QCOMPARE(Personen(Erzeuge(kStandardSaat, jetzt.addDays(3))), Personen(firma));
    QVERIFY(Personen(Erzeuge(kStandardSaat + 1, jetzt)) != Personen(firma));

    // Only non-guests must match: lower-case letters optionally followed by digits, for example
    // "mmueller2".
    const QRegularExpression kAsciiLogin("^[a-z]+[0-9]*$");
    QSet<QString> namen, logins;
    QSet<quint32> merkmale;
    bool umlaute = false;
    for (const TPerson& p : firma.Personen) {
        const QString name = p.Vorname + " " + p.Nachname;
        QVERIFY2(!namen.contains(name), qPrintable(name));
        // Logins are compared in lower case, so two logins that differ only in case also fail.
        QVERIFY2(!logins.contains(p.Loginname.toLower()), qPrintable(p.Loginname));
        namen.insert(name);
        logins.insert(p.Loginname.toLower());
        // The station treats exactly the logins beginning with "Gast" as guests.
        QCOMPARE(p.Loginname.startsWith("Gast"), p.Gast);
        if (!p.Gast) {
            QVERIFY2(kAsciiLogin.match(p.Loginname).hasMatch(), qPrintable(p.Loginname));
            QVERIFY(p.Foto);
            // Each non-guest's Merkmal is unique. portraets checks that the pictures drawn from
            // these values differ from one another.
            QVERIFY(!merkmale.contains(p.Merkmal));
            merkmale.insert(p.Merkmal);
        }
        // At least one name in the company must contain an umlaut or ß.
        umlaute = umlaute || name.contains(QRegularExpression("[äöüÄÖÜß]"));
    }
    QVERIFY(umlaute);
}

void TstDemofirma::zeiten_data()
{
    QTest::addColumn<QDateTime>("jetzt");
    QTest::newRow("Mittwochnachmittag") << QDateTime(QDate(2025, 3, 12), QTime(14, 5, 30));
    QTest::newRow("Montag kurz nach Mitternacht") << QDateTime(QDate(2025, 3, 10), QTime(0, 0, 30));
    QTest::newRow("vor der Frühschicht") << QDateTime(QDate(2025, 3, 11), QTime(5, 59, 59, 900));
    QTest::newRow("Sonntag") << QDateTime(QDate(2025, 3, 16), QTime(10, 0));
    QTest::newRow("Jahreswechsel") << QDateTime(QDate(2026, 1, 1), QTime(7, 30));
}

void TstDemofirma::zeiten()
{
    QFETCH(QDateTime, jetzt);
    const TFirma firma = Erzeuge(kStandardSaat, jetzt);
    const QDate heute = jetzt.date();
    const QDateTime mitternacht(heute, QTime(0, 0));
    // Measurements end at least a minute before now, but never before midnight. On "Montag kurz
    // nach Mitternacht", now minus 60 s is Sunday 23:59:30, so the bound becomes Monday 00:00.
    const QDateTime spaetestens = std::max(mitternacht, jetzt.addSecs(-60));
    // Steps back day by day, counting only Monday to Friday, until kArbeitstage working days are
    // counted. With two working days from Monday 10 March: Sunday and Saturday do not count,
    // Friday is 1 and Thursday is 2, so the result is Thursday 6 March.
    QDate aeltester = heute;
    for (int tage = 0; tage < kArbeitstage;) {
        aeltester = aeltester.addDays(-1);
        tage += aeltester.dayOfWeek() <= 5 ? 1 : 0;
    }

    int tafel = 0, heuteGemessen = 0, nie = 0, fehler = 0;
    for (const TPerson& p : firma.Personen) {
        const QString wer = p.Loginname;
        QDateTime vorige;
        QDateTime letzteBestandene;
        for (size_t i = 0; i < p.Messungen.size(); ++i) {
            const TMessung& m = p.Messungen[i];
            QVERIFY2(m.Zeitstempel > vorige, qPrintable(wer));
            QVERIFY2(m.Zeitstempel <= spaetestens, qPrintable(wer));
            // Timestamps carry whole seconds only.
            QCOMPARE(m.Zeitstempel.time().msec(), 0);
            const QDate tag = m.Zeitstempel.date();
            // A measurement falls on today or on a weekday no older than aeltester, so a weekend
            // measurement is allowed only when today is that weekend day.
            QVERIFY2(tag == heute || (tag.dayOfWeek() <= 5 && tag >= aeltester), qPrintable(wer));
            // Guests are never measured today.
            QVERIFY2(!p.Gast || tag < heute, qPrintable(wer));
            // An employee's measurement carries the login as its name, and a guest's never does.
            QCOMPARE(m.Name == p.Loginname, !p.Gast);
            // A measurement passes exactly when it has no error code.
            QCOMPARE(m.Werte.Ok, m.Werte.Fehlercode.isEmpty());
            if (m.Werte.Ok) {
                letzteBestandene = m.Zeitstempel;
            } else {
                // A failed attempt is followed by a pass minutes later.
                ++fehler;
                // A failed measurement is never a person's last one. The next one passes and comes
                // at most 600 s, ten minutes, later.
                QVERIFY2(i + 1 < p.Messungen.size() && p.Messungen[i + 1].Werte.Ok,
                         qPrintable(wer));
                QVERIFY2(m.Zeitstempel.secsTo(p.Messungen[i + 1].Zeitstempel) <= 600,
                         qPrintable(wer));
            }
            vorige = m.Zeitstempel;
        }
        // The stored measurement date is the newest passing timestamp, or an invalid date if
        // nothing passed.
        QCOMPARE(p.DatumEsdMessung, letzteBestandene);
        if (!p.EsdMessung)
            QVERIFY(p.Messungen.empty());
        if (!AufDerTafel(firma, p))
            continue;
        ++tafel;
        if (!p.DatumEsdMessung.isValid())
            ++nie;
        else if (p.DatumEsdMessung.date() == heute)
            ++heuteGemessen;
        else
            QVERIFY2(p.DatumEsdMessung.date().daysTo(heute) <= 20, qPrintable(wer));
    }
    // Between 30 % and 50 % of the board must have been measured today, compared in integers. With
    // 60 on the board, 18 to 30 must be measured today.
    QVERIFY2(heuteGemessen * 10 >= tafel * 3 && heuteGemessen * 10 <= tafel * 5,
             qPrintable(QString("%1 von %2 heute gemessen").arg(heuteGemessen).arg(tafel)));
    // The company must contain at least one board member never measured and at least one failed
    // attempt.
    QVERIFY(nie > 0);
    QVERIFY(fehler > 0);
}

void TstDemofirma::portraets()
{
    // On a 48 × 60 tile, every pair of portraits is compared, and even the closest pair must
    // differ by more than 3 per channel.
    const QSize klein(48, 60);
    std::vector<QImage> bilder;
    for (const TPerson& p : FFirma.Personen) {
        if (p.Foto)
            bilder.push_back(Avatar::Zeichne(p.Merkmal, klein));
    }
    // Every two people tell apart on a small tile.
    double kleinster = 1e9;
    for (size_t i = 0; i < bilder.size(); ++i) {
        for (size_t j = i + 1; j < bilder.size(); ++j)
            kleinster = std::min(kleinster, Abstand(bilder[i], bilder[j]));
    }
    QVERIFY2(kleinster > 3, qPrintable(QString::number(kleinster)));

    // Checks the first person's value and the two extremes 0 and 0xffffffff. Jpeg must give
    // identical bytes on every call, a JPEG image of 480 × 600.
    for (const quint32 merkmal : {FFirma.Personen.front().Merkmal, 0u, 0xffffffffu}) {
        QByteArray jpeg = Avatar::Jpeg(merkmal);
        QCOMPARE(Avatar::Jpeg(merkmal), jpeg);
        QBuffer puffer(&jpeg);
        QImageReader leser(&puffer);
        QCOMPARE(leser.format(), QByteArray("jpeg"));
        QCOMPARE(leser.size(), QSize(480, 600));
        const QImage bild = leser.read();
        // Decoded, the photo is the drawing up to JPEG's losses.
        QVERIFY(Abstand(bild.convertToFormat(QImage::Format_RGB32), Avatar::Zeichne(merkmal)) < 3);
    }
}

void TstDemofirma::tafeln_data()
{
    // Each expected entry is "department:count". The list is compared as a whole, so order matters
    // too.
    QTest::addColumn<QString>("mandant");
    QTest::addColumn<QStringList>("tafeln");
    const QStringList sichtbar{"Fertigung SMD:32",    "Montage:14",           "Prüffeld:9",
                               "Lager und Versand:8", "Qualitätssicherung:7", "Besucher:4"};
    // Here the inactive department is missing. In the next row it appears as "Instandhaltung:3".
    QTest::newRow("Mandant filtert inaktive") << QString("Muster GmbH") << sichtbar;
    // Departments in the order of their keys: the list's from the import, then the others.
    QTest::newRow("Mandant filtert gelöschte")
        << QString("Quellmark AG")
        << QStringList{"Fertigung SMD:32",    "Montage:14",           "Prüffeld:9",
                       "Lager und Versand:8", "Qualitätssicherung:7", "Instandhaltung:3",
                       "Besucher:4"};
}

void TstDemofirma::tafeln()
{
    QFETCH(QString, mandant);
    QFETCH(QStringList, tafeln);
    TDBAbfrage abteilungen(FVerbindung, "quAbteilungen");
    // Lists the departments for the client, then runs the board's employee query once per
    // department, with the department name as its parameter.
    abteilungen.SQL().Add(Tafel::AbteilungenSql(mandant));
    abteilungen.Open();
    QStringList gesehen;
    for (; !abteilungen.Eof(); abteilungen.Next()) {
        const QString name = abteilungen.FieldByName("ABTEILUNG").AsString();
        TDBAbfrage tafel(FVerbindung, "quTafel");
        tafel.SQL().Add(Tafel::MitarbeiterSql(mandant));
        tafel.ParamByName("Abteilung").SetAsString(name);
        tafel.Open();
        gesehen << name + ":" + QString::number(tafel.RecordCount());
        for (; !tafel.Eof(); tafel.Next()) {
            const bool gast = tafel.FieldByName("LOGINNAME").AsString().startsWith("Gast");
            // Guests appear on the Besucher board and only there.
            QCOMPARE(gast, name == "Besucher");
        }
    }
    QCOMPARE(gesehen, tafeln);
}

void TstDemofirma::kontaktsucheFindetJeden()
{
    // The measurement screen loads a tapped person through this search; the inner joins with
    // every lookup hide anyone whose keys point nowhere.
    QSet<QString> erwartet;
    // Deleted employees must not be found. Everyone else must be found.
    for (const TPerson& p : FFirma.Personen) {
        if (!p.Geloescht)
            erwartet.insert(p.Loginname);
    }
    QCOMPARE(Gefunden(FVerbindung), erwartet);

    // Everyone as generated, whether the import or the demo wrote the value.
    QStringList erwarteteZeilen;
    for (const TPerson& p : FFirma.Personen) {
        erwarteteZeilen << QStringList{p.Loginname, p.Personalnummer, p.Anrede, p.Titel, p.Vorname,
                                       p.Nachname, p.Abteilung, p.Status, p.Strasse, p.Plz, p.Ort,
                                       p.Telefon, p.Email,
                                       // The writer's stand-in for no date.
                                       p.Geburtstag.isValid() ? p.Geburtstag.toString(Qt::ISODate)
                                                              : QString("1000-01-01"),
                                       Jn(p.EsdMessung) + Jn(p.Inaktiv) + Jn(p.Geloescht),
                                       p.Anmerkungen}
                               .join('|');
    }
    TDBAbfrage qu(FVerbindung, "quZeilen");
    // CONCAT_WS skips NULL; an empty value and NULL both count as empty here.
    qu.SQL().Add("SELECT CONCAT_WS('|', M.LOGINNAME, COALESCE(M.PERSONALNUMMER, ''), ANREDE, "
                 "TITEL, COALESCE(K.VORNAME, ''), K.NACHNAME, A.ABTEILUNG, MA_ANG_STATUS, "
                 "COALESCE(K.STRASSE1, ''), PLZ, ORT, COALESCE(K.TEL_G1, ''), "
                 "COALESCE(K.EMAIL_G, ''), K.GEBURTSTAG, CONCAT(M.ESD_MESSUNG, M.INAKTIV, "
                 "M.GELOESCHT), COALESCE(M.ANMERKUNGEN, '')) AS ZEILE FROM MITARBEITER M "
                 "JOIN KONTAKTDATEN K USING (KONTAKTDATEN_ID) JOIN VORGABEN_ANREDE USING "
                 "(ANREDE_ID) JOIN VORGABEN_TITEL USING (TITEL_ID) JOIN VORGABEN_MA_ANG_STATUS "
                 "USING (MA_ANG_STATUS_ID) JOIN VORGABEN_ABTEILUNG A USING (ABTEILUNG_ID) JOIN "
                 "PLZ USING (PLZ_ID)");
    qu.Open();
    QStringList zeilen;
    for (; !qu.Eof(); qu.Next())
        zeilen << qu.FieldByName("ZEILE").AsString();
    zeilen.sort();
    erwarteteZeilen.sort();
    QCOMPARE(zeilen, erwarteteZeilen);
}

void TstDemofirma::messdatumIstNeuesteBestandeneMessung()
{
    // The null-safe <=> counts a NULL date with no passing row as equal, so the count is 0 only if
    // every date matches its newest passing measurement.
    QCOMPARE(Wert("SELECT COUNT(*) FROM MITARBEITER m WHERE NOT (m.DATUM_ESD_MESSUNG <=> "
                  "(SELECT MAX(w.ZEITSTEMPEL) FROM ESD_MESSWERTE_SCHUHE w WHERE "
                  "w.MITARBEITER_ID = m.MITARBEITER_ID AND w.MESSWERTE_OK = 'J'))"),
             QString("0"));
    // Among employees with keys above 1, at least one was never measured.
    QVERIFY(Wert("SELECT COUNT(*) FROM MITARBEITER WHERE DATUM_ESD_MESSUNG IS NULL AND "
                 "MITARBEITER_ID > 1")
                .toInt() > 0);
    // Every generated measurement is stored exactly once.
    QCOMPARE(Wert("SELECT COUNT(*) FROM ESD_MESSWERTE_SCHUHE").toInt(), FFirma.Messungszahl());

    TDBAbfrage qu(FVerbindung, "quNeueste");
    qu.SQL().Add("SELECT MAX(ZEITSTEMPEL) AS NEUESTE FROM ESD_MESSWERTE_SCHUHE");
    qu.Open();
    const QDateTime neueste = qu.FieldByName("NEUESTE").AsVariant().toDateTime();
    QVERIFY(neueste.isValid());
    // No stored measurement may lie in the future.
    QVERIFY2(neueste <= QDateTime::currentDateTime(), qPrintable(neueste.toString(Qt::ISODate)));

    // The board shows green whoever passed today.
    TDBAbfrage tafel(FVerbindung, "quTafel");
    // An empty client; in Fertigung SMD, some but not all must show green.
    tafel.SQL().Add(Tafel::MitarbeiterSql(QString()));
    tafel.ParamByName("Abteilung").SetAsString("Fertigung SMD");
    tafel.Open();
    int gruen = 0;
    for (; !tafel.Eof(); tafel.Next())
        gruen +=
            Tafel::AmTagGemessen(tafel.FieldByName("DATUM_ESD_MESSUNG").AsString(), FJetzt.date());
    QVERIFY(gruen > 0 && gruen < tafel.RecordCount());
}

void TstDemofirma::zeilenWieVonDerStation()
{
    // Every kind of generated row, compared with the row the station itself records for the
    // same tester lines.
    QSet<QString> generiert;
    QSet<QString> codes;
    TDBAbfrage qu(FVerbindung, "quZeilen");
    // Collects every distinct combination of stored values, plus the error codes that occur.
    qu.SQL().Add("SELECT DISTINCT MESSWERT_SCHUH_L, MESSWERT_SCHUH_R, MESSWERT_ARMBAND, "
                 "FEHLERCODE, MESSWERTE_OK FROM ESD_MESSWERTE_SCHUHE");
    qu.Open();
    for (; !qu.Eof(); qu.Next()) {
        QStringList werte;
        for (int i = 0; i < qu.FieldCount(); ++i)
            werte << qu.Fields(i).AsString();
        generiert.insert(werte.join('|'));
        // Field 3 is FEHLERCODE, which is empty for passing rows.
        if (!werte[3].isEmpty())
            codes.insert(werte[3].trimmed());
    }
    QVERIFY(!codes.isEmpty());

    QList<QList<QByteArray>> szenarien{Pruefgeraet::Bestanden(),
                                       Pruefgeraet::Ueberlauf(Pruefgeraet::TTeil::SchuhLinks),
                                       Pruefgeraet::Ueberlauf(Pruefgeraet::TTeil::SchuhRechts),
                                       Pruefgeraet::Ueberlauf(Pruefgeraet::TTeil::Armband)};
    // Each error code found produces one scenario in which the tester reports that code.
    for (const QString& code : codes)
        szenarien << Pruefgeraet::Durchgefallen(code.toInt());
    // The station's own cycle, from the tester's bytes to the stored row.
    TDBAbfrage quBuchen(FVerbindung, "quBuchen");
    TBuchung buchung(quBuchen);
    TOhneAnzeige anzeige;
    TMesszyklus zyklus(
        anzeige, [&buchung](const TBuchungswerte& werte) { return buchung.Speichern(werte); });
    // Rows the station writes here are booked under kStationsZeilen, which no generated person
    // uses, so they can be read apart and removed.
    zyklus.SetzePerson(QString::number(kStationsZeilen), [] { return QString("station"); });
    for (const QList<QByteArray>& zeilen : szenarien) {
        // Resets the values so one scenario's readings do not carry into the next.
        zyklus.Auswertung.WerteZuruecksetzen();
        zyklus.Empfangen(Pruefgeraet::Gerahmt(zeilen, Pruefgeraet::TRahmen::CR));
        QVERIFY(zyklus.LetztesErgebnis().Gespeichert);
    }
    qu.SQL().Clear();
    qu.SQL().Add("SELECT CONCAT_WS('|', MESSWERT_SCHUH_L, MESSWERT_SCHUH_R, MESSWERT_ARMBAND, "
                 "FEHLERCODE, MESSWERTE_OK) AS ZEILE FROM ESD_MESSWERTE_SCHUHE WHERE "
                 "MITARBEITER_ID = :Id");
    qu.ParamByName("Id").SetAsString(QString::number(kStationsZeilen));
    qu.Open();
    QSet<QString> station;
    for (; !qu.Eof(); qu.Next())
        station.insert(qu.FieldByName("ZEILE").AsString());
    // Removes the station's rows from both tables, so the following slots see only generated rows.
    FServer.Sql("DELETE FROM ESD_MESSWERTE_SCHUHE WHERE MITARBEITER_ID = " +
                    QString::number(kStationsZeilen) +
                    "; DELETE FROM ESD_MESSUNG_QUITTUNG WHERE MITARBEITER_ID = " +
                    QString::number(kStationsZeilen),
                kDatenbank);

    // Every generated combination must be one the station itself records. The message lists the
    // ones it does not.
    QVERIFY2(station.contains(generiert), qPrintable((generiert - station).values().join(", ")));
}

void TstDemofirma::fotosWieGezeichnet()
{
    TDBAbfrage qu(FVerbindung, "quFotos");
    // Key 1 is the schema's reserved nobody.
    qu.SQL().Add("SELECT LOGINNAME, FOTO FROM MITARBEITER WHERE MITARBEITER_ID > 1");
    qu.Open();
    std::map<QString, QByteArray> fotos;
    for (; !qu.Eof(); qu.Next()) {
        // A missing photo becomes the marker "NULL", so it can be told apart from an empty one.
        const TDBFeld foto = qu.FieldByName("FOTO");
        fotos[qu.FieldByName("LOGINNAME").AsString()] =
            foto.IsNull() ? QByteArray("NULL") : foto.AsBytes();
    }
    // One row per generated person, and no login may occur twice.
    QCOMPARE(fotos.size(), FFirma.Personen.size());
    for (const TPerson& p : FFirma.Personen) {
        QByteArray& foto = fotos[p.Loginname];
        if (!p.Foto) {
            QCOMPARE(foto, QByteArray("NULL"));
            continue;
        }
        // The import stores its own JPEG of the list's file: each person's own portrait, up to
        // scaling and JPEG's losses.
        QBuffer puffer(&foto);
        const QImage bild = QImageReader(&puffer).read().convertToFormat(QImage::Format_RGB32);
        QVERIFY2(!bild.isNull(), qPrintable(p.Loginname));
        // The drawing is made at the decoded size, so the import's scaling does not matter.
        const double abstand = Abstand(bild, Avatar::Zeichne(p.Merkmal, bild.size()));
        QVERIFY2(abstand < 3, qPrintable(QString("%1: %2").arg(p.Loginname).arg(abstand)));
    }
}

void TstDemofirma::nurNachDemEinlesen_data()
{
    QTest::addColumn<QString>("vorher");
    QTest::addColumn<bool>("eingelesen");
    // Whether Ergaenzen has already run once before the call under test.
    QTest::addColumn<bool>("schonErgaenzt");
    // The type of the refusal; empty when accepted.
    QTest::addColumn<QString>("abgewiesen");
    // Another program's rows: its own placeholder employee in place of the schema's, a
    // customer, lookups with other keys.
    QTest::newRow("Platzhalter und fremde Stammdaten")
        << QString("INSERT INTO KONTAKTDATEN (KONTAKTDATEN_ID, NACHNAME) VALUES (1, ''), "
                   "(2, 'Kunde'); REPLACE INTO MITARBEITER (MITARBEITER_ID, KONTAKTDATEN_ID) "
                   "VALUES (1, 1); INSERT INTO DEBITOREN (KONTAKTDATEN_ID) VALUES (2);"
                   "INSERT INTO VORGABEN_ANREDE VALUES (2, 'Frau'), (3, 'Firma');"
                   "INSERT INTO LAENDER VALUES (4, 'Österreich'), (5, 'Deutschland');"
                   "INSERT INTO PLZ VALUES (6, '79098', 'Freiburg im Breisgau', 4);")
        << true << false << QString();
    QTest::newRow("Liste nicht eingelesen")
        << QString() << false << false << QString("ENichtEingelesen");
    QTest::newRow("fremder Mitarbeiter")
        << QString("INSERT INTO MITARBEITER (MITARBEITER_ID, LOGINNAME) VALUES (2, 'x');") << true
        << false << QString("EDatenbankNichtLeer");
    QTest::newRow("Abteilung")
        << QString("INSERT INTO VORGABEN_ABTEILUNG (ABTEILUNG_ID, ABTEILUNG) VALUES (5, 'x');")
        << true << false << QString("EDatenbankNichtLeer");
    QTest::newRow("Messzeile") << QString("INSERT INTO ESD_MESSWERTE_SCHUHE (ZEITSTEMPEL, "
                                          "MITARBEITER_ID, MESSWERTE_OK) VALUES (NOW(), 1, 'J');")
                               << true << false << QString("EDatenbankNichtLeer");
    QTest::newRow("zweiter Lauf") << QString() << true << true << QString("EDatenbankNichtLeer");
}

void TstDemofirma::nurNachDemEinlesen()
{
    QFETCH(QString, vorher);
    QFETCH(bool, eingelesen);
    QFETCH(bool, schonErgaenzt);
    QFETCH(QString, abgewiesen);
    // A fresh DEMO_LEER for each row, made without the rights script, because the import runs here
    // through the server's own connection.
    const QString datenbank = "DEMO_LEER";
    FServer.NeueDatenbank(datenbank);
    if (!vorher.isEmpty())
        FServer.Sql(vorher, datenbank);
    TDBVerbindung verbindung;
    FServer.Verbinde(verbindung, datenbank);
    // The import as the demo runs it, but in this process: the same matching, faster.
    if (eingelesen)
        Demofirma::Einlesen(verbindung, FFirma);
    if (schonErgaenzt)
        Ergaenzen(verbindung, FFirma);
    // Checksums before the call under test. A refusal must leave them unchanged.
    const QString summen = Pruefsummen(datenbank);

    // Acceptance is expected only when abgewiesen is empty. A refusal must throw an EFehler whose
    // type name matches.
    try {
        Ergaenzen(verbindung, FFirma);
        QVERIFY2(abgewiesen.isEmpty(), qPrintable(abgewiesen));
    } catch (const EFehler& fehler) {
        QCOMPARE(fehler.TypName(), abgewiesen);
        QCOMPARE(Pruefsummen(datenbank), summen);
    }
    // Whether accepted or refused, no transaction may stay open.
    QVERIFY(!verbindung.InTransaction());
    if (!abgewiesen.isEmpty())
        return;
    QSet<QString> erwartet;
    for (const TPerson& p : FFirma.Personen) {
        if (!p.Geloescht)
            erwartet.insert(p.Loginname);
    }
    QCOMPARE(Gefunden(verbindung), erwartet);
    // Existing lookup rows are used, not doubled.
    for (const char* gruppen : {"VORGABEN_ANREDE GROUP BY ANREDE", "LAENDER GROUP BY LAND",
                                "PLZ GROUP BY PLZ, ORT, LAENDER_ID"}) {
        // With GROUP BY and HAVING, any duplicate group returns a row, so an empty result means no
        // lookup value was inserted twice.
        QCOMPARE(
            Wert(QString("SELECT COUNT(*) FROM %1 HAVING COUNT(*) > 1").arg(gruppen), datenbank),
            QString());
    }
}

void TstDemofirma::aufruf()
{
    const QString datenbank = "DEMO_AUFRUF";
    NeueDatenbank(datenbank);
    const QStringList verbindung{
        "teststation-demofirma",         "--hostname", "127.0.0.1",           "--port",
        QString::number(FServer.Port()), "--username", TTestServer::kBenutzer};
    // Runs Aufruf in this process, with the given bytes as standard input. Both outputs are
    // cleared before each call.
    const auto starten = [](const QStringList& argumente, QByteArray eingabe, QString& aus,
                            QString& fehler) {
        QBuffer puffer(&eingabe);
        puffer.open(QIODevice::ReadOnly);
        aus.clear();
        fehler.clear();
        QTextStream ausStrom(&aus), fehlerStrom(&fehler);
        return Aufruf(argumente, puffer, ausStrom, fehlerStrom);
    };
    QString aus, fehler;

    // A connection without --datenbank is wrong input, and the message names the option.
    QCOMPARE(starten(verbindung + QStringList{"--passwort", "x"}, {}, aus, fehler),
             kFalscheEingabe);
    QVERIFY2(fehler.contains("--datenbank"), qPrintable(fehler));
    // A wrong password fails, naming the database in upper case.
    QCOMPARE(starten(verbindung + QStringList{"--passwort", "falsch", "--datenbank", datenbank}, {},
                     aus, fehler),
             kFehlgeschlagen);
    QVERIFY2(fehler.startsWith("Keine Verbindung zur Datenbank DEMO_AUFRUF"), qPrintable(fehler));
    // The list is files only; a connection belongs to the second step.
    QTemporaryDir liste;
    QVERIFY(liste.isValid());
    // --liste works on files only, so together with connection options it is wrong input that
    // names --hostname.
    QCOMPARE(starten(verbindung + QStringList{"--liste", liste.path()}, {}, aus, fehler),
             kFalscheEingabe);
    QVERIFY2(fehler.contains("--hostname"), qPrintable(fehler));

    // The station's upper-case name, the password from the first input line, another seed.
    const QStringList fuellen =
        verbindung + QStringList{"--passwort-stdin", "--datenbank", "demo_aufruf", "--seed", "7"};
    // Only the first line is the password. The line "mehr" must be ignored.
    const QByteArray passwort = QByteArray(TTestServer::kPasswort) + "\nmehr\n";
    const QString leer = Pruefsummen(datenbank);
    // Before the import has run, filling fails, names teststation-mitarbeiter and changes nothing.
    QCOMPARE(starten(fuellen, passwort, aus, fehler), kFehlgeschlagen);
    QVERIFY2(fehler.contains("teststation-mitarbeiter"), qPrintable(fehler));
    QCOMPARE(Pruefsummen(datenbank), leer);

    // The demo's steps: the list, the import as its own user, the rest.
    const TFirma firma = Erzeuge(7, QDateTime::currentDateTime());
    // This company is used only for counts and logins, which do not depend on the clock.
    const int gelistet =
        static_cast<int>(std::count_if(firma.Personen.begin(), firma.Personen.end(),
                                       [](const TPerson& p) { return p.InListe(); }));
    QCOMPARE(
        starten({"teststation-demofirma", "--seed", "7", "--liste", liste.path()}, {}, aus, fehler),
        kErfolg);
    // Writing the list needs no connection and reports its two paths and the number of listed
    // employees.
    QCOMPARE(aus, QString("Mitarbeiterliste der Demofirma: %1/mitarbeiter.csv, %2 Mitarbeiter, "
                          "Fotos in %1/fotos\n")
                      .arg(liste.path())
                      .arg(gelistet));
    const TLauf import = Einlesen(datenbank, liste.path());
    QCOMPARE(import.Status, 0);
    for (const QString& zeile :
         {QString("Neu: %1").arg(gelistet), QString("Fotos: %1").arg(gelistet)})
        QVERIFY2(import.Ausgabe.contains(zeile), qPrintable(import.Ausgabe));
    // After the import, filling succeeds with no error text, and its summary matches the counts
    // read back from the database.
    QCOMPARE(starten(fuellen, passwort, aus, fehler), kErfolg);
    QCOMPARE(fehler, QString());
    const QString zahlen =
        Wert("SELECT CONCAT_WS(', ', (SELECT COUNT(*) FROM VORGABEN_ABTEILUNG WHERE ABTEILUNG_ID "
             "> 1), (SELECT COUNT(*) FROM MITARBEITER WHERE LOGINNAME NOT LIKE 'Gast%'), "
             "(SELECT COUNT(*) FROM MITARBEITER WHERE LOGINNAME LIKE 'Gast%'), "
             "(SELECT COUNT(*) FROM ESD_MESSWERTE_SCHUHE))",
             datenbank);
    const QStringList z = zahlen.split(", ");
    QCOMPARE(aus, QString("Demofirma angelegt: %1 Abteilungen, %2 Mitarbeiter, %3 Gäste, %4 "
                          "Messungen.\n")
                      .arg(z.value(0), z.value(1), z.value(2), z.value(3)));
    QStringList logins;
    for (const TPerson& p : firma.Personen)
        logins << p.Loginname;
    // The stored logins are exactly the generated ones, including people the list does not carry,
    // which only the filling step writes.
    QStringList gespeichert =
        Wert("SELECT GROUP_CONCAT(LOGINNAME) FROM MITARBEITER WHERE MITARBEITER_ID > 1", datenbank)
            .split(',');
    logins.sort();
    gespeichert.sort();
    QCOMPARE(gespeichert, logins);

    const QString summen = Pruefsummen(datenbank);
    // A second filling step is refused, prints nothing to standard output and leaves every
    // checksum unchanged.
    QCOMPARE(starten(fuellen, passwort, aus, fehler), kFehlgeschlagen);
    QVERIFY2(fehler.startsWith("Die Demofirma wurde nicht angelegt."), qPrintable(fehler));
    QCOMPARE(aus, QString());
    QCOMPARE(Pruefsummen(datenbank), summen);
}

// Runs the slots without a GUI application. The moc file is included because the Q_OBJECT class is
// declared in this source file.
QTEST_GUILESS_MAIN(TstDemofirma)
#include "tst_demofirma.moc"
