// Checking the PIN, counting wrong tries and locking it after each round of them.
#include "EndePin.h"

#include "Entschluesseln.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

TEndePin TEndePin::AusEinstellung(const QString& verschluesselt, const QString& zustandsdatei)
{
    TEndePin pin;
    if (verschluesselt.isEmpty())
        return pin;
    pin.FGesetzt = true;
    pin.FPin = Entschluesseln(verschluesselt, kStartSchluessel);
    pin.FDatei = zustandsdatei;
    pin.Laden();
    return pin;
}

int TEndePin::GesperrtNochMin(const QDateTime& jetzt) const
{
    if (!FGesperrtBis.isValid() || FGesperrtBis <= jetzt)
        return 0;
    // A clock set back must not lock the kiosk for longer than the longest lock.
    const qint64 sekunden = std::min<qint64>(jetzt.secsTo(FGesperrtBis), kLaengsteSperreMin * 60);
    return int((sekunden + 59) / 60);
}

TEndePin::TErgebnis TEndePin::Pruefen(const QString& eingabe, const QDateTime& jetzt)
{
    if (GesperrtNochMin(jetzt) > 0)
        return TErgebnis::Gesperrt;
    // An empty PIN (a value that did not decipher) matches nothing.
    if (!FPin.isEmpty() && eingabe == FPin) {
        const bool warGezaehlt = FFehlversuche > 0 || FSperren > 0;
        FFehlversuche = 0;
        FSperren = 0;
        FGesperrtBis = {};
        if (warGezaehlt)
            Sichern();
        return TErgebnis::Richtig;
    }
    if (++FFehlversuche < kVersuche) {
        Sichern();
        return TErgebnis::Falsch;
    }
    FFehlversuche = 0;
    const int minuten = std::min(kErsteSperreMin << std::min(FSperren, 10), kLaengsteSperreMin);
    ++FSperren;
    FGesperrtBis = jetzt.addSecs(qint64(minuten) * 60);
    Sichern();
    return TErgebnis::Abgewiesen;
}

// Three lines: wrong tries, locks, the end of the lock in UTC (ISO 8601, or empty). A file that
// cannot be read counts as no wrong tries: nobody but the kiosk user may write it.
void TEndePin::Laden()
{
    if (FDatei.isEmpty())
        return;
    QFile datei(FDatei);
    if (!datei.open(QIODevice::ReadOnly))
        return;
    const QList<QByteArray> zeilen = datei.readAll().split('\n');
    FFehlversuche = std::clamp(zeilen.value(0).trimmed().toInt(), 0, kVersuche - 1);
    FSperren = std::clamp(zeilen.value(1).trimmed().toInt(), 0, 1000);
    FGesperrtBis =
        QDateTime::fromString(QString::fromLatin1(zeilen.value(2).trimmed()), Qt::ISODate);
}

void TEndePin::Sichern() const
{
    if (FDatei.isEmpty())
        return;
    QSaveFile datei(FDatei);
    const QByteArray inhalt =
        QByteArray::number(FFehlversuche) + '\n' + QByteArray::number(FSperren) + '\n' +
        (FGesperrtBis.isValid() ? FGesperrtBis.toUTC().toString(Qt::ISODate).toLatin1()
                                : QByteArray()) +
        '\n';
    // Not kept is not fatal: the tries still count for this run.
    if (datei.open(QIODevice::WriteOnly) && datei.write(inhalt) == inhalt.size())
        datei.commit();
}
