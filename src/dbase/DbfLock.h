// Locks of a dBase table that other programs use at the same time, in the convention of the
// tables that carry compound (.cdx) indexes: the header counts as record 0 and is locked at byte
// 0x7FFFFFFE of the .dbf, record n at byte 0x7FFFFFFE - n; locking the whole table locks the bytes
// of the header and of every record the table could ever hold, that is (2^31 - header - 2) /
// (record length + 1) records. These bytes lie beyond the table's data, so a lock keeps other
// writers out without stopping anyone from reading.
//
// The locks are open-file-description locks (fcntl F_OFD_SETLK): they conflict with the record
// and table locks of other processes and of other handles of this process alike, and they are not
// dropped when some other handle of the same file is closed (reading the table opens and closes
// its own), only when the lock object goes.
#pragma once

#include <QString>
#include <QtGlobal>

namespace dbase {

class DbfTableLock
{
public:
    // Locks the whole table for writing. When another handle holds a lock of the table, tries
    // again until waitMs have passed, then throws Error saying that the table is in use.
    explicit DbfTableLock(const QString& path, int waitMs = 1000);
    ~DbfTableLock();
    DbfTableLock(const DbfTableLock&) = delete;
    DbfTableLock& operator=(const DbfTableLock&) = delete;

    // The byte locked for record n (0 = the header).
    static qint64 recordByte(qint64 record) { return 0x7FFFFFFELL - record; }
    // The first byte of the whole-table lock of a table with that header and record length.
    static qint64 tableStart(int headerLength, int recordLength);

private:
    int m_fd = -1;
};

} // namespace dbase
