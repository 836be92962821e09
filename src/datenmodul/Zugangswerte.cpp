// The settings' connection values as the station connects with them.
#include "Zugangswerte.h"

#include "AsciiGross.h"
#include "DBVerbindung.h"
#include "Einstellungen.h"
#include "Entschluesseln.h"

// Host, user and password are deciphered with kStartSchluessel. Port, TLS flag and CA path are
// copied as they stand. The database name goes through AsciiGross.
TZugangswerte ZugangAus(const TDBEinstellungen& db)
{
    TZugangswerte zugang;
    zugang.Server = Entschluesseln(db.Server_Hostname, kStartSchluessel);
    zugang.Port = db.Server_Port;
    zugang.Benutzer = Entschluesseln(db.Server_User, kStartSchluessel);
    zugang.Passwort = Entschluesseln(db.Server_Passwort, kStartSchluessel);
    zugang.Datenbank = AsciiGross(db.Server_DB);
    zugang.Tls = db.Server_TLS;
    zugang.TlsCa = db.Server_TLS_CA;
    return zugang;
}

// Only sets values on the connection and opens nothing. The TLS flag and the CA path go in one
// call.
void Einstellen(TDBVerbindung& verbindung, const TZugangswerte& zugang)
{
    verbindung.SetDatabase(zugang.Datenbank);
    verbindung.SetPort(zugang.Port);
    verbindung.SetUsername(zugang.Benutzer);
    verbindung.SetPassword(zugang.Passwort);
    verbindung.SetServer(zugang.Server);
    verbindung.SetTls(zugang.Tls, zugang.TlsCa);
}
