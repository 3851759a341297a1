// The Firebird client library in use: the one linked into the program or one loaded by name
// (the `Library` setting). Internal to the database layer.
#pragma once

#include "db/Error.h"

#include <QString>

#include <firebird/Interface.h>

#include <memory>

namespace db::detail {

class ClientLibrary
{
public:
    // The linked client when name is empty or the Windows default "fbclient.dll"; otherwise the named
    // library, loaded once and kept for the rest of the run.
    static std::shared_ptr<ClientLibrary> forName(const QString& name);

    Firebird::IMaster* master() const { return m_master; }
    Firebird::IUtil* util() const { return m_util; }
    Firebird::IProvider* provider() const { return m_provider; }

    // Turns a failed status into the layer's exception.
    Error error(const Firebird::IStatus* status) const;

    explicit ClientLibrary(Firebird::IMaster* master);

private:
    Firebird::IMaster* m_master;
    Firebird::IUtil* m_util;
    Firebird::IProvider* m_provider;
};

// A status object for one call; throws Firebird::FbException on failure.
class Status
{
public:
    explicit Status(const ClientLibrary& client) : m_status(client.master()->getStatus()), m_wrapper(m_status)
    {
    }
    ~Status() { m_status->dispose(); }
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
    Firebird::ThrowStatusWrapper* operator&() { return &m_wrapper; }
    Firebird::ThrowStatusWrapper* get() { return &m_wrapper; }

private:
    Firebird::IStatus* m_status;
    Firebird::ThrowStatusWrapper m_wrapper;
};

// A status object for calls that must not throw (destructors, clean-up after another error).
class QuietStatus
{
public:
    explicit QuietStatus(const ClientLibrary& client)
        : m_status(client.master()->getStatus()), m_wrapper(m_status)
    {
    }
    ~QuietStatus() { m_status->dispose(); }
    QuietStatus(const QuietStatus&) = delete;
    QuietStatus& operator=(const QuietStatus&) = delete;
    Firebird::CheckStatusWrapper* get() { return &m_wrapper; }
    bool failed() const { return (m_status->getState() & Firebird::IStatus::STATE_ERRORS) != 0; }

private:
    Firebird::IStatus* m_status;
    Firebird::CheckStatusWrapper m_wrapper;
};

// Runs f and turns a client exception into db::Error.
template <typename F> auto guarded(const ClientLibrary& client, F&& f) -> decltype(f())
{
    try {
        return f();
    } catch (const Firebird::FbException& e) {
        throw client.error(e.getStatus());
    }
}

} // namespace db::detail
