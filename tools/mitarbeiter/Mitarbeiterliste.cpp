// Reads and writes the employee list, every fault of a list collected with its line.
#include "Mitarbeiterliste.h"

#include "AnsiCodePage.h"

#include <QByteArrayView>
#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr QByteArrayView kUtf8Bom("\xEF\xBB\xBF");
constexpr char16_t kAnfuehrung = u'"';

// The list's columns in the order Schreiben writes them. Inaktiv is the one without a text
// member; a length of 0 means no column limits it (Foto is a file name, not stored as text).
struct TSpaltenart
{
    QStringView Name;
    bool Pflicht;
    int Laenge;
    QString TListenzeile::*Wert;
};

constexpr std::array<TSpaltenart, 8> kSpalten = {{
    {u"Personalnummer", true, Mitarbeiterliste::kLaengePersonalnummer,
     &TListenzeile::Personalnummer},
    {u"Nachname", true, Mitarbeiterliste::kLaengeName, &TListenzeile::Nachname},
    {u"Vorname", true, Mitarbeiterliste::kLaengeName, &TListenzeile::Vorname},
    {u"Abteilung", true, Mitarbeiterliste::kLaengeAbteilung, &TListenzeile::Abteilung},
    {u"Anrede", false, Mitarbeiterliste::kLaengeAnrede, &TListenzeile::Anrede},
    {u"Titel", false, Mitarbeiterliste::kLaengeTitel, &TListenzeile::Titel},
    {u"Foto", false, 0, &TListenzeile::Foto},
    {u"Inaktiv", false, 0, nullptr},
}};
constexpr std::size_t kAnrede = 4;
constexpr std::size_t kTitel = 5;
constexpr std::size_t kFoto = 6;
constexpr std::size_t kInaktiv = 7;

// One record of the file: its fields, blanks around them removed.
struct TSatz
{
    int Zeile = 0;
    QStringList Felder;
    // The file ended inside a quoted field.
    bool Offen = false;
};

class TFehlerliste
{
public:
    TFehlerliste(QStringList& fehler, const QString& datei) : FFehler(fehler), FDatei(datei) {}
    void operator()(int zeile, const QString& text)
    {
        // One pass of arg(): a file name or value holding "%1" stays as it is.
        FFehler.append(u"%1, Zeile %2: %3"_s.arg(FDatei, QString::number(zeile), text));
    }

private:
    QStringList& FFehler;
    const QString& FDatei;
};

QByteArrayView OhneBom(const QByteArray& inhalt)
{
    return inhalt.startsWith(kUtf8Bom) ? QByteArrayView(inhalt).sliced(kUtf8Bom.size())
                                       : QByteArrayView(inhalt);
}

struct TGrund
{
    int Zeile;
    QString Text;
};

// Why the bytes are no text list at all, or nothing. Every byte below 0x20 except tab and line
// ends is a control character in UTF-8 and Windows-1252 alike; no list written by a person or an
// HR system holds one, binary files (a workbook, a photo picked by mistake) nearly always do.
std::optional<TGrund> KeineListe(const QByteArray& inhalt)
{
    if (OhneBom(inhalt).trimmed().isEmpty())
        return TGrund{1, u"Die Datei ist leer."_s};
    if (inhalt.startsWith("\xFF\xFE") || inhalt.startsWith("\xFE\xFF"))
        return TGrund{1, u"Die Datei ist in UTF-16 gespeichert; erwartet wird CSV in UTF-8 oder "
                         u"Windows-1252."_s};
    if (inhalt.startsWith("PK\x03\x04") || inhalt.startsWith("\xD0\xCF\x11\xE0"))
        return TGrund{1, u"Die Datei ist eine Arbeitsmappe (XLSX, XLS oder ODS), keine "
                         u"CSV-Liste; bitte als CSV speichern."_s};
    const auto steuerzeichen = std::find_if(inhalt.cbegin(), inhalt.cend(), [](char roh) {
        const auto b = static_cast<unsigned char>(roh);
        return b < 0x20 && b != '\t' && b != '\n' && b != '\r';
    });
    if (steuerzeichen != inhalt.cend())
        return TGrund{int(std::count(inhalt.cbegin(), steuerzeichen, '\n')) + 1,
                      u"Die Datei enthält Binärdaten und ist keine Liste."_s};
    return std::nullopt;
}

struct TUtf8
{
    QString Text;
    // Lines (from 1) holding bytes that are no UTF-8.
    std::vector<int> Ungueltig;
};

