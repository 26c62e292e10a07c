#pragma once

// The decisions of the title-block editor's central cells and of its default texts, as plain
// functions of texts: one-line forms and the catalogue check, the first use derived from a
// designation, the designation suggestions, the document code a kind writes into the
// designation, the paste of a designation and a name, and the default codes with their record
// members.

#include <QSet>
#include <QString>
#include <QStringList>

namespace velto {

// The text on one line: CR and LF become blanks, runs of blanks one blank, trimmed.
QString SingleLine(const QString& text);

// A catalogue list (names, materials, organisations) as the editor reads it, with the
// case-folded one-line form of every entry kept beside it, so that checking a typed text
// against it does not walk the list.
class TitleCatalogue {
public:
    TitleCatalogue() = default;
    TitleCatalogue(QStringList items); // NOLINT: a list read from the database is a catalogue
    TitleCatalogue& operator=(QStringList items);

    const QStringList& items() const { return m_items; }
    bool isEmpty() const { return m_items.isEmpty(); }
    // Whether an entry's one-line form equals the text, letter case ignored; the text itself
    // is taken as it stands (callers pass a one-line text). False for an empty text.
    bool holds(const QString& text) const;

    bool operator==(const QStringList& other) const { return m_items == other; }

    // The catalogue table's stamp when the list was read (clsDesiDocDB::CatalogueStamp), by
    // which a pick list tells that the list still is the table's; empty for a list read
    // without one.
    const QString& stamp() const { return m_stamp; }
    void setStamp(const QString& stamp) { m_stamp = stamp; }

private:
    QStringList m_items;
    QSet<QString> m_folded;
    QString m_stamp;
};

// Whether the catalogue holds the text (TitleCatalogue::holds).
bool ItemIsExist(const TitleCatalogue& list, const QString& text);

// The first use a designation gives: the one the record holds when it holds one; none for an
// empty designation or one without a document code; else the designation before its first
// blank without its execution suffix ("-01", "-001", "-01.02").
QString PrimaryUseFromOboz(const QString& oboz, const QString& recordPerv);

// The two suggestion buttons above the designation: 0 offers the document's file name, 1 the
// model's description (a part or an assembly model only). Each shows when its suggestion
// differs, letter case ignored, from what the fields hold; none over the specification.
struct TitleSuggestions {
    bool fileShown = false;
    QString fileTip;
    bool modelShown = false;
    QString modelTip;
};
TitleSuggestions TitleSuggestionsOf(const QString& oboz, const QString& naim, const QString& izme,
                                    const QString& docDisplayName, const QString& modelDescription,
                                    bool modelIsPartOrAssembly, bool openedFromSpec);

// The document code a designation holds: the trimmed text from its first blank on, empty
// without a blank.
QString DesignationDocCode(const QString& oboz);
// The designation with the code of a chosen document kind: unchanged when it already ends with
// the code (an empty code included), else its first word, a blank and the code.
QString DesignationWithKindCode(const QString& oboz, const QString& code);

// A pasted text of a designation, five blanks and a name, split at the first five blanks after
// the first character; false (both left empty) when there are none there.
bool SplitPastedDesignation(const QString& text, QString& oboz, QString& naim);

// The approval sheet's designation: the trimmed designation and "-ЛУ" when it holds a blank
// (a document code follows), " ЛУ" when not; empty for an empty designation.
QString ApprovalSheetDesignation(const QString& oboz);
// Whether a first use is marked: the designation holds a document code and the first use is
// not exactly the designation's first word.
bool PrimaryUseWrong(const QString& perv, const QString& oboz);

// ---- Default texts ------------------------------------------------------------------------

// The 22 attribute codes that have a default text per computer, in their stored order.
const QStringList& DefaultCodes();
bool IsDefaultCode(const QString& tag);
// The record member that holds a default code's attribute ("PROJ" -> "aProj"; NAIM, MATE and
// FIRM the whole multi-line value); empty for any other text.
QString DefaultCodeMember(const QString& code);
// The text a default field shows: the default in the default-texts mode, else the current
// text, or the default when the current text is empty.
QString AddTextByDef(const QString& current, const QString& byDefault, bool defaultMode);

} // namespace velto
