// Forwarding journaled results through the booking, with its receipt deciding what arrived.
#include "Weiterleitung.h"

#include "DBAbfrage.h"
#include "DBFehler.h"
#include "DBVerbindung.h"
#include "Journal.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace Weiterleitung {

TJournalEintrag FuerJournal(const TBuchungswerte& werte)
{
    TJournalEintrag eintrag;
    eintrag.Kennung = werte.Kennung;
    eintrag.Zeitstempel = werte.Zeitstempel;
    eintrag.Station = werte.Station;
    eintrag.Mitarbeiter_ID = werte.Mitarbeiter_ID;
    eintrag.Name = werte.Name;
    eintrag.Messwert1 = werte.Messwert1;
    eintrag.Messwert2 = werte.Messwert2;
    eintrag.Messwert3 = werte.Messwert3;
    eintrag.Fehlercode = werte.Fehlercode;
    eintrag.Messwerte_OK = werte.Messwerte_OK;
    return eintrag;
}

TBuchungswerte AusJournal(const TJournalEintrag& eintrag)
{
    TBuchungswerte werte;
    werte.Kennung = eintrag.Kennung;
    werte.Zeitstempel = eintrag.Zeitstempel;
    werte.Station = eintrag.Station;
    werte.Mitarbeiter_ID = eintrag.Mitarbeiter_ID;
    werte.Name = eintrag.Name;
    werte.Messwert1 = eintrag.Messwert1;
    werte.Messwert2 = eintrag.Messwert2;
    werte.Messwert3 = eintrag.Messwert3;
    werte.Fehlercode = eintrag.Fehlercode;
    werte.Messwerte_OK = eintrag.Messwerte_OK;
    return werte;
}

Buchung::TErgebnis Vormerken(TJournal& journal, const TBuchungswerte& werte)
{
    Buchung::TErgebnis ergebnis;
    try {
        journal.Eintragen(FuerJournal(werte));
        ergebnis.Gespeichert = true;
        ergebnis.Wartet = true;
        ergebnis.ImJournal = true;
    } catch (const EJournalfehler& fehler) {
        ergebnis.Fehlernummer = fehler.Code() != 0 ? QString::number(fehler.Code()) : QString();
        ergebnis.Meldung = fehler.Anzeige();
    } catch (const std::exception& fehler) {
        ergebnis.Meldung = TypNameVon(fehler) + u':' + MeldungVon(fehler);
    }
    return ergebnis;
}

} // namespace Weiterleitung

TWeiterleitung::TWeiterleitung(TJournal& journal, TEinrichten einrichten, QObject* parent)
    : QObject(parent), FJournal(journal), FEinrichten(std::move(einrichten))
{
    FTimer.setSingleShot(true);
    connect(&FTimer, &QTimer::timeout, this, &TWeiterleitung::Timer_WeiterleitungTimer);
}

TWeiterleitung::~TWeiterleitung() = default;

void TWeiterleitung::Anstossen()
{
    FPauseMs = kErstePauseMs;
    Weiterleiten();
}

void TWeiterleitung::Planen(int ms)
{
    if (!FTimer.isActive() || FTimer.remainingTime() > ms)
        FTimer.start(ms);
}

void TWeiterleitung::Timer_WeiterleitungTimer()
{
    Weiterleiten();
}

QString TWeiterleitung::Server() const
{
    return FVerbindung ? FVerbindung->AktuellerServer() : QString();
}

int TWeiterleitung::Knotenwechsel() const
{
    return FVerbindung ? FVerbindung->Knotenwechsel() : 0;
}

void TWeiterleitung::Verbinden()
{
    FVerbindung = std::make_unique<TDBVerbindung>();
    FEinrichten(*FVerbindung);
    FAbfrage = std::make_unique<TDBAbfrage>(*FVerbindung, u"quWeiterleiten"_s);
    FBuchung = std::make_unique<TBuchung>(*FAbfrage);
    try {
        FVerbindung->SetConnected(true);
    } catch (const std::exception&) {
        // The server is away: the open is asked for, so every later statement tries again.
    }
}

void TWeiterleitung::Schreiben(const TVermerk& vermerk)
{
    switch (vermerk.Art) {
    case TVermerk::TArt::Weitergeleitet:
        FJournal.AlsWeitergeleitet(vermerk.Kennung, vermerk.Wann, vermerk.Messung_ID);
        break;
    case TVermerk::TArt::Abgewiesen:
        FJournal.AlsAbgewiesen(vermerk.Kennung, vermerk.Wann, vermerk.Grund);
        break;
    case TVermerk::TArt::NichtGesendet:
        FJournal.AlsGesendet(vermerk.Kennung, false);
        break;
    }
}

void TWeiterleitung::Vermerken(TVermerk vermerk)
{
    try {
        Schreiben(vermerk);
    } catch (...) {
        FOffen.append(std::move(vermerk));
        throw;
    }
}

void TWeiterleitung::UnklareAbschliessen()
{
    for (const TJournalEintrag& eintrag : FJournal.Gesendete()) {
        const QString grund = u"unklar: gesendet, ohne dass das Ergebnis vermerkt wurde"_s;
        Buchung::TErgebnis ergebnis;
        ergebnis.Unklar = true;
        ergebnis.Meldung = grund;
        if (FBeobachter.Erledigt)
            FBeobachter.Erledigt(eintrag.Kennung, ergebnis);
        FJournal.AlsAbgewiesen(eintrag.Kennung, QDateTime::currentDateTime(), grund);
        emit Abgewiesen(eintrag.Kennung, grund);
    }
}

