// Einstellungen.ini from outside: any bytes must read without a crash, failing only with the
// system's own errors; and values the settings tool writes must read back as given.
#include "Einstellungen.h"
#include "EinstellungenErstellen.h"
#include "Entschluesseln.h"
#include "IniDatei.h"
#include "Pruefen.h"
#include "Zutritt.h"
#include "uFehler.h"

#include <QByteArray>
#include <QDir>
#include <QStringList>

#include <cstddef>
#include <cstdint>

using namespace Qt::Literals::StringLiterals;

namespace {

// Marks values the reader must leave alone when it stops at a bad port.
const QString kUnberuehrt = u"<unberuehrt>"_s;

// Whether a value fits one line of the ini file as the writer produces it; used to predict which
// inputs writing may reject.
bool Tragbar(const QString& wert)
{
    return !wert.contains(u'\r') && !wert.contains(u'\n') &&
           wert.size() <= TIniDatei::kMaxWertLaenge;
}

void BeliebigeBytes(const QByteArray& inhalt)
{
    const TIniDatei ini = TIniDatei::AusBytes(inhalt);
    TDBEinstellungen db;
    // Server_DB and Mandant start with the marker so that, after a failed read, the check below
    // can tell whether the reader wrote keys that come later.
    db.Server_DB = kUnberuehrt;
    TMenuWerte menu;
    menu.setMandant(kUnberuehrt);
    bool gelesen = true;
    try {
        LeseEinstellungen(ini, db, menu);
    } catch (const EFehler&) {
        gelesen = false; // bad input may fail, with the system's own error
    }
    // Only after a failure: both marked values must be unchanged.
    if (!gelesen)
        Pruefe(db.Server_DB == kUnberuehrt && menu.Mandant() == kUnberuehrt,
               "nach einem Fehler bleiben die spaeteren Schluessel unberuehrt");
    // Checked whether reading succeeded or not: no value read may span lines or exceed the length
    // limit.
    const QStringList werte{db.COM_Port,           db.Geraet,
                            db.Server_User,        db.Server_Passwort,
                            db.Server_Hostname,    db.Server_DB,
                            db.Server_Protocol,    db.Server_MD5Hash,
                            menu.Mandant(),        menu.Menu_AnzAbteilungen(),
                            menu.Werbung_Welcome()};
    for (const QString& wert : werte)
        Pruefe(!wert.contains(u'\n') && wert.size() <= TIniDatei::kMaxWertLaenge,
               "ein Wert ist eine Zeile von hoechstens kMaxWertLaenge Zeichen");
    // The results are not checked here; these calls and JournalEinstellungsfehler must only run
    // without a crash on whatever the reader left, including a partly filled db.
    EinstellungenVollstaendig(db);
    IntegritaetStimmt(db);
    // Only after a successful read, because a failed one may stop before the journal keys are set.
    if (gelesen)
        Pruefe((db.Journal_Verzeichnis.isEmpty() || QDir::isAbsolutePath(db.Journal_Verzeichnis)) &&
                   db.Journal_Aufbewahrung_Tage >= kJournalTageMin &&
                   db.Journal_Aufbewahrung_Tage <= kJournalTageMax,
               "die Journalwerte sind brauchbar, notfalls die Vorgaben");
    JournalEinstellungsfehler(ini);

    // The gate's section: whatever it says, the values the station takes are usable ones.
    QStringList zutrittFehler;
    const TZutrittEinstellungen zutritt = LeseZutritt(ini, &zutrittFehler);
    Pruefe(zutritt.Impuls_ms >= kImpulsMinMs && zutritt.Impuls_ms <= kImpulsMaxMs &&
               !zutritt.Ein.isEmpty() && zutritt.Ein.size() <= kRelaisBytesMax &&
               !zutritt.Aus.isEmpty() && zutritt.Aus.size() <= kRelaisBytesMax,
           "die Werte der Tuer sind brauchbar, notfalls die Vorgaben");
    // A parsed exit must parse again from its own text.
    Pruefe(!zutritt.Ausgang || TAusgang::Lesen(zutritt.Ausgang->Text()).has_value(),
           "ein gelesener Ausgang liest sich aus seinem Text wieder");
    // When the exit could not be parsed but an error text was set, that text must also be among
    // the errors LeseZutritt reported.
    Pruefe(zutritt.Ausgang.has_value() || zutritt.AusgangFehler.isEmpty() ||
               zutrittFehler.contains(zutritt.AusgangFehler),
           "ein unbrauchbarer Ausgang wird gemeldet");
}

// The same bytes as the settings tool's input: fields separated by U+0001.
void SchreibenUndLesen(const QByteArray& inhalt)
{
    // Padding to 13 fields lets short input leave the rest empty; fields past the thirteenth are
    // ignored.
    QStringList felder = QString::fromUtf8(inhalt).split(u'\x01');
    while (felder.size() < 13)
        felder << QString();
    TKlarEinstellungen klar;
    klar.Hostname = felder[0];
    klar.Username = felder[1];
    klar.Passwort = felder[2];
    klar.Datenbank = felder[3];
    klar.Protokoll = felder[4];
    klar.COM = felder[5];
    klar.Geraet = felder[6];
    klar.Mandant = felder[7];
    klar.Menu = felder[8];
    klar.Willkommen = felder[9];
    klar.JournalVerzeichnis = felder[11];
    klar.JournalTage = felder[12];
    bool zahl = false;
    // A non-numeric port, such as an empty field, becomes 3306; a number out of range, such as 0
    // or 70000, is kept and makes darfScheitern true.
    klar.Port = felder[10].toInt(&zahl);
    if (!zahl)
        klar.Port = 3306;

    // The credentials are encrypted first, because the file holds the encrypted text: Tragbar
    // judges that form and the checks after reading compare it.
    const QString user = Verschluesseln(klar.Username, kStartSchluessel);
    const QString passwort = Verschluesseln(klar.Passwort, kStartSchluessel);
    const QString host = Verschluesseln(klar.Hostname, kStartSchluessel);
    // Predicts every reason writing may refuse: a port outside 1 to 65535, a menu other than 6 or
    // 12, a journal error, or any written value that Tragbar rejects.
    bool darfScheitern = klar.Port < 1 || klar.Port > 65535 ||
                         (klar.Menu != u"6"_s && klar.Menu != u"12"_s) ||
                         !JournalVerzeichnisFehler(klar.JournalVerzeichnis).isEmpty() ||
                         !JournalTageFehler(klar.JournalTage).isEmpty();
    for (const QString& wert : {klar.Datenbank, klar.Protokoll, klar.COM, klar.Geraet, klar.Mandant,
                                klar.Willkommen, klar.JournalVerzeichnis, user, passwort, host})
        darfScheitern = darfScheitern || !Tragbar(wert);

    QString text;
    try {
        // Writing must fail exactly when darfScheitern says it may: a failure must have been
        // predicted, and a success must not have been.
        text = ErstelleEinstellungsText(klar);
    } catch (const EFehler&) {
        Pruefe(darfScheitern, "Schreiben scheitert nur an Werten, die die Datei nicht traegt");
        return;
    }
    Pruefe(!darfScheitern, "Werte, die die Datei nicht traegt, werden nicht geschrieben");

    TDBEinstellungen db;
    TMenuWerte menu;
    try {
        // A file just written must read without error; a failure is reported through Pruefe and
        // the checks still run.
        LeseEinstellungen(TIniDatei::AusBytes(text.toUtf8()), db, menu);
    } catch (const EFehler&) {
        Pruefe(false, "eine geschriebene Datei liest sich ohne Fehler");
    }
    Pruefe(db.COM_Port == klar.COM && db.Geraet == klar.Geraet, "COM und Geraet lesen sich gleich");
    Pruefe(db.Server_User == user && db.Server_Passwort == passwort && db.Server_Hostname == host,
           "die verschluesselten Zugangsdaten lesen sich gleich");
    Pruefe(Entschluesseln(db.Server_User, kStartSchluessel) == klar.Username &&
               Entschluesseln(db.Server_Passwort, kStartSchluessel) == klar.Passwort &&
               Entschluesseln(db.Server_Hostname, kStartSchluessel) == klar.Hostname,
           "die Zugangsdaten entschluesseln sich zum Klartext");
    Pruefe(db.Server_Port == klar.Port && db.Server_DB == klar.Datenbank &&
               db.Server_Protocol == klar.Protokoll,
           "Port, Datenbank und Protokoll lesen sich gleich");
    Pruefe(menu.Menu_AnzAbteilungen() == klar.Menu && menu.Mandant() == klar.Mandant &&
               menu.Werbung_Welcome() == klar.Willkommen,
           "die Menuewerte lesen sich gleich");
    // An empty day count reads back as kJournalTageVorgabe, any other as its number.
    Pruefe(db.Journal_Verzeichnis == klar.JournalVerzeichnis &&
               db.Journal_Aufbewahrung_Tage ==
                   (klar.JournalTage.isEmpty() ? kJournalTageVorgabe : klar.JournalTage.toInt()),
           "die Journalwerte lesen sich gleich");
    Pruefe(IntegritaetStimmt(db), "eine geschriebene Datei besteht die Integritaetspruefung");
    // A database or protocol spelled exactly ERROR counts as missing, so completeness must hold
    // exactly when neither is.
    const bool fehlend = klar.Datenbank == u"ERROR"_s || klar.Protokoll == u"ERROR"_s;
    Pruefe(EinstellungenVollstaendig(db) == !fehlend,
           "vollstaendig, ausser ein Wert lautet wie die Vorgabe ERROR");
}

} // namespace

// Each input runs through both checks: first as raw file bytes, then as fields for the writer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse)
{
    // The size is cast to the byte array's own size type.
    const QByteArray inhalt(reinterpret_cast<const char*>(daten), static_cast<qsizetype>(groesse));
    BeliebigeBytes(inhalt);
    SchreibenUndLesen(inhalt);
    return 0;
}
