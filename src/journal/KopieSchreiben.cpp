// The copy's transactions and the journal's durability around them.
#include "KopieSchreiben.h"

#include "SqliteAnweisung.h"

TKopieSchreiben::TKopieSchreiben(sqlite3* db) : FDb(db)
{
    TSqliteAnweisung(FDb, "PRAGMA synchronous = NORMAL").Ausfuehren();
    try {
        TSqliteAnweisung(FDb, "BEGIN IMMEDIATE").Ausfuehren();
    } catch (...) {
        // No destructor runs for a constructor that throws.
        Sicher(FDb);
        throw;
    }
}

TKopieSchreiben::~TKopieSchreiben()
{
    if (!FFertig)
        sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
    Sicher(FDb);
}

void TKopieSchreiben::Abschliessen()
{
    TSqliteAnweisung(FDb, "COMMIT").Ausfuehren();
    FFertig = true;
}

void TKopieSchreiben::Sicher(sqlite3* db)
{
    sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
}
