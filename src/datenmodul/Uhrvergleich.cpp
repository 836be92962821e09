// Wording of a clock that is off.
#include "Uhrvergleich.h"

#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace Uhrvergleich {

// Returns an empty string when either time is invalid or the gap lies within the tolerance.
QString Meldung(const QDateTime& station, const QDateTime& server, int toleranzMin)
{
    if (!station.isValid() || !server.isValid())
        return {};
    // Positive when the station is ahead of the server, which selects "vor". Otherwise the text
    // says "nach".
    const qint64 sekunden = server.secsTo(station);
    // A tolerance of 2 allows 120 seconds, so a gap of exactly 120 seconds gives no message.
    if (std::llabs(sekunden) <= qint64(toleranzMin) * 60)
        return {};
    // Rounds to the nearest minute: 150 seconds become (150+30)/60 = 3. From 120 minutes on the
    // gap is given in hours with one decimal, so 150 minutes read "2.5 Stunden".
    const qint64 minuten = (std::llabs(sekunden) + 30) / 60;
    const QString abweichung =
        minuten >= 120 ? u"%1 Stunden"_s.arg(QString::number(double(minuten) / 60.0, 'f', 1))
                       : u"%1 Minuten"_s.arg(minuten);
    return u"Die Uhr der Station geht gegenüber dem Datenbankserver %1 %2 "
           "(Station %3, Server %4).\r\n\r\n"
           "Messungen tragen die Zeit der Station: Ein Messdatum in der Zukunft ließe eine "
           "Kachel rot, bis es erreicht ist. Bitte stellen Sie die Uhren richtig, am besten "
           "über NTP.\r\n\r\nBitte verständigen Sie einen Administrator!"_s.arg(
               abweichung, sekunden > 0 ? u"vor"_s : u"nach"_s,
               station.toString(u"dd.MM.yyyy hh:mm:ss"_s),
               server.toString(u"dd.MM.yyyy hh:mm:ss"_s));
}

} // namespace Uhrvergleich
