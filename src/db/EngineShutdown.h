// Stops the database engines of this process (the embedded engine's threads, its page cache and
// its place in the lock table). Programs call it at the end of main, after every connection is
// closed and before the application object goes; a process that did not is shut down at exit.
#pragma once

namespace db {

// Idempotent; later connections are refused by the engine.
void shutdownEngine() noexcept;

} // namespace db
