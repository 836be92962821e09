// The settings tool as an administrator uses it: write a file, check it, try its connection,
// refuse bad input.
#include "Entschluesseln.h"
#include "MeldungsProtokoll.h"
#include "Meldungstexte.h"
#include "TestServer.h"
#include "uFDM.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Holds the outcome of one run of the tool. The status starts at -1, a value none of the expected
// codes 0, 1, 2 or 3 takes, so a TLauf that was never filled can never pass for success or for a
// given failure.
struct TLauf
{
    int status = -1;
    QByteArray ausgabe;
    QByteArray fehler;
};

// Runs the tool named by the WERKZEUG macro with the given arguments and feeds `eingabe` to its
// standard input. It blocks until the tool exits, then returns the exit code with everything the
// tool wrote to standard output and to standard error.
TLauf Starte(const QStringList& argumente, const QByteArray& eingabe = {})
{
    QProcess prozess;
    prozess.start(QStringLiteral(WERKZEUG), argumente);
    prozess.write(eingabe);
    // Closing the write channel gives the tool end of input. A tool that reads a password or PIN
    // line then sees the input end instead of waiting for more.
    prozess.closeWriteChannel();
    // A run that hangs for 30 s stops the whole test program instead of failing one check, since
    // no later check could trust a tool still running.
    if (!prozess.waitForFinished(30000))
        qFatal("settings tool did not finish");
    return {prozess.exitCode(), prozess.readAllStandardOutput(), prozess.readAllStandardError()};
}

// The required values without a password, and with one.
QStringList Pflichtwerte()
{
    // These three are the values a file cannot be written without. Leaving out one of them is
    // refused with status 2 in falscheEingaben, and leaving out the password as well gives "Kein
    // Passwort angegeben".
    return {"--hostname",  "datenbank.firma.local", "--username",
            "esd_station", "--datenbank",           "esd"};
}

// This is the smallest argument list that writes a valid file. Most tests append only the option
// they are about to it.
QStringList Grundwerte()
{
    return Pflichtwerte() << "--passwort"
                          << "Gehe1m!";
}

// Returns an empty array when the file cannot be opened. A missing file then fails the caller's
// contains or endsWith check instead of stopping the test.
QByteArray Inhalt(const QString& pfad)
{
    QFile datei(pfad);
    return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray();
}

// Masking with 07777 keeps the permission and setuid/setgid/sticky bits and drops the file-type
// bits, so the result compares directly with a value such as 0600. stat follows symbolic links. On
// failure every bit is set, which no expected mode equals.
mode_t Rechte(const QString& pfad)
{
    struct stat werte;
    if (::stat(QFile::encodeName(pfad).constData(), &werte) != 0)
        return mode_t(~0u);
    return werte.st_mode & 07777;
}

} // namespace

// Each test starts the tool as a separate process and looks only at its exit status, its two
// output streams and the files it leaves.
class TstWerkzeug : public QObject
{
    Q_OBJECT

private slots:
    void dateiBestehtDiePruefungDerStation();
    void passwortAusStandardeingabe();
    void pinAusStandardeingabe();
    void standardausgabeNurFuerDenEigentuemer();
    void leeresPasswortNurAusdruecklich();
    void pruefenErkenntManipulation();
    void pruefenZeigtDenNamenDerStation();
    void journalEinstellungen();
    void zutrittEinstellungen();
    void ueberschreibenBehaeltEigentuemer();
    void rechteDerDatei_data();
    void rechteDerDatei();
    void verbindungPruefen_data();
    void verbindungPruefen();
    void hilfeUndVersionAufDeutsch();
    void falscheEingaben_data();
    void falscheEingaben();

private:
    // One directory serves every test function of the object. It is removed only when the object
    // is destroyed, so tests keep to distinct file names or remove their file first.
    QTemporaryDir FVerzeichnis;
};