// Decoded line by line: '\n' never occurs inside a UTF-8 sequence, and each faulty line can be
// named. Stateless, so a sequence cut off at the end of the file counts as a fault.
TUtf8 AlsUtf8(QByteArrayView bytes)
{
    TUtf8 ergebnis;
    int zeile = 1;
    for (qsizetype anfang = 0; anfang < bytes.size(); ++zeile) {
        const qsizetype umbruch = bytes.indexOf('\n', anfang);
        const qsizetype ende = umbruch < 0 ? bytes.size() : umbruch + 1;
        QStringDecoder dekoder(QStringConverter::Utf8,
                               QStringConverter::Flag::Stateless |
                                   QStringConverter::Flag::ConvertInitialBom);
        const QString teil = dekoder(bytes.sliced(anfang, ende - anfang));
        ergebnis.Text += teil;
        if (dekoder.hasError())
            ergebnis.Ungueltig.push_back(zeile);
        anfang = ende;
    }
    return ergebnis;
}

QString Dekodieren(const QByteArray& inhalt, TZeichensatz zwang, TMitarbeiterliste& liste,
                   TFehlerliste& fehler)
{
    const bool mitBom = inhalt.startsWith(kUtf8Bom);
    if (zwang == TZeichensatz::Windows1252) {
        liste.Zeichensatz = TZeichensatz::Windows1252;
        return VonAnsi(inhalt);
    }
    TUtf8 utf8 = AlsUtf8(OhneBom(inhalt));
    if (zwang == TZeichensatz::Utf8 || mitBom || utf8.Ungueltig.empty()) {
        liste.Zeichensatz = TZeichensatz::Utf8;
        for (const int zeile : utf8.Ungueltig)
            fehler(zeile, u"Die Zeile ist kein gültiges UTF-8."_s);
        return std::move(utf8.Text);
    }
    liste.Zeichensatz = TZeichensatz::Windows1252;
    return VonAnsi(inhalt);
}

// The separator of the first line that holds anything: the more frequent of ';' and ',' outside
// quotes, ';' on a tie, as a German spreadsheet writes it.
QChar Trennzeichen(const QString& text)
{
    qsizetype semikolon = 0;
    qsizetype komma = 0;
    bool zitiert = false;
    bool inhalt = false;
    for (const QChar c : text) {
        if (c == kAnfuehrung)
            zitiert = !zitiert;
        else if (!zitiert && (c == u'\n' || c == u'\r')) {
            if (inhalt)
                break;
        } else if (!zitiert && c == u';')
            ++semikolon;
        else if (!zitiert && c == u',')
            ++komma;
        if (!c.isSpace())
            inhalt = true;
    }
    return komma > semikolon ? u',' : u';';
}

// The records of the text as RFC 4180 has them, leniently: a quote opens a quoted field only at
// its start (blanks before it allowed), elsewhere it is an ordinary character.
std::vector<TSatz> Saetze(const QString& text, QChar trenner)
{
    std::vector<TSatz> saetze;
    TSatz satz{1, {}, false};
    QString feld;
    bool zitiert = false;
    // Only blanks so far in this field, so a quote may still open it.
    bool feldanfang = true;
    int zeile = 1;
    const qsizetype n = text.size();
    const auto crlf = [&](qsizetype i) {
        return text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n';
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (zitiert) {
            if (c == kAnfuehrung) {
                if (i + 1 < n && text[i + 1] == kAnfuehrung) {
                    feld += c;
                    ++i;
                } else {
                    zitiert = false;
                }
                continue;
            }
            if (c == u'\n' || (c == u'\r' && !crlf(i)))
                ++zeile;
            feld += c;
        } else if (c == kAnfuehrung && feldanfang) {
            zitiert = true;
            feldanfang = false;
            feld.clear();
        } else if (c == trenner) {
            satz.Felder.append(feld.trimmed());
            feld.clear();
            feldanfang = true;
        } else if (c == u'\n' || c == u'\r') {
            if (crlf(i))
                ++i;
            satz.Felder.append(feld.trimmed());
            saetze.push_back(std::move(satz));
            satz = TSatz{++zeile, {}, false};
            feld.clear();
            feldanfang = true;
        } else {
            feld += c;
            if (!c.isSpace())
                feldanfang = false;
        }
    }
    if (zitiert || !feld.isEmpty() || !satz.Felder.isEmpty()) {
        satz.Felder.append(feld.trimmed());
        satz.Offen = zitiert;
        saetze.push_back(std::move(satz));
    }
    return saetze;
}

