// Reading Einstellungen.ini: the profile-file rules, the keys with their defaults and order,
// the presence check, the integrity check and the gate's optional section.
#include "EinstellungenErstellen.h"
#include "EinstellungsDatei.h"
#include "Integritaet.h"
#include "MeldungsProtokoll.h"
#include "Meldungstexte.h"
#include "Zutritt.h"
#include "uFDM.h"
#include "uFehler.h"

#include <QStringDecoder>
#include <QTest>

namespace {

// The three outcomes a pruefungen row can expect. The file is accepted, or reading fails and names
// the missing keys, or the integrity check rejects the file as damaged.
enum class Ergebnis
{
    Gueltig,
    Lesefehler,
    Beschaedigt
};

} // namespace

// Registers Ergebnis with Qt's meta-type system so that QTest::addColumn<Ergebnis> and QFETCH can
// carry it in data rows. The macro must stand at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(Ergebnis)

class TstEinstellungen : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init before every test function and before each data row, so no row sees the
    // flag or menu values of the row before it.
    void init();

    // Tests the INI parser on its own. Each row gives raw file bytes, a section, a key and the
    // string ReadString must return.
    void iniRegeln_data();
    void iniRegeln();
    // Tests the integer conversion that the settings reader uses. A row either gives a value or
    // must raise an error.
    void strToInt_data();
    void strToInt();

    // The tests from here on read a real file through the data module by way of Lies, and then
    // inspect its fields and FMenu.
    void keineDatei();
    void portKeineZahl();
    void werteWerdenUebernommen();
    void geschriebeneWerteLesenSichGleich_data();
    void geschriebeneWerteLesenSichGleich();
    void pruefungen_data();
    void pruefungen();
    void journal_data();
    void journal();
    void tls_data();
    void tls();
    void zutritt_data();
    void zutritt();
    void kleineHexZiffernWerdenAngenommen();
    void gelesenWirdNurBisZumErfolg();

private:
    // Reads the file through the data module, as the start does; returns the messages shown.
    QStringList Lies(const TEinstellungsDatei& datei);

    // The flag the window set would hand the data module.
    bool FEinstellungenOK = false;
    // Lies replaces this module on every call and parents it to the test object. It stays alive
    // afterwards so that the test can read its fields, and gelesenWirdNurBisZumErfolg calls it a
    // second time.
    TFDM* FFdm = nullptr;
    // The data module writes the menu values here through SetzeMenuZiel. init resets it to a
    // default TMenuWerte.
    TMenuWerte FMenu;
};

// FFdm is not reset here, because Lies deletes and recreates it anyway.
void TstEinstellungen::init()
{
    FEinstellungenOK = false;
    FMenu = TMenuWerte();
}

QStringList TstEinstellungen::Lies(const TEinstellungsDatei& datei)
{
    // Created before the module so that the texts read from it at the end are the messages raised
    // during this read.
    TMeldungsProtokoll protokoll;
    // Deleting nullptr does nothing, so the first call needs no check. Later calls discard the
    // previous module so that each read starts from a fresh TFDM.
    delete FFdm;
    // The module gets the flag at construction. The tests then read FEinstellungenOK to learn
    // whether the module accepted the file.
    FFdm = new TFDM(FEinstellungenOK, this);
    // The menu target and the directory are set before MitDB_Verbinden, because that call is where
    // the file is read.
    FFdm->SetzeMenuZiel(&FMenu);
    FFdm->SetzeEinstellungsVerzeichnis(datei.Verzeichnis());
    FFdm->MitDB_Verbinden();
    // No server listens for these files; only the reading is under test here.
    return OhneVerbindungsfehler(protokoll.Texte());
}