// Writes a file with every station option and reads it back twice, through the station's own
// settings loader and through --pruefen. The password holds a double quote and a non-ASCII letter,
// both of which must come through the file unchanged.
void TstWerkzeug::dateiBestehtDiePruefungDerStation()
{
    const QString pfad = FVerzeichnis.filePath(QStringLiteral("Einstellungen.ini"));
    const TLauf lauf = Starte(Pflichtwerte() + QStringList{
                                                   "--passwort",
                                                   "Gehe1m!\"ä",
                                                   "--port",
                                                   "3307",
                                                   "--com",
                                                   "4",
                                                   "--geraet",
                                                   "/dev/ttyUSB0",
                                                   "--mandant",
                                                   "Bäckerei Müller",
                                                   "--menu",
                                                   "6",
                                                   "--willkommen",
                                                   "Grüß Gott!",
                                                   "--beenden-pin",
                                                   "0815",
                                                   "-o",
                                                   pfad,
                                               });
    QCOMPARE(lauf.status, 0);

    // The station reads it without a message and takes every value.
    bool einstellungenOK = false;
    // Collects the messages raised while the station loads the settings. After
    // OhneVerbindungsfehler nothing may remain.
    TMeldungsProtokoll protokoll;
    // The loader reports through this flag, passed by reference. It is checked at the end of
    // loading.
    TFDM fdm(einstellungenOK);
    TMenuWerte menu;
    // The menu target and the settings directory are both set before MitDB_Verbinden; every value
    // is checked only after that call.
    fdm.SetzeMenuZiel(&menu);
    fdm.SetzeEinstellungsVerzeichnis(FVerzeichnis.path());
    fdm.MitDB_Verbinden();
    QCOMPARE(OhneVerbindungsfehler(protokoll.Texte()), QStringList());
    QVERIFY(einstellungenOK);
    QCOMPARE(fdm.Server_Port, 3307);
    QCOMPARE(fdm.COM_Port, QStringLiteral("4"));
    QCOMPARE(fdm.Geraet, QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(menu.Mandant(), QStringLiteral("Bäckerei Müller"));
    QCOMPARE(menu.Menu_AnzAbteilungen(), QStringLiteral("6"));
    QCOMPARE(menu.Werbung_Welcome(), QStringLiteral("Grüß Gott!"));
    // The PIN must never stand in the file as plain digits, yet deciphering it with
    // kStartSchluessel must give back exactly "0815".
    QVERIFY(!menu.Beenden_PIN().contains(QStringLiteral("0815")));
    QCOMPARE(Entschluesseln(menu.Beenden_PIN(), kStartSchluessel), QStringLiteral("0815"));

    // The summary shows the host, the user and the database name upper-cased ("esd" becomes
    // "ESD"), but never any part of the password.
    const TLauf pruefung = Starte({"--pruefen", pfad});
    QCOMPARE(pruefung.status, 0);
    const QString ausgabe = QString::fromUtf8(pruefung.ausgabe);
    QVERIFY2(ausgabe.contains(QStringLiteral("datenbank.firma.local")), pruefung.ausgabe);
    QVERIFY(ausgabe.contains(QStringLiteral("esd_station")));
    QVERIFY(ausgabe.contains(QStringLiteral("ESD")));
    QVERIFY(!ausgabe.contains(QStringLiteral("Gehe1m")));
}

void TstWerkzeug::passwortAusStandardeingabe()
{
    // Byte-for-byte equal output shows two things: the trailing newline is not taken into the
    // password, and two runs with the same values write the same file.
    const TLauf mitStdin = Starte(Pflichtwerte() << "--passwort-stdin", "Gehe1m!\n");
    const TLauf mitOption = Starte(Grundwerte());
    QCOMPARE(mitStdin.status, 0);
    QCOMPARE(mitStdin.ausgabe, mitOption.ausgabe);
}

// Neither the password nor the PIN needs to stand in a command line; both lines are read in
// that order, and the PIN ends up enciphered as with --beenden-pin.
void TstWerkzeug::pinAusStandardeingabe()
{
    const TLauf mitOption = Starte(Grundwerte() << "--beenden-pin"
                                                << "4711");
    const TLauf mitStdin = Starte(Pflichtwerte() << "--passwort-stdin"
                                                 << "--beenden-pin-stdin",
                                  "Gehe1m!\n4711\n");
    QCOMPARE(mitStdin.status, 0);
    QCOMPARE(mitStdin.ausgabe, mitOption.ausgabe);
    // A line ending in CR LF gives the same PIN, so both line endings are stripped.
    const TLauf nurPin = Starte(Grundwerte() << "--beenden-pin-stdin", "4711\r\n");
    QCOMPARE(nurPin.ausgabe, mitOption.ausgabe);
    // An empty PIN line is an input error (status 2), the same status as a PIN given twice in the
    // next call.
    QCOMPARE(Starte(Grundwerte() << "--beenden-pin-stdin", "\n").status, 2);
    QCOMPARE(Starte(Grundwerte() << "--beenden-pin"
                                 << "4711"
                                 << "--beenden-pin-stdin",
                    "4711\n")
                 .status,
             2);
}

// A file the shell created for standard output, readable by all, is its owner's alone before
// the credentials reach it.
void TstWerkzeug::standardausgabeNurFuerDenEigentuemer()
{
    // The file is created first and opened to all readers, as a shell redirection would leave it.
    // The tool must narrow it itself.
    const QString pfad = FVerzeichnis.filePath(QStringLiteral("umgeleitet.ini"));
    QFile datei(pfad);
    QVERIFY(datei.open(QIODevice::WriteOnly));
    datei.close();
    // chmod sets 0644 explicitly, because the mode given at creation depends on the current umask.
    QVERIFY(::chmod(QFile::encodeName(pfad).constData(), 0644) == 0);
    QProcess prozess;
    // With no -o, the settings go to standard output, which here is this file.
    prozess.setStandardOutputFile(pfad);
    prozess.start(QStringLiteral(WERKZEUG), Grundwerte());
    QVERIFY(prozess.waitForFinished(30000));
    QCOMPARE(prozess.exitCode(), 0);
    QCOMPARE(Rechte(pfad), mode_t(0600));
    QVERIFY(datei.open(QIODevice::ReadOnly));
    // The check on the content shows that the settings, credentials included, really went into the
    // narrowed file.
    QVERIFY(datei.readAll().contains("Passwort="));
}

void TstWerkzeug::leeresPasswortNurAusdruecklich()
{
    // Refused without the option: falscheEingaben. With it the file is written and valid.
    const QString pfad = FVerzeichnis.filePath(QStringLiteral("ohne-passwort.ini"));
    // --leeres-passwort stands in for --passwort here. falscheEingaben refuses the same call
    // without it, and refuses it again when it comes together with a password.
    QCOMPARE(Starte(Pflichtwerte() << "--leeres-passwort"
                                   << "-o" << pfad)
                 .status,
             0);
    QFile datei(pfad);
    QVERIFY(datei.open(QIODevice::ReadOnly));
    // The key is present with an empty value between CR LF line endings, not left out.
    QVERIFY(datei.readAll().contains("\r\nPasswort=\r\n"));
    const TLauf pruefung = Starte({"--pruefen", pfad});
    QCOMPARE(pruefung.status, 0);
    // The check's closing line says the file is valid, so an empty password passes --pruefen too.
    QVERIFY2(pruefung.ausgabe.endsWith("Die Datei ist gültig.\n"), pruefung.ausgabe);
}

void TstWerkzeug::pruefenErkenntManipulation()
{
    // Changes one byte of the host name and expects the check to catch it through the stored
    // MD5-Hash value.
    const QString pfad = FVerzeichnis.filePath(QStringLiteral("manipuliert.ini"));
    QCOMPARE(Starte(Grundwerte() << "-o" << pfad).status, 0);
    QFile datei(pfad);
    QVERIFY(datei.open(QIODevice::ReadWrite));
    QByteArray inhalt = datei.readAll();
    // 9 is the length of "Hostname=", so this points at the first character of the value. Writing
    // '1' over a '0' and '0' over anything else makes sure the byte really changes.
    const qsizetype stelle = inhalt.indexOf("Hostname=") + 9;
    inhalt[stelle] = inhalt[stelle] == '0' ? '1' : '0';
    // resize(0) empties the file and also moves the position back to the start, so the write
    // replaces the whole content.
    datei.resize(0);
    datei.write(inhalt);
    datei.close();
    const TLauf lauf = Starte({"--pruefen", pfad});
    QCOMPARE(lauf.status, 1);
    QVERIFY(lauf.fehler.contains("MD5-Hash"));

    // A file that does not exist fails the check with the same status 1 as a changed one.
    QCOMPARE(Starte({"--pruefen", FVerzeichnis.filePath(QStringLiteral("fehlt.ini"))}).status, 1);

    // A hand-edited port outside the TCP range reads fine but can never connect.
    QCOMPARE(Starte(Grundwerte() << "-o" << pfad).status, 0);
    QVERIFY(datei.open(QIODevice::ReadWrite));
    inhalt = datei.readAll();
    // With no --port the tool writes 3306, which gives the replace below something to match.
    QVERIFY(inhalt.contains("Port=3306"));
    inhalt.replace("Port=3306", "Port=70000");
    datei.resize(0);
    datei.write(inhalt);
    datei.close();
    const TLauf port = Starte({"--pruefen", pfad});
    QCOMPARE(port.status, 1);
    // The message must name the value found, 70000, which lies above 65535.
    QVERIFY2(port.fehler.contains("70000"), port.fehler);

    // A PIN edited by hand no longer deciphers to digits: nobody could end the station.
    QCOMPARE(Starte(Grundwerte() << "--beenden-pin"
                                 << "4711"
                                 << "-o" << pfad)
                 .status,
             0);
    QVERIFY(datei.open(QIODevice::ReadWrite));
    inhalt = datei.readAll();
    // 12 is the length of "Beenden_PIN=". The two characters go in front of the stored value, and
    // the integrity value is not updated.
    const qsizetype pin = inhalt.indexOf("Beenden_PIN=");
    QVERIFY(pin > 0);
    inhalt.insert(pin + 12, "ZZ");
    datei.resize(0);
    datei.write(inhalt);
    datei.close();
    const TLauf kaputt = Starte({"--pruefen", pfad});
    QCOMPARE(kaputt.status, 1);
    QVERIFY2(kaputt.fehler.contains("Beenden_PIN"), kaputt.fehler);
}

void TstWerkzeug::pruefenZeigtDenNamenDerStation()
{
    // The station upper-cases ASCII letters only: "straße" asks for STRAßE, never STRASSE.
    const QString pfad = FVerzeichnis.filePath(QStringLiteral("gross.ini"));
    // Only the database name carries non-ASCII letters here. The other values are minimal
    // placeholders.
    QCOMPARE(Starte(QStringList{"--hostname", "h", "--username", "u", "--passwort", "p",
                                "--datenbank", "straße_ä", "-o", pfad})
                 .status,
             0);
    const TLauf lauf = Starte({"--pruefen", pfad});
    QCOMPARE(lauf.status, 0);
    // The label and the newline around the name make the check match the whole name, not just a
    // prefix of it.
    QVERIFY2(QString::fromUtf8(lauf.ausgabe).contains(QStringLiteral("Datenbank: STRAßE_ä\n")),
             lauf.ausgabe);
}

void TstWerkzeug::journalEinstellungen()
{
    // The [Journal] section is written only when a journal option is given.
    QVERIFY(!Starte(Grundwerte()).ausgabe.contains("[Journal]"));

    const QString pfad = FVerzeichnis.filePath(QStringLiteral("journal.ini"));
    QCOMPARE(Starte(Grundwerte() << "--journal-verzeichnis"
                                 << "/srv/teststation"
                                 << "--journal-tage"
                                 << "90"
                                 << "-o" << pfad)
                 .status,
             0);
    const TLauf pruefung = Starte({"--pruefen", pfad});
    QCOMPARE(pruefung.status, 0);
    QVERIFY2(pruefung.ausgabe.contains(
                 "Journal:   /srv/teststation, weitergeleitete Einträge 90 Tage\n"),
             pruefung.ausgabe);

    // The clock's tolerance goes beside the server's values, outside the integrity value.
    const QString uhr = FVerzeichnis.filePath(QStringLiteral("uhr.ini"));
    // The expected text puts the tolerance line after MD5-Hash= and directly before the blank line
    // and [Menu]. It is thus the last line of its section, and a file that changes it still passes
    // --pruefen.
    QCOMPARE(Starte(Grundwerte() << "--uhr-toleranz"
                                 << "15"
                                 << "-o" << uhr)
                 .status,
             0);
    QVERIFY(Inhalt(uhr).contains("MD5-Hash=") &&
            Inhalt(uhr).contains("\r\nUhr_Toleranz_Minuten=15\r\n\r\n[Menu]"));
    QCOMPARE(Starte({"--pruefen", uhr}).status, 0);

    // Edited by hand: the station would run on its default, not as the site meant.
    QFile datei(pfad);
    QVERIFY(datei.open(QIODevice::ReadWrite));
    QByteArray inhalt = datei.readAll();
    // 0 falls below the range 1 to 3650. The message names the key, its section and the value
    // found.
    QVERIFY(inhalt.contains("Aufbewahrung_Tage=90"));
    inhalt.replace("Aufbewahrung_Tage=90", "Aufbewahrung_Tage=0");
    datei.resize(0);
    datei.write(inhalt);
    datei.close();
    const TLauf kaputt = Starte({"--pruefen", pfad});
    QCOMPARE(kaputt.status, 1);
    QVERIFY2(kaputt.fehler.contains("Aufbewahrung_Tage im Abschnitt [Journal] liegt nicht "
                                    "zwischen 1 und 3650: 0"),
             kaputt.fehler);
}

void TstWerkzeug::zutrittEinstellungen()
{
    // As with the journal, the [Zutritt] section appears only when an access option is given.
    QVERIFY(!Starte(Grundwerte()).ausgabe.contains("[Zutritt]"));

    const QString pfad = FVerzeichnis.filePath(QStringLiteral("zutritt.ini"));
    QCOMPARE(Starte(Grundwerte() << "--ausgang"
                                 << "modbus-tcp://io.firma.local/1/16"
                                 << "--gueltigkeit"
                                 << "schicht:22:00,6:00,14:00"
                                 << "--zutrittsmodus"
                                 << "gueltiger_test"
                                 << "-o" << pfad)
                 .status,
             0);
    // The tool normalizes what it was given: the address gets the port 502, and the shift times
    // are zero-padded and sorted ("22:00,6:00,14:00" becomes "06:00,14:00,22:00"). The section is
    // the last one in the file.
    QVERIFY2(Inhalt(pfad).endsWith("\r\n\r\n[Zutritt]\r\nAusgang=modbus-tcp://io.firma.local:502/1/"
                                   "16\r\nGueltigkeit=schicht:06:00,14:00,22:00\r\nModus="
                                   "gueltiger_test\r\n"),
             Inhalt(pfad));
    const TLauf pruefung = Starte({"--pruefen", pfad});
    QCOMPARE(pruefung.status, 0);
    // No --impuls-ms was given, so the summary shows the 3000 ms the tool fills in.
    QVERIFY2(pruefung.ausgabe.contains("Zutritt:   modbus-tcp://io.firma.local:502/1/16, Impuls "
                                       "3000 ms, Gültigkeit schicht:06:00,14:00,22:00, Modus "
                                       "gueltiger_test\n"),
             pruefung.ausgabe);

    // Edited by hand: the station would fall back to a test at every entry.
    QFile datei(pfad);
    QVERIFY(datei.open(QIODevice::ReadWrite));
    const QByteArray inhalt = datei.readAll().replace("Modus=gueltiger_test", "Modus=immer");
    datei.resize(0);
    datei.write(inhalt);
    datei.close();
    const TLauf kaputt = Starte({"--pruefen", pfad});
    QCOMPARE(kaputt.status, 1);
    // The message names the two accepted modes, jede_messung and gueltiger_test, and quotes the
    // value found.
    QVERIFY2(kaputt.fehler.contains("Modus im Abschnitt [Zutritt] ist weder jede_messung noch "
                                    "gueltiger_test: \"immer\""),
             kaputt.fehler);
}

void TstWerkzeug::ueberschreibenBehaeltEigentuemer()
{
    // A site file readable only by the kiosk user's group must stay so after a rewrite.
    if (::geteuid() != 0)
        QSKIP("needs root to hand the file to another owner");
    const QString pfad = FVerzeichnis.filePath(QStringLiteral("kiosk.ini"));
    QCOMPARE(Starte(Grundwerte() << "-o" << pfad).status, 0);
    const QByteArray name = QFile::encodeName(pfad);
    // The owner 1 and the group 20 are IDs other than root's. This shows that the rewrite keeps an
    // owner that is not the one running the tool.
    QCOMPARE(::chown(name.constData(), 1, 20), 0);
    QCOMPARE(::chmod(name.constData(), 0640), 0);

    QCOMPARE(Starte(Grundwerte() << "--com"
                                 << "3"
                                 << "-o" << pfad)
                 .status,
             0);
    struct stat neu;
    QCOMPARE(::stat(name.constData(), &neu), 0);
    QCOMPARE(neu.st_uid, uid_t(1));
    QCOMPARE(neu.st_gid, gid_t(20));
    // Only the rwx bits are compared, and they must still be 0640 after the rewrite.
    QCOMPARE(neu.st_mode & 0777, mode_t(0640));
    QFile datei(pfad);
    QVERIFY(datei.open(QIODevice::ReadOnly));
    QVERIFY(datei.readAll().contains("COM=3"));
}

void TstWerkzeug::rechteDerDatei_data()
{
    // The nachher column holds the mode the target file must have after the second run.
    QTest::addColumn<int>("vorher"); // mode of the file before, -1: none
    QTest::addColumn<bool>("ueberLink");
    QTest::addColumn<int>("nachher");

    // Rows without an existing file expect 0600. Rows with an existing file expect its mode to be
    // kept as it was.
    QTest::newRow("neu") << -1 << false << 0600;
    // As in the package: the name beside the station leads to a file not yet written.
    QTest::newRow("neu über Link") << -1 << true << 0600;
    QTest::newRow("vorhanden 0640") << 0640 << false << 0640;
    QTest::newRow("vorhanden 0644") << 0644 << false << 0644;
}

void TstWerkzeug::rechteDerDatei()
{
    QFETCH(int, vorher);
    QFETCH(bool, ueberLink);
    QFETCH(int, nachher);

    // The usual mask would give a new file 0644: only the tool may make it private.
    const mode_t alteMaske = ::umask(022);
    // Each row gets a directory of its own, so no row sees files left by another.
    const QTemporaryDir verzeichnis;
    const QString ziel = verzeichnis.filePath(QStringLiteral("Einstellungen.ini"));
    QString pfad = ziel;
    if (ueberLink) {
        pfad = verzeichnis.filePath(QStringLiteral("link.ini"));
        // The link points at a target that does not exist yet, so the tool has to create the file
        // through the link.
        QVERIFY(QFile::link(ziel, pfad));
    }
    if (vorher >= 0) {
        // A first run creates the file, then the target is given the starting mode of the row.
        QCOMPARE(Starte(Grundwerte() << "-o" << pfad).status, 0);
        QCOMPARE(::chmod(QFile::encodeName(ziel).constData(), mode_t(vorher)), 0);
    }
    const TLauf lauf = Starte(Grundwerte() << "-o" << pfad);
    ::umask(alteMaske);
    QCOMPARE(lauf.status, 0);
    QCOMPARE(Rechte(ziel), mode_t(nachher));
    QCOMPARE(QFileInfo(pfad).isSymLink(), ueberLink);
}

void TstWerkzeug::verbindungPruefen_data()
{
    // When `schreiben` is true the connection is tested in the same call that writes the file.
    // Otherwise the file is written first and then tested with --pruefen.
    QTest::addColumn<bool>("schreiben"); // -o instead of --pruefen
    QTest::addColumn<QString>("passwort");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("fehler");

    const QString richtig = QString::fromLatin1(TTestServer::kPasswort);
    QTest::newRow("pruefen") << false << richtig << 0 << QByteArray();
    // A refused login exits with 3. The expected text pairs the tool's German explanation with the
    // server's own error 1045.
    QTest::newRow("pruefen, falsches Passwort")
        << false << QStringLiteral("falsch") << 3
        << QByteArray("Keine Verbindung: Der Datenbankserver lehnt Benutzername oder Passwort "
                      "ab.\nFehler 1045: Access denied for user 'pruefer'@'127.0.0.1'");
    QTest::newRow("schreiben") << true << richtig << 0 << QByteArray();
    // In the writing mode only the error number is checked, not the full text.
    QTest::newRow("schreiben, falsches Passwort")
        << true << QStringLiteral("falsch") << 3 << QByteArray("\nFehler 1045: ");
    // localhost: the client library takes the Unix socket and ignores the port.
    QTest::newRow("localhost über den Socket") << false << richtig << 0 << QByteArray();
}

void TstWerkzeug::verbindungPruefen()
{
    QFETCH(bool, schreiben);
    QFETCH(QString, passwort);
    QFETCH(int, status);
    QFETCH(QByteArray, fehler);

    // A server of its own for this test. The database is created only if it is missing, so all
    // rows share it.
    const TTestServer server;
    server.Sql(QStringLiteral("CREATE DATABASE IF NOT EXISTS TST_WERKZEUG;"));
    // The server's VERSION() is read here so it can be compared with what the tool reports after
    // connecting.
    const QByteArray version = server.Sql(QStringLiteral("SELECT VERSION();")).trimmed().toUtf8();
    // Lower case in the file: the station, and so the tool, opens the upper-case database.
    const bool socket = QByteArray(QTest::currentDataTag()).startsWith("localhost");
    QFile socketDatei(server.Verzeichnis() + QStringLiteral("/socket"));
    QVERIFY(socketDatei.open(QIODevice::ReadOnly));
    // The test server keeps its socket path in a file named "socket" in its directory.
    const QByteArray socketPfad = socketDatei.readAll().trimmed();
    // The library's own variable points localhost at the test server's socket; the port is
    // one nothing listens on.
    const QStringList werte{"--hostname",  socket ? "localhost" : "127.0.0.1",
                            "--port",      socket ? "1" : QString::number(server.Port()),
                            "--username",  QString::fromLatin1(TTestServer::kBenutzer),
                            "--datenbank", "tst_werkzeug",
                            "--passwort",  passwort};
    const QString pfad = FVerzeichnis.filePath(QStringLiteral("verbindung.ini"));
    // Removing the file keeps a file left by an earlier row from being checked in this row.
    QFile::remove(pfad);
    if (socket)
        qputenv("MYSQL_UNIX_PORT", socketPfad);
    // The variable is inherited by each tool started here. The guard unsets it on every return, a
    // failed check included, so later rows and tests do not use the socket.
    const auto zurueck = qScopeGuard([] { qunsetenv("MYSQL_UNIX_PORT"); });
    TLauf lauf;
    if (schreiben) {
        lauf = Starte(werte + QStringList{"-o", pfad, "--verbindung-pruefen"});
    } else {
        QCOMPARE(Starte(werte + QStringList{"-o", pfad}).status, 0);
        lauf = Starte({"--pruefen", pfad, "--verbindung-pruefen"});
    }
    // Success is 0 and a refused login is 3. In both cases the file check runs first and reports
    // the file as valid.
    QCOMPARE(lauf.status, status);
    // The file's check comes first either way; a refused connection leaves the file written.
    QVERIFY2(lauf.ausgabe.contains("Die Datei ist gültig.\n"), lauf.ausgabe);
    if (status == 0) {
        // A socket connection is reported with the socket path, a TCP connection with the address
        // and the test server's port.
        const QByteArray weg =
            socket ? "Socket " + socketPfad : "TCP 127.0.0.1:" + QByteArray::number(server.Port());
        // No TLS option was given, so the report must end with "Verschlüsselt: nein".
        QVERIFY2(lauf.ausgabe.endsWith("Verbindung hergestellt, Server-Version: " + version +
                                       "\nVerbunden über: " + weg + "\nVerschlüsselt: nein\n"),
                 lauf.ausgabe);
        QCOMPARE(lauf.fehler, QByteArray());
    } else {
        QVERIFY2(lauf.fehler.contains(fehler), lauf.fehler);
        // On failure no success report may appear, even after the file check passed.
        QVERIFY(!lauf.ausgabe.contains("Verbindung hergestellt"));
    }
}

void TstWerkzeug::hilfeUndVersionAufDeutsch()
{
    const TLauf hilfe = Starte({"--help"});
    QCOMPARE(hilfe.status, 0);
    QVERIFY2(hilfe.ausgabe.startsWith("Aufruf: "), hilfe.ausgabe);
    QVERIFY(hilfe.ausgabe.contains(" [Optionen]\n"));
    QVERIFY(hilfe.ausgabe.contains("\nOptionen:\n"));
    // The help must name these three options, the connection check and the empty password among
    // them.
    for (const char* option : {"--leeres-passwort", "--verbindung-pruefen", "--version"})
        QVERIFY2(hilfe.ausgabe.contains(option), option);
    // Qt's own English headings and texts.
    for (const char* englisch : {"Usage", "Options", "options", "Displays", "Arguments"})
        QVERIFY2(!hilfe.ausgabe.contains(englisch), englisch);

    const TLauf version = Starte({"--version"});
    QCOMPARE(version.status, 0);
    // The version line is the program name followed by the TS_PROJEKTVERSION macro, with nothing
    // else.
    QCOMPARE(version.ausgabe, QByteArray("teststation-einstellungen " TS_PROJEKTVERSION "\n"));
}

void TstWerkzeug::falscheEingaben_data()
{
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<QByteArray>("grund"); // part of the message, so each row fails for its reason
    QTest::newRow("ohne host") << QStringList{"--username", "u", "--datenbank", "d"}
                               << QByteArray("--hostname");
    QTest::newRow("ohne datenbank")
        << QStringList{"--hostname", "h", "--username", "u"} << QByteArray("--datenbank");
    // An unknown option is refused, and the message names it.
    QTest::newRow("unbekannte option") << (Grundwerte() << "--farbe"
                                                        << "rot")
                                       << QByteArray("farbe");
    QTest::newRow("port keine zahl") << (Grundwerte() << "--port"
                                                      << "abc")
                                     << QByteArray("--port ist keine Zahl: abc");
    QTest::newRow("port zu gross") << (Grundwerte() << "--port"
                                                    << "70000")
                                   << QByteArray("zwischen 1 und 65535");
    // The menu accepts only 6 or 12, so 7 is refused.
    QTest::newRow("menu 7") << (Grundwerte() << "--menu"
                                             << "7")
                            << QByteArray("6 oder 12");
    // -1 is refused as a port number even though it is a valid integer.
    QTest::newRow("com negativ") << (Grundwerte() << "--com"
                                                  << "-1")
                                 << QByteArray("--com ist keine Schnittstellennummer: -1");
    // Both rows fail for the same reason: "123" is too short and "12ab" holds letters.
    QTest::newRow("pin zu kurz") << (Grundwerte() << "--beenden-pin"
                                                  << "123")
                                 << QByteArray("4 bis 12 Ziffern");
    QTest::newRow("pin mit buchstaben") << (Grundwerte() << "--beenden-pin"
                                                         << "12ab")
                                        << QByteArray("4 bis 12 Ziffern");
    QTest::newRow("journal relativ") << (Grundwerte() << "--journal-verzeichnis"
                                                      << "journal")
                                     << QByteArray("kein absoluter Pfad: \"journal\"");
    QTest::newRow("journal null tage") << (Grundwerte() << "--journal-tage"
                                                        << "0")
                                       << QByteArray("nicht zwischen 1 und 3650: 0");
    QTest::newRow("journal tage keine zahl") << (Grundwerte() << "--journal-tage"
                                                              << "30d")
                                             << QByteArray("keine ganze Zahl: \"30d\"");
    QTest::newRow("uhr null minuten")
        << (Grundwerte() << "--uhr-toleranz"
                         << "0")
        << QByteArray("Uhr_Toleranz_Minuten im Abschnitt [DB_Server] ist keine ganze Zahl von 1 "
                      "bis 1440: \"0\"");
    QTest::newRow("tls vertippt") << (Grundwerte() << "--tls"
                                                   << "ja")
                                  << QByteArray("TLS im Abschnitt [DB_Server] ist weder");
    QTest::newRow("tls-ca relativ") << (Grundwerte() << "--tls"
                                                     << "an"
                                                     << "--tls-ca"
                                                     << "ca.pem")
                                    << QByteArray("kein absoluter Pfad: \"ca.pem\"");
    QTest::newRow("zutritt ohne ausgang")
        << (Grundwerte() << "--gueltigkeit"
                         << "stunden:8")
        << QByteArray("Die Werte für [Zutritt] brauchen einen Ausgang.");
    QTest::newRow("impuls zu kurz")
        << (Grundwerte() << "--ausgang"
                         << "seriell:/dev/ttyUSB0"
                         << "--impuls-ms"
                         << "50")
        << QByteArray("Impuls_ms im Abschnitt [Zutritt] ist keine ganze Zahl von 100 bis 60000");
    // A newline inside a value would start a line of its own, here a second Modus key in
    // [Zutritt]. The tool refuses it, as it does for the welcome text below.
    QTest::newRow("ausgang mit zeilenumbruch") << (Grundwerte() << "--ausgang"
                                                                << "seriell:/dev/x\nModus=a")
                                               << QByteArray("Zeilenumbruch");
    QTest::newRow("zeilenumbruch") << (Grundwerte() << "--willkommen"
                                                    << "a\nb")
                                   << QByteArray("Zeilenumbruch");
    // 2048 characters is one more than the limit of 2047 that the message names.
    QTest::newRow("zu lang") << (Grundwerte() << "--mandant" << QString(2048, u'x'))
                             << QByteArray("2047");
    QTest::newRow("datenbank ERROR") << QStringList{"--hostname", "h", "--username",  "u",
                                                    "--passwort", "p", "--datenbank", "ERROR"}
                                     << QByteArray("\"ERROR\"");
    // Two password sources together are refused, not settled by picking one.
    QTest::newRow("beide passwortquellen")
        << (Grundwerte() << "--passwort-stdin") << QByteArray("schließen sich aus");
    QTest::newRow("ueberzaehliges argument")
        << (Grundwerte() << "datei.ini") << QByteArray("datei.ini");
    const QByteArray keinPasswort("Kein Passwort angegeben");
    // Three ways of ending up with no password all give the same message.
    QTest::newRow("ohne passwort") << Pflichtwerte() << keinPasswort;
    QTest::newRow("leeres passwort") << (Pflichtwerte() << "--passwort"
                                                        << "")
                                     << keinPasswort;
    QTest::newRow("leere passwortzeile") << (Pflichtwerte() << "--passwort-stdin") << keinPasswort;
    // An empty password and a real password together are refused too.
    QTest::newRow("leeres und ein passwort")
        << (Grundwerte() << "--leeres-passwort") << QByteArray("--leeres-passwort schließt");
    // Its report would land inside the settings text on standard output.
    QTest::newRow("verbindung ohne datei")
        << (Grundwerte() << "--verbindung-pruefen") << QByteArray("--verbindung-pruefen braucht");
}

// Every bad input exits with 2 and gives its reason on standard error. Standard output stays
// empty, so no partial settings text ever reaches a redirected file.
void TstWerkzeug::falscheEingaben()
{
    QFETCH(QStringList, argumente);
    QFETCH(QByteArray, grund);
    const TLauf lauf = Starte(argumente);
    QCOMPARE(lauf.status, 2);
    QVERIFY2(lauf.fehler.contains(grund), lauf.fehler);
    QVERIFY(lauf.ausgabe.isEmpty());
}

QTEST_GUILESS_MAIN(TstWerkzeug)
#include "tst_werkzeug.moc"
