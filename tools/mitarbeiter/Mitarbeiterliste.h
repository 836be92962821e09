// The employee list as an HR system or a spreadsheet writes it: read with its separator and
// character set detected, and written back in the same columns.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

enum class TZeichensatz
{
    Erkennen,
    Utf8,
    Windows1252
};

// One person of the list. Values are as written in the file, surrounding blanks removed.
struct TListenzeile
{
    // Line of the file where the record begins (the header is line 1); messages name it.
    int Zeile = 0;
    QString Personalnummer;
    QString Nachname;
    QString Vorname;
    QString Abteilung;
    QString Anrede;
    QString Titel;
    // A file name in the photo directory; empty when the list names none.
    QString Foto;
    bool Inaktiv = false;
};

struct TMitarbeiterliste
{
    QString Datei;
    QChar Trennzeichen;
    // Utf8 or Windows1252: what the file turned out to be, or what was forced.
    TZeichensatz Zeichensatz = TZeichensatz::Utf8;
    // Which optional columns the header names; a missing one leaves that value unchanged.
    bool MitAnrede = false;
    bool MitTitel = false;
    bool MitFoto = false;
    bool MitInaktiv = false;
    // Header names of the columns that are not ours, each once, in file order.
    QStringList Unbekannt;
    std::vector<TListenzeile> Zeilen;
    // "DATEI, Zeile N: …" for every fault found; the list must not be written while any is.
    QStringList Fehler;
};

namespace Mitarbeiterliste {

// Longest values in characters, as the database's columns take them.
constexpr int kLaengePersonalnummer = 50;
constexpr int kLaengeName = 100;
constexpr int kLaengeAbteilung = 100;
constexpr int kLaengeAnrede = 50;
constexpr int kLaengeTitel = 50;

// Reads the list in inhalt (the bytes of the file named datei, which messages name). Every fault
// of the list itself is in Fehler: not a list at all, a missing required column, a row without
// Personalnummer or Nachname, a Personalnummer twice, a value longer than its column, an
// Inaktiv other than J or N.
TMitarbeiterliste Lesen(const QByteArray& inhalt, const QString& datei,
                        TZeichensatz zeichensatz = TZeichensatz::Erkennen);

// The list in the columns Lesen reads (all of them, Foto empty unless given), UTF-8 with BOM
// and ';' as a German spreadsheet opens it; Lesen of the result gives the same rows (values
// without blanks at their edges, as Lesen gives them: it removes those even inside quotes).
QByteArray Schreiben(const std::vector<TListenzeile>& zeilen);

} // namespace Mitarbeiterliste