void TstEinstellungen::iniRegeln_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<QString>("abschnitt");
    QTest::addColumn<QString>("schluessel");
    QTest::addColumn<QString>("erwartet");

    // The default handed to ReadString. Rows that expect it show the key counting as absent.
    const QString vorgabe = QStringLiteral("VORGABE");
    QTest::newRow("einfach") << QByteArray("[Menu]\r\nMandant=Firma\r\n") << "Menu"
                             << "Mandant"
                             << "Firma";
    // Section and key names match regardless of case: [MENU]/mandant is found when asking for
    // Menu/MANDANT.
    QTest::newRow("namen ohne gross/klein") << QByteArray("[MENU]\nmandant=Firma\n") << "Menu"
                                            << "MANDANT"
                                            << "Firma";
    // Blanks and tabs around the brackets, the names and the value are trimmed, but the blank
    // inside "Firma A" is kept.
    QTest::newRow("leerzeichen") << QByteArray("  [ Menu ]  \n\t Mandant  =   Firma A \t\n")
                                 << "Menu"
                                 << "Mandant"
                                 << "Firma A";
    // The line is split at the first '=', so the value of "K = a=b" is "a=b".
    QTest::newRow("erstes gleichheitszeichen") << QByteArray("[S]\nK = a=b\n") << "S"
                                               << "K"
                                               << "a=b";
    // After trimming, a matching pair of double quotes is removed and the blanks inside it are
    // kept: the value " \"  x  \" " reads as "  x  ".
    QTest::newRow("anfuehrungszeichen") << QByteArray("[S]\nK= \"  x  \" \n") << "S"
                                        << "K"
                                        << "  x  ";
    QTest::newRow("einfache anfuehrungszeichen") << QByteArray("[S]\nK='x'\n") << "S"
                                                 << "K"
                                                 << "x";
    // Only a matching pair at both ends is stripped. A lone opening quote, or a double quote
    // closed by a single one, stays in the value.
    QTest::newRow("nur vorne") << QByteArray("[S]\nK=\"x\n") << "S"
                               << "K"
                               << "\"x";
    QTest::newRow("ungleiches paar") << QByteArray("[S]\nK=\"x'\n") << "S"
                                     << "K"
                                     << "\"x'";
    // Stripping an empty pair leaves the empty string, not the default.
    QTest::newRow("nur das paar") << QByteArray("[S]\nK=\"\"\n") << "S"
                                  << "K"
                                  << "";
    QTest::newRow("leerer wert") << QByteArray("[S]\nK=\n") << "S"
                                 << "K"
                                 << "";
    QTest::newRow("fehlender schluessel") << QByteArray("[S]\nA=1\n") << "S"
                                          << "K" << vorgabe;
    QTest::newRow("fehlender abschnitt") << QByteArray("[T]\nK=1\n") << "S"
                                         << "K" << vorgabe;
    // Section S is empty because [T] closes it, so K belongs to T.
    QTest::newRow("anderer abschnitt") << QByteArray("[S]\n[T]\nK=1\n") << "S"
                                       << "K" << vorgabe;
    // A key above the first header belongs to no section.
    QTest::newRow("vor dem ersten abschnitt") << QByteArray("K=1\n[S]\n") << "S"
                                              << "K" << vorgabe;
    // K and k are the same key, and the first occurrence wins, giving "1".
    QTest::newRow("erster schluessel gilt") << QByteArray("[S]\nK=1\nk=2\n") << "S"
                                            << "K"
                                            << "1";
    // Only the first [S] block is searched. K in the repeated block is not found, so the default
    // comes back.
    QTest::newRow("erster abschnitt gilt") << QByteArray("[S]\nA=1\n[S]\nK=2\n") << "S"
                                           << "K" << vorgabe;
    // A line starting with ';' is a comment and does not define K.
    QTest::newRow("kommentar") << QByteArray("[S]\n;K=1\nK=2\n") << "S"
                               << "K"
                               << "2";
    // A line without '=' is skipped without ending the section, so the later K=2 is still found.
    QTest::newRow("zeile ohne gleichheitszeichen") << QByteArray("[S]\nK\nK=2\n") << "S"
                                                   << "K"
                                                   << "2";
    // The UTF-8 byte order mark is recognised and not taken as part of the section header.
    QTest::newRow("utf8 mit bom") << QByteArray("\xEF\xBB\xBF[S]\nK=Grüß\n") << "S"
                                  << "K" << QStringLiteral("Grüß");
    // Without a BOM, these bytes decode as Windows-1252: 0xFC becomes ü, 0xDF becomes ß and 0x80
    // becomes €.
    QTest::newRow("windows-1252") << QByteArray("[S]\nK=Gr\xFC\xDF \x80\n") << "S"
                                  << "K" << QStringLiteral("Grüß €");
    // The encoder writes no BOM itself, so FF FE is prepended by hand to mark the text as
    // UTF-16LE.
    QStringEncoder utf16(QStringEncoder::Utf16LE);
    QTest::newRow("utf16 mit bom")
        << QByteArray("\xFF\xFE") + QByteArray(utf16(QStringLiteral("[S]\r\nK=Grüß\r\n"))) << "S"
        << "K" << QStringLiteral("Grüß");
    // Values are cut to 2047 characters: 3000 'x' read back as 2047.
    QTest::newRow("2047 zeichen") << "[S]\nK=" + QByteArray(3000, 'x') + "\n"
                                  << "S"
                                  << "K" << QString(2047, u'x');
    // Quotes are stripped before the limit applies. Cutting the 2049 characters first would leave
    // the opening quote and lose the closing one.
    QTest::newRow("2047 nach anfuehrungszeichen") << "[S]\nK=\"" + QByteArray(2047, 'x') + "\"\n"
                                                  << "S"
                                                  << "K" << QString(2047, u'x');
}

void TstEinstellungen::iniRegeln()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(QString, abschnitt);
    QFETCH(QString, schluessel);
    QFETCH(QString, erwartet);
    // Parses the bytes in memory, so no file is involved.
    const TIniDatei ini = TIniDatei::AusBytes(inhalt);
    QCOMPARE(ini.ReadString(abschnitt, schluessel, QStringLiteral("VORGABE")), erwartet);
}

