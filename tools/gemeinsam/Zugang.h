// The database access of a tool: from the station's settings file, the command line, or both.
#pragma once

#include "Zugangswerte.h"

#include <QString>

#include <optional>

class QCommandLineOption;
class QCommandLineParser;
class QIODevice;
class QTextStream;
class TDBVerbindung;
struct TVerbindungsoptionen;

struct TZugang : TZugangswerte
{
    QString Mandant;
};

namespace Zugang {

// With --einstellungen (the option einstellungen) the station's file gives server, database,
// tenant and, unless --username names another user, the credentials, deciphered as the station
// does; options on the command line go first. Without it the options must be complete. Tells
// the user what is wrong and gives nothing then (exit status kFalscheEingabe).
std::optional<TZugang> Lesen(const TVerbindungsoptionen& optionen, const QCommandLineParser& parser,
                             const QCommandLineOption& einstellungen, QIODevice& eingabe,
                             QTextStream& fehler);

// Opens the connection; false after telling the user why it failed, in the station's words.
bool Verbinden(TDBVerbindung& verbindung, const TZugang& zugang, QTextStream& fehler);

} // namespace Zugang