bool Leer(const TSatz& satz)
{
    return !satz.Offen && std::all_of(satz.Felder.cbegin(), satz.Felder.cend(),
                                      [](const QString& feld) { return feld.isEmpty(); });
}

// Characters as MariaDB's utf8mb4 counts them: code points, a surrogate pair is one.
qsizetype Zeichenzahl(const QString& wert)
{
    return wert.size() -
           std::count_if(wert.cbegin(), wert.cend(), [](QChar c) { return c.isLowSurrogate(); });
}

std::optional<bool> InaktivVon(const QString& wert)
{
    for (const QStringView ja : {u"J", u"Ja"})
        if (wert.compare(ja, Qt::CaseInsensitive) == 0)
            return true;
    for (const QStringView nein : {u"", u"N", u"Nein"})
        if (wert.compare(nein, Qt::CaseInsensitive) == 0)
            return false;
    return std::nullopt;
}

using TSpaltenindex = std::array<qsizetype, kSpalten.size()>;

// Which field holds each of our columns (-1: none). False when the header does not name the
// required columns or names one of ours twice; the rows cannot be read then.
bool KopfzeileLesen(const TSatz& kopf, TMitarbeiterliste& liste, TFehlerliste& fehler,
                    TSpaltenindex& index)
{
    index.fill(-1);
    bool brauchbar = true;
    for (qsizetype feld = 0; feld < kopf.Felder.size(); ++feld) {
        const QString& name = kopf.Felder[feld];
        if (name.isEmpty())
            continue;
        const auto spalte =
            std::find_if(kSpalten.cbegin(), kSpalten.cend(), [&](const TSpaltenart& art) {
                return name.compare(art.Name, Qt::CaseInsensitive) == 0;
            });
        if (spalte == kSpalten.cend()) {
            if (!liste.Unbekannt.contains(name, Qt::CaseInsensitive))
                liste.Unbekannt.append(name);
            continue;
        }
        qsizetype& ziel = index[std::size_t(spalte - kSpalten.cbegin())];
        if (ziel >= 0) {
            fehler(kopf.Zeile,
                   u"Die Spalte %1 steht zweimal in der Kopfzeile."_s.arg(spalte->Name));
            brauchbar = false;
        }
        ziel = feld;
    }
    QStringList fehlend;
    for (std::size_t s = 0; s < kSpalten.size(); ++s)
        if (kSpalten[s].Pflicht && index[s] < 0)
            fehlend.append(kSpalten[s].Name.toString());
    if (fehlend.size() == 1)
        fehler(kopf.Zeile, u"Der Kopfzeile fehlt die Spalte %1."_s.arg(fehlend.first()));
    else if (!fehlend.isEmpty())
        fehler(kopf.Zeile, u"Der Kopfzeile fehlen die Spalten %1."_s.arg(fehlend.join(u", ")));
    liste.MitAnrede = index[kAnrede] >= 0;
    liste.MitTitel = index[kTitel] >= 0;
    liste.MitFoto = index[kFoto] >= 0;
    liste.MitInaktiv = index[kInaktiv] >= 0;
    return brauchbar && fehlend.isEmpty();
}

// The row of a record, its faults reported; none for a record that cannot be read by column.
std::optional<TListenzeile> ZeileLesen(const TSatz& satz, qsizetype kopfFelder,
                                       const TSpaltenindex& index, TFehlerliste& fehler)
{
    // More fields than the header: most likely a separator inside an unquoted value, which
    // shifts every value after it into the wrong column.
    if (satz.Felder.size() > kopfFelder) {
        fehler(satz.Zeile, u"Die Zeile hat %1 Felder, die Kopfzeile nur %2."_s.arg(
                               QString::number(satz.Felder.size()), QString::number(kopfFelder)));
        return std::nullopt;
    }
    TListenzeile zeile;
    zeile.Zeile = satz.Zeile;
    const auto wert = [&](std::size_t spalte) {
        const qsizetype feld = index[spalte];
        return feld >= 0 && feld < satz.Felder.size() ? satz.Felder[feld] : QString();
    };
    for (std::size_t s = 0; s < kSpalten.size(); ++s) {
        const TSpaltenart& art = kSpalten[s];
        if (!art.Wert)
            continue;
        zeile.*art.Wert = wert(s);
        const qsizetype laenge = Zeichenzahl(zeile.*art.Wert);
        if (art.Laenge > 0 && laenge > art.Laenge)
            fehler(satz.Zeile, u"%1 hat %2 Zeichen, erlaubt sind höchstens %3."_s.arg(
                                   art.Name, QString::number(laenge), QString::number(art.Laenge)));
    }
    if (zeile.Personalnummer.isEmpty())
        fehler(satz.Zeile, u"Die Personalnummer fehlt."_s);
    if (zeile.Nachname.isEmpty())
        fehler(satz.Zeile, u"Der Nachname fehlt."_s);
    const QString inaktiv = wert(kInaktiv);
    if (const std::optional<bool> ja = InaktivVon(inaktiv))
        zeile.Inaktiv = *ja;
    else
        fehler(satz.Zeile, u"Inaktiv ist '%1', erlaubt sind J oder N."_s.arg(inaktiv));
    return zeile;
}

