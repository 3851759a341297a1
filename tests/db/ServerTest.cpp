// Several workstations through a Firebird server on the loopback address (started by
// scripts/firebird-test-server): what one attachment writes another reads, and a local path
// never slips through to the server.
#include "db/Database.h"
#include "db/Error.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/TestServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using testsupport::serverLogin;

TEST(ServerTest, WritesThroughOneAttachmentAreReadThroughAnother)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The server runs as its own user: it must be able to create and write the file here.
    QFile::setPermissions(dir.path(), QFile::Permissions(0x7777));
    const QString file = dir.filePath("server.fdb");
    const QString remote = "localhost:" + file;

    db::Database first;
    try {
        first.create(remote, serverLogin());
    } catch (const db::Error& e) {
        FAIL() << "No Firebird server on localhost (run scripts/firebird-test-server start): "
               << e.message().toStdString();
    }
    {
        db::Transaction tr(first);
        db::Statement(tr, "create table note (id integer not null primary key, text varchar(60))").execute();
        tr.commit();
    }
    db::Transaction write(first, db::Transaction::writeParameters());
    db::Statement ins(write, "insert into note values (:id, :text)");
    ins.set("id", 1);
    ins.set("text", QString("Запись с первой станции"));
    ins.execute();

    db::Database second;
    second.attach(remote, serverLogin());
    db::Transaction read(second, db::Transaction::readParameters());
    db::Statement sel(read, "select text, current_user from note where id = 1");
    EXPECT_TRUE(sel.scalar().isNull()); // not committed yet: no row
    write.commit();
    EXPECT_EQ(sel.scalar().toString(), "Запись с первой станции");
    sel.execute();
    ASSERT_TRUE(sel.next());
    EXPECT_EQ(sel.value("user").toString(), "SYSDBA");

    // The server holds the file: the local path opens embedded or fails, it never reaches the server.
    db::Database local;
    EXPECT_THROW(local.attach(file), db::Error);

    // A wrong password is refused by the server.
    db::ConnectOptions wrong = serverLogin();
    wrong.password = "wrong";
    db::Database third;
    EXPECT_THROW(third.attach(remote, wrong), db::Error);
}

} // namespace