// Covers the whole signed 32-bit range with an optional sign. For rows marked invalid, the wert
// column is not used.
void TstEinstellungen::strToInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("gueltig");
    QTest::addColumn<int>("wert");
    QTest::newRow("zahl") << "3306" << true << 3306;
    QTest::newRow("negativ") << "-1" << true << -1;
    QTest::newRow("plus") << "+7" << true << 7;
    QTest::newRow("groesste") << "2147483647" << true << 2147483647;
    // Written as long long and cast, because the literal 2147483648 does not fit in int before it
    // is negated.
    QTest::newRow("kleinste") << "-2147483648" << true << int(-2147483648LL);
    // One past 2147483647 must raise an error rather than wrap around to a negative number.
    QTest::newRow("ueberlauf") << "2147483648" << false << 0;
    QTest::newRow("sehr lang") << "99999999999999999999999" << false << 0;
    QTest::newRow("leer") << "" << false << 0;
    QTest::newRow("nur vorzeichen") << "-" << false << 0;
    QTest::newRow("buchstaben") << "abc" << false << 0;
    QTest::newRow("ziffern und buchstaben") << "12a" << false << 0;
    // A decimal point makes the text invalid instead of being truncated to 1.
    QTest::newRow("komma") << "1.5" << false << 0;
}

// Valid rows compare the returned value. Invalid rows must throw EUmwandlungsfehler, and QFAIL
// catches a call that returns normally.
void TstEinstellungen::strToInt()
{
    QFETCH(QString, text);
    QFETCH(bool, gueltig);
    QFETCH(int, wert);
    if (gueltig) {
        QCOMPARE(StrToInt(text), wert);
        return;
    }
    try {
        StrToInt(text);
        QFAIL("no error raised");
    } catch (const EUmwandlungsfehler& fehler) {
        QCOMPARE(fehler.TypName(), QStringLiteral("EUmwandlungsfehler"));
        // The message quotes the rejected text, so a user can see which value failed.
        QVERIFY(fehler.Meldung().contains(text));
    }
}

// Expects exactly one read error naming the full path. The fields then hold the module's defaults:
// COM "1", user "ERROR", port 0, "12" departments, an empty client name and the welcome text.
void TstEinstellungen::keineDatei()
{
    const TEinstellungsDatei datei; // directory without a file
    QCOMPARE(Lies(datei), QStringList{Lesefehler("Die Datei " + datei.Pfad() + " gibt es nicht.")});
    QVERIFY(!FEinstellungenOK);
    QCOMPARE(FFdm->COM_Port, QStringLiteral("1"));
    QCOMPARE(FFdm->Server_User, QStringLiteral("ERROR"));
    QCOMPARE(FFdm->Server_Port, 0);
    QCOMPARE(FMenu.Menu_AnzAbteilungen(), QStringLiteral("12"));
    QCOMPARE(FMenu.Mandant(), QString());
    QCOMPARE(FMenu.Werbung_Welcome(), QStringLiteral("Herzlich Willkommen."));
}

// Port is written as a number, so replacing it with "abc" shows that reading stops at the first
// conversion error.
void TstEinstellungen::portKeineZahl()
{
    TKlarEinstellungen werte = GueltigeWerte();
    // The journal values are set only so that their absence afterwards proves the [Journal]
    // section was never reached.
    werte.JournalVerzeichnis = QStringLiteral("/srv/teststation");
    werte.JournalTage = QStringLiteral("90");
    TEinstellungsDatei datei;
    datei.Schreibe(werte);
    datei.Ersetze("Port=3306", "Port=abc");
    QCOMPARE(Lies(datei), QStringList{Lesefehler("Der Eintrag Port ist keine Zahl.")});
    QVERIFY(!FEinstellungenOK);
    // Keys before Port are read, the ones after it are not.
    QCOMPARE(FFdm->Server_Hostname, QStringLiteral("8658319DAA8A1BEC2B"));
    // Unlike the missing-file case, the fields after Port are left empty rather than set to
    // defaults: "" instead of "12" and no welcome text. Journal_Aufbewahrung_Tage keeps 30.
    QCOMPARE(FFdm->Server_DB, QString());
    QCOMPARE(FMenu.Menu_AnzAbteilungen(), QString());
    QCOMPARE(FMenu.Mandant(), QString());
    QCOMPARE(FMenu.Werbung_Welcome(), QString());
    QCOMPARE(FFdm->Journal_Verzeichnis, QString());
    QCOMPARE(FFdm->Journal_Aufbewahrung_Tage, 30);
}

