// The PIN that ending the program asks for, when the site has set one.
#pragma once

#include <QDateTime>
#include <QString>

class TEndePin
{
public:
    // Three tries, then the station goes back to the board and locks the PIN for a while.
    static constexpr int kVersuche = 3;
    // The lock after each round of wrong tries doubles from the first to the longest: a
    // passer-by cannot try the ten thousand four-digit PINs, a fumbling administrator waits a
    // minute.
    static constexpr int kErsteSperreMin = 1;
    static constexpr int kLaengsteSperreMin = 60;

    // From the settings' enciphered value: empty means no PIN. A value that does not decipher
    // is a PIN that nothing matches, so a damaged entry never opens the kiosk. The count of
    // wrong tries and the lock are kept in `zustandsdatei` (none: in memory only), so neither a
    // new request nor a restart of the station gives fresh tries.
    static TEndePin AusEinstellung(const QString& verschluesselt,
                                   const QString& zustandsdatei = {});

    bool Gesetzt() const { return FGesetzt; }

    enum class TErgebnis
    {
        Richtig,
        Falsch,     // tries are left
        Abgewiesen, // the last try was wrong: the PIN is locked from now
        Gesperrt    // locked: the PIN was not even compared
    };
    TErgebnis Pruefen(const QString& eingabe,
                      const QDateTime& jetzt = QDateTime::currentDateTimeUtc());
    int Rest() const { return kVersuche - FFehlversuche; }
    // Whole minutes, rounded up, until tries are taken again; 0 when not locked.
    int GesperrtNochMin(const QDateTime& jetzt = QDateTime::currentDateTimeUtc()) const;
    // Wrong PINs in a row since the last right one, over all requests and restarts.
    int FalscheInFolge() const { return FSperren * kVersuche + FFehlversuche; }

private:
    void Laden();
    void Sichern() const;

    QString FPin;
    bool FGesetzt = false;
    QString FDatei;
    int FFehlversuche = 0; // wrong tries since the last lock
    int FSperren = 0;      // locks since the last right PIN
    QDateTime FGesperrtBis;
};
