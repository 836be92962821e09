/*
 * A thin wrapper over the MySQL C client. The constructor opens one connection with utf8mb4 and
 * read and write timeouts. Abfrage sends a single statement and stores its whole result; column
 * names and row values are byte arrays pointing into that stored result, which a shared deleter
 * frees when the last TRohergebnis copy holding it is gone. Ausfuehren and Skript drain results
 * without keeping them, and Literal escapes values for statements built by hand. Every failure
 * throws std::runtime_error carrying the client's message.
 */
#include "Rohclient.h"

#include "DBVerbindung.h"

#include <mysql.h>

#include <stdexcept>
#include <string>

TRohverbindung::TRohverbindung(const QString& server, int port, const QString& benutzer,
                               const QString& passwort, const QString& datenbank)
    : FVerbindung(mysql_init(nullptr))
{
    // A null handle here means the client could not allocate one, so there is nothing to close.
    if (FVerbindung == nullptr)
        throw std::runtime_error("mysql_init failed");
    mysql_options(FVerbindung, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    // A client that can wait forever for an answer is no floor for a kiosk: the station's
    // time limits, which make the library poll for each answer.
    const unsigned int timeout = TDBVerbindung::kAntwortTimeout;
    mysql_options(FVerbindung, MYSQL_OPT_READ_TIMEOUT, &timeout);
    mysql_options(FVerbindung, MYSQL_OPT_WRITE_TIMEOUT, &timeout);
    if (mysql_real_connect(FVerbindung, server.toUtf8().constData(), benutzer.toUtf8().constData(),
                           passwort.toUtf8().constData(), datenbank.toUtf8().constData(),
                           static_cast<unsigned int>(port), nullptr, 0) == nullptr) {
        // The message is copied before mysql_close, because the error text belongs to the handle
        // that close frees.
        const std::string meldung = mysql_error(FVerbindung);
        mysql_close(FVerbindung);
        throw std::runtime_error(meldung);
    }
}

TRohverbindung::~TRohverbindung()
{
    mysql_close(FVerbindung);
}

TRohergebnis TRohverbindung::Abfrage(const QByteArray& anweisung)
{
    if (mysql_real_query(FVerbindung, anweisung.constData(),
                         static_cast<unsigned long>(anweisung.size())) != 0)
        throw std::runtime_error(mysql_error(FVerbindung));
    TRohergebnis ergebnis;
    MYSQL_RES* satz = mysql_store_result(FVerbindung);
    // A null stored result is fine only when the statement yields no columns, such as an INSERT;
    // with columns expected it means the read failed.
    if (satz == nullptr) {
        if (mysql_field_count(FVerbindung) != 0)
            throw std::runtime_error(mysql_error(FVerbindung));
        return ergebnis;
    }
    // Values below are built with fromRawData, so they stay valid only while this deleter has not
    // yet run.
    ergebnis.Quelle.reset(satz, [](void* roh) { mysql_free_result(static_cast<MYSQL_RES*>(roh)); });
    const unsigned int spalten = mysql_num_fields(satz);
    const MYSQL_FIELD* felder = mysql_fetch_fields(satz);
    for (unsigned int i = 0; i < spalten; ++i)
        ergebnis.Spalten.append(QByteArray(felder[i].name, qsizetype(felder[i].name_length)));
    while (MYSQL_ROW zeile = mysql_fetch_row(satz)) {
        const unsigned long* laengen = mysql_fetch_lengths(satz);
        QList<QByteArray> werte;
        werte.reserve(spalten);
        for (unsigned int i = 0; i < spalten; ++i)
            werte.append(zeile[i] == nullptr
                             ? QByteArray()
                             : QByteArray::fromRawData(zeile[i], qsizetype(laengen[i])));
        ergebnis.Zeilen.append(std::move(werte));
    }
    return ergebnis;
}

void TRohverbindung::Ausfuehren(const QByteArray& anweisung)
{
    Abfrage(anweisung);
}

void TRohverbindung::Skript(const QByteArray& anweisungen)
{
    mysql_set_server_option(FVerbindung, MYSQL_OPTION_MULTI_STATEMENTS_ON);
    // The option is the connection's: off again however the script ends.
    struct TAus
    {
        MYSQL* Verbindung;
        // Runs on every exit path, including the throws further down.
        ~TAus() { mysql_set_server_option(Verbindung, MYSQL_OPTION_MULTI_STATEMENTS_OFF); }
    } const aus{FVerbindung};
    if (mysql_real_query(FVerbindung, anweisungen.constData(),
                         static_cast<unsigned long>(anweisungen.size())) != 0)
        throw std::runtime_error(mysql_error(FVerbindung));
    for (;;) {
        // Each statement's result has to be stored and freed before mysql_next_result can advance.
        // That call returns -1 when no statements remain, 0 when another result follows, and a
        // positive value on error.
        if (MYSQL_RES* satz = mysql_store_result(FVerbindung))
            mysql_free_result(satz);
        else if (mysql_field_count(FVerbindung) != 0)
            throw std::runtime_error(mysql_error(FVerbindung));
        const int weiter = mysql_next_result(FVerbindung);
        if (weiter < 0)
            return;
        if (weiter > 0)
            throw std::runtime_error(mysql_error(FVerbindung));
    }
}

void TRohverbindung::Literal(QByteArray& ziel, const QByteArray& wert, bool binaer) const
{
    if (wert.isNull()) {
        ziel += "NULL";
        return;
    }
    if (binaer)
        ziel += "_binary";
    // The offset is taken after "_binary", so the opening quote goes after that prefix.
    const qsizetype anfang = ziel.size();
    // The library's worst case: every byte escaped, plus the quotes.
    ziel.resize(anfang + 2 * wert.size() + 2);
    char* stelle = ziel.data() + anfang;
    *stelle++ = '\'';
    const unsigned long laenge = mysql_real_escape_string(FVerbindung, stelle, wert.constData(),
                                                          static_cast<unsigned long>(wert.size()));
    stelle[laenge] = '\'';
    ziel.resize(anfang + 2 + qsizetype(laenge));
}
