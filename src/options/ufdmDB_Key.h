// Data module of the keyed option store; holds its queries over the one connection.
#pragma once

#include "DBAbfrage.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <optional>

class TDBVerbindung;

class TfdmDB_Key : public QObject
{
    Q_OBJECT

public:
    explicit TfdmDB_Key(TDBVerbindung& verbindung, QObject* parent = nullptr);

    // Option look-ups; stays open with its last result.
    TDBAbfrage quDB_Key;
    // Option inserts and updates.
    TDBAbfrage quSpeichern;

    // For saving many records inside one transaction, which sees the same option rows
    // throughout: while on, a look-up answered before is answered from memory.
    void SetGemerkt(bool an)
    {
        FMerken = an;
        FGemerkt.clear();
    }
    std::optional<QString> Gemerkt(const QString& schluessel) const
    {
        const auto it = FGemerkt.constFind(schluessel);
        return it == FGemerkt.cend() ? std::nullopt : std::optional<QString>(*it);
    }
    void Merken(const QString& schluessel, const QString& wert)
    {
        if (FMerken)
            FGemerkt.insert(schluessel, wert);
    }

private:
    bool FMerken = false;
    QHash<QString, QString> FGemerkt;
};
