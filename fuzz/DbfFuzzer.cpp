// Fuzz harness of the dBase reader: any bytes either open as a table whose every value can be read
// (or refused with dbase::Error) or are refused as a whole.
#include "FuzzSupport.h"

#include "dbase/DbfTable.h"
#include "dbase/Error.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::optional<dbase::DbfTable> table;
    try {
        table.emplace(dbase::DbfTable::fromBytes(fuzz::bytes(data, size), QStringLiteral("fuzz.dbf")));
    } catch (const dbase::Error&) {
        return 0;
    }
    (void)table->version();
    (void)table->languageDriver();
    (void)table->lastUpdate();
    const int fields = int(table->fields().size());
    for (qint64 r = 0; r < table->recordCount(); ++r) {
        (void)table->isDeleted(r);
        for (int f = 0; f < fields; ++f) {
            (void)table->raw(r, f);
            (void)table->text(r, f);
            (void)table->logical(r, f);
            try {
                (void)table->number(r, f);
            } catch (const dbase::Error&) {
            }
            try {
                (void)table->date(r, f);
            } catch (const dbase::Error&) {
            }
        }
    }
    return 0;
}