// Every field gets a value other than the default, to show that each one reaches its target
// unchanged.
void TstEinstellungen::werteWerdenUebernommen()
{
    TKlarEinstellungen werte = GueltigeWerte();
    werte.COM = QStringLiteral("3");
    werte.Geraet = QStringLiteral("/dev/ttyUSB0");
    werte.Port = 3307;
    // Umlauts, '&' and inner double quotes in the client name must survive writing and reading.
    werte.Mandant = QStringLiteral("Müller & Söhne \"Nord\"");
    werte.Menu = QStringLiteral("6");
    // Outer blanks survive even though the reader trims unquoted values.
    werte.Willkommen = QStringLiteral("  Grüß Gott!  ");
    werte.JournalVerzeichnis = QStringLiteral("/srv/test station ");
    werte.JournalTage = QStringLiteral("365");
    TEinstellungsDatei datei;
    datei.Schreibe(werte);
    QCOMPARE(Lies(datei), QStringList());
    QVERIFY(FEinstellungenOK);
    QCOMPARE(FFdm->COM_Port, QStringLiteral("3"));
    QCOMPARE(FFdm->Geraet, QStringLiteral("/dev/ttyUSB0"));
    // Server_User holds the Username text exactly as the file stores it.
    QCOMPARE(FFdm->Server_User, QStringLiteral("C5CF0826"));
    QCOMPARE(FFdm->Server_Port, 3307);
    QCOMPARE(FFdm->Server_DB, QStringLiteral("esd"));
    QCOMPARE(FFdm->Server_Protocol, QStringLiteral("TCP"));
    QCOMPARE(FMenu.Menu_AnzAbteilungen(), QStringLiteral("6"));
    QCOMPARE(FMenu.Mandant(), werte.Mandant);
    QCOMPARE(FMenu.Werbung_Welcome(), werte.Willkommen);
    QCOMPARE(FFdm->Journal_Verzeichnis, werte.JournalVerzeichnis);
    QCOMPARE(FFdm->Journal_Aufbewahrung_Tage, 365);
}

// Writes edge-case strings as client name and welcome text and expects them back unchanged after
// reading.
void TstEinstellungen::geschriebeneWerteLesenSichGleich_data()
{
    QTest::addColumn<QString>("wert");
    QTest::newRow("leer") << "";
    QTest::newRow("blanks aussen") << "  Text  ";
    // A value that is itself wrapped in quotes must not lose them to the reader's quote stripping.
    QTest::newRow("in anfuehrungszeichen") << "\"Nord\"";
    QTest::newRow("in einfachen") << "'Nord'";
    QTest::newRow("ein anfuehrungszeichen") << "\"";
    QTest::newRow("gleichheitszeichen und semikolon") << ";a=b;";
    // A non-ASCII value right at the 2047-character read limit comes back whole.
    QTest::newRow("2047 zeichen") << QString(2047, u'ä');
}

void TstEinstellungen::geschriebeneWerteLesenSichGleich()
{
    QFETCH(QString, wert);
    TKlarEinstellungen werte = GueltigeWerte();
    werte.Mandant = wert;
    werte.Willkommen = wert;
    TEinstellungsDatei datei;
    datei.Schreibe(werte);
    QCOMPARE(Lies(datei), QStringList());
    QCOMPARE(FMenu.Mandant(), wert);
    QCOMPARE(FMenu.Werbung_Welcome(), wert);
}