int TWeiterleitung::Weiterleiten()
{
    FTimer.stop();
    if (FBeobachter.Begonnen)
        FBeobachter.Begonnen();
    const auto erledigt = [this](const QString& kennung, const Buchung::TErgebnis& ergebnis) {
        if (FBeobachter.Erledigt)
            FBeobachter.Erledigt(kennung, ergebnis);
    };
    int weitergeleitet = 0;
    bool gesendet = false;
    // Whether the server took what was sent; a journal that cannot be written is no sign of a
    // server away.
    bool erreichbar = true;
    FLetzteRunde = Buchung::TErgebnis{true, {}, {}, 0};
    try {
        if (!FBuchung)
            Verbinden();
        // What earlier rounds could not note comes first: until it is in the journal, no
        // statement goes out, or a result noted as waiting would be sent once more.
        while (!FOffen.isEmpty()) {
            Schreiben(FOffen.constFirst());
            FOffen.removeFirst();
        }
        UnklareAbschliessen();
        FGestoert = false;
        for (bool mehr = true; mehr;) {
            const QList<TJournalEintrag> stapel = FJournal.Wartende(kStapel);
            for (const TJournalEintrag& eintrag : stapel) {
                // Without receipts a result that arrived cannot be told from one that did not:
                // the journal says it was sent before it is, so no end of the station between
                // the server's COMMIT and the note below sends it twice.
                gesendet = true;
                bool markiert = false;
                try {
                    markiert = !FBuchung->QuittungenPruefen();
                } catch (const std::exception& fehler) {
                    // The server cannot be asked: nothing was sent.
                    FLetzteRunde = Buchung::TErgebnis{false, {}, MeldungVon(fehler), 0};
                    if (const auto* db = dynamic_cast<const EDatenbankfehler*>(&fehler))
                        FLetzteRunde.Fehlernummer = QString::number(db->Nummer());
                    erreichbar = false;
                    erledigt(eintrag.Kennung, FLetzteRunde);
                    break;
                }
                if (markiert)
                    FJournal.AlsGesendet(eintrag.Kennung);
                const Buchung::TErgebnis ergebnis =
                    FBuchung->Speichern(Weiterleitung::AusJournal(eintrag));
                const QDateTime jetzt = QDateTime::currentDateTime();
                if (Buchung::Abgewiesen(ergebnis) || ergebnis.Unklar) {
                    // Settled without being forwarded: kept for an administrator, never sent
                    // again.
                    const QString grund = (ergebnis.Unklar ? u"unklar "_s : QString()) +
                                          ergebnis.Fehlernummer + u':' + ergebnis.Meldung;
                    erledigt(eintrag.Kennung, ergebnis);
                    Vermerken({TVermerk::TArt::Abgewiesen, eintrag.Kennung, jetzt, 0, grund});
                    emit Abgewiesen(eintrag.Kennung, grund);
                    continue;
                }
                if (!ergebnis.Gespeichert) {
                    FLetzteRunde = ergebnis;
                    erreichbar = false;
                    erledigt(eintrag.Kennung, ergebnis);
                    // Nothing was committed: it goes out again in a later round.
                    if (markiert)
                        Vermerken({TVermerk::TArt::NichtGesendet, eintrag.Kennung, jetzt, 0, {}});
                    break;
                }
                // On the server: the screen may say so even should the note below fail.
                erledigt(eintrag.Kennung, ergebnis);
                Vermerken({TVermerk::TArt::Weitergeleitet,
                           eintrag.Kennung,
                           jetzt,
                           ergebnis.Messung_ID,
                           {}});
                ++weitergeleitet;
            }
            mehr = FLetzteRunde.Gespeichert && stapel.size() == kStapel;
        }
        // Pruning writes to the disk too; once in a while is enough for entries kept for days.
        if (weitergeleitet > 0 && FAufraeumen.hasExpired()) {
            FJournal.Aufraeumen(QDateTime::currentDateTime(), FAufbewahrungTage);
            FAufraeumen.setRemainingTime(kAufraeumenAbstandMs);
        }
    } catch (const std::exception& fehler) {
        // The journal could not be read or written: forwarding waits for it, trying again after
        // the usual pauses; an administrator hears of it once.
        const QString meldung = TypNameVon(fehler) + u':' + MeldungVon(fehler);
        FLetzteRunde = Buchung::TErgebnis{false, {}, meldung, 0};
        if (!FGestoert) {
            FGestoert = true;
            emit JournalGestoert(MeldungVon(fehler));
        }
    }

    int wartend = 0;
    try {
        wartend = FJournal.AnzahlWartend();
    } catch (const std::exception&) {
        wartend = 1; // unknown: plan a round
    }
    if (FLetzteRunde.Gespeichert) {
        FPauseMs = kErstePauseMs;
    } else if (wartend > 0 || !FOffen.isEmpty()) {
        FTimer.start(FPauseMs);
        FPauseMs = std::min(FPauseMs * 2, kLaengstePauseMs);
    }
    if (FBeobachter.Beendet)
        FBeobachter.Beendet();
    if (gesendet)
        emit Erreichbar(erreichbar);
    emit Wartend(wartend);
    return weitergeleitet;
}
