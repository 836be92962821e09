// Writes a generated company into a station database through the project's database layer, on
// top of its employee list read by the import.
#pragma once

class TDBVerbindung;

namespace Demofirma {

struct TFirma;

// What the employee list does not carry, once the import has read the company's list (Liste.h)
// into a new database: the departments' inactive and deleted marks, guests, leavers, login
// names, status, addresses, office staff, the measurement history and measurement dates. People
// of the list are found by their Personalnummer, the others get keys from AUTO_INCREMENT.
// All or nothing, in one transaction on the open connection. Refuses with an EFehler of type
// EDatenbankNichtLeer when the database holds employees, departments or measurements besides
// the list's (and the placeholders with key 1), and with ENichtEingelesen when people of the
// list are missing. Lookup rows are found by their text and added only when missing, so that
// a database shared with other programs keeps its keys.
void Ergaenzen(TDBVerbindung& verbindung, const TFirma& firma);

// The whole company into a new database: the list through the import in this process, then
// Ergaenzen; two transactions.
void Anlegen(TDBVerbindung& verbindung, const TFirma& firma);

} // namespace Demofirma