// Each row replaces the text alt with neu in a valid file; an empty alt leaves the file as
// written. For read errors, fehlt lists the missing keys joined by ", ".
void TstEinstellungen::pruefungen_data()
{
    QTest::addColumn<QByteArray>("alt");
    QTest::addColumn<QByteArray>("neu");
    QTest::addColumn<Ergebnis>("ergebnis");
    // For a read error: the keys the message names as missing.
    QTest::addColumn<QString>("fehlt");

    QTest::newRow("unverändert") << QByteArray() << QByteArray() << Ergebnis::Gueltig << QString();
    // Removing the line, including its line end, drops the key entirely.
    QTest::newRow("ohne Protokoll") << QByteArray("Protokoll=TCP\r\n") << QByteArray()
                                    << Ergebnis::Lesefehler << QString("Protokoll");
    // "ERROR" is the default that keineDatei shows for Server_User. A key whose value equals it
    // counts as missing, not as damaged.
    QTest::newRow("Username ERROR")
        << QByteArray("Username=C5CF0826") << QByteArray("Username=ERROR") << Ergebnis::Lesefehler
        << QString("Username");
    QTest::newRow("DB_Name ERROR") << QByteArray("DB_Name=esd") << QByteArray("DB_Name=ERROR")
                                   << Ergebnis::Lesefehler << QString("DB_Name");
    QTest::newRow("MD5-Hash ERROR")
        << QByteArray("MD5-Hash=C5C0CE10FBEB0E5336805D5021073516") << QByteArray("MD5-Hash=ERROR")
        << Ergebnis::Lesefehler << QString("MD5-Hash");
    // Port 0 equals the default port from keineDatei and is therefore reported as missing.
    QTest::newRow("Port 0") << QByteArray("Port=3306") << QByteArray("Port=0")
                            << Ergebnis::Lesefehler << QString("Port");
    // Two missing keys appear in one message, Passwort before Port.
    QTest::newRow("ohne Passwort und Port")
        << QByteArray("Paqqzuxp=W6K8135QE0N6\r\nHostname=8658319DAA8A1BEC2B\r\nPort=3306")
        << QByteArray("Hostname=8658319DAA8A1BEC2B") << Ergebnis::Lesefehler
        << QString("Passwort, Port");
    // The "ERROR" comparison is case-sensitive. "error" is taken as a real host value and then
    // fails the integrity check.
    QTest::newRow("error klein ist kein fehlwert")
        << QByteArray("Hostname=8658319DAA8A1BEC2B") << QByteArray("Hostname=error")
        << Ergebnis::Beschaedigt << QString();
    // The stored hash must match exactly. The same digits in lower case count as damage.
    QTest::newRow("hash klein") << QByteArray("MD5-Hash=C5C0CE10FBEB0E5336805D5021073516")
                                << QByteArray("MD5-Hash=c5c0ce10fbeb0e5336805d5021073516")
                                << Ergebnis::Beschaedigt << QString();
    // Changing the case of one letter in an integrity-covered value is damage.
    QTest::newRow("gross/klein im verschlüsselten wert")
        << QByteArray("Username=C5CF0826") << QByteArray("Username=c5CF0826")
        << Ergebnis::Beschaedigt << QString();
    QTest::newRow("anderes passwort")
        << QByteArray("Paqqzuxp=W6K8135QE0N6") << QByteArray("Patdnjfx=U1C1509YC6L9")
        << Ergebnis::Beschaedigt << QString();
    // DB_Name, Port, Protokoll, COM and the [Menu] keys are not covered by the integrity value, so
    // changing them keeps the file valid.
    QTest::newRow("DB_Name geändert")
        << QByteArray("DB_Name=esd") << QByteArray("DB_Name=x") << Ergebnis::Gueltig << QString();
    QTest::newRow("Port geändert")
        << QByteArray("Port=3306") << QByteArray("Port=3307") << Ergebnis::Gueltig << QString();
    QTest::newRow("Protokoll geändert")
        << QByteArray("Protokoll=TCP") << QByteArray("Protokoll=Pipe") << Ergebnis::Gueltig
        << QString();
    QTest::newRow("COM geändert") << QByteArray("COM=1") << QByteArray("COM=7") << Ergebnis::Gueltig
                                  << QString();
    QTest::newRow("Menu geändert")
        << QByteArray("Anzahl_Abteilungen=12\r\nMandant=")
        << QByteArray("Anzahl_Abteilungen=6\r\nMandant=Neu") << Ergebnis::Gueltig << QString();
}

// Lesefehler and Beschaedigt both leave the flag false. EinstellungenBeschaedigt is what tells
// them apart.
void TstEinstellungen::pruefungen()
{
    QFETCH(QByteArray, alt);
    QFETCH(QByteArray, neu);
    QFETCH(Ergebnis, ergebnis);
    QFETCH(QString, fehlt);
    TEinstellungsDatei datei;
    datei.Schreibe(GueltigeWerte());
    // The "unverändert" row has an empty alt and skips the replacement.
    if (!alt.isEmpty())
        datei.Ersetze(alt, neu);

    const QStringList meldungen = Lies(datei);
    switch (ergebnis) {
    case Ergebnis::Gueltig:
        QCOMPARE(meldungen, QStringList());
        QVERIFY(FEinstellungenOK);
        break;
    case Ergebnis::Lesefehler:
        QCOMPARE(meldungen, QStringList{Lesefehler("Es fehlt: " + fehlt + ".")});
        QVERIFY(!FEinstellungenOK);
        QVERIFY(!FFdm->EinstellungenBeschaedigt());
        break;
    case Ergebnis::Beschaedigt:
        QCOMPARE(meldungen, QStringList{kBeschaedigt});
        QVERIFY(!FEinstellungenOK);
        QVERIFY(FFdm->EinstellungenBeschaedigt());
        break;
    }
}

