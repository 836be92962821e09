// SQLite's own file system with a switch that makes writes fail, as a full or read-only disk
// does: faults where they happen, for the journal's tests.
#pragma once

namespace Stoerdateisystem {

// Makes it SQLite's default, once per process: files opened afterwards go through it and behave
// as before until the switch is set.
void Einrichten();

// While set, every write, sync and truncate of those files fails (SQLITE_FULL and
// SQLITE_IOERR_FSYNC); reads go on.
void SchreibenScheitert(bool ja);

} // namespace Stoerdateisystem
