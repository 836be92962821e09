// Values that the reader would trim or unquote are written in quotes, so they read back as given.
#include "EinstellungenErstellen.h"

#include <algorithm>

#include "Einstellungen.h"
#include "Entschluesseln.h"
#include "IniDatei.h"
#include "Integritaet.h"
#include "Zutritt.h"
#include "uFehler.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Refuses values the file cannot carry, then quotes the ones the reader would otherwise change.
QString Wert(const QString& name, const QString& wert)
{
    if (wert.contains(u'\r') || wert.contains(u'\n'))
        throw EFehler(u"EUngueltigerWert"_s,
                      u"%1 darf keinen Zeilenumbruch enthalten."_s.arg(name));
    // Values longer than TIniDatei::kMaxWertLaenge are refused rather than cut.
    if (wert.size() > TIniDatei::kMaxWertLaenge)
        throw EFehler(u"EUngueltigerWert"_s,
                      u"%1 ist länger als %2 Zeichen."_s.arg(name).arg(TIniDatei::kMaxWertLaenge));
    // Example: "abc" given with its own quotes is wrapped again as ""abc"", so unquoting on read
    // returns "abc" with quotes. " x" gains quotes so its leading space survives trimming.
    const bool inAnfuehrungszeichen = wert.size() >= 2 && wert.front() == wert.back() &&
                                      (wert.front() == u'"' || wert.front() == u'\'');
    if (wert != wert.trimmed() || inAnfuehrungszeichen)
        return u"\""_s + wert + u"\""_s;
    return wert;
}

} // namespace

bool PinGueltig(const QString& pin)
{
    if (pin.size() < 4 || pin.size() > 12)
        return false;
    // Only ASCII digits count: "12a4" is false, "123" is too short.
    return std::all_of(pin.begin(), pin.end(), [](QChar z) { return z >= u'0' && z <= u'9'; });
}

namespace {

// The [Zutritt] section in the form the station reads back, or nothing without an Ausgang.
QString ZutrittsText(const TKlarEinstellungen& werte)
{
    // Any other gate key without an Ausgang throws. No Ausgang and no other key gives no section
    // at all.
    const bool weitere = !werte.ImpulsMs.isEmpty() || !werte.RelaisEin.isEmpty() ||
                         !werte.RelaisAus.isEmpty() || !werte.Gueltigkeit.isEmpty() ||
                         !werte.Zutrittsmodus.isEmpty();
    if (werte.Ausgang.isEmpty()) {
        if (weitere)
            throw EFehler(u"EUngueltigerWert"_s,
                          u"Die Werte für [Zutritt] brauchen einen Ausgang."_s);
        return QString();
    }
    QString text = u"[Zutritt]\r\n"_s;
    const auto zeile = [&text](const QString& schluessel, const QString& wert) {
        text += schluessel + u"="_s + wert + u"\r\n"_s;
    };
    const auto schreiben = [&zeile](const QString& schluessel, const QString& wert) {
        if (!wert.isEmpty())
            zeile(schluessel, Wert(schluessel, wert));
    };
    schreiben(u"Ausgang"_s, werte.Ausgang);
    schreiben(u"Impuls_ms"_s, werte.ImpulsMs);
    schreiben(u"Ein"_s, werte.RelaisEin);
    schreiben(u"Aus"_s, werte.RelaisAus);
    schreiben(u"Gueltigkeit"_s, werte.Gueltigkeit);
    schreiben(u"Modus"_s, werte.Zutrittsmodus);
    // Read back as the station reads it: what it could not use is refused here.
    QStringList fehler;
    // The draft is parsed from memory exactly as the station would read it. The first message
    // becomes the exception.
    const TZutrittEinstellungen gelesen = LeseZutritt(TIniDatei::AusBytes(text.toUtf8()), &fehler);
    if (!fehler.isEmpty())
        throw EFehler(u"EUngueltigerWert"_s, fehler.first());
    // The station's own spelling of each value.
    text = u"[Zutritt]\r\n"_s;
    zeile(u"Ausgang"_s, Wert(u"Ausgang"_s, gelesen.Ausgang->Text()));
    if (!werte.ImpulsMs.isEmpty())
        zeile(u"Impuls_ms"_s, QString::number(gelesen.Impuls_ms));
    if (!werte.RelaisEin.isEmpty())
        zeile(u"Ein"_s, RelaisText(gelesen.Ein));
    if (!werte.RelaisAus.isEmpty())
        zeile(u"Aus"_s, RelaisText(gelesen.Aus));
    if (!werte.Gueltigkeit.isEmpty())
        zeile(u"Gueltigkeit"_s, gelesen.Gueltigkeit.Text());
    if (!werte.Zutrittsmodus.isEmpty())
        zeile(u"Modus"_s, ZutrittsmodusText(gelesen.Modus));
    return text;
}

} // namespace