// Each row's lines form a [Journal] section added to a valid file. The defaults are an empty
// directory and 30 days, and the day count must lie in 1..3650 inclusive.
void TstEinstellungen::journal_data()
{
    QTest::addColumn<QByteArray>("abschnitt"); // appended to a valid file
    QTest::addColumn<QString>("verzeichnis");
    QTest::addColumn<int>("tage");
    QTest::addColumn<QStringList>("fehler");

    const QString verzeichnisFehler =
        QStringLiteral("Verzeichnis im Abschnitt [Journal] ist kein absoluter Pfad: \"%1\"");
    const QString keineZahl =
        QStringLiteral("Aufbewahrung_Tage im Abschnitt [Journal] ist keine ganze Zahl: \"%1\"");
    const QString ausserhalb = QStringLiteral(
        "Aufbewahrung_Tage im Abschnitt [Journal] liegt nicht zwischen 1 und 3650: %1");

    QTest::newRow("ohne abschnitt") << QByteArray() << QString() << 30 << QStringList();
    QTest::newRow("gueltig") << QByteArray("Verzeichnis=/srv/teststation\r\nAufbewahrung_Tage=90")
                             << "/srv/teststation" << 90 << QStringList();
    QTest::newRow("leere werte") << QByteArray("Verzeichnis=\r\nAufbewahrung_Tage=") << QString()
                                 << 30 << QStringList();
    QTest::newRow("ein tag") << QByteArray("Aufbewahrung_Tage=1") << QString() << 1
                             << QStringList();
    QTest::newRow("zehn jahre") << QByteArray("Aufbewahrung_Tage=3650") << QString() << 3650
                                << QStringList();
    // 0 is outside the range, so the value falls back to 30 and one error is reported.
    QTest::newRow("null tage") << QByteArray("Aufbewahrung_Tage=0") << QString() << 30
                               << QStringList{ausserhalb.arg("0")};
    QTest::newRow("ueber zehn jahre") << QByteArray("Aufbewahrung_Tage=3651") << QString() << 30
                                      << QStringList{ausserhalb.arg("3651")};
    QTest::newRow("keine zahl") << QByteArray("Aufbewahrung_Tage=dreissig") << QString() << 30
                                << QStringList{keineZahl.arg("dreissig")};
    // "7.5" gets the "not a whole number" message, not the range message.
    QTest::newRow("kommazahl") << QByteArray("Aufbewahrung_Tage=7.5") << QString() << 30
                               << QStringList{keineZahl.arg("7.5")};
    QTest::newRow("relativer pfad") << QByteArray("Verzeichnis=journal") << QString() << 30
                                    << QStringList{verzeichnisFehler.arg("journal")};
    // "~" is not expanded, so "~/journal" is not an absolute path.
    QTest::newRow("tilde") << QByteArray("Verzeichnis=~/journal") << QString() << 30
                           << QStringList{verzeichnisFehler.arg("~/journal")};
    // Both errors are listed with the directory first, although the day count comes first in the
    // file.
    QTest::newRow("beide ungueltig")
        << QByteArray("Aufbewahrung_Tage=-5\r\nVerzeichnis=state") << QString() << 30
        << QStringList{verzeichnisFehler.arg("state"), ausserhalb.arg("-5")};
}

// Journal errors never reach the module's messages. The file still loads, and only
// JournalEinstellungsfehler lists the problems.
void TstEinstellungen::journal()
{
    QFETCH(QByteArray, abschnitt);
    QFETCH(QString, verzeichnis);
    QFETCH(int, tage);
    QFETCH(QStringList, fehler);
    TEinstellungsDatei datei;
    datei.Schreibe(GueltigeWerte());
    if (!abschnitt.isEmpty())
        datei.Schreibe(datei.Inhalt() + "\r\n[Journal]\r\n" + abschnitt + "\r\n");

    // Optional keys: an unusable value falls back to its default and the station carries on.
    QCOMPARE(Lies(datei), QStringList());
    QVERIFY(FEinstellungenOK);
    QCOMPARE(FFdm->Journal_Verzeichnis, verzeichnis);
    QCOMPARE(FFdm->Journal_Aufbewahrung_Tage, tage);
    QCOMPARE(JournalEinstellungsfehler(TIniDatei(datei.Pfad())), fehler);
}

// Rows add lines to [DB_Server]. "AUS" and "an" are matched regardless of case. The test program's
// own path serves as an existing, readable CA file.
void TstEinstellungen::tls_data()
{
    QTest::addColumn<QByteArray>("zeilen"); // put into [DB_Server]
    QTest::addColumn<bool>("an");
    QTest::addColumn<QStringList>("fehler");

    const QString caDatei = QCoreApplication::applicationFilePath(); // exists and is readable
    QTest::newRow("ohne") << QByteArray() << false << QStringList();
    QTest::newRow("aus") << QByteArray("TLS=AUS") << false << QStringList();
    QTest::newRow("an mit ca") << ("TLS=an\r\nTLS_CA=" + caDatei.toUtf8()) << true << QStringList();
    // A typo must not send the contact tables in the clear: the station encrypts.
    QTest::newRow("vertippt") << QByteArray("TLS=ja") << true
                              << QStringList{QStringLiteral(
                                     "TLS im Abschnitt [DB_Server] ist weder \"an\" noch \"aus\": "
                                     "\"ja\" (die Station verschlüsselt)")};
    // With an unusable CA path, TLS stays on and only an error is listed.
    QTest::newRow("ca relativ") << QByteArray("TLS=an\r\nTLS_CA=ca.pem") << true
                                << QStringList{QStringLiteral(
                                       "TLS_CA im Abschnitt [DB_Server] ist kein absoluter Pfad: "
                                       "\"ca.pem\"")};
    QTest::newRow("ca fehlt") << QByteArray("TLS=an\r\nTLS_CA=/nirgends/ca.pem") << true
                              << QStringList{QStringLiteral(
                                     "TLS_CA im Abschnitt [DB_Server] ist keine lesbare Datei: "
                                     "\"/nirgends/ca.pem\"")};
}

