// One connect and the smallest statement, off the screen's thread.
#include "Serverprobe.h"

#include "DBAbfrage.h"
#include "DBFehler.h"
#include "DBVerbindung.h"
#include "Startmeldung.h"

#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::Literals::StringLiterals;

TServerprobe::TServerprobe(TZugangswerte zugang, QObject* parent)
    : QObject(parent), FZugang(std::move(zugang))
{
    // A single worker thread, so probes never overlap and waitForDone has at most one to wait for.
    FPool.setMaxThreadCount(1);
    // finished arrives in this object's thread; the result is ready by then, so Beantwortet
    // carries it there.
    connect(&FWaechter, &QFutureWatcher<TAntwort>::finished, this,
            [this] { emit Beantwortet(FWaechter.result()); });
}

TServerprobe::~TServerprobe()
{
    FPool.waitForDone();
}

void TServerprobe::Pruefen()
{
    // A call during a probe is dropped, so each probe yields exactly one answer.
    if (FWaechter.isRunning())
        return;
    // FZugang goes to the worker as an argument, and the static method touches no member.
    FWaechter.setFuture(QtConcurrent::run(&FPool, &TServerprobe::PruefenJetzt, FZugang));
}

TServerprobe::TAntwort TServerprobe::PruefenJetzt(const TZugangswerte& zugang)
{
    try {
        TDBVerbindung verbindung;
        Einstellen(verbindung, zugang);
        verbindung.SetConnected(true);
        TDBAbfrage abfrage(verbindung, u"quProbe"_s);
        abfrage.SQL().Add(u"SELECT 1"_s);
        abfrage.Open();
        return {true, false, {}};
    } catch (const std::exception& fehler) {
        // Only an EVerbindungsfehler marks the server unreachable; any other failure, such as a
        // refused login, leaves Verbindungsfehler false.
        return {false, dynamic_cast<const EVerbindungsfehler*>(&fehler) != nullptr,
                Startmeldung::Detail(fehler)};
    }
}
