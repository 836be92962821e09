// One write of the board's copy: a transaction that skips the wait for the disk.
#pragma once

#include <sqlite3.h>

// A copy is no record of results: losing its last writes to a power cut costs a refresh, so
// they skip the wait for the disk that every journal entry makes. Whatever happens, the
// connection is back at synchronous FULL when this ends: the next journal entry depends on it.
class TKopieSchreiben
{
public:
    // Begins the transaction; throws EJournalfehler when SQLite refuses it.
    explicit TKopieSchreiben(sqlite3* db);
    // Rolls back what was not committed.
    ~TKopieSchreiben();
    TKopieSchreiben(const TKopieSchreiben&) = delete;
    TKopieSchreiben& operator=(const TKopieSchreiben&) = delete;

    void Abschliessen();

private:
    static void Sicher(sqlite3* db);

    sqlite3* FDb;
    bool FFertig = false;
};
