// The station's clock against the database server's: results carry the station's time.
#pragma once

#include <QDateTime>
#include <QString>

namespace Uhrvergleich {

// The message for an administrator when the station's clock is more than `toleranzMin` minutes
// ahead of or behind the server's; empty when it is not.
QString Meldung(const QDateTime& station, const QDateTime& server, int toleranzMin);

} // namespace Uhrvergleich
