// A shim over the default VFS: every call passes through, writes fail while the switch is set.
#include "Stoerdateisystem.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace Stoerdateisystem {
namespace {

// Set from the test's thread through SchreibenScheitert and read on each write, truncate and sync,
// on whatever thread SQLite is running.
std::atomic<bool> gScheitert{false};
// The default VFS as found by the first Einrichten; once it is non-null, later calls to Einrichten
// return at once.
sqlite3_vfs* gEcht = nullptr;
// Registered with SQLite by address, so it must outlive every connection; it is a copy of the real
// VFS with only the name, file size, xOpen and list link changed.
sqlite3_vfs gVfs;

// Our file, followed in the same allocation by the real one.
struct TDatei
{
    // Must stay the first member: SQLite passes the address of Basis, which is cast back to the
    // whole TDatei.
    sqlite3_file Basis;
    sqlite3_file* Echt;
};

// Set in Open to the bytes that follow TDatei in the same allocation.
sqlite3_file* Echt(sqlite3_file* datei)
{
    return reinterpret_cast<TDatei*>(datei)->Echt;
}

int Close(sqlite3_file* d)
{
    return Echt(d)->pMethods->xClose(Echt(d));
}
int Read(sqlite3_file* d, void* p, int n, sqlite3_int64 o)
{
    return Echt(d)->pMethods->xRead(Echt(d), p, n, o);
}
// While the switch is set the data never reaches the real file, so the fault happens at the write
// itself and not later.
int Write(sqlite3_file* d, const void* p, int n, sqlite3_int64 o)
{
    return gScheitert ? SQLITE_FULL : Echt(d)->pMethods->xWrite(Echt(d), p, n, o);
}
int Truncate(sqlite3_file* d, sqlite3_int64 n)
{
    return gScheitert ? SQLITE_IOERR_TRUNCATE : Echt(d)->pMethods->xTruncate(Echt(d), n);
}
int Sync(sqlite3_file* d, int f)
{
    return gScheitert ? SQLITE_IOERR_FSYNC : Echt(d)->pMethods->xSync(Echt(d), f);
}
int FileSize(sqlite3_file* d, sqlite3_int64* n)
{
    return Echt(d)->pMethods->xFileSize(Echt(d), n);
}
int Lock(sqlite3_file* d, int l)
{
    return Echt(d)->pMethods->xLock(Echt(d), l);
}
int Unlock(sqlite3_file* d, int l)
{
    return Echt(d)->pMethods->xUnlock(Echt(d), l);
}
int CheckReservedLock(sqlite3_file* d, int* r)
{
    return Echt(d)->pMethods->xCheckReservedLock(Echt(d), r);
}
int FileControl(sqlite3_file* d, int op, void* a)
{
    return Echt(d)->pMethods->xFileControl(Echt(d), op, a);
}
int SectorSize(sqlite3_file* d)
{
    return Echt(d)->pMethods->xSectorSize(Echt(d));
}
int DeviceCharacteristics(sqlite3_file* d)
{
    return Echt(d)->pMethods->xDeviceCharacteristics(Echt(d));
}
int ShmMap(sqlite3_file* d, int i, int n, int b, void volatile** p)
{
    return Echt(d)->pMethods->xShmMap(Echt(d), i, n, b, p);
}
int ShmLock(sqlite3_file* d, int o, int n, int f)
{
    return Echt(d)->pMethods->xShmLock(Echt(d), o, n, f);
}
void ShmBarrier(sqlite3_file* d)
{
    Echt(d)->pMethods->xShmBarrier(Echt(d));
}
int ShmUnmap(sqlite3_file* d, int l)
{
    return Echt(d)->pMethods->xShmUnmap(Echt(d), l);
}
int Fetch(sqlite3_file* d, sqlite3_int64 o, int n, void** p)
{
    return Echt(d)->pMethods->xFetch(Echt(d), o, n, p);
}
int Unfetch(sqlite3_file* d, sqlite3_int64 o, void* p)
{
    return Echt(d)->pMethods->xUnfetch(Echt(d), o, p);
}

// Version 3 of the method table, so the shared-memory and fetch calls are passed through too;
// every file that Open opens successfully uses this one table.
const sqlite3_io_methods kMethoden = {3,
                                      Close,
                                      Read,
                                      Write,
                                      Truncate,
                                      Sync,
                                      FileSize,
                                      Lock,
                                      Unlock,
                                      CheckReservedLock,
                                      FileControl,
                                      SectorSize,
                                      DeviceCharacteristics,
                                      ShmMap,
                                      ShmLock,
                                      ShmBarrier,
                                      ShmUnmap,
                                      Fetch,
                                      Unfetch};

// The vfs argument is ignored; the real VFS always opens the file, in the space right behind
// TDatei that szOsFile reserves.
int Open(sqlite3_vfs*, const char* name, sqlite3_file* datei, int flags, int* ausFlags)
{
    auto* eigene = reinterpret_cast<TDatei*>(datei);
    eigene->Echt = reinterpret_cast<sqlite3_file*>(eigene + 1);
    const int ergebnis = gEcht->xOpen(gEcht, name, eigene->Echt, flags, ausFlags);
    // Without methods SQLite calls no xClose: the real file was not opened.
    eigene->Basis.pMethods = eigene->Echt->pMethods != nullptr ? &kMethoden : nullptr;
    return ergebnis;
}

} // namespace

void Einrichten()
{
    if (gEcht != nullptr)
        return;
    // A null name asks for the current default VFS, which must be found before this shim replaces
    // it as default.
    gEcht = sqlite3_vfs_find(nullptr);
    // Copying the whole struct keeps xDelete, xAccess and the other VFS calls as the real ones.
    std::memcpy(&gVfs, gEcht, sizeof gVfs);
    gVfs.zName = "stoerung";
    gVfs.szOsFile = static_cast<int>(sizeof(TDatei)) + gEcht->szOsFile;
    gVfs.xOpen = Open;
    gVfs.pNext = nullptr;
    // The 1 makes this VFS the default, so connections opened later without a VFS name use it.
    sqlite3_vfs_register(&gVfs, 1);
}

void SchreibenScheitert(bool ja)
{
    // Takes effect on the next call, including for files that are already open.
    gScheitert = ja;
}

} // namespace Stoerdateisystem