QString Feld(const QString& wert)
{
    // Blanks at the edges are quoted so that a spreadsheet shows them; Lesen removes them.
    const bool zitieren = wert.contains(u';') || wert.contains(kAnfuehrung) ||
                          wert.contains(u'\r') || wert.contains(u'\n') ||
                          (!wert.isEmpty() && (wert.front().isSpace() || wert.back().isSpace()));
    if (!zitieren)
        return wert;
    const QChar anfuehrung(kAnfuehrung);
    return anfuehrung + QString(wert).replace(anfuehrung, u"\"\""_s) + anfuehrung;
}

} // namespace

namespace Mitarbeiterliste {

TMitarbeiterliste Lesen(const QByteArray& inhalt, const QString& datei, TZeichensatz zeichensatz)
{
    TMitarbeiterliste liste;
    liste.Datei = datei;
    liste.Trennzeichen = u';';
    TFehlerliste fehler(liste.Fehler, datei);

    if (const std::optional<TGrund> grund = KeineListe(inhalt)) {
        fehler(grund->Zeile, grund->Text);
        return liste;
    }
    const QString text = Dekodieren(inhalt, zeichensatz, liste, fehler);
    liste.Trennzeichen = Trennzeichen(text);
    std::vector<TSatz> saetze = Saetze(text, liste.Trennzeichen);
    saetze.erase(std::remove_if(saetze.begin(), saetze.end(), Leer), saetze.end());
    if (saetze.empty()) {
        fehler(1, u"Die Datei ist leer."_s);
        return liste;
    }

    const QString offen = u"Ein Anführungszeichen wird bis zum Ende der Datei nicht geschlossen."_s;
    const TSatz& kopf = saetze.front();
    if (kopf.Offen) {
        fehler(kopf.Zeile, offen);
        return liste;
    }
    TSpaltenindex index;
    if (!KopfzeileLesen(kopf, liste, fehler, index))
        return liste;

    // The database compares case-insensitively, so "a1" and "A1" would be one person there.
    QHash<QString, int> erstesMal;
    for (auto satz = saetze.cbegin() + 1; satz != saetze.cend(); ++satz) {
        if (satz->Offen) {
            fehler(satz->Zeile, offen);
            continue;
        }
        std::optional<TListenzeile> zeile = ZeileLesen(*satz, kopf.Felder.size(), index, fehler);
        if (!zeile)
            continue;
        if (!zeile->Personalnummer.isEmpty()) {
            const QString schluessel = zeile->Personalnummer.toCaseFolded();
            if (const auto frueher = erstesMal.constFind(schluessel); frueher != erstesMal.cend())
                fehler(zeile->Zeile, u"Die Personalnummer %1 steht schon in Zeile %2."_s.arg(
                                         zeile->Personalnummer, QString::number(*frueher)));
            else
                erstesMal.insert(schluessel, zeile->Zeile);
        }
        liste.Zeilen.push_back(std::move(*zeile));
    }
    return liste;
}

QByteArray Schreiben(const std::vector<TListenzeile>& zeilen)
{
    QStringList kopf;
    for (const TSpaltenart& art : kSpalten)
        kopf.append(art.Name.toString());
    QString text = kopf.join(u';') + u"\r\n"_s;
    for (const TListenzeile& zeile : zeilen) {
        QStringList felder;
        for (const TSpaltenart& art : kSpalten)
            felder.append(art.Wert ? Feld(zeile.*art.Wert) : (zeile.Inaktiv ? u"J"_s : u"N"_s));
        text += felder.join(u';') + u"\r\n"_s;
    }
    return kUtf8Bom.toByteArray() + text.toUtf8();
}

} // namespace Mitarbeiterliste
