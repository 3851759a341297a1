// The structure of a .docx/.dotx package that word processors insist on, checked before a template
// is filled and again before a document is written, so that no file they refuse is made:
//   - [Content_Types].xml is there and readable, every part has a content type, and the main part
//     word/document.xml is a document's or a template's text;
//   - _rels/.rels names word/document.xml as the main part;
//   - every relationship inside the package leads to a part of it (one that leaves the package,
//     such as "../../x" or "file:///x", or one to a missing part is refused; external ones, such as
//     hyperlinks, are the word processor's business);
//   - every XML part is readable, its elements nested at most 256 deep and its tables at most 32.
#pragma once

#include "office/DocxDocument.h"

namespace office {

// Throws DocxError saying, in words for the person, which part is wrong and how.
void checkDocxPackage(const ZipParts& parts);

} // namespace office
