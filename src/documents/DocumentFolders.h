// The folders report documents use, as the settings tab and otchet.ini give them.
#pragma once

#include <QString>

namespace documents {

struct DocumentFolders
{
    QString output;    // electronic report forms (EditNastrForm)
    QString titles;    // title-page workbooks (EditNastrTit)
    QString templates; // word-processor templates (TemplatePath)
};

} // namespace documents
