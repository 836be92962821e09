// The optional [Zutritt] section.
#include "Zutritt.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kAbschnitt = u"Zutritt"_s;

// Parses base 10 with inclusive bounds. Example: "256" with 0..255 gives nullopt, as does any
// non-number.
std::optional<int> Zahl(const QString& text, int von, int bis)
{
    bool ok = false;
    const int zahl = text.toInt(&ok);
    if (!ok || zahl < von || zahl > bis)
        return std::nullopt;
    return zahl;
}

} // namespace

std::optional<TAusgang> TAusgang::Lesen(const QString& text, QString* fehler)
{
    // Writes the message only when the caller passed a target, quoting the text as given, before
    // trimming.
    const auto falsch = [fehler, &text](const QString& warum) -> std::optional<TAusgang> {
        if (fehler)
            *fehler = u"Ausgang im Abschnitt [Zutritt] \"%1\": %2"_s.arg(text, warum);
        return std::nullopt;
    };
    const QString wert = text.trimmed();
    TAusgang ausgang;
    if (wert.startsWith(u"modbus-tcp://"_s, Qt::CaseInsensitive)) {
        // Strict parsing. Empty path segments are skipped, so "/1//5" still counts as the two
        // segments 1 and 5.
        const QUrl url(wert, QUrl::StrictMode);
        const QStringList pfad = url.path().split(u'/', Qt::SkipEmptyParts);
        // User info, query and fragment are all refused; exactly unit and coil must follow the
        // host.
        if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() ||
            url.hasFragment() || pfad.size() != 2)
            return falsch(u"erwartet modbus-tcp://HOST[:PORT]/EINHEIT/SPULE."_s);
        const std::optional<int> einheit = Zahl(pfad[0], 0, 255);
        const std::optional<int> spule = Zahl(pfad[1], 0, 65535);
        if (!einheit || !spule)
            return falsch(u"die Einheit ist eine Zahl von 0 bis 255, die Spule von 0 bis 65535."_s);
        ausgang.Typ = Art::ModbusTcp;
        ausgang.Host = url.host();
        // Without an explicit port the URL yields 502.
        ausgang.Port = url.port(502);
        ausgang.Einheit = *einheit;
        ausgang.Spule = *spule;
        return ausgang;
    }
    if (wert.startsWith(u"seriell:"_s, Qt::CaseInsensitive)) {
        ausgang.Typ = Art::Seriell;
        // mid(8) skips "seriell:" whatever its case. Example: "seriell: /dev/ttyUSB0" gives
        // "/dev/ttyUSB0".
        ausgang.Geraet = wert.mid(8).trimmed();
        if (ausgang.Geraet.isEmpty())
            return falsch(u"nach seriell: steht das Gerät, z. B. /dev/ttyUSB0."_s);
        return ausgang;
    }
    if (wert.startsWith(u"befehl:"_s, Qt::CaseInsensitive)) {
        ausgang.Typ = Art::Befehl;
        // mid(7) skips "befehl:".
        ausgang.Programm = wert.mid(7).trimmed();
        // The kiosk's search path is not the administrator's; no shell ever reads this.
        if (!QDir::isAbsolutePath(ausgang.Programm))
            return falsch(u"nach befehl: steht der absolute Pfad eines Programms."_s);
        // Existence and the execute bit are checked at read time, on the machine that reads.
        const QFileInfo programm(ausgang.Programm);
        if (!programm.isFile() || !programm.isExecutable())
            return falsch(u"das Programm gibt es nicht oder es ist nicht ausführbar."_s);
        return ausgang;
    }
    return falsch(u"erlaubt sind modbus-tcp://…, seriell:GERAET oder befehl:PROGRAMM."_s);
}

QString TAusgang::Text() const
{
    switch (Typ) {
    case Art::ModbusTcp: {
        // A host containing ':' is an IPv6 literal, bracketed so Lesen can parse the text again.
        // The port is always written, even 502.
        const QString host = Host.contains(u':') ? u"["_s + Host + u"]"_s : Host;
        return u"modbus-tcp://%1:%2/%3/%4"_s.arg(host).arg(Port).arg(Einheit).arg(Spule);
    }
    case Art::Seriell:
        return u"seriell:"_s + Geraet;
    case Art::Befehl:
        return u"befehl:"_s + Programm;
    }
    return QString();
}