// The TLS keys lie outside the integrity value, so the file loads either way. Their errors come
// from the same function that checks the journal.
void TstEinstellungen::tls()
{
    QFETCH(QByteArray, zeilen);
    QFETCH(bool, an);
    QFETCH(QStringList, fehler);
    TEinstellungsDatei datei;
    datei.Schreibe(GueltigeWerte());
    QByteArray inhalt = datei.Inhalt();
    if (!zeilen.isEmpty())
        inhalt.insert(inhalt.indexOf("[Menu]"), zeilen + "\r\n");
    datei.Schreibe(inhalt);

    // Outside the integrity value: the file stays valid.
    QCOMPARE(Lies(datei), QStringList());
    QVERIFY(FEinstellungenOK);
    QCOMPARE(FFdm->Server_TLS, an);
    QCOMPARE(JournalEinstellungsfehler(TIniDatei(datei.Pfad())), fehler);
}

// The defaults in vorgaben are an empty output, 3000 ms, the two relay byte sequences, validity
// "tag" and mode "jede_messung".
void TstEinstellungen::zutritt_data()
{
    QTest::addColumn<QByteArray>("zeilen"); // the [Zutritt] section's lines
    QTest::addColumn<bool>("tor");
    // Ausgang|Impuls_ms|Ein|Aus|Gueltigkeit|Modus as the station takes them.
    QTest::addColumn<QString>("werte");
    QTest::addColumn<QStringList>("fehler");

    const QString vorgaben = QStringLiteral("|3000|A0 01 01 A2|A0 01 00 A1|tag|jede_messung");
    const QByteArray programm = QCoreApplication::applicationFilePath().toUtf8();
    QTest::newRow("ohne") << QByteArray() << false << vorgaben << QStringList();
    // A Modbus address without a port gets 502 added in its normalised text.
    QTest::newRow("Modbus mit Vorgaben")
        << QByteArray("Ausgang=modbus-tcp://io.firma.local/1/16") << true
        << "modbus-tcp://io.firma.local:502/1/16" + vorgaben << QStringList();
    // An IPv6 host in brackets with an explicit port keeps both.
    QTest::newRow("Modbus über IPv6") << QByteArray("Ausgang=modbus-tcp://[::1]:1502/0/0") << true
                                      << "modbus-tcp://[::1]:1502/0/0" + vorgaben << QStringList();
    // Hex bytes are accepted with or without blanks and in either case, and come back upper case
    // with blanks. Gueltigkeit and Modus come back lower case.
    QTest::newRow("serielles Relais mit eigenen Werten")
        << QByteArray("Ausgang=seriell:/dev/ttyUSB0\r\nEin=FF 01 01\r\nAus=ff0100\r\n"
                      "Impuls_ms=500\r\nGueltigkeit=Stunden:8\r\nModus=GUELTIGER_TEST")
        << true
        << QStringLiteral("seriell:/dev/ttyUSB0|500|FF 01 01|FF 01 00|stunden:8|gueltiger_test")
        << QStringList();
    QTest::newRow("Programm") << "Ausgang=befehl:" + programm << true
                              << "befehl:" + QString::fromUtf8(programm) + vorgaben
                              << QStringList();
    // An unusable output still counts as a configured gate, but Ausgang stays empty and the other
    // values keep their defaults.
    QTest::newRow("Programm ohne Pfad")
        << QByteArray("Ausgang=befehl:tuer-auf") << true << vorgaben
        << QStringList{QStringLiteral("Ausgang im Abschnitt [Zutritt] \"befehl:tuer-auf\": nach "
                                      "befehl: steht der absolute Pfad eines Programms.")};
    QTest::newRow("Modbus ohne Spule")
        << QByteArray("Ausgang=modbus-tcp://io/1") << true << vorgaben
        << QStringList{QStringLiteral("Ausgang im Abschnitt [Zutritt] \"modbus-tcp://io/1\": "
                                      "erwartet modbus-tcp://HOST[:PORT]/EINHEIT/SPULE.")};
    // What cannot be used keeps the strict default: a test at every entry, the calendar day.
    QTest::newRow("unbrauchbare Werte")
        << QByteArray("Ausgang=seriell:COM3\r\nImpuls_ms=50\r\nEin=xyz\r\nGueltigkeit=woche\r\n"
                      "Modus=immer")
        << true << "seriell:COM3" + vorgaben
        << QStringList{
               QStringLiteral("Impuls_ms im Abschnitt [Zutritt] ist keine ganze Zahl von 100 bis "
                              "60000: \"50\""),
               QStringLiteral("Ein im Abschnitt [Zutritt] sind keine 1 bis 16 Bytes in Hex (z. B. "
                              "A0 01 01 A2): \"xyz\""),
               QStringLiteral("Gueltigkeit im Abschnitt [Zutritt] 'woche': erlaubt sind tag, "
                              "schicht:HH:MM,HH:MM,… oder stunden:N."),
               QStringLiteral("Modus im Abschnitt [Zutritt] ist weder jede_messung noch "
                              "gueltiger_test: \"immer\"")};
}