QString ErstelleEinstellungsText(const TKlarEinstellungen& werte)
{
    // All checks run before any text is built. The first failing one throws and nothing is
    // returned.
    if (werte.Port < 1 || werte.Port > 65535)
        throw EFehler(u"EUngueltigerWert"_s, u"Der Port muss zwischen 1 und 65535 liegen."_s);
    if (werte.Menu != u"6"_s && werte.Menu != u"12"_s)
        throw EFehler(u"EUngueltigerWert"_s, u"Das Menü hat 6 oder 12 Abteilungen."_s);

    if (!werte.BeendenPin.isEmpty() && !PinGueltig(werte.BeendenPin))
        throw EFehler(u"EUngueltigerWert"_s,
                      u"Die PIN zum Beenden besteht aus 4 bis 12 Ziffern."_s);
    // These are the same checkers the station and the tool use, so a written file raises no
    // complaint from them. The TLS_CA test looks at the machine doing the writing.
    for (const QString& fehler :
         {AusweisleserFehler(werte.Ausweisleser),
          JournalVerzeichnisFehler(werte.JournalVerzeichnis), JournalTageFehler(werte.JournalTage),
          UhrToleranzFehler(werte.UhrToleranz), TlsFehler(werte.Tls), TlsCaFehler(werte.TlsCa)})
        if (!fehler.isEmpty())
            throw EFehler(u"EUngueltigerWert"_s, fehler);

    // Built before encipherment, so gate errors throw first.
    const QString zutritt = ZutrittsText(werte);

    const QString user = Verschluesseln(werte.Username, kStartSchluessel);
    const QString passwort = Verschluesseln(werte.Passwort, kStartSchluessel);
    const QString host = Verschluesseln(werte.Hostname, kStartSchluessel);

    QString text;
    const auto zeile = [&text](const QString& inhalt) { text += inhalt + u"\r\n"_s; };
    zeile(u"[Personenerdung]"_s);
    zeile(u"COM="_s + Wert(u"COM"_s, werte.COM));
    if (!werte.Geraet.isEmpty())
        zeile(u"Geraet="_s + Wert(u"Geraet"_s, werte.Geraet));
    zeile(QString());
    zeile(u"[DB_Server]"_s);
    // Enciphered text still goes through Wert for its length limit and quoting.
    zeile(u"Username="_s + Wert(u"Username"_s, user));
    zeile(u"Passwort="_s + Wert(u"Passwort"_s, passwort));
    zeile(u"Hostname="_s + Wert(u"Hostname"_s, host));
    zeile(u"Port="_s + QString::number(werte.Port));
    zeile(u"DB_Name="_s + Wert(u"DB_Name"_s, werte.Datenbank));
    zeile(u"Protokoll="_s + Wert(u"Protokoll"_s, werte.Protokoll));
    zeile(u"MD5-Hash="_s + Integritaetswert(user, passwort, host));
    if (!werte.UhrToleranz.isEmpty())
        zeile(u"Uhr_Toleranz_Minuten="_s + werte.UhrToleranz);
    // Lowercased so "AN" is written as "an"; the reader compares case-insensitively anyway.
    if (!werte.Tls.isEmpty())
        zeile(u"TLS="_s + werte.Tls.toLower());
    if (!werte.TlsCa.isEmpty())
        zeile(u"TLS_CA="_s + Wert(u"TLS_CA"_s, werte.TlsCa));
    zeile(QString());
    zeile(u"[Menu]"_s);
    zeile(u"Anzahl_Abteilungen="_s + werte.Menu);
    zeile(u"Mandant="_s + Wert(u"Mandant"_s, werte.Mandant));
    zeile(u"Werbung_Welcome="_s + Wert(u"Werbung_Welcome"_s, werte.Willkommen));
    if (!werte.BeendenPin.isEmpty())
        zeile(u"Beenden_PIN="_s + Verschluesseln(werte.BeendenPin, kStartSchluessel));
    if (!werte.Ausweisleser.isEmpty())
        zeile(u"Ausweisleser="_s + werte.Ausweisleser.toLower());
    // The [Journal] section appears only when at least one of its keys was given.
    if (!werte.JournalVerzeichnis.isEmpty() || !werte.JournalTage.isEmpty()) {
        zeile(QString());
        zeile(u"[Journal]"_s);
        if (!werte.JournalVerzeichnis.isEmpty())
            zeile(u"Verzeichnis="_s + Wert(u"Verzeichnis"_s, werte.JournalVerzeichnis));
        if (!werte.JournalTage.isEmpty())
            zeile(u"Aufbewahrung_Tage="_s + werte.JournalTage);
    }
    // The gate text already ends in CR LF, so only the separating blank line is added.
    if (!zutritt.isEmpty()) {
        zeile(QString());
        text += zutritt;
    }
    return text;
}
