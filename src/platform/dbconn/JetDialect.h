#pragma once

#include <QString>
#include <QVariant>

struct sqlite3;

namespace dbc {

// The text semantics of the program's queries, registered on every connection:
//   COLLATE JETCI   text comparison ignoring letter case, Cyrillic as well as Latin
//                   (for =, <, ORDER BY, DISTINCT: write "x = ?1 COLLATE JETCI");
//   x LIKE p        "%" any run, "_" one character, "[abc]", "[a-z]" a class, "[!...]" outside
//                   the class, letter case ignored, whole text;
//   LEN(x)          characters of the text (NULL for NULL);
//   x ISNULL        SQLite's own postfix operator (ISNULL is a keyword there, so the Jet
//                   function form is written "x ISNULL" or "x IS NULL");
//   ISDATE(x)       1 when x is a date in a form the program stores (see isDateText);
//   ISNUMERIC(x)    1 for numbers and number texts with a decimal comma or point;
//   JETFOLD(x)      the text with every letter folded as JETCI folds it: two texts are equal
//                   under JETCI exactly when their JETFOLD texts are equal byte for byte, so an
//                   ordinary index over a folded key column serves "= ?1 COLLATE JETCI"
//                   (NULL for NULL and for a blob, which equal no text).
// Nothing of this goes into the schema: the file stays an ordinary SQLite file.
void registerJetDialect(sqlite3* db);

// Case-insensitive three-way comparison of UTF-8 texts (the collation).
int jetCompare(const char* a, int lengthA, const char* b, int lengthB);
inline int jetCompare(const QString& a, const QString& b)
{
    const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
    return jetCompare(ua.constData(), int(ua.size()), ub.constData(), int(ub.size()));
}
// The folded form of a UTF-8 text: each code point folded as the collation folds it, written
// back as UTF-8 (a malformed byte stands for the code point of its value, as in jetCompare).
QByteArray jetFold(const char* text, int length);
inline QString jetFold(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return QString::fromUtf8(jetFold(utf8.constData(), int(utf8.size())));
}
bool jetLike(const QString& text, const QString& pattern);
bool isDateText(const QString& text);
bool isNumericText(const QString& text);

} // namespace dbc