std::optional<QByteArray> RelaisBytes(const QString& text)
{
    static const QRegularExpression hex(u"^([0-9a-fA-F]{2})+$"_s);
    const QString ohneLeer = QString(text).remove(u' ');
    // Only spaces are removed. An odd digit count fails the pattern. Example: "A0 01 01 A2" gives
    // 8 digits, which is 4 bytes; 17 bytes exceed kRelaisBytesMax.
    if (!hex.match(ohneLeer).hasMatch() || ohneLeer.size() / 2 > kRelaisBytesMax)
        return std::nullopt;
    return QByteArray::fromHex(ohneLeer.toLatin1());
}

QString RelaisText(const QByteArray& bytes)
{
    // Uppercase with single spaces, a form RelaisBytes accepts again.
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

std::optional<TZutrittsmodus> Zutrittsmodus(const QString& text)
{
    const QString wert = text.trimmed().toLower();
    // Comparison ignores case and surrounding space. Empty means the default JedeMessung.
    if (wert.isEmpty() || wert == u"jede_messung")
        return TZutrittsmodus::JedeMessung;
    if (wert == u"gueltiger_test")
        return TZutrittsmodus::GueltigerTest;
    return std::nullopt;
}

QString ZutrittsmodusText(TZutrittsmodus modus)
{
    // Everything but GueltigerTest is written as the default spelling.
    return modus == TZutrittsmodus::GueltigerTest ? u"gueltiger_test"_s : u"jede_messung"_s;
}

TZutrittEinstellungen LeseZutritt(const TIniDatei& ini, QStringList* fehler)
{
    // With no list given, problems are dropped silently and only the defaults remain.
    const auto melden = [fehler](const QString& text) {
        if (fehler)
            fehler->append(text);
    };
    // A missing key reads as empty; every value is trimmed.
    const auto wert = [&ini](const QString& schluessel) {
        return ini.ReadString(kAbschnitt, schluessel, QString()).trimmed();
    };
    TZutrittEinstellungen z;
    if (const QString ausgang = wert(u"Ausgang"_s); !ausgang.isEmpty()) {
        // The message is also kept in z.AusgangFehler, so Tor() stays true for an unusable output.
        z.Ausgang = TAusgang::Lesen(ausgang, &z.AusgangFehler);
        if (!z.Ausgang)
            melden(z.AusgangFehler);
    }
    if (const QString impuls = wert(u"Impuls_ms"_s); !impuls.isEmpty()) {
        // Example: "50" is below kImpulsMinMs, so 3000 stays and a message names the range.
        if (const std::optional<int> ms = Zahl(impuls, kImpulsMinMs, kImpulsMaxMs))
            z.Impuls_ms = *ms;
        else
            melden(u"Impuls_ms im Abschnitt [Zutritt] ist keine ganze Zahl von %1 bis %2: "
                   u"\"%3\""_s.arg(kImpulsMinMs)
                       .arg(kImpulsMaxMs)
                       .arg(impuls));
    }
    // Ein and Aus share one loop through pointers to their fields. A bad value leaves that field's
    // default bytes in place.
    for (const auto& [schluessel, ziel] :
         {std::pair<QString, QByteArray*>{u"Ein"_s, &z.Ein}, {u"Aus"_s, &z.Aus}}) {
        const QString text = wert(schluessel);
        if (text.isEmpty())
            continue;
        if (const std::optional<QByteArray> bytes = RelaisBytes(text))
            *ziel = *bytes;
        else
            melden(u"%1 im Abschnitt [Zutritt] sind keine 1 bis %2 Bytes in Hex (z. B. A0 01 01 "
                   u"A2): \"%3\""_s.arg(schluessel)
                       .arg(kRelaisBytesMax)
                       .arg(text));
    }
    QString gueltigkeitFehler;
    // Unlike the other keys, Gueltigkeit is handed to TGueltigkeit::Lesen even when empty. Its
    // message gains the section name.
    if (const std::optional<TGueltigkeit> g =
            TGueltigkeit::Lesen(wert(u"Gueltigkeit"_s), &gueltigkeitFehler))
        z.Gueltigkeit = *g;
    else
        melden(gueltigkeitFehler.replace(u"Gueltigkeit '"_s,
                                         u"Gueltigkeit im Abschnitt [Zutritt] '"_s));
    const QString modus = wert(u"Modus"_s);
    // An empty Modus yields JedeMessung, so only an unknown word is reported.
    if (const std::optional<TZutrittsmodus> m = Zutrittsmodus(modus))
        z.Modus = *m;
    else
        melden(u"Modus im Abschnitt [Zutritt] ist weder jede_messung noch gueltiger_test: "
               u"\"%1\""_s.arg(modus));
    // Messages follow key order: Ausgang, Impuls_ms, Ein, Aus, Gueltigkeit, Modus.
    return z;
}
