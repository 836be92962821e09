// Matches an employee list against the database and writes the differences through the contact
// model's save, all in one transaction; and the list of the database's employees for --ausgeben.
#pragma once

#include "Mitarbeiterliste.h"

#include <QString>
#include <QStringList>

#include <vector>

class TDBVerbindung;

struct TAbgleichOptionen
{
    // Where the photos are; empty leaves every photo as it is.
    QString Fotoverzeichnis;
    // Active employees missing from the list are marked deleted; without it nobody leaves.
    bool Austritte = false;
    // Compares and reports, writes nothing.
    bool Probelauf = false;
};

struct TAbgleichErgebnis
{
    int Neu = 0;
    int Geaendert = 0;
    int Unveraendert = 0;
    int Austritte = 0;
    // Photos stored, new or changed.
    int Fotos = 0;
    QStringList NeueAbteilungen;
    // One line per person that changes: what and how.
    QStringList Aenderungen;
    // What the site should know, though nothing is wrong with the list.
    QStringList Hinweise;
    // Nothing was written while any is.
    QStringList Fehler;
    bool Geschrieben = false;
};

namespace Abgleich {

// Employee key 1 stands for "none": never listed, matched or changed.
constexpr int kKeinMitarbeiter = 1;

// Compares the list with the database and, unless a fault is found or it is a trial run,
// writes new and changed people, new departments and leavers in one transaction, and checks
// what it wrote before committing. A person is matched by Personalnummer; a measurement date
// is never touched. Database errors throw (EDatenbankfehler) after a rollback.
TAbgleichErgebnis Abgleichen(TDBVerbindung& verbindung, const TMitarbeiterliste& liste,
                             const TAbgleichOptionen& optionen);

// Every active employee with a Personalnummer in the columns the list is read in, by
// Personalnummer; keinePersonalnummer counts those left out for having none.
std::vector<TListenzeile> Ausgeben(TDBVerbindung& verbindung, int& keinePersonalnummer);

} // namespace Abgleich