// Reads only the [Zutritt] section from the in-memory text. gemeldet collects the messages
// LeseZutritt reports.
void TstEinstellungen::zutritt()
{
    QFETCH(QByteArray, zeilen);
    QFETCH(bool, tor);
    QFETCH(QString, werte);
    QFETCH(QStringList, fehler);
    QByteArray inhalt = ErstelleEinstellungsText(GueltigeWerte()).toUtf8();
    if (!zeilen.isEmpty())
        inhalt += "\r\n[Zutritt]\r\n" + zeilen + "\r\n";

    QStringList gemeldet;
    const TZutrittEinstellungen z = LeseZutritt(TIniDatei::AusBytes(inhalt), &gemeldet);
    QCOMPARE(gemeldet, fehler);
    QCOMPARE(z.Tor(), tor);
    // Ausgang has a value only when the gate is configured and its output parsed without error.
    QCOMPARE(z.Ausgang.has_value(), tor && z.AusgangFehler.isEmpty());
    // Builds the same pipe-joined form as the werte column, with an empty first field when there
    // is no output.
    const QString gelesen = QStringList{z.Ausgang ? z.Ausgang->Text() : QString(),
                                        QString::number(z.Impuls_ms),
                                        RelaisText(z.Ein),
                                        RelaisText(z.Aus),
                                        z.Gueltigkeit.Text(),
                                        ZutrittsmodusText(z.Modus)}
                                .join(u'|');
    QCOMPARE(gelesen, werte);

    // The settings tool writes the same values so that they read back alike.
    if (fehler.isEmpty() && tor) {
        TKlarEinstellungen klar = GueltigeWerte();
        klar.Ausgang = z.Ausgang->Text();
        klar.ImpulsMs = QString::number(z.Impuls_ms);
        klar.RelaisEin = RelaisText(z.Ein);
        klar.RelaisAus = RelaisText(z.Aus);
        klar.Gueltigkeit = z.Gueltigkeit.Text();
        klar.Zutrittsmodus = ZutrittsmodusText(z.Modus);
        const TZutrittEinstellungen wieder =
            LeseZutritt(TIniDatei::AusBytes(ErstelleEinstellungsText(klar).toUtf8()));
        QCOMPARE(wieder.Ausgang->Text(), z.Ausgang->Text());
        QCOMPARE(wieder.Gueltigkeit.Text(), z.Gueltigkeit.Text());
        QCOMPARE(wieder.Ein, z.Ein);
    }
}

// The file is written by hand with lower-case values, and the hash is computed over exactly that
// text, so it is accepted. Server_User keeps the lower case.
void TstEinstellungen::kleineHexZiffernWerdenAngenommen()
{
    // The integrity value is taken over the text as the file holds it, lower case included.
    const QString user = QStringLiteral("c5cf0826");
    const QString passwort = QStringLiteral("d0f0666bc0e5");
    const QString host = QStringLiteral("8658319daa8a1bec2b");
    TEinstellungsDatei datei;
    datei.Schreibe("[DB_Server]\nUsername=" + user.toLatin1() +
                   "\nPasswort=" + passwort.toLatin1() + "\nHostname=" + host.toLatin1() +
                   "\nPort=3306\nDB_Name=esd\nProtokoll=TCP\nMD5-Hash=" +
                   Integritaetswert(user, passwort, host).toLatin1() + "\n[Menu]\nMandant=Firma\n");
    QCOMPARE(Lies(datei), QStringList());
    QVERIFY(FEinstellungenOK);
    QCOMPARE(FFdm->Server_User, user);
}

// After a successful read, a second MitDB_Verbinden on the same module ignores the now broken
// Port. A fresh protocol captures only that call's messages, which are empty, and Server_Port
// stays 3306.
void TstEinstellungen::gelesenWirdNurBisZumErfolg()
{
    TEinstellungsDatei datei;
    datei.Schreibe(GueltigeWerte());
    QCOMPARE(Lies(datei), QStringList());
    // Once read successfully, a later call does not read the file again.
    datei.Ersetze("Port=3306", "Port=abc");
    TMeldungsProtokoll protokoll;
    FFdm->MitDB_Verbinden();
    QCOMPARE(OhneVerbindungsfehler(protokoll.Texte()), QStringList());
    QCOMPARE(FFdm->Server_Port, 3306);
}

QTEST_GUILESS_MAIN(TstEinstellungen)
#include "tst_einstellungen.moc"
