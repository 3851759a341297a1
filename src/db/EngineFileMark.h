// A mark on a local database file that this process's embedded engine has it open. Engines of one
// lock folder share a file safely through their common lock table; engines of different lock
// folders (another user's programs, each with a folder of their own) would not see each other's
// work and must never open one file together. Each process that opens the file through its engine
// holds a byte lock far beyond the file's end, in a block of offsets that belongs to its lock
// folder; a lock found in another folder's block means the file is open in another user's engine.
#pragma once

#include <QString>

#include <memory>

namespace db {

class EngineFileMark
{
public:
    // Marks the file for this process (one mark per file, shared by the connections of the
    // process). Throws db::Error naming the file when an engine of another lock folder has it
    // open. A file this user cannot open for writing is not marked (the engine refuses it).
    static std::shared_ptr<EngineFileMark> acquire(const QString& path, const QString& lockFolder);

    ~EngineFileMark();
    EngineFileMark(const EngineFileMark&) = delete;
    EngineFileMark& operator=(const EngineFileMark&) = delete;

    // The text that tells the person the file is held by another user's program.
    static QString inUseByAnotherUserMessage(const QString& path);

    // Internal: the block of offsets a lock folder marks in (stable across processes).
    static quint32 folderBlock(const QString& lockFolder);

    explicit EngineFileMark(int fd) : m_fd(fd) {}

private:
    int m_fd = -1;
};

} // namespace db
