// Asks the database server whether it answers, over a connection of its own in a thread of its
// own: while the server is known to be away the screen must not wait for a connect or an answer
// that may take the time-outs of every node of a host list.
#pragma once

#include "Zugangswerte.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QThreadPool>

class TServerprobe : public QObject
{
    Q_OBJECT

public:
    struct TAntwort
    {
        bool Erreicht = false;
        // The server could not be reached at all (not: refused the user or the database).
        bool Verbindungsfehler = false;
        // The cause in words and the server's number and text, as the welcome card shows it.
        QString Detail;
    };

    explicit TServerprobe(TZugangswerte zugang, QObject* parent = nullptr);
    // Waits for a probe in progress: it ends within the connect time-outs.
    ~TServerprobe() override;

    TServerprobe(const TServerprobe&) = delete;
    TServerprobe& operator=(const TServerprobe&) = delete;

    // Starts a probe unless one is under way. Returns at once.
    void Pruefen();
    bool Laeuft() const { return FWaechter.isRunning(); }

    // Runs in the caller's thread.
    static TAntwort PruefenJetzt(const TZugangswerte& zugang);

signals:
    // In this object's thread, once per probe.
    void Beantwortet(const TServerprobe::TAntwort& antwort);

private:
    TZugangswerte FZugang;
    QThreadPool FPool;
    QFutureWatcher<TAntwort> FWaechter;
};
